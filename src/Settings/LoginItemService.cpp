/*
 * Keeps the login item as a desktop entry in the XDG autostart folder, and provides a scripted
 * record for tests. registerItem builds the entry through entryText. entryText takes its Exec
 * value from command, which uses the installed desktop entry's own Exec line when
 * installedCommandFor proves it starts this same executable, and otherwise execArgument's quoted
 * path. The file is written through QSaveFile, and an entry under the earlier file name is then
 * removed so that only one remains. status and unregisterItem look at both names, so an entry left
 * by an earlier build still counts and still goes away.
 */
#include "Settings/LoginItemService.h"

#include "Support/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

// Only warnings and worse are shown by default; logging rules can enable the rest.
Q_LOGGING_CATEGORY(lcLoginItemService, "quillanthor.settings.loginitem", QtWarningMsg)

namespace {

// The Exec value of a desktop entry's main group, as written (still escaped); empty without one.
QString desktopEntryExec(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Keys count only inside the [Desktop Entry] group, and each group header switches this on or
    // off, so an Exec in a later action group is skipped.
    bool mainGroup = false;
    while (!file.atEnd()) {
        // readLine keeps the line break; trimming drops it and any surrounding blanks, so indented
        // keys still match.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5).trimmed();
    }
    return {};
}

// The installed entry's command when it starts `executable` itself: its program, looked up on the
// PATH as the desktop would, is this file. Anything the check can't follow (quoting, escapes, field
// codes, variables) counts as another program.
QString installedCommandFor(const QString &executable)
{
    const QFileInfo program(executable);
    // An empty answer means there is no installed entry to repeat, and the caller falls back to
    // the quoted path.
    const QString entry = InstallLayout::installedDesktopEntry(program.absolutePath());
    if (entry.isEmpty())
        return {};
    const QString exec = desktopEntryExec(entry);
    // Quotes, escapes, field codes and shell characters are rejected rather than parsed: an entry
    // with "tool %U" fails on the %, and the path form is used instead.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\\"'`$%;&|<>]"));
    if (exec.isEmpty() || exec.contains(unsafe))
        return {};
    // The program is the first space-separated word; SectionSkipEmpty keeps leading or doubled
    // spaces from giving an empty word, so "  tool --x" yields "tool".
    const QString first = exec.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // A bare name is looked up on PATH, as the desktop launches it; findExecutable answers empty
    // when nothing is found.
    const QString resolved = QFileInfo(first).isAbsolute() ? first : QStandardPaths::findExecutable(first);
    // Both sides are compared after symlinks are resolved, so a PATH link pointing at this binary
    // still matches.
    if (resolved.isEmpty() || QFileInfo(resolved).canonicalFilePath() != program.canonicalFilePath())
        return {};
    // The whole Exec value is returned as written, arguments included.
    return exec;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString folder, QString executable)
    : m_folder(std::move(folder)), m_executable(std::move(executable))
{
}

QString XdgAutostartEntry::itemsFolder() const
{
    // writableLocation(GenericConfigLocation) follows XDG_CONFIG_HOME, so the default is its
    // "autostart" subfolder.
    return m_folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart")
        : m_folder;
}

QString XdgAutostartEntry::filePath() const
{
    return itemsFolder() + QLatin1Char('/') + fileName;
}

LoginItemService::Status XdgAutostartEntry::status() const
{
    QFile file(filePath());
    // The earlier name is read only when the current file is absent, so the current file decides
    // when both exist.
    if (!file.exists())
        file.setFileName(itemsFolder() + QLatin1Char('/') + oldFileName);
    // A missing or unreadable file, under either name, reads as not registered.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::notRegistered;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Either marker hides the entry when it forms a whole trimmed line, in any case and in any
        // group of the file.
        if (line.compare(QLatin1String("Hidden=true"), Qt::CaseInsensitive) == 0
            || line.compare(QLatin1String("X-GNOME-Autostart-enabled=false"), Qt::CaseInsensitive) == 0)
            return Status::notRegistered;
    }
    // Any readable file without a hiding line counts as enabled; its Exec value is not checked.
    return Status::enabled;
}

bool XdgAutostartEntry::registerItem()
{
    const QString executable = m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    const QString text = entryText(executable);
    // command rejects an empty path, line breaks and NUL, and entryText passes that on as empty
    // text.
    if (text.isEmpty()) {
        qCWarning(lcLoginItemService) << "the executable's path can't go into an autostart entry:" << executable;
        return false;
    }
    const QString path = filePath();
    // mkpath creates any missing parents and also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcLoginItemService) << "can't create the autostart folder for" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcLoginItemService) << "can't write" << path << file.errorString();
        return false;
    }
    // An earlier build's entry would start the application a second time.
    const QString old = itemsFolder() + QLatin1Char('/') + oldFileName;
    // A failed removal only warns: the new entry is already in place, so the call still reports
    // success.
    if (QFile::exists(old) && !QFile::remove(old))
        qCWarning(lcLoginItemService) << "can't remove the earlier entry" << old;
    return true;
}

bool XdgAutostartEntry::unregisterItem()
{
    // The current name is removed first, then the earlier one. Absent files are skipped, so
    // unregistering when nothing is registered returns true.
    for (const QString &path : {filePath(), itemsFolder() + QLatin1Char('/') + oldFileName}) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcLoginItemService) << "can't remove" << path;
            return false;
        }
    }
    return true;
}

QString XdgAutostartEntry::command(const QString &executable)
{
    // A line break would end the Exec key; a NUL can't be written at all.
    if (executable.isEmpty() || executable.contains(QLatin1Char('\n')) || executable.contains(QLatin1Char('\r'))
        || executable.contains(QChar(0)))
        return {};
    // An installed command takes precedence; the quoted absolute path is used only when none
    // matches.
    const QString installed = installedCommandFor(executable);
    return installed.isEmpty() ? execArgument(executable) : installed;
}

QString XdgAutostartEntry::entryText(const QString &executable)
{
    const QString exec = command(executable);
    if (exec.isEmpty())
        return {};
    // The entry sets X-GNOME-Autostart-enabled=true itself, the same key whose false value status
    // reads as hidden.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillanthor\n"
                          "Comment=The notch panel\n"
                          "Icon=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(InstallLayout::appId, exec);
}

QString XdgAutostartEntry::execArgument(const QString &argument)
{
    // Inside the quotes ", `, $ and \ take a backslash; the string escape of the key's value then
    // doubles every backslash, and % starts a field code unless doubled.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Pass two runs after pass one so the added backslashes are doubled too: "/opt/a\$b" becomes
    // "/opt/a\\$b". Percent doubling then leaves backslashes untouched, and "/x%y" ends as
    // "/x%%y".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool ScriptedLoginItemService::registerItem()
{
    // Every call is counted, including calls that are scripted to fail.
    ++registrations;
    // std::exchange reads failNext and clears it, so a scripted failure hits one call only and
    // leaves current unchanged.
    if (std::exchange(failNext, false))
        return false;
    // needsApproval decides whether a successful registration reports requiresApproval or enabled.
    current = needsApproval ? Status::requiresApproval : Status::enabled;
    return true;
}

bool ScriptedLoginItemService::unregisterItem()
{
    // Counted before the failure check, like registrations.
    ++unregistrations;
    if (std::exchange(failNext, false))
        return false;
    current = Status::notRegistered;
    return true;
}
