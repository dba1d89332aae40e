#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A live tab's application icon: the installed application's image, fitted into the item with
// its aspect ratio kept. `found` tells the pill to draw its symbol instead when the application
// is unknown or has no icon. Icons come from the process-wide application lookup, so a redraw
// never looks an application up again.
class LiveTabAppIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The application's bundle identifier; empty: no icon.
    Q_PROPERTY(QString bundleID READ bundleID WRITE setBundleID NOTIFY iconChanged)
    Q_PROPERTY(bool found READ found NOTIFY iconChanged)

public:
    explicit LiveTabAppIcon(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QString bundleID() const { return m_bundleID; }
    void setBundleID(const QString &bundleID);
    bool found() const { return !m_icon.isNull(); }

Q_SIGNALS:
    void iconChanged();

private:
    QString m_bundleID;
    QImage m_icon;
};
