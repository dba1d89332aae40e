/*
 * Turns a press followed by a move on the tray's pile into a drag of its files out of the
 * application. Mouse events remember where the press happened; once the pointer has moved
 * dragDistance, startDrag gathers the local files that still exist, paints one pile picture and
 * hands the URLs, the picture and the offered actions to the DragStarter. The starter reports back
 * the operation bits, and dragFinished clears the state. refreshFromTray copies the tray's items
 * and works out each offset from the item's scatter. A release with no drag in between emits
 * clicked.
 */
#include "Tray/TrayPileDragSource.h"

#include "Tray/TrayFollow.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <cmath>

namespace {

// The desktop's drag: a QDrag, which runs its own event loop until the drop. A drop onto one of
// our own windows (the notch included) is refused.
class QtDragStarter final : public DragStarter
{
public:
    // exec blocks in its own event loop until the drop, so `source` may be destroyed meanwhile;
    // the QPointer guard checks for that before `ended` is called.
    void start(QQuickItem *source, std::unique_ptr<QMimeData> data, const QImage &picture, const QPoint &hotSpot,
               Qt::DropActions allowed, std::function<void(int)> ended) override
    {
        QPointer<QQuickItem> guard(source);
        auto *drag = new QDrag(source);
        drag->setMimeData(data.release());
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(hotSpot);
        const Qt::DropAction action = drag->exec(allowed, Qt::MoveAction);
        // A non-null target means the drop landed on a window of this application; that is
        // reported as 0, nothing taken, whatever action exec returned.
        const bool inside = drag->target() != nullptr;
        drag->deleteLater();
        if (guard)
            ended(inside ? 0 : TrayPileDragSource::operationBits(action));
    }
};

} // namespace

TrayPileDragSource::TrayPileDragSource(QQuickItem *parent)
    : QQuickItem(parent), m_starter(std::make_unique<QtDragStarter>())
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(false);
}

TrayPileDragSource::~TrayPileDragSource() = default;

QString TrayPileDragSource::tooltip()
{
    return QCoreApplication::translate("TrayPileDragSource",
                                       "Clic per vedere i file · Trascina in una cartella per spostarli");
}

Qt::DropActions TrayPileDragSource::offered(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier)
        return Qt::CopyAction;
    return Qt::CopyAction | Qt::MoveAction;
}

// TargetMoveAction also counts as a move. For example MoveAction gives 16 and CopyAction 1, while
// IgnoreAction or any other value gives 0.
int TrayPileDragSource::operationBits(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return copyOperation;
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        return moveOperation;
    case Qt::LinkAction:
        return linkOperation;
    default:
        return 0;
    }
}

void TrayPileDragSource::setTray(FileTray *tray)
{
    if (followTray(m_tray, tray, this, &TrayPileDragSource::refreshFromTray))
        Q_EMIT trayChanged();
}

void TrayPileDragSource::refreshFromTray()
{
    QList<FileTray::Item> items;
    QList<QSizeF> offsets;
    if (m_tray) {
        items = m_tray->items();
        // Each offset stretches the item's scatter six times across and four times down; a scatter
        // of (1, -2) becomes (6, -8) points.
        for (const FileTray::Item &item : std::as_const(items))
            offsets << QSizeF(item.scatter.width() * 6, item.scatter.height() * 4);
    }
    // Without a tray both lists are set to empty.
    setItems(items, offsets);
}

void TrayPileDragSource::setItems(const QList<FileTray::Item> &items, const QList<QSizeF> &offsets)
{
    m_items = items;
    m_offsets = offsets;
}

QList<TrayPileDragSource::Dragged> TrayPileDragSource::draggedFiles() const
{
    QList<Dragged> files;
    // Walks from the end, so the last added item comes first. Items that aren't local files, or
    // whose files no longer exist, are skipped, and an item with no matching entry in m_offsets
    // gets a default-constructed QSizeF.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const FileTray::Item &item = m_items[i];
        if (!item.url.isLocalFile() || !QFileInfo::exists(item.url.toLocalFile()))
            continue;
        files << Dragged{item.url, item.icon, i < m_offsets.size() ? m_offsets[i] : QSizeF()};
    }
    return files;
}

QImage TrayPileDragSource::pilePicture(const QList<Dragged> &files, QPoint *hotSpot) const
{
    // The picture spans the pile with room for the offsets; the hot spot is the item's centre.
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // When the item has no laid-out size, the picture falls back to 160 × 120 points.
    const QSizeF side(width() > 0 ? width() : 160, height() > 0 ? height() : 120);
    // Pixels are points times the window's device pixel ratio: 160 × 120 at ratio 2 gives 320 ×
    // 240. Setting the ratio on the image lets the painter keep working in points.
    QImage picture((side * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(side.width() / 2, side.height() / 2);
    // The last added file is drawn last, on top.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const Dragged &file = files[i];
        QSizeF fitted(pictureSide, pictureSide);
        // An icon is fitted into 78 × 78 keeping its aspect ratio, so 100 × 50 becomes 78 × 39; a
        // null icon keeps the square frame and draws nothing.
        if (!file.icon.isNull() && file.icon.width() > 0 && file.icon.height() > 0)
            fitted = QSizeF(file.icon.size()).scaled(fitted, Qt::KeepAspectRatio);
        const QPointF at = centre + QPointF(file.offset.width(), file.offset.height());
        const QRectF frame(at.x() - fitted.width() / 2, at.y() - fitted.height() / 2, fitted.width(), fitted.height());
        if (!file.icon.isNull())
            painter.drawImage(frame, file.icon);
    }
    painter.end();
    if (hotSpot)
        *hotSpot = centre.toPoint();
    return picture;
}

bool TrayPileDragSource::startDrag(Qt::KeyboardModifiers modifiers)
{
    const QList<Dragged> files = draggedFiles();
    if (files.isEmpty())
        return false;
    // Dragging is set and announced before the starter runs, because the desktop starter doesn't
    // return until the drop.
    m_isDragging = true;
    Q_EMIT draggingChanged();
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const Dragged &file : files)
        urls << file.url;
    data->setUrls(urls);
    QPoint hotSpot;
    const QImage picture = pilePicture(files, &hotSpot);
    Q_EMIT began();
    QPointer<TrayPileDragSource> self(this);
    // The callback reaches this item only through the QPointer, so a drag that ends after the item
    // is destroyed does nothing.
    m_starter->start(this, std::move(data), picture, hotSpot, offered(modifiers), [self](int operation) {
        if (self)
            self->dragFinished(operation);
    });
    return true;
}

void TrayPileDragSource::dragFinished(int operation)
{
    m_isDragging = false;
    // Clearing the press point stops the release that follows a drag from counting as a click.
    m_mouseDownPoint.reset();
    Q_EMIT draggingChanged();
    Q_EMIT ended(operation);
}

void TrayPileDragSource::mousePressEvent(QMouseEvent *event)
{
    m_mouseDownPoint = event->scenePosition();
    event->accept();
}

void TrayPileDragSource::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_isDragging || !m_mouseDownPoint)
        return;
    const QPointF moved = event->scenePosition() - *m_mouseDownPoint;
    // Distance in a straight line: a move of (3, 3) is about 4.24 and starts a drag, while (2, 3)
    // is about 3.61 and doesn't.
    if (std::hypot(moved.x(), moved.y()) < dragDistance)
        return;
    // When no file exists, startDrag returns false and the press is kept, so later moves try
    // again.
    startDrag(event->modifiers());
}

void TrayPileDragSource::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_mouseDownPoint && !m_isDragging)
        Q_EMIT clicked();
    m_mouseDownPoint.reset();
}
