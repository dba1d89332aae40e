/*
 * Drives one messenger web page hosted in a QML window, built from a resource component and given
 * the profile and the script runner's web channel. load and reload mark the page loading and arm a
 * timeout on the scheduler. Each finished load event clears loading, cancels the timer and fails
 * pending scripts; a failure other than an abort is reported through onLoadFailed, queued. run
 * refuses while a load is under way. The maker keeps one profile per dataKeyword, each with a
 * document-creation script, and shares one QQmlEngine among its pages. It empties a forgotten
 * profile's folder once the profile is destroyed, and again before a new profile for that keyword
 * is made.
 */
#include "Messaging/WebEngine/WebEngineMessengerPage.h"

#include "Platform/WebEngine/PageScriptRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlWebChannel>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineScript>

// Only warnings and above are shown unless the category is enabled at run time.
Q_LOGGING_CATEGORY(lcMessengerPage, "quillanthor.messaging.webmessenger.page", QtWarningMsg)

namespace {
// Sent as the HTTP user agent by every profile the maker builds.
const QString messengerUserAgent =
    QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                   "Version/26.0 Safari/605.1.15");
constexpr int messengerLoadStarted = 0;
constexpr int messengerLoadFailed = 3;
// Chromium's code for a navigation cut off by a newer one: not a failure of the page.
constexpr int messengerLoadAborted = -3;

} // namespace

WebEngineMessengerPage::WebEngineMessengerPage(QQmlEngine &engine, QQuickWebEngineProfile *profile, Scheduler &scheduler)
    : m_scheduler(scheduler), m_scripts(new PageScriptRunner(this))
{
    // If the resource can't be opened the component has no data, creation yields nothing and
    // m_window stays null. Every method below then returns early.
    QFile source(QStringLiteral(":/QuillanthorWeb/MessengerWebPage.webqml"));
    QQmlComponent component(&engine);
    if (source.open(QIODevice::ReadOnly))
        component.setData(source.readAll(), QUrl(QStringLiteral("qrc:/QuillanthorWeb/MessengerWebPage.qml")));
    // Passed as initial properties so that profile and channel are set before the component
    // completes.
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("profile"), QVariant::fromValue<QObject *>(profile)},
         {QStringLiteral("channel"), QVariant::fromValue<QObject *>(m_scripts->channel())}});
    m_window = qobject_cast<QQuickWindow *>(made);
    if (!m_window) {
        qCWarning(lcMessengerPage) << "the messenger page could not be made:" << component.errorString();
        // Whatever was made but is not a window is deleted here, since nothing else owns it.
        delete made;
        return;
    }
    // Connected with string-based SIGNAL and SLOT because these signals are declared in the QML
    // window, not in a C++ class.
    connect(m_window, SIGNAL(loadEvent(int, int, QString)), this, SLOT(onLoadEvent(int, int, QString)));
    connect(m_window, SIGNAL(rendererEnded()), this, SLOT(onRendererEnded()));
}

WebEngineMessengerPage::~WebEngineMessengerPage()
{
    // Pending scripts get a failed answer now, not after the window is gone.
    m_scheduler.cancel(m_loadTimer);
    m_scripts->cancelAll(QStringLiteral("la pagina è stata chiusa"));
    if (!m_window)
        return;
    // A view deleted with a load in flight can take the engine down with it: the window goes
    // once its load has stopped.
    disconnect(m_window, nullptr, this, nullptr);
    // Disconnected first so that load events raised while retiring never reach this page as it is
    // being destroyed. The window deletes itself on settled.
    connect(m_window, SIGNAL(settled()), m_window, SLOT(deleteLater()));
    QMetaObject::invokeMethod(m_window, "retire");
}

QObject *WebEngineMessengerPage::view() const
{
    return m_window ? m_window->property("view").value<QObject *>() : nullptr;
}

void WebEngineMessengerPage::watchLoad()
{
    // Restarted on each load, so only the latest load's deadline counts.
    m_scheduler.cancel(m_loadTimer);
    QPointer<WebEngineMessengerPage> self(this);
    // The QPointer and m_loading checks make a late timer a no-op once the page is gone or has
    // finished loading.
    m_loadTimer = m_scheduler.after(loadTimeout, [self] {
        if (!self || !self->m_loading)
            return;
        self->m_loadTimer = 0;
        self->stopLoading();
        if (self->onLoadFailed)
            self->onLoadFailed(QCoreApplication::translate("WebMessenger", "La pagina non ha risposto in tempo"));
    });
}

