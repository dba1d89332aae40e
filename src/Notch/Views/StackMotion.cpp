/*
 * Animates the lock-screen stack and the desk column of a NotchModel. One StackMotion lives as a
 * direct child of each model and listens to its stack and expansion signals, turning each change
 * into Motions (from, to, start time, curve) for every card's slot and each track's expansion. It
 * also asks the model to keep waking while those motions run. Views call advance on each frame,
 * which drops cards that have finished leaving and follows the lock card top. They then read
 * lockLook or deskLook, which place a card at a fractional slot by mixing StackLayout's looks for
 * the neighbouring slots and for the collapsed and expanded states.
 */
#include "Notch/Views/StackMotion.h"

#include "Notch/Core/NotchModel.h"
#include "Notch/Core/Spring.h"
#include "Notch/Views/LiveCardMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct StackMotionSpring
{
    double response;
    double damping;
};

constexpr StackMotionSpring stackMotionStack{0.5, 0.84};
constexpr StackMotionSpring stackMotionTop{0.35, 1.0};
constexpr double stackMotionDeskEase = 0.22;
// A lock card arrives from this scale, anchored at its top, and this far above its place.
constexpr double stackMotionArrivalScale = 0.94;
constexpr double stackMotionArrivalDrop = 56;

// The spring's settle estimate is cached in settleTime, which duration reports as the curve's
// length.
Spring stackMotionUnitStep(StackMotionSpring s)
{
    Spring spring{1, 0, 0, 0, 2 * std::numbers::pi / s.response, s.damping, 0};
    spring.settleTime = spring.settleEstimate(0, 0, 0);
    return spring;
}

double stackMotionLerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

double StackMotion::progress(Curve curve, double elapsed)
{
    // This form maps zero, negative and NaN elapsed times to 0. An unknown curve counts as
    // finished.
    if (!(elapsed > 0))
        return 0;
    switch (curve) {
    case Curve::deskEase:
        return easeOut(elapsed / stackMotionDeskEase);
    case Curve::stackSpring:
        return stackMotionUnitStep(stackMotionStack).value(elapsed);
    case Curve::topSpring:
        return stackMotionUnitStep(stackMotionTop).value(elapsed);
    }
    return 1;
}

double StackMotion::duration(Curve curve)
{
    switch (curve) {
    case Curve::deskEase:
        return stackMotionDeskEase;
    case Curve::stackSpring:
        return stackMotionUnitStep(stackMotionStack).settleTime;
    case Curve::topSpring:
        return stackMotionUnitStep(stackMotionTop).settleTime;
    }
    return 0;
}

// Evaluates a cubic Bézier with x(s) = 3(1−s)s²·0.58 + s³ and y(s) = 3(1−s)s² + s³. Inputs of 0 or
// less, or NaN, give 0, and inputs of 1 or more give 1.
double StackMotion::easeOut(double x)
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // The curve's x grows with its parameter s; find s by halving, then read y.
    const auto bx = [](double s) { return 3 * (1 - s) * s * s * 0.58 + s * s * s; };
    double lo = 0, hi = 1;
    // Forty halvings narrow s to within 2⁻⁴⁰, since x rises steadily with s.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bx(mid) < x ? lo : hi) = mid;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

StackCardLook StackMotion::mix(const StackCardLook &a, const StackCardLook &b, double t)
{
    // clickable and z are copied from b. The three opacities are clamped, so a t outside 0…1
    // cannot push them out of range.
    StackCardLook look = b;
    look.frame = LiveCardMotion::lerpRect(a.frame, b.frame, t);
    look.scaleX = stackMotionLerp(a.scaleX, b.scaleX, t);
    look.scaleY = stackMotionLerp(a.scaleY, b.scaleY, t);
    look.dim = std::clamp(stackMotionLerp(a.dim, b.dim, t), 0.0, 1.0);
    look.outline = std::clamp(stackMotionLerp(a.outline, b.outline, t), 0.0, 1.0);
    look.opacity = std::clamp(stackMotionLerp(a.opacity, b.opacity, t), 0.0, 1.0);
    return look;
}

