#pragma once

#include <QObject>
#include <QString>

// The application's login item: on this desktop an XDG autostart entry
// ("<config>/autostart/quillanthor.desktop"). Observable; each property signals only on a change.
//
// Contract: main thread. setEnabled() writes or removes the entry at once and sets `failed` when
// that was refused; refresh() re-reads the entry (the user may have removed it elsewhere).
class LaunchAtLogin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    // Registered but waiting for the user's approval (never on this desktop: only a fake sets it).
    Q_PROPERTY(bool needsApproval READ needsApproval NOTIFY changed)
    // The last change was refused.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    using QObject::QObject;

    virtual void setEnabled(bool on) = 0;
    virtual void refresh() = 0;
    // Where the user manages login items ("Apri…"): the autostart folder.
    virtual QString itemsFolder() const = 0;

    bool isEnabled() const { return m_enabled; }
    bool needsApproval() const { return m_needsApproval; }
    bool failed() const { return m_failed; }

    // The switch shows on while registered or waiting for approval.
    bool switchOn() const { return m_enabled || m_needsApproval; }
    // The hint under the switch: approval pending, else the refusal, else "".
    QString hintText() const;

Q_SIGNALS:
    void changed();

protected:
    void update(bool enabled, bool needsApproval, bool failed);

private:
    bool m_enabled = false;
    bool m_needsApproval = false;
    bool m_failed = false;
};

// The XDG autostart entry for the executable at `program`.
class XdgLaunchAtLogin final : public LaunchAtLogin
{
    Q_OBJECT
public:
    // `configFolder` empty: the user's configuration folder (XDG_CONFIG_HOME).
    explicit XdgLaunchAtLogin(QString program, QString configFolder = {}, QObject *parent = nullptr);

    void setEnabled(bool on) override;
    void refresh() override;
    QString itemsFolder() const override;
    QString entryPath() const;

private:
    QString m_program;
    QString m_configFolder;
};

// Tests: set the state directly; setEnabled records and follows `refuse`.
class ScriptedLaunchAtLogin final : public LaunchAtLogin
{
    Q_OBJECT
public:
    using LaunchAtLogin::LaunchAtLogin;
    void setEnabled(bool on) override { update(refuse ? isEnabled() : on, false, refuse); }
    void refresh() override { ++refreshes; }
    QString itemsFolder() const override { return QStringLiteral("/autostart"); }
    void set(bool enabled, bool needsApproval, bool failed) { update(enabled, needsApproval, failed); }
    bool refuse = false;
    int refreshes = 0;
};
