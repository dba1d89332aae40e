/*
 * Keeps a list model of the tray items that are actually drawn in step with the tray. setTray
 * hands `follow` to followTray and also connects it to the tray's row scroll. `follow` works out
 * which items are drawn (the top of the pile plus a window of the row around its scroll) and turns
 * the difference into remove, insert and dataChanged signals. `data` reads the rows, and for the
 * tray-index role it reads an id-to-place table that `follow` rebuilds on each pass. Rows stay in
 * tray order, so an item view survives other files being added or removed.
 */
#include "Tray/TrayItemsModel.h"

#include "Tray/TrayCardModel.h"
#include "Tray/TrayFollow.h"
#include "Tray/TrayLayout.h"

#include <QSet>

TrayItemsModel::TrayItemsModel(QObject *parent) : QAbstractListModel(parent)
{
}

int TrayItemsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TrayItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const FileTray::Item &item = m_items[index.row()];
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case NameRole:
        return item.name;
    case IconRole:
        return item.icon;
    case PreviewRole:
        return item.isPreview;
    case TiltRole:
        return item.tilt;
    case ScatterXRole:
        return item.scatter.width();
    case ScatterYRole:
        return item.scatter.height();
    case SizeRole:
        return item.size;
    case FreshRole:
        // Computed on each read from the scheduler's clock; views read it again only when a
        // dataChanged covers the row, as at the end of follow.
        return Scheduler::shared().now().seconds() - item.addedAt.seconds() < TrayCardModel::fallSeconds;
    case DropDelayRole:
        return item.dropDelay;
    case SpinRole:
        return item.spin;
    case TrayIndexRole:
        // Every row in m_items has an entry after follow; an unknown id would read as 0.
        return m_trayIndex.value(item.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> TrayItemsModel::roleNames() const
{
    // These names are the properties the QML item views bind to.
    return {{IdRole, "itemId"},       {NameRole, "name"},         {IconRole, "icon"},
            {PreviewRole, "isPreview"}, {TiltRole, "tilt"},       {ScatterXRole, "scatterX"},
            {ScatterYRole, "scatterY"}, {SizeRole, "itemSize"},   {FreshRole, "fresh"},
            {DropDelayRole, "dropDelay"}, {SpinRole, "spin"}, {TrayIndexRole, "trayIndex"}};
}

void TrayItemsModel::setTray(FileTray *tray)
{
    // When followTray reports false, the model is left as it is and trayChanged is not emitted.
    if (!followTray(m_tray, tray, this, &TrayItemsModel::follow))
        return;
    if (tray)
        connect(tray, &FileTray::rowScrollChanged, this, &TrayItemsModel::follow);
    Q_EMIT trayChanged();
}

void TrayItemsModel::follow()
{
    const QList<FileTray::Item> all = m_tray ? m_tray->items() : QList<FileTray::Item>();
    // The last pileHiddenDepth items are the pile's drawable top (depth 0 is the last added). With
    // 20 items that is indices 12 to 19; with fewer than 8 the value is negative and every item
    // passes.
    const qsizetype pileFirst = all.size() - TrayLayout::pileHiddenDepth;
    const double step = FileTray::rowItemWidth + FileTray::rowGap;
    const double scroll = m_tray ? m_tray->rowScroll() : 0;
    // Truncating scroll / step gives the first index in view. With scroll at 3.5 steps that is 3,
    // and rowMargin widens the window to -1 … last + 4.
    const qsizetype rowFirst = qsizetype(scroll / step) - rowMargin;
    const qsizetype rowLast = qsizetype((scroll + FileTray::rowVisibleWidth) / step) + rowMargin;
    QList<FileTray::Item> now;
    m_trayIndex.clear();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // An item that is in both the pile's top and the row window is added only once.
        if (i >= pileFirst || (i >= rowFirst && i <= rowLast)) {
            now << all[i];
            m_trayIndex.insert(all[i].id, int(i));
        }
    }
    // Rows found by id through a table: a drop of hundreds of files is one pass, not a square.
    QSet<QUuid> kept;
    for (const FileTray::Item &item : now)
        kept.insert(item.id);
    // Rows whose file left the tray go first, from the end.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the indices of rows not yet visited valid after each removeAt.
        if (!kept.contains(m_items[i].id)) {
            beginRemoveRows({}, int(i), int(i));
            m_items.removeAt(i);
            endRemoveRows();
        }
    }
    // Ids still in the model after the removals; they tell a moved file apart from a new one.
    QSet<QUuid> shown;
    for (const FileTray::Item &item : std::as_const(m_items))
        shown.insert(item.id);
    // The kept rows are in tray order; new files are inserted where the tray has them, a run of
    // them at once.
    for (qsizetype i = 0; i < now.size();) {
        // Same id in the same place: the data is refreshed in place, and the dataChanged at the
        // end announces it.
        if (i < m_items.size() && m_items[i].id == now[i].id) {
            m_items[i] = now[i];
            ++i;
            continue;
        }
        if (shown.contains(now[i].id)) {
            // Only a reorder lands here; the tray never does one, so a reset keeps it simple.
            beginResetModel();
            m_items = now;
            endResetModel();
            return;
        }
        // Example: rows [a, c] and now [a, b, x, c]. At i = 1, b and x are both unshown, so end =
        // 3 and rows 1–2 are inserted in one step; c then matches at 3.
        qsizetype end = i;
        while (end < now.size() && !shown.contains(now[end].id))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        // Placeholders go in between begin and end so the views see a single insertion, and they
        // are then overwritten with the tray's items.
        m_items.insert(i, end - i, FileTray::Item());
        for (qsizetype j = i; j < end; ++j)
            m_items[j] = now[j];
        endInsertRows();
        i = end;
    }
    // Covers every row, because kept rows may have new data such as freshness or tray index.
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
}
