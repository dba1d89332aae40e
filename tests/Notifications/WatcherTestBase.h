#pragma once

#include "DatabaseSimulator.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/FileProbe.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

// A home folder with a Notification Center database that the simulator changes, a reader on it
// on virtual time, and its callbacks recorded.
class WatcherTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        home = tempDir.filePath(QStringLiteral("home"));
        HomePaths::shared().setHome(home);
        FileProbe::setShared(&probe);
        databasePath = home + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2/db");
        QDir().mkpath(QFileInfo(databasePath).path());
        simulator = std::make_unique<DatabaseSimulator>(databasePath);
        watcher = std::make_unique<NotificationWatcher>(*scheduler);
        watcher->onNotification = [this](const NotchNotification &card) { delivered.append(card); };
        watcher->onConnected = [this] { ++connected; };
        watcher->onRemoved = [this](const QSet<NotchNotification::SourceKey> &keys) { removed.append(keys); };
    }

    void TearDown() override
    {
        watcher.reset();
        simulator.reset();
        FileProbe::setShared(nullptr);
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }

    double now() const { return scheduler->now().seconds(); }

    void startWatcher()
    {
        watcher->setWantsRunning(true);
        watcher->start();
    }

    // The file events of a change arrive in real time; the poll they trigger runs on virtual time.
    bool waitForFileEvents()
    {
        return QTest::qWaitFor([this] { return watcher->isPollScheduled(); }, 5000);
    }

    // Lets the file events of the last change arrive and runs the poll they schedule.
    void pollAfterFileEvents()
    {
        ASSERT_TRUE(waitForFileEvents());
        scheduler->advance(NotificationWatcher::fileEventDelay);
    }

    QStringList titles() const
    {
        QStringList out;
        for (const NotchNotification &card : delivered)
            out.append(card.title);
        return out;
    }

    QStringList diaryContaining(const QString &needle) const { return watcher->recentEvents().filter(needle); }

    QString home;
    QString databasePath;
    ScriptedFileProbe probe;
    std::unique_ptr<DatabaseSimulator> simulator;
    std::unique_ptr<NotificationWatcher> watcher;
    QList<NotchNotification> delivered;
    QList<QSet<NotchNotification::SourceKey>> removed;
    int connected = 0;
};