void WebEngineMessengerPage::load(const QUrl &url)
{
    if (!m_window)
        return;
    m_loading = true; // until the page says otherwise: no script runs into a document on its way out
    watchLoad();
    QMetaObject::invokeMethod(m_window, "go", Q_ARG(QVariant, QVariant(url)));
}

void WebEngineMessengerPage::reload()
{
    if (!m_window)
        return;
    m_loading = true;
    watchLoad();
    QMetaObject::invokeMethod(m_window, "again");
}

void WebEngineMessengerPage::stopLoading()
{
    if (m_window)
        QMetaObject::invokeMethod(m_window, "halt");
}

void WebEngineMessengerPage::onLoadEvent(int status, int code, const QString &error)
{
    // A start also comes from navigations the page makes itself. It cancels scripts aimed at the
    // old document, but it arms no timeout; only load and reload do.
    if (status == messengerLoadStarted) {
        m_loading = true;
        ++m_loadsStarted;
        m_scripts->cancelAll(QStringLiteral("la pagina è cambiata"));
        return;
    }
    // Any status other than a start ends the load, whether it succeeded, failed or was aborted.
    m_loading = false;
    m_scheduler.cancel(m_loadTimer);
    m_loadTimer = 0;
    m_scripts->cancelAll(QStringLiteral("la pagina è cambiata"));
    // Queued, so the callback runs after the window's signal handler has returned. With an empty
    // error and code 7, the text is "errore 7".
    if (status == messengerLoadFailed && code != messengerLoadAborted && onLoadFailed) {
        const QString text = error.isEmpty() ? QStringLiteral("errore %1").arg(code) : error;
        QMetaObject::invokeMethod(this, [this, text] { if (onLoadFailed) onLoadFailed(text); }, Qt::QueuedConnection);
    }
}

void WebEngineMessengerPage::onRendererEnded()
{
    m_scripts->cancelAll(QStringLiteral("la pagina si è chiusa"));
    // Queued like load failures, so onCrashed runs outside the window's signal.
    QMetaObject::invokeMethod(this, [this] { if (onCrashed) onCrashed(); }, Qt::QueuedConnection);
}

void WebEngineMessengerPage::run(const QString &script, std::function<void(const ScriptResult &)> done)
{
    // On this path done is always answered queued, so it never runs before run returns.
    if (!m_window || m_loading) {
        const QString why = m_window ? QStringLiteral("la pagina si sta caricando") : QStringLiteral("nessuna pagina");
        QMetaObject::invokeMethod(this, [done, why] { done({false, why}); }, Qt::QueuedConnection);
        return;
    }
    m_scripts->run(view(), script, [done](const PageScriptRunner::Result &result) { done({result.ok, result.value}); });
}

void WebEngineMessengerPage::snapshot(const QRectF &rect, std::function<void(const QImage &)> done)
{
    auto *item = qobject_cast<QQuickItem *>(view());
    // Only a visible window is grabbed; otherwise done gets a null image.
    QSharedPointer<QQuickItemGrabResult> grab = item && m_window && m_window->isVisible() ? item->grabToImage() : nullptr;
    if (!grab) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // Capturing grab keeps the grab result alive until ready fires.
    connect(grab.data(), &QQuickItemGrabResult::ready, this, [grab, rect, done] {
        const QImage image = grab->image();
        // The rect is widened to whole pixels: (0.5, 0.5, 10×10) becomes (0, 0, 11×11). copy keeps
        // only the part that lies inside the image.
        done(image.isNull() ? QImage() : image.copy(rect.toAlignedRect()));
    });
}

