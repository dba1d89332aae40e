/*
 * Turns Qt Quick drag events on an item that covers the whole window into calls on the tray's drop
 * delegate. On enter the drag's data is copied into a DragDataSnapshot and checked with validate.
 * Only an accepted enter sets m_inside and calls entered. Each move then asks updated for a copy
 * or forbidden answer, a leave after an accepted enter calls exited, and the drop hands perform
 * the snapshot when it still belongs to the event. The delegate is held by QPointer, so every step
 * checks it and refuses the drag once it is gone.
 */
#include "Tray/TrayDropTarget.h"

#include "Tray/DragDataSnapshot.h"
#include "Tray/TrayDropDelegate.h"

#include <QDropEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcTrayDrop, "quillanthor.tray.drop", QtWarningMsg)

TrayDropTarget::TrayDropTarget(TrayDropDelegate *delegate, QQuickItem *parent)
    : QQuickItem(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("trayDropTarget"));
    // Without this flag the scene sends the item no drag events; NoButton lets mouse presses reach
    // the items beneath, even though this item sits on top.
    setFlag(ItemAcceptsDrops, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

TrayDropTarget::~TrayDropTarget() = default;

TrayDropTarget *TrayDropTarget::install(QQuickWindow &window, TrayDropDelegate &delegate)
{
    QQuickItem *content = window.contentItem();
    auto *target = new TrayDropTarget(&delegate, content);
    // A z of 1e6 puts it above siblings with ordinary z values, so drags reach it before the items
    // under it.
    target->setZ(1e6);
    // fit runs once now and again on each size signal, so the item keeps covering the content as
    // the window resizes.
    const auto fit = [target, content] { target->setSize(content->size()); };
    connect(content, &QQuickItem::widthChanged, target, fit);
    connect(content, &QQuickItem::heightChanged, target, fit);
    fit();
    return target;
}

void TrayDropTarget::answerPosition(QDropEvent *event)
{
    // A missing delegate gets the same answer as a forbidden position.
    const bool copy = m_delegate && m_delegate->updated(event->position()) == TrayDropDelegate::Proposal::copy;
    qCDebug(lcTrayDrop) << "drag at" << event->position() << (copy ? "copy" : "forbidden");
    if (copy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TrayDropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    // The snapshot is taken before validation, so validate and the later drop read the same data.
    m_drag = std::make_unique<DragDataSnapshot>(event->mimeData());
    if (!m_delegate || !m_delegate->validate(*m_drag)) {
        qCDebug(lcTrayDrop) << "drag refused:" << event->mimeData()->formats();
        // A refused drag keeps no snapshot, and m_inside stays false, so its leave calls no
        // exited.
        m_drag.reset();
        event->ignore();
        return;
    }
    m_inside = true;
    qCDebug(lcTrayDrop) << "drag entered at" << event->position();
    m_delegate->entered(event->position());
    // Enter decides whether the item follows this drag at all; the position answers the copy.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TrayDropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    answerPosition(event);
}

void TrayDropTarget::dragLeaveEvent(QDragLeaveEvent *)
{
    // A drag whose enter was refused never got entered, so it gets no exited either.
    if (!m_inside)
        return;
    m_inside = false;
    m_drag.reset();
    qCDebug(lcTrayDrop) << "drag left";
    if (m_delegate)
        m_delegate->exited();
}

void TrayDropTarget::dropEvent(QDropEvent *event)
{
    // Cleared before perform, so a leave that arrives after the drop does not call exited.
    m_inside = false;
    // Moved into a local, so the snapshot is freed when the drop returns, whether it was taken or
    // not.
    const std::unique_ptr<DragDataSnapshot> drag = std::move(m_drag);
    // The snapshot is used only when its source is this event's own mime data; otherwise the
    // event's data is read directly.
    const QMimeData &data = drag && drag->source() == event->mimeData() ? *drag : *event->mimeData();
    const bool taken = m_delegate && m_delegate->perform(event->position(), data);
    // Only the offered types: a read of what the enter did not read fetches it from the source.
    qCDebug(lcTrayDrop) << (taken ? "drop taken at" : "drop refused at") << event->position()
                        << event->mimeData()->formats();
    if (taken) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
