#include "Settings/ReorderableColumn.h"

#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"

#include <algorithm>
#include <cmath>

ReorderableColumn::ReorderableColumn(QObject *parent) : QObject(parent), m_haptics(HapticFeedback::create())
{
}

ReorderableColumn::~ReorderableColumn() = default;

void ReorderableColumn::setHaptics(std::unique_ptr<HapticFeedback> haptics)
{
    m_haptics = std::move(haptics);
}

int ReorderableColumn::slot(int index) const
{
    if (m_dragging < 0)
        return index;
    if (index == m_startIndex)
        return m_target;
    if (m_startIndex < m_target && index > m_startIndex && index <= m_target)
        return index - 1;
    if (m_target < m_startIndex && index >= m_target && index < m_startIndex)
        return index + 1;
    return index;
}

double ReorderableColumn::rowY(int index) const
{
    if (lifted(index))
        return std::min(span(), std::max(0.0, m_startIndex * pitch() + m_offset));
    return slot(index) * pitch();
}

void ReorderableColumn::change(int index, double translationY, double distance)
{
    if (index < 0 || index >= m_count)
        return;
    if (m_dragging < 0) {
        if (distance < minimumDistance)
            return;
        m_startIndex = index;
        m_target = index;
        m_offset = 0;
        tap(int(HapticFeedback::Pattern::generic));
        m_dragging = index;
    }
    if (m_dragging != index)
        return;
    m_offset = translationY;
    // Halves round away from zero, as std::round does.
    const int p = int(std::round((m_startIndex * pitch() + m_offset) / pitch()));
    const int t = std::clamp(p, 0, std::max(m_count - 1, 0));
    if (t != m_target) {
        tap(int(HapticFeedback::Pattern::alignment));
        m_target = t;
    }
    Q_EMIT dragChanged();
}

void ReorderableColumn::end(int index)
{
    if (m_dragging < 0 || m_dragging != index)
        return;
    const int from = m_startIndex;
    const int to = m_target;
    m_dragging = -1;
    m_offset = 0;
    if (from != to) {
        if (onMove)
            onMove(from, to);
        Q_EMIT moved(from, to);
    }
    Q_EMIT dragChanged();
}

void ReorderableColumn::cancel()
{
    if (m_dragging < 0)
        return;
    m_dragging = -1;
    m_offset = 0;
    Q_EMIT dragChanged();
}

void ReorderableColumn::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    m_count = count;
    cancel();
    Q_EMIT layoutChanged();
}

void ReorderableColumn::setRowHeight(double height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    Q_EMIT layoutChanged();
}

void ReorderableColumn::setGap(double gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    Q_EMIT layoutChanged();
}

void ReorderableColumn::tap(int pattern)
{
    if (m_haptics && Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        m_haptics->perform(HapticFeedback::Pattern(pattern));
}
