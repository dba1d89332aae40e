#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FileTray;
class NotchModel;
class QQmlEngine;
class QJSEngine;

// What the tray card reads and commands: the tray, the controller's tray actions (an object with
// the invokables send, copyAll, close, expand, remove, dragEnded, runTool and saveResult) and
// the notch model's drop state. The card view is loaded under the card-view contract, which
// hands it only its card, so the owner of these (the controller; a scenario runner) attaches
// them here once.
//
// Contract: main thread; one per process. Everything is held weakly: a tray or model that goes
// leaves the card with nothing to show rather than a dangling reference.
class TrayCardSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(FileTray *tray READ tray NOTIFY attached)
    Q_PROPERTY(QObject *actions READ actions NOTIFY attached)
    // A file drag hovers over the drop zone (the notch model's flag).
    Q_PROPERTY(bool targeted READ targeted NOTIFY targetedChanged)
    // The tray's light ink (plain white) and its dark fill (opaque grey of white level 0.22).
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor rim READ rim CONSTANT)

public:
    static TrayCardSource &shared();
    static TrayCardSource *create(QQmlEngine *, QJSEngine *);

    static QColor ink() { return QColor(Qt::white); }
    static QColor rim() { return QColor::fromRgbF(0.22f, 0.22f, 0.22f, 1.0f); }

    void attach(FileTray *tray, QObject *actions, NotchModel *model);

    FileTray *tray() const { return m_tray; }
    QObject *actions() const { return m_actions; }
    bool targeted() const;
    // The drag's last position over the drop zone, in panel points; read at call time.
    std::optional<QPointF> pointer() const;

Q_SIGNALS:
    void attached();
    void targetedChanged();

private:
    TrayCardSource() = default;

    QPointer<FileTray> m_tray;
    QPointer<QObject> m_actions;
    QPointer<NotchModel> m_model;
    QMetaObject::Connection m_targeted;
};
