#pragma once

#include "Support/InstallLayout.h"

#include <QString>
#include <memory>

// The system's record of the application as a login item.
//
// Contract: main thread; calls return at once. registerItem() and unregisterItem() answer false
// when they failed, leaving the record as it was.
class LoginItemService
{
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItemService() = default;
    virtual Status status() const = 0;
    virtual bool registerItem() = 0;
    virtual bool unregisterItem() = 0;
    // Where the user manages login items by hand.
    virtual QString itemsFolder() const = 0;
};

// The Linux form of a login item: a desktop entry in the XDG autostart folder
// ("$XDG_CONFIG_HOME/autostart/" and the application id's entry name) that starts the application at
// login. An entry the user hid ("Hidden=true" or "X-GNOME-Autostart-enabled=false") counts as not registered.
// Run from an installed prefix whose desktop entry starts this very program, the autostart entry
// repeats that entry's command; otherwise (a build folder, an unpacked package) it names the
// program by its absolute path.
class XdgAutostartEntry final : public LoginItemService
{
public:
    static inline const QString fileName = InstallLayout::appId + QStringLiteral(".desktop");
    // Earlier builds' name: still honoured, and replaced by the next registration.
    static inline const QString oldFileName = QStringLiteral("quillanthor.desktop");

    // Empty arguments mean the XDG config folder's "autostart" and the running executable.
    explicit XdgAutostartEntry(QString folder = {}, QString executable = {});

    Status status() const override;
    bool registerItem() override;
    bool unregisterItem() override;
    QString itemsFolder() const override;

    QString filePath() const;
    // The entry's text for `executable`; empty when the path can't be written into an entry.
    static QString entryText(const QString &executable);
    // The Exec value that starts `executable`: the installed entry's command when it starts that
    // program, else the quoted absolute path; empty when the path can't be written.
    static QString command(const QString &executable);
    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString execArgument(const QString &argument);

private:
    QString m_folder;
    QString m_executable;
};

// Tests: a record that answers from `current` and fails when told to.
class ScriptedLoginItemService final : public LoginItemService
{
public:
    Status status() const override { return current; }
    bool registerItem() override;
    bool unregisterItem() override;
    QString itemsFolder() const override { return folder; }

    Status current = Status::notRegistered;
    bool failNext = false;
    bool needsApproval = false; // a registration waits for approval
    int registrations = 0;
    int unregistrations = 0;
    QString folder = QStringLiteral("/autostart");
};
