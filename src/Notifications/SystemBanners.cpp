/*
 * Hides and restores notification banners per application. It works either on the macOS
 * notification preferences file or, when a desktop backend is set, on that desktop's per-app
 * banner switch. Both roads turn each app's state into style flags, and planBannerStyles picks the
 * entries to change, keeping the original styles under savedStylesKey in Defaults. The changes are
 * then written and a result text and an optional failure are set, each emitting its signal only
 * when it differs. Excluded or waiting applications keep, or get back, their saved style even
 * while hiding. The diagnostics texts list the files or desktop entries with their current states.
 */
#include "Notifications/SystemBanners.h"

#include "Notifications/NotificationApps.h"
#include "Notifications/SystemBannersKde.h"
#include "Notifications/SystemBannersXfce.h"
#include "Platform/AppAliases.h"
#include "Platform/AppCatalog.h"
#include "Platform/SystemPreferences.h"
#include "Platform/ToolRunner.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QDBusConnection>
#include <algorithm>

// Messages in this category below warning level are off unless the logging rules enable them.
Q_LOGGING_CATEGORY(lcSystemBanners, "quillanthor.notifications.banners", QtWarningMsg)

const QString SystemBanners::savedStylesKey = QStringLiteral("SystemBanners.savedStyles");

namespace {

const QString killall = QStringLiteral("/usr/bin/killall");
// Caps how many applications either diagnostics text lists.
constexpr int diagnosticsAppLimit = 80;
// The platform's distant past: 1 January 0001.
constexpr Date distantPast(-63114076800.0);

// None when the file cannot be opened; an empty but readable file gives an empty array.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString desktopName(DesktopAppBanners::Desktop desktop)
{
    switch (desktop) {
    case DesktopAppBanners::Desktop::gnome:
        return QStringLiteral("GNOME");
    case DesktopAppBanners::Desktop::kde:
        return QStringLiteral("KDE Plasma");
    case DesktopAppBanners::Desktop::xfce:
        return QStringLiteral("Xfce");
    }
    return {};
}

// GNOME and any value outside the switch get the GNOME message.
QString desktopWriteFailure(DesktopAppBanners::Desktop desktop)
{
    switch (desktop) {
    case DesktopAppBanners::Desktop::kde:
        return SystemBanners::tr("Non riesco a modificare le impostazioni delle notifiche di KDE Plasma.");
    case DesktopAppBanners::Desktop::xfce:
        return SystemBanners::tr("Non riesco a modificare le impostazioni delle notifiche di Xfce.");
    case DesktopAppBanners::Desktop::gnome:
        break;
    }
    return SystemBanners::tr("Non riesco a modificare le impostazioni delle notifiche di GNOME.");
}

// The masked style field shifted right by three: 0, 1 and 2 are named, and any other value shows
// as the doubtful combined style.
QString styleName(qint64 flags)
{
    switch ((flags & NotificationPreferences::styleMask) >> 3) {
    case 0:
        return QStringLiteral("nessuno");
    case 1:
        return QStringLiteral("banner");
    case 2:
        return QStringLiteral("avviso");
    default:
        return QStringLiteral("banner+avviso?");
    }
}

} // namespace

// Pure planner: savedStyles comes in by value and returns updated in the plan. A kept app, or any
// app when restoring, gets its saved style back when that differs from the current one. While
// hiding, a kept app's saved entry is also dropped from the map. A hidden app with a nonzero style
// has that style saved, unless one is saved already, and its style bits cleared. Example, hiding
// an app with style S that is not kept and has nothing saved: S is saved and newFlags gets the
// flags without style bits, so changed is 1.
BannerStylePlan planBannerStyles(const QList<NotificationPreferences::App> &apps, bool hide,
                                 QMap<QString, qint64> savedStyles, const QSet<QString> &keep)
{
    constexpr qint64 mask = NotificationPreferences::styleMask;
    BannerStylePlan plan;
    for (const NotificationPreferences::App &app : apps) {
        const qint64 style = app.flags & mask;
        std::optional<qint64> flags;
        // keep is looked up with the lowercased identifier, while savedStyles keys use the
        // identifier exactly as given.
        if (!hide || keep.contains(app.bundleID.toLower())) {
            const auto saved = savedStyles.constFind(app.bundleID);
            if (saved != savedStyles.cend()) {
                const qint64 restored = *saved & mask;
                if (hide)
                    savedStyles.erase(saved);
                // Only a differing style produces an entry, so restoring when everything is
                // already in place counts zero changes.
                if (style != restored)
                    flags = restored | (app.flags & ~mask);
            }
        } else if (style != 0) {
            // A style saved earlier is the user's own; this one may already be ours.
            if (!savedStyles.contains(app.bundleID))
                savedStyles.insert(app.bundleID, style);
            // Bits outside the mask are kept; only the style bits become 0.
            flags = app.flags & ~mask;
        }
        if (flags) {
            plan.newFlags.append({app.index, *flags});
            ++plan.changed;
        }
    }
    plan.savedStyles = savedStyles;
    return plan;
}

