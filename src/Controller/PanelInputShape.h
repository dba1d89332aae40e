#pragma once

#include <QHash>
#include <QRegion>
#include <QString>
#include <functional>

// Where a notch panel takes clicks: the one owner of the panel's input shape. Everywhere else the
// X server hands the pointer to the window below, from the first event on, so nothing has to
// notice the pointer first and switch the panel over (a click that arrives with the pointer's
// first move over a card reaches the card).
//
// The shape is the union of
// - the panel's clickable areas, set by the panel logic whenever they may have changed (every
//   frame while the notch moves): the shown card with its pill and desk stack,
//   the missed strip, the drop zone of a file drag;
// - temporary regions that another part adds for a while under a name of its own and removes
//   under the same name (a drag over the notch that needs a larger drop area, say);
// and it is empty while the panel may not catch the pointer at all (an extra screen's panel, a
// panel that hides cards, the safe mode after a click went wrong).
//
// Contract (main thread): regions are in panel points, origin at the panel's top left. `apply`
// runs with the new shape whenever it changes, and only then; reapply() runs it again with the
// current one (a new window to shape).
class PanelInputShape
{
public:
    using Apply = std::function<void(const QRegion &)>;

    explicit PanelInputShape(Apply apply = {});

    void setApply(Apply apply);
    void setClickable(const QRegion &region);
    void setCatches(bool catches);
    // Both at once: one apply at most.
    void set(const QRegion &clickable, bool catches);
    void addTemporaryRegion(const QString &name, const QRegion &region);
    void removeTemporaryRegion(const QString &name);
    void reapply();

    bool catches() const { return m_catches; }
    QRegion clickable() const { return m_clickable; }
    // What the panel takes clicks on now.
    QRegion shape() const;

private:
    void update();

    Apply m_apply;
    QRegion m_clickable;
    QHash<QString, QRegion> m_temporary;
    bool m_catches = true;
    QRegion m_applied;
    bool m_everApplied = false;
};
