/*
 * Edits KDE Plasma's plasmanotifyrc as text to read and set each application's "ShowPopups".
 * KConfigText holds the file as a list of lines: header() parses "[A][B]" lines, headerLine() and
 * groupEnd() bound a group, and value() and setValue() work only inside those bounds, so untouched
 * lines survive a rewrite. KdeAppBanners::bannerApps() merges the file's [Applications] subgroups
 * with the known senders. setShowBanners() rereads, edits and atomically saves the file on each
 * call and records the group. finishWrites() is meant to follow a batch of writes and sends one
 * ConfigChanged signal naming every recorded group.
 */
#include "Notifications/SystemBannersKde.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>

Q_LOGGING_CATEGORY(lcKdeBanners, "quillanthor.notifications.banners.kde", QtWarningMsg)

namespace {

const QString kApplications = QStringLiteral("Applications");
const QString kShowPopups = QStringLiteral("ShowPopups");
// KConfig's separator of nested group names in its change notices.
constexpr QChar kGroupSeparator(0x1d);

// Only what can be a group name of KConfig's own writing: no brackets, no control characters.
bool isGroupName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255)
        return false;
    for (QChar c : name) {
        // A bracket would make the header written by setValue() parse as a different group, and a
        // control character, the 0x1d separator included, would corrupt the group path in the
        // change notice.
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool kconfigBool(const QString &value)
{
    // Case and surrounding spaces are ignored, so " True " and "YES" count as true; any other
    // text, an empty value included, is false.
    const QString lower = value.trimmed().toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("on") || lower == QLatin1String("yes")
        || lower == QLatin1String("1");
}

} // namespace

KConfigText KConfigText::parse(const QByteArray &bytes)
{
    KConfigText text;
    text.m_lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // A trailing line feed leaves one empty last element, which is dropped so toBytes() can add
    // exactly one back; "a\nb\n" parses to two lines and writes back the same bytes.
    if (!text.m_lines.isEmpty() && text.m_lines.last().isEmpty())
        text.m_lines.removeLast();
    return text;
}

QByteArray KConfigText::toBytes() const
{
    // An empty text writes zero bytes, not a lone line feed.
    return m_lines.isEmpty() ? QByteArray() : (m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

std::optional<QStringList> KConfigText::header(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    QStringList names;
    qsizetype at = 0;
    // Each bracket pair must directly follow the previous one: "[Applications][firefox]" gives
    // {Applications, firefox}, while "[A] x" or "[A" gives none and so matches no group.
    while (at < trimmed.size()) {
        if (trimmed.at(at) != QLatin1Char('['))
            return std::nullopt;
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'), at + 1);
        if (close < 0)
            return std::nullopt;
        names << trimmed.mid(at + 1, close - at - 1);
        at = close + 1;
    }
    return names;
}

qsizetype KConfigText::headerLine(const QStringList &group) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // The first header equal to the whole group wins, so a later duplicate header of the same
        // group is neither read nor written.
        if (header(m_lines.at(i)) == group)
            return i;
    }
    return -1;
}

qsizetype KConfigText::groupEnd(qsizetype headerLine) const
{
    qsizetype end = headerLine + 1;
    // A group runs up to the next line that starts with a bracket, well-formed header or not, or
    // up to the end of the file.
    while (end < m_lines.size() && !m_lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    return end;
}

QStringList KConfigText::subgroups(const QString &parent) const
{
    QStringList found;
    for (const QString &line : m_lines) {
        const std::optional<QStringList> names = header(line);
        // Only direct children count: "[Applications][x][y]" has three names and is skipped. A
        // repeated subgroup keeps its first position.
        if (names && names->size() == 2 && names->first() == parent && isGroupName(names->last())
            && !found.contains(names->last()))
            found << names->last();
    }
    return found;
}

std::optional<QString> KConfigText::value(const QStringList &group, const QString &key) const
{
    const qsizetype start = headerLine(group);
    if (start < 0)
        return std::nullopt;
    std::optional<QString> found;
    for (qsizetype i = start + 1; i < groupEnd(start); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without "=" and lines starting with "=" are passed over, and a key with spaces
        // around it still matches.
        if (equals > 0 && line.left(equals).trimmed() == key)
            found = line.mid(equals + 1).trimmed(); // the last one wins, as KConfig reads it
    }
    return found;
}

void KConfigText::setValue(const QStringList &group, const QString &key, const QString &value)
{
    const QString written = key + QLatin1Char('=') + value;
    qsizetype start = headerLine(group);
    // A missing group is appended after a blank separator line; for example {Applications,
    // firefox} adds "[Applications][firefox]" followed by "ShowPopups=false".
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + group.join(QStringLiteral("][")) + QLatin1Char(']') << written;
        return;
    }
    const qsizetype end = groupEnd(start);
    bool replaced = false;
    // Every line of the key inside the group is rewritten, so duplicates all carry the new value
    // and none of them is removed.
    for (qsizetype i = start + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key) {
            m_lines[i] = written;
            replaced = true;
        }
    }
    if (replaced)
        return;
    qsizetype insertAt = end;
    // The new key goes before the group's trailing blank lines, which keeps the blank gap ahead of
    // the next header.
    while (insertAt > start + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, written);
}