// m_lastApply stays at the distant past until the first apply that gets past loading preferences
// or uses a desktop backend.
SystemBanners::SystemBanners(Defaults *defaults, Clock *clock, QObject *parent)
    : QObject(parent),
      m_defaults(defaults),
      m_clock(clock),
      m_lastResult(QStringLiteral("non ancora applicato")),
      m_lastApply(distantPast)
{
}

// A null Defaults or Clock falls back to the shared instance.
Defaults &SystemBanners::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

Date SystemBanners::now() const
{
    return (m_clock ? *m_clock : Scheduler::shared().clock()).now();
}

void SystemBanners::setLastResult(const QString &result)
{
    if (result == m_lastResult)
        return;
    m_lastResult = result;
    Q_EMIT lastResultChanged();
}

void SystemBanners::setFailure(const std::optional<QString> &failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    Q_EMIT failureChanged();
}

// The first candidate that can be read, parses and has styled apps wins. Unreadable or unparsable
// candidates are skipped.
std::optional<SystemBanners::Found> SystemBanners::loadPreferences() const
{
    for (const QString &path : NotificationApps::preferenceFiles()) {
        const std::optional<QByteArray> bytes = readFile(path);
        std::optional<NotificationPreferences> preferences =
            bytes ? NotificationPreferences::parse(*bytes) : std::nullopt;
        if (preferences && preferences->hasStyledApps())
            return Found{path, std::move(*preferences)};
    }
    return std::nullopt;
}

// Only numeric JSON values are kept, truncated to integers; any other stored value is dropped.
QMap<QString, qint64> SystemBanners::savedStyles() const
{
    QMap<QString, qint64> styles;
    const QJsonObject stored = defaults().dictionary(savedStylesKey).value_or(QJsonObject());
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        if (it.value().isDouble())
            styles.insert(it.key(), qint64(it.value().toDouble()));
    }
    return styles;
}

// Excluded senders plus every waiting identifier, lowercased so planBannerStyles' lowercase keep
// lookup matches them.
QSet<QString> SystemBanners::bannersThatStay() const
{
    QSet<QString> stay = NotificationApps::loadExcluded(m_defaults);
    if (waitingBundleIDs) {
        for (const QString &id : waitingBundleIDs())
            stay.insert(id.toLower());
    }
    return stay;
}

// Styles are stored as JSON doubles and read back through savedStyles with the same conversion.
void SystemBanners::storeSavedStyles(const QMap<QString, qint64> &styles)
{
    QJsonObject stored;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        stored.insert(it.key(), double(it.value()));
    defaults().set(savedStylesKey, stored);
}

// The desktop names are split on colons and uppercased. KDE is checked first, then Xfce, which is
// used only if its D-Bus backend opens, then GNOME. Anything else gives null, leaving the macOS
// road.
std::unique_ptr<DesktopAppBanners> SystemBanners::sessionDesktop(const QString &currentDesktop,
                                                                 std::function<QStringList()> senders)
{
    const QStringList desktops = currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("KDE")))
        return std::make_unique<KdeAppBanners>(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                               std::move(senders));
    if (desktops.contains(QLatin1String("XFCE"))) {
        // Maps an application name to its notification sender id through the catalog; none when no
        // application has that name.
        auto entryOf = [](const QString &name) -> std::optional<QString> {
            if (const std::optional<InstalledApp> app = AppCatalog::shared().applicationNamed(name))
                return NotificationApps::senderID(*app);
            return std::nullopt;
        };
        if (std::unique_ptr<XfceAppBanners> xfce = XfceAppBanners::open(QDBusConnection::sessionBus(), entryOf))
            return xfce;
    }
    // Elsewhere GNOME's settings would hide nothing.
    if (desktops.contains(QLatin1String("GNOME")))
        return GnomeAppBanners::open();
    return nullptr;
}

