/*
 * Numbers AT-SPI objects both ways in two generations of paired hashes. A lookup tries the young
 * generation first, and a hit in the old one is copied into the young. When the young generation
 * is full it replaces the old one, and the old one is dropped.
 */
#include "Platform/AtspiElementTable.h"

quint64 AtspiElementTable::intern(const AtspiObject &object)
{
    if (const auto young = m_young.ids.constFind(object); young != m_young.ids.constEnd())
        return *young;
    quint64 id = m_old.ids.value(object);
    // Zero is never an id, since m_next starts at 1, so zero here means the object is new or
    // forgotten and it gets a fresh number.
    if (id == 0)
        id = m_next++;
    keepYoung(id, object);
    return id;
}

std::optional<AtspiObject> AtspiElementTable::find(quint64 id)
{
    if (const auto young = m_young.objects.constFind(id); young != m_young.objects.constEnd())
        return *young;
    const auto old = m_old.objects.constFind(id);
    if (old == m_old.objects.constEnd())
        return std::nullopt;
    const AtspiObject object = *old;
    keepYoung(id, object);
    return object;
}

void AtspiElementTable::keepYoung(quint64 id, const AtspiObject &object)
{
    if (m_young.objects.size() >= generationSize) {
        m_old = std::move(m_young);
        m_young = Generation();
    }
    m_young.objects.insert(id, object);
    m_young.ids.insert(object, id);
}
