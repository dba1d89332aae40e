#pragma once

#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

QString fixturePath(const QString &relative);
QString testToolPath(const QString &relative);

// A virtual clock and a fresh defaults store in a temporary folder, both installed as the
// shared instances for the duration of a test.
class VirtualTimeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir tempDir;
    std::unique_ptr<VirtualScheduler> scheduler;
    std::unique_ptr<Defaults> defaults;
};
