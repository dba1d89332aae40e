/*
 * Runs one web messenger session on a hidden page built by the maker. start loads the service's
 * home and begins a poll chain; each poll runs the status script and moves the status, QR code and
 * page visibility, while send and reaction scripts run only when ready. Two generation counters
 * tie asynchronous answers to the page and poll chain that asked, so late answers from a replaced
 * page or stopped chain do nothing.
 */
#include "Messaging/PageWebMessenger.h"

#include "Messaging/WebMessengerScripts.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPageWebMessenger, "quillanthor.messaging.webmessenger", QtWarningMsg)

std::function<void()> PageWebMessenger::onWaitingChange;

namespace {
QString pageWebMessengerString(const QJsonObject &map, const QString &key)
{
    return map.value(key).isString() ? map.value(key).toString() : QString();
}

double pageWebMessengerNumber(const QJsonObject &map, const QString &key)
{
    return map.value(key).isDouble() ? map.value(key).toDouble() : 0;
}
} // namespace

PageWebMessenger::PageWebMessenger(Service kind, WebMessengerService service, MessengerPageMaker &maker,
                                   Defaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      WebMessenger(kind),
      m_kind(kind),
      m_definition(std::move(service)),
      m_maker(maker),
      m_defaults(defaults),
      m_scheduler(scheduler)
{
    m_lastNote = QStringLiteral("mai usato");
}

// Bumping the poll generation makes any poll answer still on its way drop out instead of
// scheduling another step.
PageWebMessenger::~PageWebMessenger()
{
    m_scheduler.cancel(m_pollTimer);
    m_scheduler.cancel(m_retryTimer);
    ++m_pollGeneration;
    m_page.reset();
}

bool PageWebMessenger::isWaiting() const
{
    return m_defaults.platformBool(m_definition.enabledKey)
        && (m_status == Status::needsLink || m_status == Status::needsPassword);
}

void PageWebMessenger::setStatus(Status status, const QString &failure)
{
    const bool wasWaiting = isWaiting();
    // A failed status counts as changed again when only its failure text differs, so a new error
    // text still reaches the rows.
    const bool changed = m_status != status || (status == Status::failed && m_failure != failure);
    m_status = status;
    m_failure = status == Status::failed ? failure : QString();
    // Waiting is compared before and after, so the shared hook fires only when the status moves
    // into or out of needsLink or needsPassword with the switch on.
    if (wasWaiting != isWaiting() && onWaitingChange)
        onWaitingChange();
    if (!changed)
        return;
    Q_EMIT statusValueChanged();
    if (statusChanged)
        statusChanged();
    notifyShownState();
}

void PageWebMessenger::setQrImage(const QImage &image)
{
    // Each poll decodes the code afresh; the same picture again is no change for the rows.
    if (image == m_qrImage)
        return;
    m_qrImage = image;
    Q_EMIT qrImageChanged();
    notifyShownState();
}

void PageWebMessenger::setLastNote(const QString &note)
{
    if (m_lastNote == note)
        return;
    m_lastNote = note;
    Q_EMIT lastNoteChanged();
}

void PageWebMessenger::setPageShown(bool shown)
{
    if (m_isPageShown == shown)
        return;
    m_isPageShown = shown;
    Q_EMIT isPageShownChanged();
    notifyShownState();
}

// ---- lifecycle

void PageWebMessenger::start()
{
    if (m_page)
        return;
    // A maker that answers no page leaves m_page null, so a later start tries again.
    m_page = m_maker.make(m_definition);
    if (!m_page) {
        qCWarning(lcPageWebMessenger) << m_definition.name << "web session is off: no page could be made";
        return;
    }
    // The generation ties the page's callbacks to this page; together with the QPointer and the
    // m_page check, it drops callbacks after the session is destroyed, stopped or given a new
    // page.
    const quint64 generation = ++m_pageGeneration;
    QPointer<PageWebMessenger> self(this);
    m_page->onLoadFailed = [self, generation](const QString &error) {
        if (self && self->m_page && self->m_pageGeneration == generation)
            self->loadFailed(error);
    };
    m_page->onCrashed = [self, generation] {
        if (self && self->m_page && self->m_pageGeneration == generation)
            self->crashed();
    };
    hidePage();
    m_status = Status::off; // the hook below runs even when the status stays the same
    setStatus(Status::loading);
    m_page->load(m_definition.home);
    startPolling();
}

void PageWebMessenger::stop()
{
    // Bumping the poll generation first means a poll whose script answer is still pending will not
    // schedule another step.
    ++m_pollGeneration;
    m_scheduler.cancel(m_pollTimer);
    m_scheduler.cancel(m_retryTimer);
    m_pollTimer = m_retryTimer = 0;
    if (m_page) {
        m_page->stopLoading();
        m_page.reset();
    }
    setQrImage({});
    setPageShown(false);
    setStatus(Status::off);
}

// The switch is written before stop, and the page is released before its service's data is
// forgotten.
void PageWebMessenger::setEnabled()
{
    m_defaults.set(m_definition.enabledKey, false);
    stop();
    m_maker.forgetData(m_definition);
}

void PageWebMessenger::showPage()
{
    if (!m_page)
        return;
    m_page->show(m_definition.name + QStringLiteral(" · Quillanthor"));
    setPageShown(true);
}

void PageWebMessenger::hidePage()
{
    if (m_page)
        m_page->hide();
    setPageShown(false);
}

// Any earlier retry is cancelled, so at most one is pending. Example: a failure at 0 s reloads
// home at 20 s, unless a poll moved the status off failed or the page was replaced.
void PageWebMessenger::loadFailed(const QString &error)
{
    setStatus(Status::failed, error);
    m_scheduler.cancel(m_retryTimer);
    QPointer<PageWebMessenger> self(this);
    const quint64 generation = m_pageGeneration;
    m_retryTimer = m_scheduler.after(retryDelay, [self, generation] {
        if (!self || !self->m_page || self->m_pageGeneration != generation || self->m_status != Status::failed)
            return;
        self->m_retryTimer = 0;
        self->setStatus(Status::loading);
        self->m_page->load(self->m_definition.home);
    });
}

void PageWebMessenger::crashed()
{
    setStatus(Status::loading);
    m_page->reload();
}

// ---- poll

void PageWebMessenger::startPolling()
{
    // Cancelling the pending timer and taking a new generation ends the previous chain before the
    // new chain's first poll.
    m_scheduler.cancel(m_pollTimer);
    m_pollTimer = 0;
    pollStep(++m_pollGeneration);
}

void PageWebMessenger::pollStep(quint64 generation)
{
    QPointer<PageWebMessenger> self(this);
    pollOnce([self, generation] {
        if (!self || self->m_pollGeneration != generation || !self->m_page)
            return;
        // The interval is chosen after the poll, from the status it left: 30 s once ready,
        // otherwise 1.5 s, so a page waiting for a link is checked often.
        const double wait = self->m_status == Status::ready ? readyPollInterval : pollInterval;
        self->m_pollTimer = self->m_scheduler.after(wait, [self, generation] {
            if (self && self->m_pollGeneration == generation)
                self->pollStep(generation);
        });
    });
}

void PageWebMessenger::pollOnce(std::function<void()> done)
{
    // Each path below ends in done, which keeps the poll chain going even when a poll is skipped.
    if (!done)
        done = [] {};
    // While a send or reaction runs, the status script is not run and the poll counts as done.
    if (!m_page || m_busy)
        return done();
    // A window that came into view while it should be hidden is put away again.
    if (!m_isPageShown && m_page->drifted())
        hidePage();
    QPointer<PageWebMessenger> self(this);
    const quint64 page = m_pageGeneration;
    m_page->run(WebMessengerScripts::call(m_definition.statusScript, {}),
                [self, page, done](const MessengerPage::ScriptResult &result) {
                    if (!self || !self->m_page || self->m_pageGeneration != page)
                        return done();
                    const std::optional<QJsonValue> answer =
                        result.ok ? WebMessengerScripts::answer(result.value) : std::nullopt;
                    // An error, unreadable JSON or an answer without a text "state" changes
                    // nothing.
                    if (!answer || !answer->isObject() || !answer->toObject().value(QLatin1String("state")).isString())
                        return done();
                    self->readStatus(answer->toObject(), done);
                });
}

void PageWebMessenger::readStatus(const QJsonObject &answer, std::function<void()> done)
{
    const QString state = answer.value(QLatin1String("state")).toString();
    // Any answer other than "qr" breaks the streak of QR sightings.
    if (state != QLatin1String("qr"))
        m_qrStreak = 0;
    if (state == QLatin1String("ready")) {
        const bool api = answer.value(QLatin1String("api")).toBool(false);
        if (api != m_hasInternalAPI) {
            m_hasInternalAPI = api;
            Q_EMIT hasInternalAPIChanged();
        }
        // Taken before the status moves to ready: a page shown to the user for linking is hidden
        // once linking succeeds.
        const bool shownWhileNotReady = m_isPageShown && m_status != Status::ready;
        auto finish = [this, shownWhileNotReady, done] {
            setQrImage({});
            if (shownWhileNotReady)
                hidePage();
            done();
        };
        if (m_status == Status::ready)
            return finish();
        setStatus(Status::ready);
        // The prime script runs only on the step into ready; its result is ignored, and finish
        // waits for it.
        if (!m_definition.primeScript || !m_page)
            return finish();
        QPointer<PageWebMessenger> self(this);
        m_page->run(WebMessengerScripts::call(*m_definition.primeScript, {}),
                    [self, finish, done](const MessengerPage::ScriptResult &) {
                        // When the session is gone, finish is skipped because it would touch this
                        // object, and only done runs.
                        if (self)
                            finish();
                        else
                            done();
                    });
        return;
    }
    if (state == QLatin1String("password")) {
        setStatus(Status::needsPassword);
        setQrImage({});
        return done();
    }
    if (state == QLatin1String("qr"))
        return readQr(answer, done);
    if (m_status != Status::ready)
        setStatus(Status::loading);
    done();
}

void PageWebMessenger::readQr(const QJsonObject &answer, std::function<void()> done)
{
    // Example: while ready, the first "qr" answer makes the streak 1 and is ignored; if the next
    // poll, 30 s later, still says "qr", the streak of 2 switches to needsLink.
    ++m_qrStreak;
    if (m_status == Status::ready && m_qrStreak <= 1)
        return done(); // one sighting on a linked page is a flicker
    if (m_status != Status::needsLink)
        setStatus(Status::needsLink);
    // A code the page gives as a data URL is used directly; otherwise the page's rect is
    // photographed.
    const QImage picture = WebMessengerScripts::dataUrlImage(pageWebMessengerString(answer, QStringLiteral("image")));
    if (!picture.isNull()) {
        setQrImage(picture);
        return done();
    }
    const QJsonObject rect = answer.value(QLatin1String("rect")).toObject();
    const QRectF area(pageWebMessengerNumber(rect, QStringLiteral("x")), pageWebMessengerNumber(rect, QStringLiteral("y")),
                      pageWebMessengerNumber(rect, QStringLiteral("w")), pageWebMessengerNumber(rect, QStringLiteral("h")));
    // Both sides must exceed 20 points; a missing rect reads as 0 × 0 and is skipped. A rect at
    // 100,200 of 160×160 is photographed as 94,194 of 172×172.
    if (area.width() <= smallestQrSide || area.height() <= smallestQrSide || !m_page)
        return done();
    QPointer<PageWebMessenger> self(this);
    m_page->snapshot(area.adjusted(-snapshotMargin, -snapshotMargin, snapshotMargin, snapshotMargin),
                     [self, done](const QImage &picture) {
                         if (self && !picture.isNull())
                             self->setQrImage(picture);
                         done();
                     });
}

// ---- scripts that act

void PageWebMessenger::run(const QString &script, const QList<QPair<QString, QString>> &arguments, Answer answer)
{
    if (!answer)
        answer = [](const Outcome &) {};
    // Refusing while not ready answers at once and leaves lastNote and busy untouched.
    if (!m_page || m_status != Status::ready)
        return answer(Outcome::failed(QCoreApplication::translate("WebMessenger", "%1 Web non collegato").arg(m_definition.name)));
    // busy holds off polls, incoming and unread checks until this script answers.
    m_busy = true;
    QPointer<PageWebMessenger> self(this);
    m_page->run(WebMessengerScripts::call(script, arguments), [self, answer](const MessengerPage::ScriptResult &result) {
        if (!self)
            return answer(Outcome::failed(QStringLiteral("errore della pagina")));
        self->m_busy = false;
        if (!result.ok) {
            self->setLastNote(QStringLiteral("errore JavaScript: ") + result.value);
            return answer(Outcome::failed(QStringLiteral("errore della pagina")));
        }
        // The step decides the outcome: "sent" is a success, "typed" or "unconfirmed" is uncertain
        // with the detail, and any other step is a failure named by that step.
        const WebMessengerScripts::StepAnswer page = WebMessengerScripts::stepAnswer(result.value);
        const QString &step = page.step;
        const QString &detail = page.detail;
        self->setLastNote(page.note());
        if (step == QLatin1String("sent"))
            return answer(Outcome::sent());
        if (step == QLatin1String("typed") || step == QLatin1String("unconfirmed"))
            return answer(Outcome::uncertain(detail));
        answer(Outcome::failed(step));
    });
}

void PageWebMessenger::send(const QString &text, const QString &name, const std::optional<QString> &phone, Answer answer)
{
    // An absent phone is passed as an empty text, so the script always gets all three arguments.
    run(m_definition.sendScript,
        {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}, {QStringLiteral("phone"), phone.value_or(QString())}},
        std::move(answer));
}

