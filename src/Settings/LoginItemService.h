#pragma once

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
// ("$XDG_CONFIG_HOME/autostart/quillanthor.desktop") that starts `executable` at login. An entry
// the user hid ("Hidden=true" or "X-GNOME-Autostart-enabled=false") counts as not registered.
class XdgAutostartEntry final : public LoginItemService
{
public:
    static inline const QString fileName = QStringLiteral("quillanthor.desktop");

    // Empty arguments mean the XDG config folder's "autostart" and the running executable.
    explicit XdgAutostartEntry(QString folder = {}, QString executable = {});

    Status status() const override;
    bool registerItem() override;
    bool unregisterItem() override;
    QString itemsFolder() const override;

    QString filePath() const;
    // The entry's text for `executable`; empty when the path can't be written into an entry.
    static QString entryText(const QString &executable);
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
