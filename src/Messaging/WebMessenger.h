#pragma once

#include "Support/Scheduler.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A hidden web session of a chat service (WhatsApp or Telegram), as far as the notch controller
// starts it.
//
// Contract: main thread. The owner sets statusChanged, then calls start() when the service's
// switch (enabledKey(), a Bool in the user defaults, absent = off) is on; statusChanged runs
// whenever the session's status changes. shownStateChanged belongs to the settings window: it
// runs whenever anything its rows show changes (status, failure text, QR code, page shown).
//
// send() and react() answer exactly once, on the main thread, possibly later; a session that is
// not ready answers for itself (a failed outcome), it is never waited for. lastNote() is a short
// text of the session's last step, read right after an answer.
class WebMessenger
{
public:
    enum class Service { whatsApp, telegram };
    enum class Status { off, loading, needsLink, needsPassword, ready, failed };

    // The answer of a send or a reaction: `uncertain` carries the page's detail (may be empty),
    // `failed` a step code ("chat-not-found", "chat-ambiguous", "draft-present", …) or a message.
    struct Outcome
    {
        enum class Kind { sent, uncertain, failed };
        Kind kind = Kind::failed;
        QString text;
        static Outcome sent() { return {Kind::sent, {}}; }
        static Outcome uncertain(QString detail) { return {Kind::uncertain, std::move(detail)}; }
        static Outcome failed(QString step) { return {Kind::failed, std::move(step)}; }
        bool operator==(const Outcome &) const = default;
    };
    using Answer = std::function<void(const Outcome &)>;

    explicit WebMessenger(Service service) : m_service(service) {}
    virtual ~WebMessenger() = default;

    Service service() const { return m_service; }
    // "whatsAppWebEnabled" or "telegramWebEnabled".
    QString enabledKey() const
    {
        return m_service == Service::whatsApp ? QStringLiteral("whatsAppWebEnabled")
                                              : QStringLiteral("telegramWebEnabled");
    }
    // "WhatsApp" or "Telegram".
    QString name() const
    {
        return m_service == Service::whatsApp ? QStringLiteral("WhatsApp") : QStringLiteral("Telegram");
    }

    std::function<void()> statusChanged;
    std::function<void()> shownStateChanged;
    virtual void start() = 0;
    // Ends the session: no page any more, status off. start() opens a fresh one.
    virtual void stop() {}
    // Switches the service off and forgets its sign-in: false under enabledKey(), stop(), and the
    // service's website data removed. A session without a page of its own has nothing to forget.
    virtual void setEnabled() { stop(); }
    // The page's window in front of the user (to type a password), and out of sight again.
    virtual void showPage() {}
    virtual void hidePage() {}

    virtual Status status() const { return Status::off; }
    virtual QString lastNote() const { return m_lastNote; }
    // What the session failed on while its status is failed.
    virtual QString failureText() const { return {}; }
    // The QR code to scan while a link is needed; null otherwise.
    virtual QImage qrImage() const { return {}; }
    virtual bool isPageShown() const { return false; }
    // Whether a ready WhatsApp page found the web application's internal messaging modules.
    virtual bool hasInternalAPI() const { return false; }
    // The diagnostics row: the status by its case name, a failure with its text in quotes, the
    // internal modules of a ready WhatsApp page, then the last note.
    QString diagnosticsLine() const;
    static QString statusName(Status status);
    // A typed reply into the chat called `name` (with the contact's phone when known).
    virtual void send(const QString &text, const QString &name, const std::optional<QString> &phone, Answer answer)
    {
        refuse(text, name, phone, std::move(answer));
    }
    // An emoji reaction to the chat's last message.
    virtual void react(const QString &emoji, const QString &name, const std::optional<QString> &phone, Answer answer)
    {
        refuse(emoji, name, phone, std::move(answer));
    }

    // The chat the page shows as newest, with its newest incoming message (title, text), when it
    // has one not seen before; and the chat keys of the chats that show an unread mark. Each
    // answers once, possibly later; none for every failure and while the session is not ready.
    using IncomingAnswer = std::function<void(const std::optional<QPair<QString, QString>> &)>;
    using UnreadAnswer = std::function<void(const std::optional<QSet<QString>> &)>;
    virtual void incoming(IncomingAnswer done) { done(std::nullopt); }
    virtual void unreadChats(UnreadAnswer done) { done(std::nullopt); }

    // The program's session for a service: a real web page where the program carries a web
    // engine (it installs the maker), else one that stays off.
    static std::unique_ptr<WebMessenger> create(Service service);
    using Maker = std::function<std::unique_ptr<WebMessenger>(Service)>;
    static void setMaker(Maker maker);

