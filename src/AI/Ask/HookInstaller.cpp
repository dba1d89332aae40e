/*
 * Reads, edits and writes back the coding agent's user settings so that its hook groups call the
 * local server, and supplies the token that goes into the hook URL. installHooks and removeHooks
 * both start with readClaudeSettings, which tells a missing file (empty object, existed false)
 * apart from one that can't be used (nullopt, which stops before any write). The JSON edits are
 * static functions: removeOwnHooks strips entries whose url looks like ours, withOwnHooks strips
 * and then appends one group per hook table row, and withoutOwnHooks only strips.
 * writeClaudeSettings then creates the folder, backs up the old file once and replaces it through
 * QSaveFile.
 */
#include "AI/Ask/HookInstaller.h"

#include "Platform/HomePaths.h"
#include "Support/Defaults.h"
#include "Support/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUuid>

Q_LOGGING_CATEGORY(lcAskHooks, "quillanthor.ai.ask.hooks", QtWarningMsg)

namespace {

const QString tokenKey = QStringLiteral("aiAskToken");
// A stored token shorter than this is replaced; a fresh one is two 32-digit UUID hex strings, 64
// characters in all.
constexpr int minimumTokenLength = 32;

// True only for an array whose every element is an object, so an empty array qualifies; any other
// event value is left alone by removeOwnHooks.
bool isArrayOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return false;
    }
    return true;
}

// The braceless form has 36 characters with four dashes; removing them leaves 32 hex digits.
QString uuidHex(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
}

} // namespace

HookInstaller::HookInstaller(Defaults &defaults, QString home) : m_defaults(defaults), m_home(std::move(home))
{
}

const QList<HookTableRow> &HookInstaller::hookTable()
{
    static const QList<HookTableRow> table = {
        {QStringLiteral("PermissionRequest"), QStringLiteral("*"), 300},
        {QStringLiteral("Notification"), QStringLiteral("idle_prompt|elicitation_dialog|agent_needs_input"), 5},
        {QStringLiteral("UserPromptSubmit"), QString(), 5},
        {QStringLiteral("PostToolUse"), QStringLiteral("*"), 5},
        {QStringLiteral("Stop"), QString(), 5},
        {QStringLiteral("SessionEnd"), QString(), 5},
    };
    return table;
}

QString HookInstaller::hookUrl(quint16 port, const QString &token)
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port) + QStringLiteral("/claude/") + token;
}

QString HookInstaller::unreadableText()
{
    return tr("Le impostazioni di Claude Code non sono leggibili: non le tocco.");
}

QString HookInstaller::unwritableText()
{
    return tr("Non riesco a scrivere le impostazioni di Claude Code.");
}

// Keeps returning the stored token while it is long enough; when none is stored, or it is too
// short, a new lower-case token is made and stored, so the next call returns that one.
QString HookInstaller::hookToken()
{
    const std::optional<QString> stored = m_defaults.string(tokenKey);
    if (stored && stored->size() >= minimumTokenLength)
        return *stored;
    const QString token = (uuidHex(QUuid::createUuid()) + uuidHex(QUuid::createUuid())).toLower();
    m_defaults.set(tokenKey, token);
    return token;
}

QString HookInstaller::claudeFolder() const
{
    // An empty home is looked up again on every call rather than cached at construction.
    const QString home = m_home.isEmpty() ? HomePaths::shared().home() : m_home;
    return home + QStringLiteral("/.claude");
}

QString HookInstaller::settingsPath() const
{
    return claudeFolder() + QStringLiteral("/settings.json");
}

QString HookInstaller::backupPath() const
{
    return settingsPath() + QStringLiteral(".quillanthor-backup");
}

ClaudeSettingsRead HookInstaller::readClaudeSettings() const
{
    const QString path = settingsPath();
    QFileInfo info(path);
    // A dangling symbolic link fails exists() but passes isSymLink(), so it counts as existing:
    // the open below fails and the result is unreadable instead of a new file being written in its
    // place.
    if (!info.exists() && !info.isSymLink())
        return {QJsonObject(), false};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAskHooks) << "coding agent settings not readable:" << file.errorString();
        // Unusable files come back as nullopt with existed true; both installHooks and removeHooks
        // then return unreadableText without writing.
        return {std::nullopt, true};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, true};
    std::optional<QJsonObject> settings = parseSettings(bytes);
    if (!settings)
        qCWarning(lcAskHooks) << "coding agent settings are not a JSON object; leaving them alone";
    // Text that isn't a JSON object also comes back as nullopt, which the callers treat exactly
    // like a file that couldn't be read.
    return {std::move(settings), true};
}

std::optional<QJsonObject> HookInstaller::parseSettings(const QByteArray &bytes)
{
    // A zero-byte file counts as empty settings, so installing writes into it instead of refusing
    // it.
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // JSON that parses but is an array or a scalar is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QByteArray HookInstaller::settingsBytes(const QJsonObject &settings)
{
    return QJsonDocument(settings).toJson(QJsonDocument::Indented);
}

std::optional<QString> HookInstaller::writeClaudeSettings(const QJsonObject &settings, bool existed) const
{
    // The hook URLs carry the token: what we create is the user's alone.
    if (!PrivateFiles::makeFolder(claudeFolder())) {
        qCWarning(lcAskHooks) << "cannot create the coding agent's settings folder";
        return unwritableText();
    }

    const QString backup = backupPath();
    // Skipped once a backup exists, so the backup never holds a file this class already edited;
    // with no previous file there is nothing to copy.
    if (existed && !QFileInfo::exists(backup)) {
        if (!QFile::copy(settingsPath(), backup)) {
            qCWarning(lcAskHooks) << "cannot back up the coding agent's settings; not writing them";
            return unwritableText();
        }
    }

    const QByteArray bytes = settingsBytes(settings);
    // QSaveFile writes to a temporary file and only replaces settings.json at commit(); the checks
    // run in order, so a short write or failed open never reaches commit and the old file stays.
    QSaveFile file(settingsPath());
    if (!PrivateFiles::open(file) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcAskHooks) << "cannot write the coding agent's settings:" << file.errorString();
        return unwritableText();
    }
    // nullopt means success; every failure above returns the same unwritable text.
    return std::nullopt;
}

