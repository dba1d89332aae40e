#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Defaults;

// What the settings panes need of the notch controller and the application, without knowing
// them: the general pane's switches, the meeting watcher's poll, the reset and the diagnostics.
// The application adapts its controller to this; the panes bind to it only.
//
// Contract: main thread; each property signals only on a real change, including a change made
// elsewhere (the popover, a reset), so rows follow the stored settings.
class SettingsHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the settings host")

    // What pulling the notch down opens: "none", "fileTray" or "aiUsage".
    Q_PROPERTY(QString notchPullAction READ notchPullAction WRITE setNotchPullAction NOTIFY notchPullActionChanged)
    // The localised title of the current pull action (an unknown value reads as the tray's).
    Q_PROPERTY(QString notchPullTitle READ notchPullTitle NOTIFY notchPullActionChanged)
    Q_PROPERTY(bool musicHoverEnabled READ musicHoverEnabled WRITE setMusicHoverEnabled NOTIFY musicHoverEnabledChanged)
    Q_PROPERTY(bool aiLiveTabsEnabled READ aiLiveTabsEnabled WRITE setAiLiveTabsEnabled NOTIFY aiLiveTabsEnabledChanged)
    Q_PROPERTY(bool unlockAnimationEnabled READ unlockAnimationEnabled WRITE setUnlockAnimationEnabled NOTIFY
                   unlockAnimationEnabledChanged)

public:
    using QObject::QObject;

    virtual QString notchPullAction() const = 0;
    virtual void setNotchPullAction(const QString &action) = 0;
    virtual bool musicHoverEnabled() const = 0;
    virtual void setMusicHoverEnabled(bool on) = 0;
    virtual bool aiLiveTabsEnabled() const = 0;
    virtual void setAiLiveTabsEnabled(bool on) = 0;
    virtual bool unlockAnimationEnabled() const = 0;
    virtual void setUnlockAnimationEnabled(bool on) = 0;

    // One tick of the meeting watcher now, so a changed "meetingControls" takes effect at once.
    Q_INVOKABLE virtual void pollMeetings() = 0;
    // Asks to reset every setting (the application confirms and relaunches).
    Q_INVOKABLE virtual void resetAllSettings() = 0;
    // Puts the diagnostics report on the clipboard.
    Q_INVOKABLE virtual void diagnosticsReport() = 0;

    QString notchPullTitle() const { return pullActionTitle(notchPullAction()); }

    // The three pull actions in menu order, and their localised titles.
    static QStringList pullActions();
    static QString pullActionTitle(const QString &action);

Q_SIGNALS:
    void notchPullActionChanged();
    void musicHoverEnabledChanged();
    void aiLiveTabsEnabledChanged();
    void unlockAnimationEnabledChanged();
};

// A host over the user defaults, with the controller's keys and defaults ("notchPullAction",
// "musicHoverPlayer", "aiLiveTabs", "unlockAnimationEnabled"). It stands in for the controller
// where there is none (renders, tests); the reset, the diagnostics and the meeting poll are
// recorded in `requests` until their owners exist.
class DefaultsSettingsHost final : public SettingsHost
{
    Q_OBJECT
public:
    explicit DefaultsSettingsHost(Defaults *defaults = nullptr, QObject *parent = nullptr);

    QString notchPullAction() const override;
    void setNotchPullAction(const QString &action) override;
    bool musicHoverEnabled() const override;
    void setMusicHoverEnabled(bool on) override;
    bool aiLiveTabsEnabled() const override;
    void setAiLiveTabsEnabled(bool on) override;
    bool unlockAnimationEnabled() const override;
    void setUnlockAnimationEnabled(bool on) override;

    void pollMeetings() override { requests << QStringLiteral("pollMeetings"); }
    void resetAllSettings() override { requests << QStringLiteral("resetAllSettings"); }
    void diagnosticsReport() override { requests << QStringLiteral("diagnosticsReport"); }

    QStringList requests;

private:
    Defaults &defaults() const;
    void keyChanged(const QString &key);

    Defaults *m_defaults;
};
