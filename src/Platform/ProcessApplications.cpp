/*
 * Works out which installed application a process belongs to from its proc files. application()
 * tries four sources in order: the Flatpak instance info in the process's root, the systemd unit
 * names in its cgroup, the resolved executable link, and the first two absolute command-line
 * words. Each is looked up in the catalog and the first hit wins. Every proc file is read only up
 * to largestProcFile bytes, and identifiers taken from file contents must match the desktop-id
 * pattern before the catalog sees them.
 */
#include "Platform/ProcessApplications.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <glib.h>

namespace {

const QString replacedProgramSuffix = QStringLiteral(" (deleted)");

bool isDesktopId(const QString &id)
{
    // Starts with a letter, digit, '_' or '+', then also allows '.' and '-', up to 255 characters
    // in all, which keeps separators and spaces out of identifiers.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_+][A-Za-z0-9._+-]{0,254}$"));
    return pattern.match(id).hasMatch();
}

// systemd writes a '-' inside a unit name's part as "\x2d" (and other bytes alike).
QString unescapeUnitPart(const QString &part)
{
    QByteArray out;
    const QByteArray in = part.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Example: "a\x2db" gives "a-b": at the backslash, "2d" parses as hex and the index then
        // skips the rest of the four-character escape; a zero or unparsable value is copied
        // unchanged.
        if (in.at(i) == '\\' && i + 3 < in.size() && in.at(i + 1) == 'x') {
            bool ok = false;
            const int value = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && value > 0) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(in.at(i));
    }
    return QString::fromUtf8(out);
}

// Splits at the dashes that are not escaped (an escaped one is "\x2d", no dash at all).
QStringList unitParts(const QString &body)
{
    return body.split(QLatin1Char('-'));
}

