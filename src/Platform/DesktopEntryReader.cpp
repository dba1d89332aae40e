#include "Platform/DesktopEntryReader.h"

#include "Platform/AppAliases.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <gio/gdesktopappinfo.h>

Q_LOGGING_CATEGORY(lcDesktopEntry, "quillanthor.platform.desktopentries", QtWarningMsg)

namespace {

// Programs that start another program: the process shows them, not the application.
bool isLauncher(const QString &name)
{
    static const QSet<QString> launchers{QStringLiteral("flatpak"), QStringLiteral("snap"),
                                         QStringLiteral("flatpak-spawn"), QStringLiteral("gtk-launch")};
    return launchers.contains(name);
}

bool isInterpreter(const QString &name)
{
    static const QSet<QString> interpreters{
        QStringLiteral("sh"),     QStringLiteral("bash"),    QStringLiteral("dash"), QStringLiteral("zsh"),
        QStringLiteral("python"), QStringLiteral("python3"), QStringLiteral("perl"), QStringLiteral("ruby"),
        QStringLiteral("node"),   QStringLiteral("java"),    QStringLiteral("gjs"),  QStringLiteral("mono")};
    return interpreters.contains(name);
}

QString found(const QString &program)
{
    if (program.isEmpty() || program.startsWith(QLatin1Char('%')))
        return {};
    gchar *path = g_find_program_in_path(QFile::encodeName(program).constData());
    const QString resolved = path ? QFile::decodeName(path) : QString();
    g_free(path);
    return resolved.isEmpty() ? QString() : QFileInfo(resolved).canonicalFilePath();
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QString ownedText(char *value)
{
    const QString result = text(value);
    g_free(value);
    return result;
}

} // namespace

QString DesktopEntry::programOf(const QString &commandLine, const QString &tryExec)
{
    gint argc = 0;
    gchar **argv = nullptr;
    if (!g_shell_parse_argv(commandLine.toUtf8().constData(), &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);

    qsizetype at = 0;
    // "env NAME=value … program": the program is the first word that sets nothing.
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        ++at;
        while (at < words.size() && (words.at(at).contains(QLatin1Char('=')) || words.at(at).startsWith(QLatin1Char('-'))))
            ++at;
    }
    if (at >= words.size())
        return {};
    QString program = found(tryExec.isEmpty() ? words.at(at) : tryExec);
    const QString name = QFileInfo(program).fileName();
    if (program.isEmpty() || isLauncher(name))
        return {};
    if (isInterpreter(name)) {
        const QString script = at + 1 < words.size() ? words.at(at + 1) : QString();
        if (!QFileInfo(script).isAbsolute() || !QFileInfo(script).isFile())
            return {};
        program = QFileInfo(script).canonicalFilePath();
    }
    return program;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &desktopId)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > largestEntryFile) {
        if (file.size() > largestEntryFile)
            qCWarning(lcDesktopEntry) << "desktop entry" << path << "is too large: skipped";
        return std::nullopt;
    }
    GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
    if (!info) {
        qCDebug(lcDesktopEntry) << "not an installed application:" << path;
        return std::nullopt;
    }
    // GIO lets an entry without a name or a command pass; a desktop entry needs both (a D-Bus
    // activatable one needs no command).
    const QString commandLine = text(g_app_info_get_commandline(G_APP_INFO(info)));
    if (!g_desktop_app_info_has_key(info, "Name")
        || (commandLine.isEmpty() && !g_desktop_app_info_get_boolean(info, "DBusActivatable"))) {
        qCDebug(lcDesktopEntry) << "an entry without a name or a command:" << path;
        g_object_unref(info);
        return std::nullopt;
    }
    DesktopEntry entry;
    InstalledApp &app = entry.app;
    app.desktopId = desktopId;
    app.bundleIdentifier = AppAliases::bundleIdentifier(desktopId).value_or(desktopId);
    app.displayName = text(g_app_info_get_name(G_APP_INFO(info)));
    app.entryPath = file.absoluteFilePath();
    app.windowClass = text(g_desktop_app_info_get_startup_wm_class(info));
    app.usesNotifications = g_desktop_app_info_get_boolean(info, "X-GNOME-UsesNotifications");
    const bool sandboxed = g_desktop_app_info_has_key(info, "X-Flatpak") || g_desktop_app_info_has_key(info, "X-SnapInstanceName");
    if (!sandboxed)
        app.executable = programOf(commandLine,
                                   ownedText(g_desktop_app_info_get_string(info, "TryExec")));
    entry.iconName = ownedText(g_desktop_app_info_get_string(info, "Icon")).trimmed();
    entry.hidden = g_desktop_app_info_get_is_hidden(info);
    entry.noDisplay = g_desktop_app_info_get_nodisplay(info);
    g_object_unref(info);
    return entry;
}