// Recognition is by URL alone: any entry object whose url string starts with the loopback prefix
// and contains /claude/ counts as ours whatever its port, token or type.
bool HookInstaller::isOwnHook(const QJsonValue &entry)
{
    if (!entry.isObject())
        return false;
    const QJsonValue url = entry.toObject().value(QStringLiteral("url"));
    if (!url.isString())
        return false;
    const QString text = url.toString();
    return text.startsWith(QStringLiteral("http://127.0.0.1:")) && text.contains(QStringLiteral("/claude/"));
}

bool HookInstaller::holdsOwnHooks(const QJsonObject &settings)
{
    const QJsonValue hooks = settings.value(QStringLiteral("hooks"));
    // The stripped copy differs from the original exactly when at least one entry was dropped,
    // because removeOwnHooks returns its input unchanged otherwise.
    return hooks.isObject() && removeOwnHooks(hooks.toObject()) != hooks.toObject();
}

QJsonObject HookInstaller::removeOwnHooks(const QJsonObject &hooks)
{
    QJsonObject result = hooks;
    // Iterates the original while editing the copy, so removing or replacing a key doesn't disturb
    // the loop.
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (!isArrayOfObjects(it.value()))
            continue;
        QJsonArray kept;
        bool changed = false;
        const QJsonArray groups = it.value().toArray();
        for (const QJsonValue &groupValue : groups) {
            QJsonObject group = groupValue.toObject();
            const QJsonValue entriesValue = group.value(QStringLiteral("hooks"));
            if (!entriesValue.isArray()) {
                // Nothing of ours can be in it: the user's group stays exactly as written.
                kept.append(group);
                continue;
            }
            QJsonArray entries;
            bool removedOwn = false;
            for (const QJsonValue &entry : entriesValue.toArray()) {
                if (isOwnHook(entry))
                    removedOwn = true;
                else
                    entries.append(entry);
            }
            // A group without our entries is appended as it was, keeping its position and any
            // other members such as a matcher.
            if (!removedOwn) {
                kept.append(group);
                continue;
            }
            // Example: Stop holding [{hooks:[user, ours]}, {hooks:[ours]}] becomes
            // [{hooks:[user]}]; if every group had been ours, the Stop key would be removed
            // entirely.
            changed = true;
            if (entries.isEmpty())
                continue; // the group held only our entries
            group.insert(QStringLiteral("hooks"), entries);
            kept.append(group);
        }
        if (!changed)
            continue;
        if (kept.isEmpty())
            result.remove(it.key());
        else
            result.insert(it.key(), kept);
    }
    return result;
}

QJsonObject HookInstaller::withOwnHooks(QJsonObject settings, const QString &url)
{
    const QJsonValue hooksValue = settings.value(QStringLiteral("hooks"));
    // Stripping first means a repeated install never piles up groups: each install leaves one
    // group of ours per table row.
    QJsonObject hooks = removeOwnHooks(hooksValue.isObject() ? hooksValue.toObject() : QJsonObject());
    for (const HookTableRow &row : hookTable()) {
        QJsonObject entry{{QStringLiteral("type"), QStringLiteral("http")},
                          {QStringLiteral("url"), url},
                          {QStringLiteral("timeout"), row.timeout}};
        QJsonObject group{{QStringLiteral("hooks"), QJsonArray{entry}}};
        if (!row.matcher.isEmpty())
            group.insert(QStringLiteral("matcher"), row.matcher);
        const QJsonValue current = hooks.value(row.event);
        // A value under the event that isn't an array of objects is replaced by a new array
        // holding only our group.
        QJsonArray groups = isArrayOfObjects(current) ? current.toArray() : QJsonArray();
        groups.append(group);
        hooks.insert(row.event, groups);
    }
    settings.insert(QStringLiteral("hooks"), hooks);
    return settings;
}

std::optional<QJsonObject> HookInstaller::withoutOwnHooks(QJsonObject settings)
{
    const QJsonValue hooksValue = settings.value(QStringLiteral("hooks"));
    // Nothing to clean gives nullopt, which removeHooks treats as success without writing.
    if (settings.isEmpty() || !hooksValue.isObject())
        return std::nullopt;
    const QJsonObject hooks = removeOwnHooks(hooksValue.toObject());
    // A hooks object left empty is removed instead of being written as an empty object.
    if (hooks.isEmpty())
        settings.remove(QStringLiteral("hooks"));
    else
        settings.insert(QStringLiteral("hooks"), hooks);
    return settings;
}

std::optional<QString> HookInstaller::installHooks(quint16 port, const QString &token)
{
    const ClaudeSettingsRead read = readClaudeSettings();
    if (!read.settings)
        return unreadableText();
    // The existed flag passes through so that a file created here gets no backup.
    return writeClaudeSettings(withOwnHooks(*read.settings, hookUrl(port, token)), read.existed);
}

std::optional<QString> HookInstaller::removeHooks()
{
    const ClaudeSettingsRead read = readClaudeSettings();
    if (!read.settings)
        return unreadableText();
    // No file means no hooks of ours: success without creating one.
    if (!read.existed)
        return std::nullopt;
    const std::optional<QJsonObject> settings = withoutOwnHooks(*read.settings);
    if (!settings)
        return std::nullopt;
    return writeClaudeSettings(*settings, true);
}
