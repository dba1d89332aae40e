#include "Controller/PanelInputShape.h"

PanelInputShape::PanelInputShape(Apply apply) : m_apply(std::move(apply)) {}

void PanelInputShape::setApply(Apply apply)
{
    m_apply = std::move(apply);
    reapply();
}

QRegion PanelInputShape::shape() const
{
    if (!m_catches)
        return {};
    QRegion region = m_clickable;
    for (const QRegion &temporary : m_temporary)
        region += temporary;
    return region;
}

void PanelInputShape::setClickable(const QRegion &region)
{
    m_clickable = region;
    update();
}

void PanelInputShape::setCatches(bool catches)
{
    m_catches = catches;
    update();
}

void PanelInputShape::set(const QRegion &clickable, bool catches)
{
    m_clickable = clickable;
    m_catches = catches;
    update();
}

void PanelInputShape::addTemporaryRegion(const QString &name, const QRegion &region)
{
    m_temporary.insert(name, region);
    update();
}

void PanelInputShape::removeTemporaryRegion(const QString &name)
{
    if (m_temporary.remove(name))
        update();
}

void PanelInputShape::reapply()
{
    m_everApplied = false;
    update();
}

void PanelInputShape::update()
{
    const QRegion now = shape();
    if (m_everApplied && now == m_applied)
        return;
    m_applied = now;
    m_everApplied = true;
    if (m_apply)
        m_apply(now);
}