KdeAppBanners::KdeAppBanners(QString configHome, std::function<QStringList()> senders)
    : m_configHome(std::move(configHome)), m_senders(std::move(senders))
{
}

QString KdeAppBanners::path() const
{
    return m_configHome + QLatin1Char('/') + fileName;
}

QList<DesktopAppBanners::App> KdeAppBanners::bannerApps() const
{
    QFile file(path());
    // A file that cannot be opened reads as empty, so only the senders are listed, and all of them
    // as shown.
    const KConfigText text = KConfigText::parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    QStringList ids = text.subgroups(kApplications);
    QSet<QString> seen;
    for (const QString &id : ids)
        seen.insert(id.toLower());
    // Senders are matched to groups regardless of case, so one that differs from a group only in
    // case is not listed twice, and the group's spelling is kept.
    for (const QString &id : m_senders ? m_senders() : QStringList()) {
        if (isGroupName(id) && !seen.contains(id.toLower())) {
            seen.insert(id.toLower());
            ids << id;
        }
    }
    QList<App> apps;
    for (const QString &id : std::as_const(ids)) {
        const std::optional<QString> shown = text.value({kApplications, id}, kShowPopups);
        // Both the key and the bundle identifier are the group name; a group with no ShowPopups
        // counts as shown.
        apps.append(App{id, id, !shown || kconfigBool(*shown)});
    }
    return apps;
}

bool KdeAppBanners::setShowBanners(const App &app, bool show)
{
    if (!isGroupName(app.key))
        return false;
    QFile file(path());
    // A missing file is started from scratch, but an existing file that cannot be read fails here,
    // so it is not overwritten with this one key alone.
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        return false;
    KConfigText text = KConfigText::parse(file.isOpen() ? file.readAll() : QByteArray());
    file.close();
    text.setValue({kApplications, app.key}, kShowPopups, show ? QStringLiteral("true") : QStringLiteral("false"));
    const QByteArray bytes = text.toBytes();
    QDir().mkpath(m_configHome);
    // QSaveFile writes to a temporary file and replaces the original only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile out(path());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qCWarning(lcKdeBanners) << "cannot write" << path() << ":" << out.errorString();
        return false;
    }
    // The group is recorded in the notice's form, "Applications", the separator and the key, for
    // finishWrites().
    m_changed << kApplications + kGroupSeparator + app.key;
    return true;
}

void KdeAppBanners::finishWrites()
{
    if (m_changed.isEmpty())
        return;
    using Changes = QHash<QString, QByteArrayList>;
    // The hash of groups to changed keys has to be registered with Qt D-Bus before it can be
    // marshalled; the static local does this once, on first use.
    static const QMetaType registered = qDBusRegisterMetaType<Changes>();
    Q_UNUSED(registered);
    Changes changes;
    for (const QString &group : std::as_const(m_changed))
        changes.insert(group, {kShowPopups.toUtf8()});
    // The list is cleared before sending, so a failed send is not repeated with the next batch.
    m_changed.clear();
    QDBusMessage notice = QDBusMessage::createSignal(QLatin1Char('/') + fileName, QStringLiteral("org.kde.kconfig.notify"),
                                                     QStringLiteral("ConfigChanged"));
    notice << QVariant::fromValue(changes);
    if (!QDBusConnection::sessionBus().send(notice))
        qCDebug(lcKdeBanners) << "no session bus to tell Plasma of the change";
}
