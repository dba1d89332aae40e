#pragma once

#include <QHash>
#include <QMimeData>
#include <QPointer>

// What one drag offers, read from its source at most once per format: a drag from another
// program answers every read with a fetch from that program, on the main thread (ten thousand
// addresses took seconds on a loaded machine), and a drop reads again what its enter read.
//
// Contract: main thread; lives for one drag (enter to drop or leave). Once the source's data
// is gone, formats not yet read answer empty.
class DragDataSnapshot final : public QMimeData
{
    Q_OBJECT
public:
    explicit DragDataSnapshot(const QMimeData *source);

    const QMimeData *source() const { return m_source; }
    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QPointer<const QMimeData> m_source;
    // By format and the type it was asked as.
    mutable QHash<QPair<QString, int>, QVariant> m_read;
};
