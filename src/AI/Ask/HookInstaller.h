#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class Defaults;

// One hook entry the ask centre installs per agent event.
struct HookTableRow
{
    QString event;
    QString matcher; // empty: the group gets no "matcher" member
    int timeout;     // seconds the agent waits for our reply
};

// What a read of the coding agent's settings file found. `settings` is nullopt when the file
// exists but can't be used (unreadable, not JSON, not an object); we never write over such a file.
struct ClaudeSettingsRead
{
    std::optional<QJsonObject> settings;
    bool existed = false;
};

// The centre's hooks in the coding agent's user settings (".claude/settings.json" under the home
// folder) and the path token that guards the hook URL.
//
// Contract:
// - Only the "hooks" member is touched; the user's own hook entries are never removed or changed.
// - The first write keeps a copy of the file as it was ("settings.json.quillanthor-backup"); that
//   copy is never refreshed. A failed copy means nothing is written.
// - Writes are atomic. Failures come back as an Italian text, never as an exception.
// - The token is kept in the defaults under "aiAskToken" and is never logged.
class HookInstaller
{
    Q_DECLARE_TR_FUNCTIONS(HookInstaller)
public:
    // `home` is the user's home folder; empty means HomePaths::shared().home() at each call.
    explicit HookInstaller(Defaults &defaults, QString home = {});

    static const QList<HookTableRow> &hookTable();
    static QString hookUrl(quint16 port, const QString &token);

    QString hookToken();

    QString settingsPath() const;
    QString backupPath() const;

    ClaudeSettingsRead readClaudeSettings() const;
    std::optional<QString> writeClaudeSettings(const QJsonObject &settings, bool existed) const;

    std::optional<QString> installHooks(quint16 port, const QString &token);
    std::optional<QString> removeHooks();

    static bool isOwnHook(const QJsonValue &entry);
    // Whether any group of the settings' "hooks" object holds an entry of ours.
    static bool holdsOwnHooks(const QJsonObject &settings);
    static QJsonObject removeOwnHooks(const QJsonObject &hooks);

    // The file's bytes as settings: an empty object for zero bytes, none unless a JSON object.
    static std::optional<QJsonObject> parseSettings(const QByteArray &bytes);
    // The settings with one group of ours per hook table row, after the user's groups.
    static QJsonObject withOwnHooks(QJsonObject settings, const QString &url);
    // The settings without our entries; none when there is no "hooks" object to clean.
    static std::optional<QJsonObject> withoutOwnHooks(QJsonObject settings);
    // The bytes a write puts in the file.
    static QByteArray settingsBytes(const QJsonObject &settings);

    static QString unreadableText();
    static QString unwritableText();

private:
    QString claudeFolder() const;

    Defaults &m_defaults;
    QString m_home;
};
