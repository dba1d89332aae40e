#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class QEventLoop;

// Asks the user for a folder. Contract: main thread, modal; none when the user cancels.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // `startIn` is the folder the chooser opens at ("" for its own default).
    virtual std::optional<QString> chooseFolder(const QString &prompt, const QString &startIn) = 0;

    // The desktop's folder dialog.
    static std::unique_ptr<FolderChooser> create();
};

// The desktop's folder chooser through the XDG desktop portal (org.freedesktop.portal.FileChooser),
// which desktop sessions offer to every application. Modal: waits for the portal's answer in a
// local event loop. Without a portal nothing is chosen.
class PortalFolderChooser final : public QObject, public FolderChooser
{
    Q_OBJECT
public:
    std::optional<QString> chooseFolder(const QString &prompt, const QString &startIn) override;

private Q_SLOTS:
    void response(uint code, const QVariantMap &results);

private:
    QEventLoop *m_loop = nullptr;
    std::optional<QString> m_result;
};

// Tests: answers from `answer` and records where it started.
class ScriptedFolderChooser final : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const QString &prompt, const QString &startIn) override
    {
        prompts << prompt;
        startedIn << startIn;
        return answer;
    }
    std::optional<QString> answer;
    QStringList prompts;
    QStringList startedIn;
};

// The tray tools' output folder, "trayDownloadFolder": "" asks each time, any other value is a
// plain path. A stored value of another type reads as "".
namespace TrayFolderSetting {

QString stored(const Defaults &defaults);
void store(Defaults &defaults, const QString &path);
// The user's Downloads folder when it exists.
std::optional<QString> downloadsFolder();
// The menu's title: "Chiedi ogni volta", or the folder's display name (its last component).
QString label(const QString &path);
// The menu's entries as {value, title} pairs ("-" a divider, "choose" the chooser): ask each time,
// Downloads when there is one, a divider, "Scegli cartella…".
QVariantList menuEntries(const std::optional<QString> &downloads);
// Runs the chooser from the stored folder (or Downloads) and stores what the user confirmed.
void choose(Defaults &defaults, FolderChooser &chooser, const std::optional<QString> &downloads);

} // namespace TrayFolderSetting
