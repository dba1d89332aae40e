#pragma once

#include <QPointer>
#include <QQuickItem>

#include <memory>

class DragDataSnapshot;
class TrayDropDelegate;
class QQuickWindow;

// The notch panel's drop target: an item over the whole panel that takes file drags (XDND
// under X11, through Qt's drop events) and hands every step to the tray's drop delegate. It
// takes no clicks, so everything else in the panel works as without it.
//
// A drop is always answered as a copy: the tray only points at the dropped files, and a source
// told "moved" would delete them.
//
// Contract: main thread. Lives as long as the window's content item; a delegate that goes
// leaves it refusing every drag.
class TrayDropTarget final : public QQuickItem
{
    Q_OBJECT
public:
    explicit TrayDropTarget(TrayDropDelegate *delegate, QQuickItem *parent = nullptr);
    ~TrayDropTarget() override;

    // Puts a drop target over all of the window's content, above the items already there.
    static TrayDropTarget *install(QQuickWindow &window, TrayDropDelegate &delegate);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void answerPosition(QDropEvent *event);

    QPointer<TrayDropDelegate> m_delegate;
    bool m_inside = false;
    // What the drag under way offers, as read at its enter: its drop reads no more of the source.
    std::unique_ptr<DragDataSnapshot> m_drag;
};
