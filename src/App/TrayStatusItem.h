#pragma once

#include "App/StatusItem.h"

#include <QObject>
#include <memory>

class QSystemTrayIcon;

// The menu-bar item on a Linux desktop: a tray icon (StatusNotifierItem where the desktop hosts
// one, else the XEmbed tray). Needs a QApplication. Where no tray is there at creation the item
// stays unavailable for the life of the process.
class TrayStatusItem final : public QObject, public StatusItem
{
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject *parent = nullptr);
    ~TrayStatusItem() override;

    bool isAvailable() const override { return m_tray != nullptr; }
    void setIcon(const QIcon &icon) override;
    void setLabel(const QString &label) override;
    QString label() const override { return m_label; }
    QRectF geometry() const override;

private:
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QString m_label;
};