void PageWebMessenger::react(const QString &emoji, const QString &name, const std::optional<QString> &phone,
                             Answer answer)
{
    // Without a reaction script the answer is a failure at once and no script runs.
    if (!m_definition.reactScript) {
        if (answer)
            answer(Outcome::failed(QStringLiteral("reazioni non disponibili")));
        return;
    }
    run(*m_definition.reactScript,
        {{QStringLiteral("name"), name}, {QStringLiteral("emoji"), emoji}, {QStringLiteral("phone"), phone.value_or(QString())}},
        std::move(answer));
}

void PageWebMessenger::incoming(std::function<void(const std::optional<QPair<QString, QString>> &)> done)
{
    if (!m_page || m_status != Status::ready || m_busy || !m_definition.incomingScript)
        return done(std::nullopt);
    // Not ready, busy, no script or a script error all answer nothing.
    m_page->run(WebMessengerScripts::call(*m_definition.incomingScript, {}), [done](const MessengerPage::ScriptResult &r) {
        done(r.ok ? WebMessengerScripts::incomingAnswer(r.value) : std::nullopt);
    });
}

void PageWebMessenger::unreadChats(std::function<void(const std::optional<QSet<QString>> &)> done)
{
    if (!m_page || m_status != Status::ready || m_busy || !m_definition.unreadScript)
        return done(std::nullopt);
    const QString service = m_definition.name.toLower();
    m_page->run(WebMessengerScripts::call(*m_definition.unreadScript, {}),
                [done, service](const MessengerPage::ScriptResult &r) {
                    done(r.ok ? WebMessengerScripts::unreadAnswer(r.value, service) : std::nullopt);
                });
}
