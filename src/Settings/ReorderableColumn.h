#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class HapticFeedback;

// The drag state of a column of equal rows that the user drags into a new order. Rows keep
// their index in the items while they are dragged; each is drawn at its slot, the dragged row
// follows the pointer (clamped to the column). One move is committed when the row is released
// on another slot. The view feeds it the gesture's changes and end; everything else is here.
//
// Haptics: a tap when a drag starts and one each time the target slot changes, behind the
// "hapticFeedback" switch like every other tap.
class ReorderableColumn : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count WRITE setCount NOTIFY layoutChanged)
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY layoutChanged)
    // The column's height: every row plus 8 pt of inset above and below.
    Q_PROPERTY(double height READ height NOTIFY layoutChanged)
    // The index being dragged, −1 while idle.
    Q_PROPERTY(int dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(int startIndex READ startIndex NOTIFY dragChanged)
    Q_PROPERTY(int target READ target NOTIFY dragChanged)
    Q_PROPERTY(double offset READ offset NOTIFY dragChanged)

public:
    // A pointer movement shorter than this starts no drag.
    static constexpr double minimumDistance = 2;

    explicit ReorderableColumn(QObject *parent = nullptr);
    ~ReorderableColumn() override;

    // Called with (start index, end slot) when a drag ends on another slot, at most once a drag.
    std::function<void(int, int)> onMove;
    // Tests hand in their tap; by default this platform's.
    void setHaptics(std::unique_ptr<HapticFeedback> haptics);

    double pitch() const { return m_rowHeight + m_gap; }
    double span() const { return pitch() * std::max(m_count - 1, 0); }

    // The slot the row at `index` is shown in.
    Q_INVOKABLE int slot(int index) const;
    // The row's vertical offset in the column.
    Q_INVOKABLE double rowY(int index) const;
    Q_INVOKABLE bool lifted(int index) const { return m_dragging >= 0 && index == m_dragging; }

    // The drag on the row at `index` moved by `translationY` (vertical) and `distance` (total)
    // since it began.
    Q_INVOKABLE void change(int index, double translationY, double distance);
    // The drag on the row at `index` ended.
    Q_INVOKABLE void end(int index);
    // The platform dropped the gesture without an end: back to idle, nothing moved.
    Q_INVOKABLE void cancel();

    int count() const { return m_count; }
    void setCount(int count);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double gap() const { return m_gap; }
    void setGap(double gap);
    double height() const { return span() + m_rowHeight + 16; }
    int dragging() const { return m_dragging; }
    int startIndex() const { return m_startIndex; }
    int target() const { return m_target; }
    double offset() const { return m_offset; }

Q_SIGNALS:
    void layoutChanged();
    void dragChanged();
    // A committed move, after onMove.
    void moved(int from, int to);

private:
    void tap(int pattern);

    int m_count = 0;
    double m_rowHeight = 52;
    double m_gap = 6;
    int m_dragging = -1;
    int m_startIndex = 0;
    int m_target = 0;
    double m_offset = 0;
    std::unique_ptr<HapticFeedback> m_haptics;
};
