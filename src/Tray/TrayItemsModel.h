#pragma once

#include "Tray/FileTray.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The tray's items that a view can show, as a list model for the card's item views, keyed by the
// item's id: a file added or removed inserts or removes one row, so the other item views keep
// their view state (hover, landing) instead of being built anew. The rows are the top of the pile
// (deeper files are not drawn) and the row's files around its scroll, whatever the tray holds: a
// view per file of a thousand-file tray held the main thread for a second while it was built.
// `trayIndex` is the file's place in the whole tray.
class TrayItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(FileTray *tray READ tray WRITE setTray NOTIFY trayChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        PreviewRole,
        TiltRole,
        ScatterXRole,
        ScatterYRole,
        SizeRole,
        FreshRole,
        DropDelayRole,
        SpinRole,
        TrayIndexRole,
    };

    // Files of the row kept on either side of those in its visible width.
    static constexpr int rowMargin = 4;

    explicit TrayItemsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    FileTray *tray() const { return m_tray; }
    void setTray(FileTray *tray);

Q_SIGNALS:
    void trayChanged();

private:
    void follow();

    QPointer<FileTray> m_tray;
    QList<FileTray::Item> m_items;
    QHash<QUuid, int> m_trayIndex;
};
