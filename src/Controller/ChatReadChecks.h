#pragma once

#include "Support/Clock.h"
#include "Support/Task.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class NotchModel;
class NotificationTextReader;
class Scheduler;
class WebMessenger;

// The three checks that take a card away once its chat was read elsewhere: in WhatsApp's own
// store and in the web sessions' unread marks every 2 s, open in Teams' front window every
// 1.5 s. A check runs only while there is something for it to read, so an idle notch wakes for
// none: it starts when a card of its kind arrives or notifications are switched on, ends at the
// first beat that finds none, and keeps the beat counted from start().
class ChatReadChecks : public QObject
{
public:
    // What the checks read and act through; each is set by the owner.
    struct Hooks
    {
        std::function<bool()> notificationsOn;
        std::function<NotificationTextReader &()> textReader;
        std::function<QList<WebMessenger *>()> webSessions;
        std::function<std::optional<QString>()> teamsFrontWindowTitle;
        std::function<void(const QSet<QString> &)> withdraw;
        std::function<void(const QString &)> diary;
    };

    static constexpr double whatsAppPause = 2.0;
    static constexpr double webSessionPause = 2.0;
    static constexpr double teamsPause = 1.5;

    ChatReadChecks(NotchModel &model, Scheduler &scheduler, Hooks hooks, QObject *parent = nullptr);

    // Sets the beat's origin and follows the model's cards from now on.
    void start();
    // Starts each check that has something to read and is not running.
    void resume();

    Task whatsAppTask() const { return m_whatsApp; }
    Task webSessionTask() const { return m_webSessions; }
    Task teamsTask() const { return m_teams; }

private:
    double untilNextBeat(double pause) const;
    bool hasNonTeamsChats() const;
    Task checkWhatsApp();
    Task checkWebSessions();
    Task checkTeams();

    NotchModel &m_model;
    Scheduler &m_scheduler;
    Hooks m_hooks;
    Date m_epoch;
    Task m_whatsApp;
    Task m_webSessions;
    Task m_teams;
    // The Teams window title of the last mismatch line, kept across restarts of the check so a
    // window that stays is reported once.
    QString m_teamsMismatchTitle;
};
