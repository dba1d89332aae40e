/*
 * Starts the application twice, once with the web session default off and once on, and reads the
 * live process's memory map from /proc to see which shared libraries it has loaded. Each row waits
 * for the notch to reach idle, and in the on row also for the module's load log line, before
 * reading the map. It then requires the Qt WebEngine core library and the application's web module
 * to be mapped exactly when the row switches the session on, and the process to exit with status
 * 0.
 */
#include "support/RunningApplication.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads /proc/<pid>/maps, where each mapped library appears by its path, so a substring test tells
// whether it is loaded. An unopenable file yields an empty string, which the caller fails on
// instead of reading it as "not mapped".
QString mappedFiles(const RunningApplication &app)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.pid()));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
}

} // namespace

// Chromium comes into the process with the first web session switched on, never before.
TEST(WebEngineModuleLaunch, TheWebEngineIsMappedOnlyOnceAWebSessionIsOn)
{
    struct Row
    {
        const char *name;
        bool whatsAppWebOn;
    };
    const Row rows[] = {
        {"no web session on", false},
        {"WhatsApp Web switched on", true},
    };
    for (const Row &row : rows) {
        RunningApplication::Options options;
        options.defaults.insert(QStringLiteral("whatsAppWebEnabled"), row.whatsAppWebOn);
        options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true")};
        // The tests may run as root, where Chromium keeps its sandbox only when told not to.
        options.extraEnvironment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        RunningApplication app(options);
        ASSERT_TRUE(app.start()) << row.name << ": " << app.error().toStdString();
        ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase idle")))) << row.name << app.log().toStdString();
        // Reading the map only after the load line appears means the on row cannot be checked
        // before the module has arrived.
        if (row.whatsAppWebOn) {
            ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("Web engine module loaded from .*quillanthor-web\\.so"))))
                << row.name << app.log().toStdString();
        }
        const QString maps = mappedFiles(app);
        ASSERT_FALSE(maps.isEmpty()) << row.name;
        // Both checks compare against the row's flag, so the off row proves absence and the on row
        // proves presence.
        EXPECT_EQ(maps.contains(QStringLiteral("libQt6WebEngineCore.so")), row.whatsAppWebOn) << row.name;
        EXPECT_EQ(maps.contains(QStringLiteral("quillanthor-web.so")), row.whatsAppWebOn) << row.name;
        EXPECT_FALSE(app.log().contains(QStringLiteral("Web sessions unavailable"))) << row.name << app.log().toStdString();
        EXPECT_EQ(app.terminate(), 0) << row.name << app.log().toStdString();
    }
}
