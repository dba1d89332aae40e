/*
 * Reads one desktop entry file with GLib's key-file parser into an InstalledApp, its icon name and
 * its Hidden and NoDisplay flags, and works out which program file the entry runs.
 * DesktopEntry::read turns away a file that is not a regular file, is too large, does not open
 * with the "Desktop Entry" group, is not of Type Application, or whose TryExec or Exec program
 * cannot be found. It then fills the app and asks programOf for the executable, except for Flatpak
 * and Snap entries. Both go through a ProgramPaths cache that remembers each name's search result,
 * misses included. A caller that passes no cache gets a local one that lasts only for that call.
 */
#include "Platform/DesktopEntryReader.h"

#include "Platform/AppAliases.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <glib.h>
#include <memory>

Q_LOGGING_CATEGORY(lcDesktopEntry, "quillanthor.platform.desktopentries", QtWarningMsg)

namespace {

// Programs that start another program: the process shows them, not the application.
bool isLauncher(const QString &name)
{
    // Compared with the file name of the resolved program, so an absolute path to one of these
    // counts as well as the bare name.
    static const QSet<QString> launchers{QStringLiteral("flatpak"), QStringLiteral("snap"),
                                         QStringLiteral("flatpak-spawn"), QStringLiteral("gtk-launch")};
    return launchers.contains(name);
}

bool isInterpreter(const QString &name)
{
    // When the resolved program's file name is one of these, programOf reports the script in the
    // next word instead of the interpreter.
    static const QSet<QString> interpreters{
        QStringLiteral("sh"),     QStringLiteral("bash"),    QStringLiteral("dash"), QStringLiteral("zsh"),
        QStringLiteral("python"), QStringLiteral("python3"), QStringLiteral("perl"), QStringLiteral("ruby"),
        QStringLiteral("node"),   QStringLiteral("java"),    QStringLiteral("gjs"),  QStringLiteral("mono")};
    return interpreters.contains(name);
}

QString searched(const QString &program)
{
    // A field code such as %U in the program's place is a placeholder, not a program, so nothing
    // is searched.
    if (program.isEmpty() || program.startsWith(QLatin1Char('%')))
        return {};
    // GLib checks an absolute name directly and searches PATH for a bare one, returning null when
    // nothing executable is found.
    gchar *path = g_find_program_in_path(QFile::encodeName(program).constData());
    const QString resolved = path ? QFile::decodeName(path) : QString();
    g_free(path);
    // canonicalFilePath resolves symlinks and gives empty if the file is gone by now.
    return resolved.isEmpty() ? QString() : QFileInfo(resolved).canonicalFilePath();
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Takes ownership of a GLib-allocated string and frees it after copying. Null gives an empty
// QString.
QString ownedText(char *value)
{
    const QString result = text(value);
    g_free(value);
    return result;
}

constexpr char group[] = "Desktop Entry";

QString keyText(GKeyFile *keys, const char *key)
{
    return ownedText(g_key_file_get_string(keys, group, key, nullptr));
}

bool keyFlag(GKeyFile *keys, const char *key)
{
    // The error is discarded, so a missing or non-boolean key reads as false.
    return g_key_file_get_boolean(keys, group, key, nullptr);
}

// The first word of a command line, as the shell would split it; nothing when it can't be split.
std::optional<QString> firstWord(const QString &commandLine)
{
    gint argc = 0;
    gchar **argv = nullptr;
    if (!g_shell_parse_argv(commandLine.toUtf8().constData(), &argc, &argv, nullptr))
        return std::nullopt;
    const QString first = argc > 0 ? QString::fromUtf8(argv[0]) : QString();
    g_strfreev(argv);
    return first;
}

} // namespace

QString ProgramPaths::find(const QString &program)
{
    // Misses are stored as empty paths, so an absent program is also searched only once per cache.
    const auto known = m_found.constFind(program);
    if (known != m_found.constEnd())
        return *known;
    const QString path = searched(program);
    m_found.insert(program, path);
    return path;
}

QString DesktopEntry::programOf(const QString &commandLine, const QString &tryExec, ProgramPaths *paths)
{
    ProgramPaths own;
    ProgramPaths &search = paths ? *paths : own;
    gint argc = 0;
    gchar **argv = nullptr;
    // A command the shell rules cannot split, such as one with an unclosed quote, yields no
    // program.
    if (!g_shell_parse_argv(commandLine.toUtf8().constData(), &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);

    qsizetype at = 0;
    // "env NAME=value … program": the program is the first word that sets nothing.
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        // Steps past env, then past assignments and options. For "env -i LANG=C gedit %U" this
        // stops at index 3, on gedit.
        ++at;
        while (at < words.size() && (words.at(at).contains(QLatin1Char('=')) || words.at(at).startsWith(QLatin1Char('-'))))
            ++at;
    }
    // A command of only env and its assignments names nothing to run.
    if (at >= words.size())
        return {};
    // A non-empty TryExec names the program in preference to the command's word.
    QString program = search.find(tryExec.isEmpty() ? words.at(at) : tryExec);
    const QString name = QFileInfo(program).fileName();
    if (program.isEmpty() || isLauncher(name))
        return {};
    // Only a script given by an absolute path to an existing file counts. "python3
    // /opt/tool/main.py" gives main.py's real path, while "sh -c …" or "python3 -m tool" gives
    // empty.
    if (isInterpreter(name)) {
        const QString script = at + 1 < words.size() ? words.at(at + 1) : QString();
        if (!QFileInfo(script).isAbsolute() || !QFileInfo(script).isFile())
            return {};
        program = QFileInfo(script).canonicalFilePath();
    }
    return program;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &desktopId, ProgramPaths *paths)
{
    const QFileInfo file(path);
    // A missing file has size 0, so the warning fires only for an existing file over the limit.
    if (!file.isFile() || file.size() > largestEntryFile) {
        if (file.size() > largestEntryFile)
            qCWarning(lcDesktopEntry) << "desktop entry" << path << "is too large: skipped";
        return std::nullopt;
    }
    ProgramPaths own;
    ProgramPaths &search = paths ? *paths : own;
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keys(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_file(keys.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr)) {
        qCDebug(lcDesktopEntry) << "not a desktop entry:" << path;
        return std::nullopt;
    }
    // The start group must be "Desktop Entry" itself. A file that opens with any other group is
    // rejected even if that group comes later.
    gchar *startGroup = g_key_file_get_start_group(keys.get());
    const bool entryFirst = startGroup && qstrcmp(startGroup, group) == 0;
    g_free(startGroup);
    if (!entryFirst || keyText(keys.get(), "Type") != QLatin1String("Application")) {
        qCDebug(lcDesktopEntry) << "not an application:" << path;
        return std::nullopt;
    }
    // The locale argument is null, so Name is taken for the current locale, falling back to the
    // untranslated value.
    const QString name = ownedText(g_key_file_get_locale_string(keys.get(), group, "Name", nullptr, nullptr));
    const QString commandLine = keyText(keys.get(), "Exec");
    // A D-Bus activatable application needs no command.
    if (name.isEmpty() || (commandLine.isEmpty() && !keyFlag(keys.get(), "DBusActivatable"))) {
        qCDebug(lcDesktopEntry) << "an entry without a name or a command:" << path;
        return std::nullopt;
    }
    // Installed only while the programs it names are there, as desktops decide what they list.
    const QString tryExec = keyText(keys.get(), "TryExec");
    if (!tryExec.isEmpty() && search.find(tryExec).isEmpty())
        return std::nullopt;
    if (!commandLine.isEmpty()) {
        const std::optional<QString> program = firstWord(commandLine);
        // Only the command's first shell word is checked here. An entry with DBusActivatable and
        // no Exec skips this check.
        if (!program || search.find(*program).isEmpty()) {
            qCDebug(lcDesktopEntry) << "its program is not there:" << path;
            return std::nullopt;
        }
    }
    DesktopEntry entry;
    InstalledApp &app = entry.app;
    app.desktopId = desktopId;
    // The alias table may give another bundle identifier; without one, the desktop id serves as
    // it.
    app.bundleIdentifier = AppAliases::bundleIdentifier(desktopId).value_or(desktopId);
    app.displayName = name;
    app.entryPath = file.absoluteFilePath();
    app.windowClass = keyText(keys.get(), "StartupWMClass");
    app.usesNotifications = keyFlag(keys.get(), "X-GNOME-UsesNotifications");
    const bool sandboxed = g_key_file_has_key(keys.get(), group, "X-Flatpak", nullptr)
        || g_key_file_has_key(keys.get(), group, "X-SnapInstanceName", nullptr);
    // Flatpak and Snap entries keep an empty executable, and programOf is not asked about them.
    if (!sandboxed)
        app.executable = programOf(commandLine, tryExec, &search);
    entry.iconName = keyText(keys.get(), "Icon").trimmed();
    // Hidden entries are returned rather than rejected, so the caller can let them shadow same-id
    // entries in later folders.
    entry.hidden = keyFlag(keys.get(), "Hidden");
    entry.noDisplay = keyFlag(keys.get(), "NoDisplay");
    return entry;
}
