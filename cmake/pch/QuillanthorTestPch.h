// The library's precompiled headers plus what nearly every test reads.
#pragma once

#include "QuillanthorPch.h"

#include <QProcess>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Qt's test macros report to QTestLib, which a GoogleTest program never reads: under GoogleTest a
// failing QVERIFY or a timed-out QTRY_COMPARE only returns, and the test passes. Tests use the
// gtest assertions (and QTest::qWaitFor for waits) instead.
#define QUILL_NOT_UNDER_GTEST(...) static_assert(false, "use gtest assertions: Qt's test macros are unseen here")
#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QVERIFY QUILL_NOT_UNDER_GTEST
#define QVERIFY2 QUILL_NOT_UNDER_GTEST
#define QCOMPARE QUILL_NOT_UNDER_GTEST
#define QTRY_VERIFY QUILL_NOT_UNDER_GTEST
#define QTRY_VERIFY2 QUILL_NOT_UNDER_GTEST
#define QTRY_COMPARE QUILL_NOT_UNDER_GTEST
#define QTRY_VERIFY_WITH_TIMEOUT QUILL_NOT_UNDER_GTEST
#define QTRY_VERIFY2_WITH_TIMEOUT QUILL_NOT_UNDER_GTEST
#define QTRY_COMPARE_WITH_TIMEOUT QUILL_NOT_UNDER_GTEST
