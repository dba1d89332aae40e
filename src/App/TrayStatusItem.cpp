#include "App/TrayStatusItem.h"

#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(QObject *parent) : QObject(parent)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = std::make_unique<QSystemTrayIcon>();
    // Every button opens the popover, as a mouse-down on the macOS item does.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Unknown)
            return;
        if (onClicked)
            onClicked();
    });
    m_tray->show();
}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::setIcon(const QIcon &icon)
{
    if (m_tray)
        m_tray->setIcon(icon);
}

void TrayStatusItem::setLabel(const QString &label)
{
    m_label = label;
    if (m_tray)
        m_tray->setToolTip(label);
}

QRectF TrayStatusItem::geometry() const
{
    return m_tray ? QRectF(m_tray->geometry()) : QRectF();
}
