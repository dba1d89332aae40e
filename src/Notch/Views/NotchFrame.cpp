/*
 * Turns the NotchModel's state at a given time into the per-frame values the notch views read.
 * advance() samples the model's render state and derives the shader blob rect, edge width, card
 * placement, discard dot and HUD placement. It also pushes the time and flags into the CardRender,
 * then emits frameChanged. setModel() wires every notifying property of the model to refresh(),
 * which advances to the scheduler's current time. updateSchedule() reports whether continuous
 * frames are needed. frameShown() tracks the card's springs to log when the card comes to rest,
 * and tap and drag calls are forwarded to the model.
 */
#include "Notch/Views/NotchFrame.h"

#include "Support/Scheduler.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <algorithm>

Q_LOGGING_CATEGORY(lcNotchFrame, "quillanthor.notch.frame", QtWarningMsg)

using Kind = NotchNotification::Kind;

namespace {

// How softly each droplet melts into the shape, points.
constexpr double blobDropMelt = 6;

} // namespace

NotchFrame::NotchFrame(QObject *parent) : QObject(parent), m_cardRender(new CardRender(this))
{
}

NotchNotification NotchFrame::card() const
{
    // Returned by value through value_or when there is no card, so callers get a default
    // notification.
    static const NotchNotification none;
    return m_card.value_or(none);
}

NotchFrame::Schedule NotchFrame::schedule(const ScheduleInputs &in)
{
    using HUDPhase = NotchHUD::Phase;
    // The lock glyph resting on the lock screen needs no frames.
    const bool unlockParked = in.isLocked && in.hudKind == NotchHUD::Kind::unlock && in.hudPhase == HUDPhase::open;
    const bool liveCardShown = in.phase == NotchModel::Phase::shown && in.currentKind
        && (*in.currentKind == Kind::media || *in.currentKind == Kind::meeting);
    Schedule s;
    // A parked unlock glyph on the lock screen is the one visible HUD that needs no frames. A
    // shown media or meeting card keeps frames running while slow stays true, since nothing is
    // animating.
    s.needsFrames = in.isAnimating || in.isOrbiting || (in.hudPhase != HUDPhase::hidden && !unlockParked)
        || liveCardShown || in.liveSwap;
    s.slow = !in.isAnimating && !in.isOrbiting && in.hudPhase == HUDPhase::hidden && !in.liveSwap;
    return s;
}

NotchFrame::Placement NotchFrame::place(const NotchNotification &card, bool replying, double contentHeight,
                                        const QRectF &blob, double blobRadius)
{
    Placement p;
    const double w = blob.width(), h = blob.height(), m = std::min(w, h);
    switch (card.kind) {
    case Kind::media:
        p.edge = 1.5;
        break;
    case Kind::call:
        p.top = card.call && card.call->ask.has_value();
        break;
    case Kind::standard:
        // A standard card goes to the top when replying, or when its content plus 6 pt is shorter
        // than the blob.
        p.top = replying || contentHeight + 6 < h;
        break;
    default:
        break;
    }
    // For a media card with a 300 × 100 blob of radius 30, the clip is 303 × 103 centred on the
    // blob, the radius is 31.5 and half is 51.5.
    const QSizeF clipSize(std::max(1.0, w) + 2 * p.edge, std::max(1.0, h) + 2 * p.edge);
    p.clip = QRectF(blob.center() - QPointF(clipSize.width() / 2, clipSize.height() / 2), clipSize);
    p.radius = std::max(0.0, std::min(blobRadius, m / 2)) + p.edge;
    p.half = p.edge + m / 2;
    return p;
}

void NotchFrame::setModel(NotchModel *model)
{
    if (model == m_model)
        return;
    // The old model's connections are dropped first, so a replaced model no longer triggers
    // redraws.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model = model;
    if (m_model) {
        // The card first, so that the redraw below already sizes the new one.
        m_connections.append(connect(m_model, &NotchModel::currentChanged, this, &NotchFrame::updateCard));
        // Any observed change redraws once, even while the schedule is paused.
        const QMetaObject *meta = m_model->metaObject();
        const QMetaMethod redraw = metaObject()->method(metaObject()->indexOfMethod("refresh()"));
        // Starting at propertyOffset covers only properties declared by the model's own class, not
        // those of its bases.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal())
                m_connections.append(connect(m_model, property.notifySignal(), this, redraw));
        }
    }
    // These run even when the model is null, so the card clears and one frame is computed with no
    // model.
    updateCard();
    Q_EMIT modelChanged();
    refresh();
}

