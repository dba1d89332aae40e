#include "Tray/TrayItemsModel.h"

#include "Tray/TrayCardModel.h"
#include "Tray/TrayFollow.h"

TrayItemsModel::TrayItemsModel(QObject *parent) : QAbstractListModel(parent)
{
}

int TrayItemsModel::rowCount(const QModelIndex &parent) const
{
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
        return Scheduler::shared().now().seconds() - item.addedAt.seconds() < TrayCardModel::fallSeconds;
    case DropDelayRole:
        return item.dropDelay;
    case SpinRole:
        return item.spin;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrayItemsModel::roleNames() const
{
    return {{IdRole, "itemId"},       {NameRole, "name"},         {IconRole, "icon"},
            {PreviewRole, "isPreview"}, {TiltRole, "tilt"},       {ScatterXRole, "scatterX"},
            {ScatterYRole, "scatterY"}, {SizeRole, "itemSize"},   {FreshRole, "fresh"},
            {DropDelayRole, "dropDelay"}, {SpinRole, "spin"}};
}

void TrayItemsModel::setTray(FileTray *tray)
{
    if (followTray(m_tray, tray, this, &TrayItemsModel::follow))
        Q_EMIT trayChanged();
}

void TrayItemsModel::follow()
{
    const QList<FileTray::Item> now = m_tray ? m_tray->items() : QList<FileTray::Item>();
    auto position = [](const QList<FileTray::Item> &list, const QUuid &id) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].id == id)
                return i;
        }
        return qsizetype(-1);
    };
    // Rows whose file left the tray go first, from the end.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (position(now, m_items[i].id) < 0) {
            beginRemoveRows({}, int(i), int(i));
            m_items.removeAt(i);
            endRemoveRows();
        }
    }
    // The kept rows are in tray order; new files are inserted where the tray has them.
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (i < m_items.size() && m_items[i].id == now[i].id) {
            m_items[i] = now[i];
            continue;
        }
        if (position(m_items, now[i].id) < 0) {
            beginInsertRows({}, int(i), int(i));
            m_items.insert(i, now[i]);
            endInsertRows();
        } else {
            // Only a reorder lands here; the tray never does one, so a reset keeps it simple.
            beginResetModel();
            m_items = now;
            endResetModel();
            return;
        }
    }
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
}
