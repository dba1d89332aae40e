#pragma once

#include "Messaging/MessengerPage.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WebMessengerService.h"
#include "Support/Scheduler.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class Defaults;

// A web messenger session on a hidden page: keeps the web app signed in, follows where the page
// stands with a poll, and sends replies and reactions through the service's page scripts.
//
// Contract (main thread):
// - `start` makes the page (once; a session with a page, even a failed one, ignores it), sets
//   `loading`, loads the service's home and polls: at once, then every 1.5 s, every 30 s while
//   `ready`. No poll runs while a send or reaction runs (`busy`).
// - Status: "ready" → ready (the prime script runs once on entering it); "password" →
//   needsPassword; "qr" → needsLink, except that one "qr" answer while ready is ignored (two in a
//   row count); other answers → loading unless ready. Script errors change nothing.
// - A failed navigation sets `failed` with the error; 20 s later, if the same page is still
//   failed, home is loaded again. A crashed renderer sets `loading` and reloads.
// - `send`/`react` answer once; while not ready they answer failed "<name> Web non collegato" and
//   leave `lastNote`. `incoming` and `unreadChats` answer nothing for every failure and while busy.
// - `setEnabled` writes false under the switch, stops, and forgets the service's website data.
// - `onWaitingChange` (shared by every session) runs when "switched on and waiting for a link or
//   a password" flips; `statusChanged` when the status changes; `shownStateChanged` when the
//   status, the failure text, the QR code or the page being shown changes.
class PageWebMessenger final : public QObject, public WebMessenger
{
    Q_OBJECT
    // "off", "loading", "needsLink", "needsPassword", "ready" or "failed".
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusValueChanged)
    // The QR code to scan while a link is needed; null otherwise.
    Q_PROPERTY(QImage qrImage READ qrImage NOTIFY qrImageChanged)
    Q_PROPERTY(QString lastNote READ lastNote NOTIFY lastNoteChanged)
    // The last ready poll found the page's internal chat modules.
    Q_PROPERTY(bool hasInternalAPI READ hasInternalAPI NOTIFY hasInternalAPIChanged)
    // The page's window is on screen for the user.
    Q_PROPERTY(bool isPageShown READ isPageShown NOTIFY isPageShownChanged)
    // Reactions can be sent: ready, and the service has a reaction script.
    Q_PROPERTY(bool canReact READ canReact NOTIFY statusValueChanged)

public:
    static constexpr double pollInterval = 1.5;
    static constexpr double readyPollInterval = 30;
    static constexpr double retryDelay = 20;
    static constexpr double snapshotMargin = 6;
    static constexpr double smallestQrSide = 20;

    PageWebMessenger(Service kind, WebMessengerService service, MessengerPageMaker &maker, Defaults &defaults,
                     Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~PageWebMessenger() override;

    static std::function<void()> onWaitingChange;

    const WebMessengerService &definition() const { return m_definition; }
    void start() override;
    void stop() override;
    void setEnabled() override;
    void showPage() override;
    void hidePage() override;

    Status status() const override { return m_status; }
    QString failureText() const override { return m_failure; }
    QString statusName() const { return WebMessenger::statusName(m_status); }
    QImage qrImage() const override { return m_qrImage; }
    QString lastNote() const override { return m_lastNote; }
    bool hasInternalAPI() const override { return m_hasInternalAPI; }
    bool isPageShown() const override { return m_isPageShown; }
    bool isBusy() const { return m_busy; }
    bool canReact() const { return m_status == Status::ready && m_definition.reactScript.has_value(); }
    bool isWaiting() const;
    MessengerPage *page() const { return m_page.get(); }

    void send(const QString &text, const QString &name, const std::optional<QString> &phone, Answer answer) override;
    void react(const QString &emoji, const QString &name, const std::optional<QString> &phone, Answer answer) override;
    void run(const QString &script, const QList<QPair<QString, QString>> &arguments, Answer answer);
    void incoming(std::function<void(const std::optional<QPair<QString, QString>> &)> done) override;
    void unreadChats(std::function<void(const std::optional<QSet<QString>> &)> done) override;
    // One poll now (tests, and the loop).
    void pollOnce(std::function<void()> done = {});
    // "ready · moduli interni: sì · ultimo invio: sent · pulsante"

Q_SIGNALS:
    void statusValueChanged();
    void qrImageChanged();
    void lastNoteChanged();
    void hasInternalAPIChanged();
    void isPageShownChanged();

private:
    void setStatus(Status status, const QString &failure = {});
    void setQrImage(const QImage &image);
    void setLastNote(const QString &note);
    void setPageShown(bool shown);
    void startPolling();
    void pollStep(quint64 generation);
    void readStatus(const QJsonObject &answer, std::function<void()> done);
    void readQr(const QJsonObject &answer, std::function<void()> done);
    void loadFailed(const QString &error);
    void crashed();

    Service m_kind;
    WebMessengerService m_definition;
    MessengerPageMaker &m_maker;
    Defaults &m_defaults;
    Scheduler &m_scheduler;
    std::unique_ptr<MessengerPage> m_page;
    quint64 m_pageGeneration = 0;
    quint64 m_pollGeneration = 0;
    TimerId m_pollTimer = 0;
    TimerId m_retryTimer = 0;
    Status m_status = Status::off;
    QString m_failure;
    QImage m_qrImage;
    bool m_hasInternalAPI = false;
    bool m_isPageShown = false;
    bool m_busy = false;
    int m_qrStreak = 0;
};
