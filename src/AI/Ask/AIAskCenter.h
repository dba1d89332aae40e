#pragma once

#include "AI/Ask/AIAskPending.h"
#include "AI/Ask/HookInstaller.h"
#include "AI/Ask/HookServer.h"
#include "AI/Ask/TerminalWorkspace.h"
#include "Notch/Core/NotchNotification.h"
#include "Support/Scheduler.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class Defaults;

// The coding-agent ask centre: keeps the agent's HTTP hooks installed, serves them on the
// loopback server, holds each permission request or question open while the user answers on a
// notch card, and writes the decision back as the hook's reply.
//
// Contract:
// - The owner sets the callbacks once, before restart(). Only one ask's card is shown at a
//   time: the oldest held request, or, when none is held, the oldest notice.
// - Every hook call gets exactly one reply, except one whose connection the agent abandoned.
// - The hooks point at us only while the application runs: when it quits (quit row, logout, a
//   termination signal) leaveForQuit() answers the held requests and takes the hooks out of the
//   agent's settings; the switch stays on, so the next start puts them back once it listens. After
//   a crash the next start finds them and replaces them.
// - Operations address an ask by id and do nothing once it is no longer held.
// - Main thread only.
class AIAskCenter : public QObject
{
    Q_OBJECT
    // The user's switch ("aiAskEnabled"); a direct write only stores the value.
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    // The port the hooks point at, 0 while not listening.
    Q_PROPERTY(int port READ portValue NOTIFY portChanged)
    // The last failure text for the settings window, "" when none.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    // The held requests, oldest first.
    Q_PROPERTY(QList<QObject *> asks READ askObjects NOTIFY asksChanged)

public:
    static constexpr double holdTimeout = 280;
    static constexpr double expandedTimeout = 293;
    static const QString agentBundleIdentifier; // "com.anthropic.claudefordesktop"
    static const QStringList knownTerminals;    // in the order focusTerminal() tries them

    explicit AIAskCenter(Scheduler &scheduler = Scheduler::shared(), Defaults *defaults = nullptr,
                         quint16 basePort = HookServer::defaultBasePort,
                         std::unique_ptr<TerminalWorkspace> workspace = nullptr, QObject *parent = nullptr);
    ~AIAskCenter() override;

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    std::optional<quint16> port() const { return m_port; }
    int portValue() const { return m_port.value_or(0); }
    std::optional<QString> lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    const QList<AIAskPending *> &asks() const { return m_asks; }
    QList<QObject *> askObjects() const;
    int portIndex() const { return m_server->portIndex(); }
    std::optional<QString> lastTerminalBundle() const { return m_lastTerminalBundle; }
    std::optional<QUuid> shownCallID() const { return m_shownCallID; }
    HookInstaller &installer() { return m_installer; }

    // The switch: stores and persists it, then starts listening or stops and removes the hooks.
    Q_INVOKABLE void setEnabled(bool on);
    // (Re)starts listening on the port that worked last.
    void restart();
    // Answers every held ask "{}", drops them, closes the listener.
    void stop();
    // The application is quitting (called on QCoreApplication::aboutToQuit): while switched on,
    // stop() and remove our hooks, unless the settings hold none of them (nothing is rewritten).
    void leaveForQuit();

    // A request that got through the server; checks it and answers or holds it.
    void handle(const AIAskRequest &request, HookConnection *connection);

    // The queue of asks.
    AIAskPending *add(const AIAskInfo &info, HookConnection *connection);
    void remove(AIAskPending *ask);
    void showNext();
    void dismissInfo(const QString &sessionID);
    void startTimeout(AIAskPending *ask, double seconds);
    NotchNotification card(const AIAskPending &ask) const;

    // The user's operations on a held ask.
    Q_INVOKABLE AIAskPending *pending(const QUuid &id) const;
    Q_INVOKABLE void answer(const QUuid &id, const QString &text);
    Q_INVOKABLE void setExpanded(const QUuid &id, bool open);
    Q_INVOKABLE void setTyping(const QUuid &id, bool typing);
    Q_INVOKABLE void endTyping();
    Q_INVOKABLE void leaveToTerminal(const QUuid &id);
    Q_INVOKABLE void focusTerminal();
    void measure(AIAskPending *ask);

    // The card actions of the notch views.
    Q_INVOKABLE void allow(const QUuid &id);
    Q_INVOKABLE void deny(const QUuid &id);
    Q_INVOKABLE void dismiss(const QUuid &id);
    Q_INVOKABLE int queued() const;
    // A click on the shown ask card.
    Q_INVOKABLE void activate(const QUuid &id);

    static QString portText();

    // Installed by the owner (the notch controller).
    std::function<void(const NotchNotification &card)> onShow;
    std::function<void(const QUuid &id)> onEnd;
    std::function<bool()> canShow = [] { return true; };
    std::function<void(const QUuid &id, std::optional<QSizeF> size)> onResize;
    std::function<void(bool take, bool giveBack)> onKeyboard;

    // Installed by the views: the size of an ask's open question panel.
    std::function<QSizeF(const AIAskPending &ask)> panelSize;
    // Plays the alignment haptic (only called while the haptic switch is on).
    std::function<void()> performHaptic;

Q_SIGNALS:
    void isEnabledChanged();
    void portChanged();
    void lastErrorChanged();
    void asksChanged();

private:
    void setPort(std::optional<quint16> port);
    void setLastError(std::optional<QString> error);
    void listenerReady(quint16 port);
    void handleEvent(const QJsonObject &body, HookConnection *connection);
    void watch(AIAskPending *ask);
    AIAskPending *nextToShow() const;
    Task runTimeout(QPointer<AIAskPending> ask, double seconds);
    void replyAndRemove(const QUuid &id, const QString &body);
    void observeTerminals();

    Scheduler &m_scheduler;
    Defaults &m_defaults;
    HookInstaller m_installer;
    std::unique_ptr<TerminalWorkspace> m_workspace;
    HookServer *m_server;

    bool m_isEnabled = false;
    std::optional<quint16> m_port;
    std::optional<QString> m_lastError;
    QList<AIAskPending *> m_asks;
    std::optional<QString> m_lastTerminalBundle;
    std::optional<QUuid> m_shownCallID;
};
