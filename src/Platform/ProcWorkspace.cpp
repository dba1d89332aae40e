/*
 * Implements the workspace over the proc file system and the desktop's window list. Matching a
 * process to its application is left to ProcessApplications, which is built anew on each query
 * from the catalog and the proc root. parentOf() reads parent numbers from each process's stat
 * file, and these fold helper processes into their main process. Window queries go through
 * windows(), which uses the injected ActiveWindow or makes one lazily. Links and application
 * starts are handed to DesktopSettingsPanes, QDesktopServices and DesktopLaunch.
 */
#include "Platform/ProcWorkspace.h"

#include "Platform/DesktopLaunch.h"
#include "Platform/DesktopSettingsPanes.h"
#include "Platform/ProcessApplications.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <limits>
#include <QLoggingCategory>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWorkspace, "quillanthor.platform.workspace", QtWarningMsg)

namespace {
// The kernel marks the program of a process whose file was replaced (an update) this way.
const QString deletedSuffix = QStringLiteral(" (deleted)");
} // namespace

ProcWorkspace::ProcWorkspace(QString procRoot, AppCatalog *catalog, ActiveWindow *windows)
    : m_procRoot(std::move(procRoot)), m_catalog(catalog), m_windows(windows)
{
}

ProcWorkspace::~ProcWorkspace() = default;

AppCatalog &ProcWorkspace::catalog() const
{
    return m_catalog ? *m_catalog : AppCatalog::shared();
}

ActiveWindow &ProcWorkspace::windows()
{
    if (m_windows)
        return *m_windows;
    // Made on first use: only an application drawing on an X display reads that display's windows.
    if (!m_ownWindows) {
        // Decided once: the platform name picks an X11 window reader or one that answers nothing,
        // and that choice is kept for the object's lifetime.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_ownWindows = ActiveWindow::create();
        else
            m_ownWindows = std::make_unique<NoActiveWindow>();
    }
    return *m_ownWindows;
}

std::optional<RunningApplication> ProcWorkspace::frontmostApplication()
{
    ActiveWindow &desktop = windows();
    const std::optional<quint64> window = desktop.current();
    const std::optional<qint64> owner = window ? desktop.windowPid(*window) : std::nullopt;
    // Pids outside 1..INT32_MAX are refused before the narrowing cast below, so an out-of-range
    // owner cannot wrap into another pid.
    if (!owner || *owner <= 0 || *owner > std::numeric_limits<qint32>::max())
        return std::nullopt;
    qint32 pid = qint32(*owner);
    const ProcessApplications processes(catalog(), m_procRoot);
    const std::optional<InstalledApp> app = processes.application(pid);
    if (!app)
        return std::nullopt;
    // The application is its main process: a window may belong to one of its helpers.
    for (int depth = 0; depth < 64; ++depth) {
        // Climbs while the parent belongs to the same application (identifiers compared
        // case-insensitively), for at most 64 steps; a parent of 1 or 0 (unreadable) stops the
        // climb. Example: a window of helper 900, whose parent 850 is the same application and
        // whose grandparent is 1, gives 850.
        const qint32 parent = parentOf(pid);
        const std::optional<InstalledApp> parentApp =
            parent > 1 ? processes.application(parent) : std::nullopt;
        if (!parentApp || parentApp->bundleIdentifier.compare(app->bundleIdentifier, Qt::CaseInsensitive) != 0)
            break;
        pid = parent;
    }
    // The application is the one found for the window's own process; only the pid moves to the
    // topmost ancestor of that same application.
    return running(pid, *app);
}

bool ProcWorkspace::activate(qint32 pid)
{
    if (pid <= 0)
        return false;
    ActiveWindow &desktop = windows();
    const QList<quint64> stack = desktop.windows();
    // The list is walked from its last window to its first, and the first window owned by pid or
    // by any of its descendants is the one activated.
    for (auto window = stack.crbegin(); window != stack.crend(); ++window) {
        const std::optional<qint64> owner = desktop.windowPid(*window);
        if (owner && *owner > 0 && *owner <= std::numeric_limits<qint32>::max() && descendsFrom(qint32(*owner), pid))
            return desktop.activate(*window);
    }
    return false;
}

bool ProcWorkspace::descendsFrom(qint32 pid, qint32 ancestor) const
{
    // Climbs at most 64 parents and stops at pid 1 or at an unreadable parent (0); the final check
    // also lets an ancestor of 1 match. Example: 1200 → 1100 → 1 with ancestor 1100 matches on the
    // second step.
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        pid = parentOf(pid);
    }
    return pid == ancestor;
}