std::optional<QString> idOfUnit(const QString &unit)
{
    // Only .scope and .service units name applications; slices and other units give nullopt.
    const bool scope = unit.endsWith(QLatin1String(".scope"));
    const bool service = unit.endsWith(QLatin1String(".service"));
    if (!scope && !service)
        return std::nullopt;
    QString body = unit.left(unit.lastIndexOf(QLatin1Char('.')));

    if (body.startsWith(QLatin1String("snap."))) {
        // "snap.<snap>.<app>.<uuid>" or "snap.<snap>.<app>-<uuid>"; the entry is "<snap>_<app>".
        const QStringList parts = body.split(QLatin1Char('.'));
        if (parts.size() < 3 || parts.at(1).isEmpty() || parts.at(2).isEmpty())
            return std::nullopt;
        // Strips a trailing "-<uuid>" from the app part. Example: "snap.foo.bar.1234" splits into
        // snap, foo, bar and 1234 and gives "foo_bar".
        static const QRegularExpression uuid(QStringLiteral("-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QString app = parts.at(2);
        app.remove(uuid);
        return parts.at(1) + QLatin1Char('_') + app;
    }
    if (body.startsWith(QLatin1String("gnome-launched-"))) {
        // 15 is the length of "gnome-launched-"; what follows, up to the last ".desktop", is the
        // id.
        body = body.mid(15);
        const qsizetype desktop = body.lastIndexOf(QLatin1String(".desktop"));
        if (desktop <= 0)
            return std::nullopt;
        return body.left(desktop);
    }
    if (!body.startsWith(QLatin1String("app-")))
        return std::nullopt;
    body = body.mid(4);
    // A template instance after '@' is dropped.
    if (const qsizetype instance = body.indexOf(QLatin1Char('@')); instance >= 0)
        body.truncate(instance);
    QStringList parts = unitParts(body);
    // A scope ends in "-<random>"; a service without an instance has none.
    if (scope && parts.size() >= 2)
        parts.removeLast();
    // An empty part comes from a doubled, leading or trailing dash and makes the name unusable.
    if (parts.isEmpty() || parts.contains(QString()))
        return std::nullopt;
    // "<launcher>-<id>": an id with its dashes escaped is one part; one that kept them is the rest.
    const QString id = parts.size() == 1 ? parts.first() : parts.mid(1).join(QLatin1Char('-'));
    // Example: "app-gnome-org.foo.Bar-1234.scope" gives the parts gnome, org.foo.Bar and 1234; the
    // scope drops 1234 and the id is "org.foo.Bar". "app-org.foo.Bar.service" keeps its single
    // part as the id.
    return unescapeUnitPart(id);
}

} // namespace

ProcessApplications::ProcessApplications(const AppCatalog &catalog, QString procRoot)
    : m_catalog(catalog), m_procRoot(std::move(procRoot))
{
}

std::optional<QString> ProcessApplications::applicationIdFromCgroup(const QByteArray &cgroup)
{
    const QList<QByteArray> lines = cgroup.left(largestProcFile).split('\n');
    for (const QByteArray &line : lines) {
        // "hierarchy:controllers:path"; the path may itself hold colons.
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0)
            continue;
        const QStringList units = QString::fromUtf8(line.mid(second + 1)).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Segments are tried from the deepest outward, and the first one that parses as a unit
        // decides: a valid desktop id is returned, and any other id ends the search with nullopt
        // instead of falling back to an outer unit.
        for (auto unit = units.crbegin(); unit != units.crend(); ++unit) {
            const std::optional<QString> id = idOfUnit(*unit);
            if (id && isDesktopId(*id))
                return id;
            if (id)
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QString> ProcessApplications::flatpakApplication(const QByteArray &flatpakInfo)
{
    // Empty input (no such file, as for a process outside Flatpak) or oversized input is refused
    // before GLib parses it.
    if (flatpakInfo.isEmpty() || flatpakInfo.size() > largestProcFile)
        return std::nullopt;
    GKeyFile *file = g_key_file_new();
    std::optional<QString> name;
    // Parsed as a key file, and the [Application] name must also pass the desktop-id pattern; the
    // key file is freed on every path.
    if (g_key_file_load_from_data(file, flatpakInfo.constData(), gsize(flatpakInfo.size()), G_KEY_FILE_NONE, nullptr)) {
        if (gchar *value = g_key_file_get_string(file, "Application", "name", nullptr)) {
            const QString text = QString::fromUtf8(value).trimmed();
            g_free(value);
            if (isDesktopId(text))
                name = text;
        }
    }
    g_key_file_free(file);
    return name;
}

QStringList ProcessApplications::commandLine(const QByteArray &cmdline)
{
    QStringList words;
    // cmdline separates words with NUL bytes; empty words, including the one after the final NUL,
    // are dropped.
    for (const QByteArray &word : cmdline.left(largestProcFile).split('\0')) {
        if (!word.isEmpty())
            words << QFile::decodeName(word);
    }
    return words;
}

QByteArray ProcessApplications::readProcFile(qint32 pid, const QString &name) const
{
    QFile file(QStringLiteral("%1/%2/%3").arg(m_procRoot).arg(pid).arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most largestProcFile bytes; a file that cannot be opened reads as empty, which
    // every parser above treats as no answer.
    return file.read(largestProcFile);
}

QString ProcessApplications::executable(qint32 pid) const
{
    if (pid <= 0)
        return {};
    // symLinkTarget resolves the exe link; an unreadable link gives an empty path, which is passed
    // to the catalog lookup as it is.
    QString path = QFileInfo(QStringLiteral("%1/%2/exe").arg(m_procRoot).arg(pid)).symLinkTarget();
    if (path.endsWith(replacedProgramSuffix))
        path.chop(replacedProgramSuffix.size());
    return path;
}

std::optional<InstalledApp> ProcessApplications::application(qint32 pid) const
{
    if (pid <= 0)
        return std::nullopt;
    // A Flatpak id that the catalog does not know falls through to the next source rather than
    // ending the search.
    if (const std::optional<QString> flatpak = flatpakApplication(readProcFile(pid, QStringLiteral("root/.flatpak-info")))) {
        if (std::optional<InstalledApp> app = m_catalog.application(*flatpak))
            return app;
    }
    if (const std::optional<QString> launched = applicationIdFromCgroup(readProcFile(pid, QStringLiteral("cgroup")))) {
        if (std::optional<InstalledApp> app = m_catalog.application(*launched))
            return app;
    }
    if (std::optional<InstalledApp> app = m_catalog.applicationForExecutable(executable(pid)))
        return app;
    const QStringList words = commandLine(readProcFile(pid, QStringLiteral("cmdline")));
    // Only the first two words are tried, so a script run as "/usr/bin/python3 /opt/app/main.py"
    // can be matched by its second word; relative words are skipped because they depend on the
    // process's working directory.
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i) {
        if (!QFileInfo(words.at(i)).isAbsolute())
            continue;
        // The canonical path resolves symlinks; when the file cannot be resolved and the result is
        // empty, the word itself is tried.
        const QString canonical = QFileInfo(words.at(i)).canonicalFilePath();
        if (std::optional<InstalledApp> app = m_catalog.applicationForExecutable(canonical.isEmpty() ? words.at(i) : canonical))
            return app;
    }
    return std::nullopt;
}
