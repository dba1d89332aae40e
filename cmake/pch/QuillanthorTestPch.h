// The library's precompiled headers plus what nearly every test reads.
#pragma once

#include "QuillanthorPch.h"

#include <QProcess>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