void NotchFrame::refresh()
{
    advance(Scheduler::shared().now().seconds());
}

void NotchFrame::updateCard()
{
    m_card = m_model ? m_model->current() : std::nullopt;
    Q_EMIT cardChanged();
}

void NotchFrame::updateSchedule()
{
    ScheduleInputs in;
    if (m_model) {
        in.isAnimating = m_model->isAnimating();
        in.isOrbiting = m_model->isOrbiting();
        in.hudPhase = m_model->hud()->phase();
        in.hudKind = m_model->hud()->kind();
        in.isLocked = m_model->isLocked();
        in.phase = m_model->phase();
        if (m_model->current())
            in.currentKind = m_model->current()->kind;
        in.liveSwap = m_model->liveSwap().has_value();
    }
    const Schedule s = schedule(in);
    // scheduleChanged fires only when the schedule actually differs.
    if (s == m_schedule)
        return;
    m_schedule = s;
    Q_EMIT scheduleChanged();
}

void NotchFrame::advance(double time)
{
    // This runs before the no-model return, so the schedule falls back to the default inputs.
    updateSchedule();
    m_time = time;
    if (!m_model) {
        Q_EMIT frameChanged();
        return;
    }
    const NotchModel &model = *m_model;
    m_state = model.renderState(time);
    const NotchGeometry &g = model.geometry();
    m_panelSize = QSizeF(g.panelSize.width(), g.panelSize.height() + model.lockExtraHeight());
    const bool swapping = model.liveSwap().has_value();
    // During a live swap the shader blob keeps its top-left but has zero size, so the blob shape
    // ignores it. The card content is hidden as well (see the opacity below).
    m_shaderBlobRect = swapping ? QRectF(m_state.blobRect.topLeft(), QSizeF(0, 0)) : m_state.blobRect;
    // Three quarters of a device pixel, expressed in points: at backing scale 2 this is 0.375 pt.
    // A non-positive scale counts as 1.
    m_edgeWidth = 0.75 / (g.backingScale > 0 ? g.backingScale : 1.0);
    // A cardMelt of 0 multiplies the card's gooeyness away in the blob shape.
    m_cardMelt = m_card && m_card->kind == Kind::tray ? 0 : 1;
    m_retracting = model.phase() == NotchModel::Phase::retracting;
    const bool replying = model.isReplying();
    if (m_card) {
        m_cardSize = model.cardSize(*m_card);
        m_placement = place(*m_card, replying, m_cardSize.height(), m_state.blobRect, m_state.blobRadius);
    } else {
        m_cardSize = QSizeF();
        m_placement = Placement();
    }
    m_cardOpacity = swapping ? 0 : m_state.contentOpacity;
    m_discardDot = placeDiscardDot(m_state);
    m_hudExtent = model.hud()->extent();
    m_hud = placeHUD(m_state, m_hudExtent, model.hud()->usesRing());
    m_cardRender->setTime(time);
    m_cardRender->setBlobWidth(m_state.blobRect.width());
    m_cardRender->setRetracting(m_retracting);
    m_cardRender->setHovering(model.isHoveringCard() && !model.lockLayout());
    m_cardRender->setReplying(replying);
    m_cardRender->setLock(model.lockLayout());
    Q_EMIT frameChanged();
}

