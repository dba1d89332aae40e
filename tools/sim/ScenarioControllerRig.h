#pragma once

#include "sim/Scenario.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class Defaults;
class MissedList;
class MotionPreference;
class NoSystemMotionSetting;
class NotchController;
class NotchModel;
class NotchNotification;
class NotificationLogWatcher;
class RecordingWebMessenger;
class VirtualScheduler;

// The notch controller of a scenario: the real controller on fakes of its sources (no bus, no
// log tool, no database under a home folder of the scenario's own), started, whose model the
// runner then drives. Its steps go through the controller's own handlers; the decisions its
// intake writes into the notification diary, and the reply states of the shown card, are
// reported as they happen.
//
// While it exists the home folder and the log tool point into `home`; the destructor puts back
// what it found. One at a time; main thread.
class ScenarioControllerRig
{
public:
    using Report = std::function<void(QList<QPair<QString, QJsonValue>> fields)>;

    ScenarioControllerRig(const ScenarioMedia &media, VirtualScheduler &scheduler, Defaults &defaults,
                          std::unique_ptr<MissedList> missed, const QString &home, Report report);
    ~ScenarioControllerRig();

    NotchController &controller() const { return *m_controller; }
    NotchModel &model() const;

    void present(const QString &bundleIdentifier);
    void row(NotchNotification card);
    void busNotification(const ScenarioBusNotification &note);
    void screenLock(bool locked);
    void level(int key, bool fine);
    void reply(const QString &text);
    // "sent", "failed <step>" or "uncertain <detail>".
    void replyOutcome(const QString &outcome);
    // The chats each named web session's page shows with an unread mark from now on
    // ("whatsapp"/"telegram" → chat names); the controller's read check compares its passes.
    void webUnread(const QJsonObject &services);
    // The shown card's reactions are opened and `emoji` chosen and sent.
    void react(const QString &emoji);
    // Reports the diary lines written since the last call.
    void reportDiary();

private:
    void reportReplyState();

    VirtualScheduler &m_scheduler;
    Report m_report;
    std::unique_ptr<NoSystemMotionSetting> m_noSystemMotion;
    std::unique_ptr<MotionPreference> m_motion;
    std::unique_ptr<NotchController> m_controller;
    NotificationLogWatcher *m_diary = nullptr;
    RecordingWebMessenger *m_whatsApp = nullptr;
    RecordingWebMessenger *m_telegram = nullptr;
    QStringList m_reported;
    QString m_lastReplyState;
    bool m_diaryFollowed = false;
    static constexpr double diaryFollowInterval = 0.1;
};
