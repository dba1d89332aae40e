#include "support/TestSupport.h"

QString fixturePath(const QString &relative)
{
    return QStringLiteral(QUILL_FIXTURES_DIR "/") + relative;
}

QString testToolPath(const QString &relative)
{
    return QStringLiteral(QUILL_TEST_TOOLS_DIR "/") + relative;
}

void VirtualTimeTest::SetUp()
{
    ASSERT_TRUE(tempDir.isValid());
    scheduler = std::make_unique<VirtualScheduler>();
    Scheduler::setShared(scheduler.get());
    defaults = std::make_unique<Defaults>(tempDir.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(defaults.get());
}

void VirtualTimeTest::TearDown()
{
    Defaults::setShared(nullptr);
    defaults.reset();
    Scheduler::setShared(nullptr);
    scheduler.reset();
}
