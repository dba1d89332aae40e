#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Opens the desktop's settings at a privacy page, the way System Settings opens at an anchor.
//
// Contract: main thread; open() returns at once and says whether a settings program was started.
// Only anchors of the table have a page here; each lists commands (program and arguments) in
// order of preference and the first program found on the search path is started, detached.
// Arguments are fixed by the table: no outside text reaches a command line.
class PrivacySettingsOpener
{
public:
    struct Command
    {
        QString program;
        QStringList arguments;
    };

    // "Privacy_Bluetooth" → `gnome-control-center bluetooth`, else `kcmshell5 kcm_bluetooth`.
    // Full Disk Access, Accessibility, Automation and Calendars have no page on this desktop.
    PrivacySettingsOpener();
    virtual ~PrivacySettingsOpener() = default;

    virtual bool open(const QString &anchor);

    void setCommands(const QString &anchor, QList<Command> commands) { m_table.insert(anchor, std::move(commands)); }
    // Folders searched for the programs; empty means the PATH (tests put a fixture folder here).
    void setSearchPaths(QStringList paths) { m_searchPaths = std::move(paths); }

    static PrivacySettingsOpener &shared();
    static void setShared(PrivacySettingsOpener *opener);

private:
    QHash<QString, QList<Command>> m_table;
    QStringList m_searchPaths;
};

// Tests: records the anchors asked for and answers `answer`.
class RecordingPrivacySettingsOpener final : public PrivacySettingsOpener
{
public:
    bool open(const QString &anchor) override
    {
        opened << anchor;
        return answer;
    }
    QStringList opened;
    bool answer = true;
};