    // Lower-cased bundle identifiers of the messengers whose notifications the intake leaves
    // out: each service switched off (its `enabledKey` false) or waiting for a link or a password.
    static QSet<QString> waitingBundleIDs(const QList<const WebMessenger *> &sessions);

protected:
    void notifyShownState()
    {
        if (shownStateChanged)
            shownStateChanged();
    }

    QString m_lastNote;

private:
    // Without a session nothing can be sent: the answer a session gives while it is not ready.
    void refuse(const QString &, const QString &, const std::optional<QString> &, Answer answer)
    {
        m_lastNote = QStringLiteral("sessione non pronta");
        if (answer)
            answer(Outcome::failed(QStringLiteral("not-ready")));
    }

    Service m_service;
};

// Opens no web session: the service's status stays off.
class NoWebMessenger final : public WebMessenger
{
public:
    using WebMessenger::WebMessenger;
    void start() override {}
};

// Tests: records "webMessenger.<step>(<name>)" in `log` for start, stop, setEnabled, showPage and
// hidePage; changeStatus() reports a change of what it shows (`current…`). Sends
// and reactions are recorded in `calls` ("send|<text>|<name>|<phone or ->") and answered with
// `outcome` after `answerDelay` seconds of `scheduler` time (at once without a scheduler), the
// last note becoming `note`.
class RecordingWebMessenger final : public WebMessenger
{
public:
    RecordingWebMessenger(Service service, QStringList *log = nullptr) : WebMessenger(service), m_log(log) {}
    void start() override { record(QStringLiteral("start")); }
    void stop() override { record(QStringLiteral("stop")); }
    void setEnabled() override { record(QStringLiteral("setEnabled")); }
    void showPage() override { record(QStringLiteral("showPage")); }
    void hidePage() override { record(QStringLiteral("hidePage")); }
    Status status() const override { return currentStatus; }
    QString failureText() const override { return currentFailure; }
    QImage qrImage() const override { return currentQr; }
    bool isPageShown() const override { return currentPageShown; }
    bool hasInternalAPI() const override { return currentInternalAPI; }
    void send(const QString &text, const QString &name, const std::optional<QString> &phone, Answer answer) override
    {
        answerLater(QStringLiteral("send"), text, name, phone, std::move(answer));
    }
    void react(const QString &emoji, const QString &name, const std::optional<QString> &phone, Answer answer) override
    {
        answerLater(QStringLiteral("react"), emoji, name, phone, std::move(answer));
    }

    // Each ask takes the next scripted answer (none once they run out) and is counted.
    void incoming(IncomingAnswer done) override
    {
        ++incomingAsks;
        done(incomingAnswers.isEmpty() ? std::nullopt : incomingAnswers.takeFirst());
    }
    void unreadChats(UnreadAnswer done) override
    {
        ++unreadAsks;
        done(unreadAnswers.isEmpty() ? standingUnread : unreadAnswers.takeFirst());
    }

    Status currentStatus = Status::off;
    QString currentFailure;
    QImage currentQr;
    bool currentPageShown = false;
    bool currentInternalAPI = false;
    QList<std::optional<QPair<QString, QString>>> incomingAnswers;
    QList<std::optional<QSet<QString>>> unreadAnswers;
    // What every unread ask answers once `unreadAnswers` ran out.
    std::optional<QSet<QString>> standingUnread;
    int incomingAsks = 0;
    int unreadAsks = 0;
    Outcome outcome = Outcome::sent();
    QString note = QStringLiteral("ok");
    double answerDelay = 0;
    Scheduler *scheduler = nullptr;
    QStringList calls;
    void changeStatus()
    {
        if (statusChanged)
            statusChanged();
        notifyShownState();
    }

private:
    void record(const QString &step)
    {
        if (m_log)
            *m_log << QStringLiteral("webMessenger.%1(%2)").arg(step, name());
    }

    void answerLater(const QString &what, const QString &text, const QString &name, const std::optional<QString> &phone,
                     Answer answer)
    {
        calls << QStringList{what, text, name, phone.value_or(QStringLiteral("-"))}.join(QLatin1Char('|'));
        auto deliver = [this, answer = std::move(answer), outcome = outcome]() {
            m_lastNote = note;
            if (answer)
                answer(outcome);
        };
        if (scheduler)
            scheduler->after(answerDelay, std::move(deliver));
        else
            deliver();
    }

    QStringList *m_log;
};