// Reads only what the last advance() stored. Droplet softness is always the fixed 6 pt.
NotchBlobArgs NotchFrame::blobArgs() const
{
    NotchBlobArgs a;
    a.notchRect = m_state.notchRect;
    a.notchRadius = m_state.notchRadius;
    a.blobRect = m_shaderBlobRect;
    a.blobRadius = m_state.blobRadius;
    a.gooeyness = m_state.gooeyness;
    a.earRadius = m_state.earRadius;
    a.edgeWidth = m_edgeWidth;
    a.hudRect = m_state.hudRect;
    a.hudRadius = m_state.hudRadius;
    a.hudGoo = m_state.hudGoo;
    a.cardMelt = m_cardMelt;
    a.drops = m_state.drops;
    a.dropMelt = blobDropMelt;
    a.tovrinPoint = m_state.tovrinPoint;
    a.tovrinAmount = m_state.tovrinAmount;
    return a;
}

bool NotchFrame::logsFrames()
{
    return lcNotchFrame().isDebugEnabled();
}

void NotchFrame::frameShown()
{
    // Logs the first frame once per card id.
    if (m_card && m_card->id() != m_framedCard) {
        m_framedCard = m_card->id();
        qCDebug(lcNotchFrame).noquote() << "frame first" << m_card->appName;
    }
    // For a reader who clicks the card: its buttons stay where the rest frame shows them. The
    // swap told now may be of the frame before the newest one, so the rest is told on the second
    // swap after the newest frame found the card's springs still.
    bool moving = false;
    if (m_model && m_card) {
        for (int i = 0; i < notchSpringCount; ++i) {
            const auto spring = NotchSpring(i);
            if (isCardSpring(spring) && m_model->springs[spring].isMoving(m_time))
                moving = true;
        }
    }
    if (moving) {
        if (!m_cardMoving)
            qCDebug(lcNotchFrame).noquote() << "frame card moves";
        m_cardMoving = true;
        m_stillFrames = 0;
    } else if (m_cardMoving && ++m_stillFrames >= 2) {
        m_cardMoving = false;
        qCDebug(lcNotchFrame).noquote() << "frame card at rest" << m_state.blobRect;
    }
}

void NotchFrame::tap()
{
    if (m_model)
        m_model->tapCard();
}

void NotchFrame::dragChanged(double dy)
{
    if (m_model)
        m_model->dragChanged(dy);
}

void NotchFrame::dragEnded(double dy)
{
    if (m_model)
        m_model->dragEnded(dy);
}

NotchFrame::DiscardDotPlacement NotchFrame::placeDiscardDot(const NotchRenderState &state)
{
    DiscardDotPlacement dot;
    // The dot exists from a squeeze of 0.35, but it stays at zero until 0.45 and is full at 0.95.
    // At squeeze 0.7 with poof 0.5: a = 0.5, the smoothstep gives 0.5, and 1 − 0.125 makes the
    // opacity 0.4375.
    dot.present = state.discardSqueeze > 0.35 && state.blobRect.width() > 1;
    if (!dot.present)
        return dot;
    const double a = std::clamp(2 * (state.discardSqueeze - 0.45), 0.0, 1.0);
    const double poof = std::clamp(state.discardPoof, 0.0, 1.0);
    dot.appear = a;
    dot.opacity = a * a * (3 - 2 * a) * (1 - poof * poof * poof);
    return dot;
}

NotchFrame::HUDPlacement NotchFrame::placeHUD(const NotchRenderState &state, QSizeF extent, bool usesRing)
{
    HUDPlacement hud;
    const QRectF &rect = state.hudRect;
    hud.present = state.hudOpacity > 0.01 && rect.width() > 1 && rect.height() > 1;
    if (!hud.present)
        return hud;
    // This runs from 0.92 at no opacity to 1 at full opacity.
    hud.fadeScale = 0.92 + 0.08 * std::clamp(state.hudOpacity, 0.0, 1.0);
    if (usesRing && extent.width() > 0 && extent.height() > 0) {
        // Stretch applies only for a ring HUD with a positive extent, and it never drops below 1.
        // A 120-wide rect over a 100-wide extent gives stretchX = 1.2.
        hud.stretchX = std::max(1.0, rect.width() / extent.width());
        hud.stretchY = std::max(1.0, rect.height() / extent.height());
    }
    hud.clipRadius = std::max(0.0, std::min(state.hudRadius, std::min(rect.width(), rect.height()) / 2));
    return hud;
}