void ProcWorkspace::openUrl(const QUrl &url)
{
    // Settings links never reach QDesktopServices: an unknown page or a failed start is only
    // logged.
    if (DesktopSettingsPanes::isSettingsLink(url)) {
        const std::optional<QString> page = DesktopSettingsPanes::pageOfLink(url);
        if (!page || !DesktopSettingsPanes::open(*page, catalog()))
            qCInfo(lcWorkspace) << "no settings page of this desktop stands for" << url.path();
        return;
    }
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        qCWarning(lcWorkspace) << "no handler opened" << url.toDisplayString();
}

bool ProcWorkspace::knowsApplication(const QString &bundleIdentifier) const
{
    // An empty identifier is refused before the catalog is asked.
    return !bundleIdentifier.isEmpty() && catalog().isInstalled(bundleIdentifier);
}

bool ProcWorkspace::openApplication(const QString &bundleIdentifier)
{
    const std::optional<InstalledApp> app = bundleIdentifier.isEmpty() ? std::nullopt : catalog().application(bundleIdentifier);
    if (!app || app->entryPath.isEmpty()) {
        qCDebug(lcWorkspace) << "no desktop entry to start for" << bundleIdentifier;
        return false;
    }
    return DesktopLaunch::launchEntry(app->entryPath);
}

QString ProcWorkspace::executablePath(qint32 pid)
{
    if (pid <= 0)
        return {};
    // The exe link is read with readlink; a result that fills the whole buffer may be truncated,
    // so it is treated as unreadable, like an error.
    const QByteArray link = QFile::encodeName(QStringLiteral("%1/%2/exe").arg(m_procRoot).arg(pid));
    char buffer[4096];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length < 1 || length >= ssize_t(sizeof buffer))
        return {};
    QString path = QFile::decodeName(QByteArray(buffer, length));
    if (path.endsWith(deletedSuffix))
        path.chop(deletedSuffix.size());
    return path;
}

qint32 ProcWorkspace::parentOf(qint32 pid) const
{
    QFile stat(QStringLiteral("%1/%2/stat").arg(m_procRoot).arg(pid));
    // 0 stands for an unknown parent; every caller treats it as no parent.
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid …": the name may hold spaces and parentheses, so read after the last ')'.
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    // After ')' the fields are the state and then ppid, so index 1 is the parent. Example: "42 (a
    // b) S 7 …" leaves "S 7 …" and gives parent 7.
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toInt() : 0;
}

RunningApplication ProcWorkspace::running(qint32 pid, const InstalledApp &app)
{
    RunningApplication result;
    result.pid = pid;
    result.bundleIdentifier = app.bundleIdentifier;
    result.localizedName = app.displayName;
    // bundlePath carries the application's executable, not a folder.
    result.bundlePath = app.executable;
    return result;
}

std::optional<RunningApplication> ProcWorkspace::runningApplication(qint32 pid)
{
    const std::optional<InstalledApp> app = ProcessApplications(catalog(), m_procRoot).application(pid);
    if (!app)
        return std::nullopt;
    return running(pid, *app);
}

QList<RunningApplication> ProcWorkspace::runningApplications()
{
    QList<qint32> pids;
    // Only numeric directory names are processes; sorting puts them in numeric order whatever
    // order the directory lists them in.
    const QStringList entries = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint32 pid = entry.toInt(&isNumber);
        if (isNumber && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());

    QHash<qint32, QString> owner; // pid → lower-cased identifier of its application, "" for none
    const ProcessApplications processes(catalog(), m_procRoot);
    auto applicationOf = [&](qint32 pid) { return processes.application(pid); };
    QList<RunningApplication> result;
    for (qint32 pid : pids) {
        const std::optional<InstalledApp> app = applicationOf(pid);
        if (!app)
            continue;
        // A process is skipped when its parent belongs to the same application. Example: a browser
        // 500 with children 501 and 502 lists only 500; a process whose parent is unreadable is
        // listed.
        const qint32 parent = parentOf(pid);
        if (parent > 0) {
            if (!owner.contains(parent)) {
                const std::optional<InstalledApp> parentApp = applicationOf(parent);
                // Looked up once per parent pid, since siblings share it; an empty string records
                // a parent with no application so it is not asked again.
                owner.insert(parent, parentApp ? parentApp->bundleIdentifier.toLower() : QString());
            }
            if (owner.value(parent) == app->bundleIdentifier.toLower())
                continue;
        }
        result.append(running(pid, *app));
    }
    return result;
}
