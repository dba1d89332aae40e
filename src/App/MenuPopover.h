#pragma once

#include "Settings/SettingsSection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Defaults;
class NotchController;
class OnboardingPresenter;
class Scheduler;
class SettingsWindowOpener;
class UpdateChecking;

// What the menu popover shows and does, for its view: the title card with the version and the
// three tiles once setup is done, the rows (finish setup; or AI usage, permissions, updates and
// the Full Disk Access warning), and the quit row. Built anew for every opening.
//
// Contract: main thread. Every action runs through the controller or a service and then asks to
// close the popover (closeRequested), except quit (the application leaves) and the update check
// (it closes only when the latest version is confirmed). Row lists are rebuilt, and `rows`
// signals, when a source they read changes while the popover is open.
class MenuPopover : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The menu-bar item builds the popover's model")

    // "onboardingCompleted.v1" was true when the popover was built.
    Q_PROPERTY(bool setupDone READ setupDone CONSTANT)
    // "v" followed by the application's version.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The rows between the card and the separator, in order: maps with "id", "label", "symbol",
    // "enabled", "destructive" and "badge" (empty for none).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The Pomodoro timer is idle (the tile shows its picture, else the time left).
    Q_PROPERTY(bool pomodoroIdle READ pomodoroIdle NOTIFY pomodoroChanged)
    // The tile's text while the timer runs or is paused ("24:59"), refreshed every second.
    Q_PROPERTY(QString pomodoroText READ pomodoroText NOTIFY pomodoroChanged)
    // The Pomodoro tile's tooltip.
    Q_PROPERTY(QString pomodoroHelp READ pomodoroHelp NOTIFY pomodoroChanged)

public:
    struct Services
    {
        Defaults *defaults = nullptr;
        Scheduler *scheduler = nullptr;
        SettingsWindowOpener *settings = nullptr;
        OnboardingPresenter *onboarding = nullptr;
        UpdateChecking *updates = nullptr;
        // Asks the application to quit (it leaves through the goodbye card).
        std::function<void()> quit;
    };

    MenuPopover(NotchController &controller, Services services, QObject *parent = nullptr);
    ~MenuPopover() override;

    bool setupDone() const { return m_setupDone; }
    QString versionText() const;
    QVariantList rows() const { return m_rows; }
    bool pomodoroIdle() const;
    QString pomodoroText() const;
    QString pomodoroHelp() const;

    // A tile ("appearance", "settings", "pomodoro") or a row by its id.
    Q_INVOKABLE void activate(const QString &id);
    // The card backdrop's flow time for this frame (still while motion is reduced).
    Q_INVOKABLE double flowTime() const;
    // The outline form of a symbol: without ".fill" when the catalogue has that symbol.
    Q_INVOKABLE static QString outlineSymbol(const QString &name);

    // Whether the last activation brought a window forward (settings, onboarding, a system
    // pane): that window keeps the keyboard when the popover closes.
    bool broughtWindowForward() const { return m_broughtWindowForward; }

    // Minutes and seconds under an hour ("04:07"), hours from an hour on ("1:00:00"); seconds
    // rounded up, negative counted as 0.
    static QString pomodoroTime(double seconds);

Q_SIGNALS:
    void rowsChanged();
    void pomodoroChanged();
    // The popover should close now.
    void closeRequested();

private:
    void rebuildRows();
    QVariantMap updateRow() const;
    void openSettings(std::optional<SettingsSection> section);
    void checkForUpdates();
    void openPomodoro();
    Defaults &defaults() const;
    Scheduler &scheduler() const;

    QPointer<NotchController> m_controller;
    Services m_services;
    bool m_setupDone = false;
    bool m_broughtWindowForward = false;
    QVariantList m_rows;
    quint64 m_tick = 0;
};
