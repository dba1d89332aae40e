#pragma once

#include "Tray/FileTray.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;

// Runs a drag of files out of the application. The desktop one is a QDrag; tests record.
class DragStarter
{
public:
    virtual ~DragStarter() = default;
    // Starts the drag; `ended` gets the operation the receiver performed (0: nothing took it),
    // in the drag operation bits: copy 1, link 2, generic 4, move 16.
    virtual void start(QQuickItem *source, std::unique_ptr<QMimeData> data, const QImage &picture,
                       const QPoint &hotSpot, Qt::DropActions allowed, std::function<void(int)> ended) = 0;
};

// The transparent cover of the tray's pile: a press that stays within 3 points is a click (the
// pile spreads into the row); a move of 4 points drags the files out as one pile picture, the
// last added first, leaving out files that are gone. Option (Alt here) offers copy only; else
// copy and move, and the receiver picks.
//
// Contract: main thread; items and offsets are copied on every update of the card, the mouse
// state stays. Idle → pressed on a press; pressed → idle on release (a click); pressed →
// dragging after the 4-point move with at least one existing file; dragging → idle when the drag
// ends. A drop inside this application is refused (it ends as nothing taking it).
class TrayPileDragSource : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // The tray whose items and pile offsets (scatter × 6 across, × 4 down) are dragged.
    Q_PROPERTY(FileTray *tray READ tray WRITE setTray NOTIFY trayChanged)
    // What the pile's tooltip says: click to see, drag to move.
    Q_PROPERTY(QString toolTip READ tooltip CONSTANT)
    // A drag-out of the pile is running.
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)

public:
    static constexpr double dragDistance = 4;
    static constexpr double pictureSide = 78;
    // Operation bits.
    static constexpr int copyOperation = 1;
    static constexpr int linkOperation = 2;
    static constexpr int moveOperation = 16;

    explicit TrayPileDragSource(QQuickItem *parent = nullptr);
    ~TrayPileDragSource() override;

    static QString tooltip();
    // The drag operations offered; a drop inside this application gets none.
    static Qt::DropActions offered(Qt::KeyboardModifiers modifiers);
    static int operationBits(Qt::DropAction action);

    FileTray *tray() const { return m_tray; }
    void setTray(FileTray *tray);
    void setItems(const QList<FileTray::Item> &items, const QList<QSizeF> &offsets);

    bool isPressed() const { return m_mouseDownPoint.has_value(); }
    bool isDragging() const { return m_isDragging; }
    void setDragStarter(std::unique_ptr<DragStarter> starter) { m_starter = std::move(starter); }

    // The files dragged, in drag order (last added first), each with its offset.
    struct Dragged
    {
        QUrl url;
        QImage icon;
        QSizeF offset;
    };
    QList<Dragged> draggedFiles() const;
    // One picture of the pile: each icon fitted into 78 × 78 at the centre plus its offset.
    QImage pilePicture(const QList<Dragged> &files, QPoint *hotSpot) const;

Q_SIGNALS:
    void trayChanged();
    void draggingChanged();
    void clicked();
    void began();
    void ended(int operation);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refreshFromTray();
    bool startDrag(Qt::KeyboardModifiers modifiers);
    void dragFinished(int operation);

    QPointer<FileTray> m_tray;
    QList<FileTray::Item> m_items;
    QList<QSizeF> m_offsets;
    std::optional<QPointF> m_mouseDownPoint;
    bool m_isDragging = false;
    std::unique_ptr<DragStarter> m_starter;
};