StackCardLook StackMotion::arriving(StackCardLook look, double t)
{
    // At t = 0 the card is 0.94 of its size, fully transparent and 56 pt above its place; at t =
    // 0.5 it is 0.97 of its size, half opaque and 28 pt up.
    const double grow = stackMotionLerp(stackMotionArrivalScale, 1, t);
    look.scaleX *= grow;
    look.scaleY *= grow;
    look.opacity *= std::clamp(t, 0.0, 1.0);
    look.frame.translate(0, -stackMotionArrivalDrop * (1 - t));
    return look;
}

double StackMotion::Motion::value(double time) const
{
    // A motion with from equal to to is constant, whatever the time. Otherwise, before its start,
    // progress is 0 and the value is from.
    if (from == to)
        return to;
    return stackMotionLerp(from, to, StackMotion::progress(curve, time - start));
}

void StackMotion::Motion::retarget(double target, double now)
{
    // Restarting from the current value lets a motion change target mid-flight without a jump.
    from = value(now);
    to = target;
    start = now;
}

StackCardLook StackMotion::absent()
{
    StackCardLook look;
    look.opacity = 0;
    look.clickable = false;
    return look;
}

// Null gives null. Otherwise the model's existing child is reused, and a new one is parented to
// the model, which owns it.
StackMotion *StackMotion::of(NotchModel *model)
{
    if (!model)
        return nullptr;
    if (auto *existing = model->findChild<StackMotion *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new StackMotion(model);
}

StackMotion::StackMotion(NotchModel *model) : QObject(model), m_model(model)
{
    m_desk.itemCurve = Curve::deskEase;
    // What is already there when the stacks start being followed has arrived long ago.
    const double past = model->now() - 1e6;
    follow(m_lock, model->lockStack(), past);
    follow(m_desk, model->deskStack(), past);
    expand(m_lock, model->lockStackExpanded(), past);
    expand(m_desk, model->deskExpanded(), past);
    m_behindShown = Motion{model->deskExpanded() ? 0.0 : 1.0, model->deskExpanded() ? 0.0 : 1.0, past, Curve::deskEase};
    m_following = true;

    // Keys change together with the entries, so views can rebuild their per-key cards.
    connect(model, &NotchModel::lockStackChanged, this, [this] {
        follow(m_lock, m_model->lockStack(), m_model->now());
        Q_EMIT lockKeysChanged();
    });
    connect(model, &NotchModel::deskStackChanged, this, [this] {
        follow(m_desk, m_model->deskStack(), m_model->now());
        Q_EMIT deskKeysChanged();
    });
    connect(model, &NotchModel::lockStackExpandedChanged, this,
            [this] { expand(m_lock, m_model->lockStackExpanded(), m_model->now()); });
    connect(model, &NotchModel::deskExpandedChanged, this, [this] {
        expand(m_desk, m_model->deskExpanded(), m_model->now());
        m_behindShown.retarget(m_model->deskExpanded() ? 0 : 1, m_model->now());
        updateDeskShown(m_model->now());
    });
    updateDeskShown(model->now());
}

void StackMotion::updateDeskShown(double time)
{
    const Motion &e = m_desk.expansion;
    // The column stays shown while expanding, and while collapsing from an expanded value until
    // the curve's duration has run since the start.
    const bool shown = e.to > 0.5 || (e.from > 0 && time - e.start < duration(e.curve));
    if (shown == m_deskShown)
        return;
    m_deskShown = shown;
    Q_EMIT deskShownChanged();
}

// Present items take slots equal to their index: known keys that moved retarget their slot, and
// new keys start at their slot with arrived set to now. Entries no longer present are frozen where
// they stand, marked leftAt and kept after the present ones. For example, [A,B,C] becoming [B,C]
// retargets B from 1 to 0 and C from 2 to 1, while A stays at 0 and fades out.
void StackMotion::follow(Track &track, const QList<NotchLockStackItem> &items, double now)
{
    // The lock stack draws its first four cards: one pushed past them leaves like a removed one.
    const qsizetype drawn = &track == &m_lock ? StackLayout::lockCardsDrawn(int(items.size())) : items.size();
    QList<Entry> present;
    for (qsizetype i = 0; i < drawn; ++i) {
        const NotchLockStackItem &item = items.at(i);
        const QString key = item.id.toString(QUuid::WithoutBraces);
        const auto known = std::find_if(track.entries.begin(), track.entries.end(),
                                        [&](const Entry &e) { return e.key == key; });
        Entry entry;
        // A key that was leaving and comes back counts as a new arrival. Its leaving entry is then
        // dropped below, because the key is present again.
        if (known != track.entries.end() && !known->leftAt) {
            entry = *known;
            entry.slot.curve = track.itemCurve;
            if (entry.slot.to != double(i))
                entry.slot.retarget(double(i), now);
        } else {
            entry.key = key;
            entry.slot = Motion{double(i), double(i), now, track.itemCurve};
            entry.arrived = now;
        }
        entry.notification = item.notification;
        present.append(entry);
    }
    for (Entry &old : track.entries) {
        const bool stays = std::any_of(present.cbegin(), present.cend(), [&](const Entry &e) { return e.key == old.key; });
        if (stays)
            continue;
        // An entry that is already leaving keeps its first leftAt and its frozen slot.
        if (!old.leftAt) {
            const double at = old.slot.value(now);
            old.slot = Motion{at, at, now, track.itemCurve};
            old.leftAt = now;
        }
        present.append(old);
    }
    track.entries = present;
    keepFrames(duration(track.itemCurve));
}

void StackMotion::expand(Track &track, bool expanded, double now)
{
    const double target = expanded ? 1 : 0;
    // A track already heading to this state is left alone, so repeated signals do not restart the
    // spring.
    if (track.expansion.to == target)
        return;
    track.expansion.curve = Curve::stackSpring;
    track.expansion.retarget(target, now);
    keepFrames(duration(Curve::stackSpring));
}

void StackMotion::keepFrames(double seconds)
{
    if (!m_model || !m_following)
        return;
    // awakeUntil is only ever extended, never shortened, by overlapping motions.
    m_model->awakeUntil = std::max(m_model->awakeUntil, m_model->now() + seconds);
    m_model->wake();
}

bool StackMotion::prune(Track &track, double time)
{
    const double fade = duration(track.itemCurve);
    // True when at least one entry finished leaving and was removed.
    return track.entries.removeIf([&](const Entry &e) { return e.leftAt && time - *e.leftAt >= fade; }) > 0;
}

void StackMotion::advance(double time)
{
    if (prune(m_lock, time))
        Q_EMIT lockKeysChanged();
    if (prune(m_desk, time))
        Q_EMIT deskKeysChanged();
    updateDeskShown(time);
    if (!m_model)
        return;
    const double top = m_model->lockCardTop();
    // The first advance snaps the top to the model's value, and later changes spring towards the
    // new value.
    if (!m_topKnown) {
        m_top = Motion{top, top, time, Curve::topSpring};
        m_topKnown = true;
    } else if (top != m_top.to) {
        m_top.retarget(top, time);
        keepFrames(duration(Curve::topSpring));
    }
}

// Linear search by key. The returned pointer is valid until follow or prune rewrites the entries.
const StackMotion::Entry *StackMotion::find(const Track &track, const QString &key) const
{
    for (const Entry &entry : track.entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

QVariant StackMotion::notification(const QString &key) const
{
    const Entry *entry = find(m_lock, key);
    if (!entry)
        entry = find(m_desk, key);
    // Lock entries are looked up before desk entries; an unknown key gives a default
    // NotchNotification.
    return entry ? QVariant::fromValue(entry->notification) : QVariant::fromValue(NotchNotification());
}

StackCardLook StackMotion::lockLook(const QString &key, double time, bool textHidden) const
{
    const Entry *entry = find(m_lock, key);
    if (!entry)
        return StackMotion::absent();
    // A slot of 1.3 mixes cards 1 and 2 at 0.3, for both the collapsed and the expanded state, and
    // the two results are then mixed by the expansion progress. Negative slot values are treated
    // as 0.
    const double slot = std::max(0.0, entry->slot.value(time));
    const int below = int(std::floor(slot));
    const double part = slot - below;
    const auto at = [&](bool expanded) {
        return mix(StackLayout::lockCard(below, expanded, textHidden),
                   StackLayout::lockCard(below + 1, expanded, textHidden), part);
    };
    StackCardLook look = mix(at(false), at(true), m_lock.expansion.value(time));
    // z and clickability come from the resting slot and the expansion target, not from the
    // in-between position. A leaving card is never clickable.
    const StackCardLook rest = StackLayout::lockCard(int(entry->slot.to), m_lock.expansion.to > 0.5, textHidden);
    look.z = rest.z;
    look.clickable = rest.clickable && !entry->leftAt;
    const double since = time - entry->arrived;
    if (since < duration(Curve::stackSpring))
        look = arriving(look, progress(Curve::stackSpring, since));
    if (entry->leftAt)
        look.opacity *= 1 - std::clamp(progress(Curve::stackSpring, time - *entry->leftAt), 0.0, 1.0);
    return look;
}

double StackMotion::lockBadgeOpacity(double time) const
{
    if (!m_model || m_model->lockStack().size() <= StackLayout::maxLockCards)
        return 0;
    return std::clamp(m_lock.expansion.value(time), 0.0, 1.0);
}

double StackMotion::lockTop(double time) const
{
    // Before the first advance the top is read straight from the model, or taken as 0 without one.
    if (!m_topKnown)
        return m_model ? m_model->lockCardTop() : 0;
    return m_top.value(time);
}

StackCardLook StackMotion::deskLook(const QString &key, double time, const QRectF &front, double scale) const
{
    const Entry *entry = find(m_desk, key);
    if (!entry)
        return StackMotion::absent();
    const double slot = std::max(0.0, entry->slot.value(time));
    const int below = int(std::floor(slot));
    const double part = slot - below;
    const auto at = [&](bool expanded) {
        return mix(StackLayout::deskCard(below, expanded, front, scale),
                   StackLayout::deskCard(below + 1, expanded, front, scale), part);
    };
    StackCardLook look = mix(at(false), at(true), m_desk.expansion.value(time));
    const StackCardLook rest = StackLayout::deskCard(int(entry->slot.to), m_desk.expansion.to > 0.5, front, scale);
    look.z = rest.z;
    look.clickable = rest.clickable && !entry->leftAt;
    // Desk cards always fade in over the ease from their arrival, and backdated entries from the
    // constructor are already fully in.
    look.opacity *= std::clamp(progress(Curve::deskEase, time - entry->arrived), 0.0, 1.0);
    if (entry->leftAt)
        look.opacity *= 1 - progress(Curve::deskEase, time - *entry->leftAt);
    return look;
}

double StackMotion::behindShown(double time) const
{
    return std::clamp(m_behindShown.value(time), 0.0, 1.0);
}

// Position in the model's current desk stack, not in the track. Leaving or unknown keys, or a
// missing model, give -1.
int StackMotion::deskIndex(const QString &key) const
{
    if (!m_model)
        return -1;
    const QList<NotchLockStackItem> &items = m_model->deskStack();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id.toString(QUuid::WithoutBraces) == key)
            return int(i);
    }
    return -1;
}

// Present keys come in stack order and are followed by the keys still leaving.
QStringList StackMotion::lockKeys() const
{
    QStringList keys;
    for (const Entry &entry : m_lock.entries)
        keys.append(entry.key);
    return keys;
}

QStringList StackMotion::deskKeys() const
{
    QStringList keys;
    for (const Entry &entry : m_desk.entries)
        keys.append(entry.key);
    return keys;
}