// A desktop entry is kept when it or its aliased program is excluded, or when any waiting
// identifier equals either one, ignoring case.
bool SystemBanners::keepsDesktopBanner(const QString &desktopId, const QSet<QString> &excluded) const
{
    const QString program = AppAliases::bundleIdentifier(desktopId).value_or(QString());
    if (NotificationApps::isExcludedSender(excluded, desktopId, program))
        return true;
    if (!waitingBundleIDs)
        return false;
    const QSet<QString> waiting = waitingBundleIDs();
    for (const QString &id : waiting) {
        if (id.compare(desktopId, Qt::CaseInsensitive) == 0 || (!program.isEmpty() && id.compare(program, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

// With a desktop backend the whole job goes to applyDesktop. Otherwise a missing preference list
// is reported two ways: no candidate file at all, or files that exist but give no styled apps. In
// the first case the desktop has no per-app setting; the second may need Full Disk Access. Saved
// styles are stored before any write, so a failed write still keeps the originals.
bool SystemBanners::apply(bool hide, bool restart)
{
    if (m_desktop)
        return applyDesktop(hide);
    std::optional<Found> found = loadPreferences();
    if (!found) {
        const QStringList files = NotificationApps::preferenceFiles();
        if (std::none_of(files.cbegin(), files.cend(), [](const QString &path) { return QFileInfo::exists(path); })) {
            setLastResult(QStringLiteral("Il desktop non ha un'impostazione dei banner per ogni app: non cambio nulla"));
            setFailure(tr("Questo desktop non permette di nascondere i banner delle singole app: restano come sono."));
            return false;
        }
        setLastResult(QStringLiteral("Preferenze delle notifiche non trovate (serve l'Accesso completo al disco?)"));
        setFailure(tr("Preferenze delle notifiche non trovate: serve l'Accesso completo al disco."));
        return false;
    }
    m_lastApply = now();
    setFailure(std::nullopt);

    const BannerStylePlan plan = planBannerStyles(found->preferences.apps(), hide, savedStyles(), bannersThatStay());
    if (hide)
        storeSavedStyles(plan.savedStyles);

    // With nothing to change, hiding reports the total app count; restoring drops the saved
    // styles, since every app already has its own.
    if (plan.changed == 0) {
        if (hide) {
            setLastResult(QStringLiteral("Banner di macOS nascosti (%1 app)").arg(found->preferences.appCount()));
        } else {
            defaults().remove(savedStylesKey);
            setLastResult(QStringLiteral("Stili originali già a posto"));
        }
        return true;
    }

    for (const auto &[index, flags] : plan.newFlags)
        found->preferences.setFlags(index, flags);
    if (!writePreferences(found->preferences, found->path)) {
        setLastResult(QStringLiteral("Non riesco a scrivere le preferenze delle notifiche"));
        setFailure(tr("Non riesco a modificare le preferenze delle notifiche del sistema."));
        return false;
    }

    // When restoring, the saved styles are removed only after a write that succeeded, so a failed
    // restore can be retried with them.
    if (!hide)
        defaults().remove(savedStylesKey);
    // The usernoted process is ended only after a successful write, and only when the caller asks.
    if (restart)
        ToolRunner::shared().run(killall, {QStringLiteral("usernoted")});
    setLastResult(hide ? QStringLiteral("Banner di macOS nascosti: %1 app messe su \"Nessuno\"").arg(plan.changed)
                       : QStringLiteral("Stili originali rimessi a %1 app").arg(plan.changed));
    return true;
}

bool SystemBanners::applyDesktop(bool hide)
{
    const QList<DesktopAppBanners::App> apps = m_desktop->bannerApps();
    const QString name = desktopName(m_desktop->desktop());
    m_lastApply = now();
    setFailure(std::nullopt);
    // A desktop's switch as a style: banners shown are the "banner" style, hidden ones none.
    QList<NotificationPreferences::App> styled;
    QSet<QString> keep;
    const QSet<QString> excluded = NotificationApps::loadExcluded(m_defaults);
    for (qsizetype i = 0; i < apps.size(); ++i) {
        styled.append({i, apps[i].desktopId, apps[i].showBanners ? 0x08 : 0});
        if (keepsDesktopBanner(apps[i].desktopId, excluded))
            keep.insert(apps[i].desktopId.toLower());
    }
    const BannerStylePlan plan = planBannerStyles(styled, hide, savedStyles(), keep);
    if (hide)
        storeSavedStyles(plan.savedStyles);

    if (plan.changed == 0) {
        if (hide) {
            setLastResult(QStringLiteral("Banner di %1 nascosti (%2 app)").arg(name).arg(apps.size()));
        } else {
            defaults().remove(savedStylesKey);
            setLastResult(QStringLiteral("Stili originali già a posto"));
        }
        return true;
    }
    for (const auto &[index, flags] : plan.newFlags) {
        // Any nonzero style bit means the banners are shown.
        if (!m_desktop->setShowBanners(apps[index], (flags & styleMask) != 0)) {
            m_desktop->finishWrites();
            setLastResult(QStringLiteral("Non riesco a scrivere le impostazioni dei banner di %1").arg(name));
            setFailure(desktopWriteFailure(m_desktop->desktop()));
            return false;
        }
    }
    m_desktop->finishWrites();
    if (!hide)
        defaults().remove(savedStylesKey);
    setLastResult(hide ? QStringLiteral("Banner di %1 nascosti: %2 app senza banner").arg(name).arg(plan.changed)
                       : QStringLiteral("Stili originali rimessi a %1 app").arg(plan.changed));
    return true;
}

// Dereferences m_desktop without a check; diagnosticsText calls it only when a backend is set.
QString SystemBanners::desktopDiagnostics() const
{
    QStringList lines{QStringLiteral("Banner di ") + desktopName(m_desktop->desktop()), QStringLiteral("  ") + m_lastResult};
    const QList<DesktopAppBanners::App> apps = m_desktop->bannerApps();
    for (qsizetype i = 0; i < apps.size() && i < diagnosticsAppLimit; ++i)
        lines.append(QStringLiteral("  %1 · banner %2")
                         .arg(apps[i].desktopId, apps[i].showBanners ? QStringLiteral("sì") : QStringLiteral("no")));
    return lines.join(QLatin1Char('\n'));
}

// First asks SystemPreferences to set "apps" in the domain, which is the path minus its last
// extension, e.g. "/a/b.c.plist" becomes "/a/b.c". It then rereads the file and succeeds if the
// per-bundle flags match. Otherwise it merges the edited apps into the reread file and rewrites
// it. The write fails when the file cannot be reread, parsed or serialised.
bool SystemBanners::writePreferences(const NotificationPreferences &edited, const QString &path) const
{
    const QMap<QString, qint64> wanted = NotificationPreferences::flagsByBundle(edited.apps());
    const QString domain = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName();
    if (const std::optional<QByteArray> apps = edited.appsToBinary())
        SystemPreferences::shared().setValue(domain, QStringLiteral("apps"), *apps);

    const std::optional<QByteArray> readBack = readFile(path);
    if (const std::optional<NotificationPreferences> current =
            readBack ? NotificationPreferences::parse(*readBack) : std::nullopt;
        current && NotificationPreferences::flagsByBundle(current->apps()) == wanted)
        return true;

    // The service did not take the change (or there is none): the file itself is rewritten.
    std::optional<NotificationPreferences> file = readBack ? NotificationPreferences::parse(*readBack) : std::nullopt;
    if (!file)
        return false;
    file->setApps(edited);
    const std::optional<QByteArray> bytes = file->toBinary();
    if (!bytes)
        return false;
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short or
    // failed write leaves the old file in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        qCWarning(lcSystemBanners) << "cannot write" << QFileInfo(path).fileName() << ":" << out.errorString();
        return false;
    }
    // The cfprefsd process is ended only after a direct file rewrite that succeeded.
    ToolRunner::shared().run(killall, {QStringLiteral("cfprefsd")});
    return true;
}

QString SystemBanners::diagnosticsText() const
{
    if (m_desktop)
        return desktopDiagnostics();
    QStringList lines{QStringLiteral("Banner di macOS"), QStringLiteral("  ") + m_lastResult};
    const QStringList candidates = NotificationApps::preferenceFiles();
    for (const QString &path : candidates) {
        const QFileInfo info(path);
        lines.append(QStringLiteral("  ") + path + QStringLiteral(" → ")
                     + (info.isFile() && info.isReadable() ? QStringLiteral("leggibile")
                                                           : QStringLiteral("non leggibile o assente")));
    }

    // loadPreferences needs styled apps. When it finds none, the loop below reports the keys of
    // the first candidate that parses at all.
    if (const std::optional<Found> found = loadPreferences()) {
        const NotificationPreferences &preferences = found->preferences;
        lines.append(
            QStringLiteral("  In uso: %1, %2 app").arg(QFileInfo(found->path).fileName()).arg(preferences.appCount()));
        if (preferences.appCount() > 0)
            lines.append(QStringLiteral("  Chiavi di un'app: ") + preferences.firstAppKeys().join(QLatin1Char(',')));
        const QMap<QString, qint64> flags = NotificationPreferences::flagsByBundle(preferences.apps());
        int listed = 0;
        // Lists bundles in the QMap's key order, stopping at diagnosticsAppLimit.
        for (auto it = flags.cbegin(); it != flags.cend() && listed < diagnosticsAppLimit; ++it, ++listed)
            lines.append(
                QStringLiteral("  %1 · flags %2 · %3").arg(it.key()).arg(it.value()).arg(styleName(it.value())));
        return lines.join(QLatin1Char('\n'));
    }

    for (const QString &path : candidates) {
        const std::optional<QByteArray> bytes = readFile(path);
        if (const std::optional<NotificationPreferences> parsed =
                bytes ? NotificationPreferences::parse(*bytes) : std::nullopt) {
            lines.append(QStringLiteral("  Nessun elenco apps con flags. Chiavi: ")
                         + parsed->keys().join(QLatin1Char(',')));
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
