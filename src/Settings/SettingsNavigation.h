#pragma once

#include "Records/PermissionSnapshot.h"
#include "Settings/SettingsSection.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Where the settings window is: the section shown, the permission state its panes display,
// whether it is open, and a view inside the pane to scroll to. Every setter signals only on a
// real change. Main thread only.
class SettingsNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window controller owns the navigation")

    // The raw value of the section shown ("general" …); "" for none, which shows `general`.
    Q_PROPERTY(QString selection READ selectionName WRITE selectRaw NOTIFY selectionChanged)
    // True from the moment the window is shown until it closes.
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    // Identifier (objectName) of a view in the current pane to scroll to; "" for none.
    Q_PROPERTY(QString scrollTarget READ scrollTarget WRITE setScrollTarget NOTIFY scrollTargetChanged)
    // An update is available (the feedback row's badge).
    Q_PROPERTY(bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)

public:
    explicit SettingsNavigation(QObject *parent = nullptr);

    // The per-application notification list: scroll target first, then the section, so the
    // notifications pane finds its target set when it appears.
    Q_INVOKABLE void openNotificationApps();

    std::optional<SettingsSection> selection() const { return m_selection; }
    void setSelection(std::optional<SettingsSection> section);
    QString selectionName() const;
    // A raw value that names no section is ignored.
    void selectRaw(const QString &raw);

    const PermissionSnapshot &permissions() const { return m_permissions; }
    void setPermissions(const PermissionSnapshot &snapshot);

    bool isOpen() const { return m_isOpen; }
    void setOpen(bool open);

    QString scrollTarget() const { return m_scrollTarget; }
    void setScrollTarget(const QString &target);

    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool available);

Q_SIGNALS:
    void selectionChanged();
    void permissionsChanged();
    void isOpenChanged();
    void scrollTargetChanged();
    void updateAvailableChanged();
    // The pane scrolls the view named `target` to its top (0.45 s after the target was set).
    void scrollRequested(const QString &target);

private:
    std::optional<SettingsSection> m_selection = SettingsSection::general;
    PermissionSnapshot m_permissions;
    bool m_isOpen = false;
    QString m_scrollTarget;
    bool m_updateAvailable = false;
};