void WebEngineMessengerPage::show(const QString &title)
{
    if (!m_window)
        return;
    m_window->setTitle(title);
    // These flags make it an ordinary titled window with a close button.
    m_window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setOpacity(1);
    m_window->resize(1200, 800);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void WebEngineMessengerPage::hide()
{
    if (m_window)
        m_window->hide();
}

bool WebEngineMessengerPage::drifted() const
{
    // True whenever the window is shown.
    return m_window && m_window->isVisible();
}

// ---- the maker

WebEngineMessengerPageMaker::WebEngineMessengerPageMaker() = default;

// Later, so that pages being deleted let go of their profile first.
WebEngineMessengerPageMaker::~WebEngineMessengerPageMaker()
{
    // QPointer entries are null for profiles already deleted, such as forgotten ones.
    for (const auto &profile : std::as_const(m_profiles)) {
        if (profile)
            profile->deleteLater();
    }
    if (m_engine)
        m_engine->deleteLater();
}

void WebEngineMessengerPageMaker::setFolder(const QString &folder)
{
    MessengerPageMaker::setDataFolder(folder);
}

QString WebEngineMessengerPageMaker::folder()
{
    return MessengerPageMaker::dataFolder();
}

QQuickWebEngineProfile *WebEngineMessengerPageMaker::profile(const WebMessengerService &service)
{
    // A reference into the map: the first lookup inserts a null entry, which is filled at the
    // assignment below.
    QPointer<QQuickWebEngineProfile> &kept = m_profiles[service.dataKeyword];
    if (kept)
        return kept;
    const QString path = folder() + QLatin1Char('/') + service.dataKeyword;
    // What the engine wrote while it let go of the forgotten profile goes too.
    if (m_forgotten.remove(service.dataKeyword))
        QDir(path).removeRecursively();
    // Owned by the application, so that no profile outlives the web engine at exit.
    auto *made = new QQuickWebEngineProfile(QCoreApplication::instance());
    made->setStorageName(QStringLiteral("Quillanthor-") + service.dataKeyword);
    made->setOffTheRecord(false);
    made->setPersistentStoragePath(path);
    made->setCachePath(path + QStringLiteral("/cache"));
    made->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    made->setHttpUserAgent(messengerUserAgent);
    QWebEngineScript visible;
    visible.setName(QStringLiteral("quillanthor-visible"));
    visible.setSourceCode(WebMessengerService::documentStartScript());
    visible.setInjectionPoint(QWebEngineScript::DocumentCreation);
    visible.setWorldId(QWebEngineScript::MainWorld);
    visible.setRunsOnSubFrames(false);
    // The collection's class is private to Qt: reached as a plain object through its property.
    QObject *scripts = made->property("userScripts").value<QObject *>();
    // insert is invoked by name; on failure the page still works, only without the document-start
    // script.
    const bool inserted = scripts && QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, visible));
    if (!inserted)
        qCWarning(lcMessengerPage) << "the document-start script could not be installed for" << service.name;
    kept = made;
    return made;
}

std::unique_ptr<MessengerPage> WebEngineMessengerPageMaker::make(const WebMessengerService &service)
{
    // Created once and shared by every page, parented to the application.
    if (!m_engine)
        m_engine = new QQmlEngine(QCoreApplication::instance());
    auto page = std::make_unique<WebEngineMessengerPage>(*m_engine, profile(service), Scheduler::shared());
    // A page without a window is dropped, so callers see no page at all.
    if (!page->isValid())
        return nullptr;
    return page;
}

void WebEngineMessengerPageMaker::forgetData(const WebMessengerService &service)
{
    // If no profile is kept, this builds one just to clear and delete it.
    QQuickWebEngineProfile *kept = profile(service);
    kept->cookieStore()->deleteAllCookies();
    kept->clearHttpCache();
    m_profiles.remove(service.dataKeyword);
    // The folder goes once the engine has let go of the profile; the next page starts a new one.
    const QString path = folder() + QLatin1Char('/') + service.dataKeyword;
    m_forgotten.insert(service.dataKeyword);
    // Counts forgets whose folder is not yet removed; it is lowered once the profile is destroyed.
    ++m_forgetsPending;
    QObject::connect(kept, &QObject::destroyed, [this, path] {
        QDir(path).removeRecursively();
        --m_forgetsPending;
    });
    // Deleted later, so destroyed, and with it the folder removal, happens from the event loop.
    kept->deleteLater();
}
