#include "Tray/DragDataSnapshot.h"

namespace {

// QMimeData's reader is protected; through a member pointer of its own class it calls the
// source's override, whatever the source's class.
struct SourceReader : QMimeData
{
    using QMimeData::retrieveData;
};

} // namespace

DragDataSnapshot::DragDataSnapshot(const QMimeData *source) : m_source(source)
{
}

bool DragDataSnapshot::hasFormat(const QString &mimeType) const
{
    return m_source && m_source->hasFormat(mimeType);
}

QStringList DragDataSnapshot::formats() const
{
    return m_source ? m_source->formats() : QStringList();
}

QVariant DragDataSnapshot::retrieveData(const QString &mimeType, QMetaType type) const
{
    const QPair<QString, int> key(mimeType, type.id());
    if (const auto read = m_read.constFind(key); read != m_read.cend())
        return *read;
    if (!m_source)
        return {};
    QVariant (QMimeData::*reader)(const QString &, QMetaType) const = &SourceReader::retrieveData;
    const QVariant value = (m_source->*reader)(mimeType, type);
    m_read.insert(key, value);
    return value;
}
