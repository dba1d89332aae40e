/*
 * Each advance call rebuilds the layers round the front card from the model at the given time. It
 * steps the model's StackMotion, reads the render state, then decides whether the leaving card,
 * the desk column, a live-tab swap and the pill are drawn. Card records from the last call are
 * compared afterwards with sameCard, so cardsChanged fires only when a drawn card differs, while
 * frameChanged fires on every call. setModel re-runs advance at the last time, and the desk and
 * tab actions forward to the model.
 */
#include "Notch/Views/NotchLayers.h"

#include "Notch/Core/NotchModel.h"


NotchLayers::NotchLayers(QObject *parent) : QObject(parent)
{
}

void NotchLayers::setModel(NotchModel *model)
{
    if (model == m_model)
        return;
    m_model = model;
    // Followed from the start, so every later change of the stacks animates.
    StackMotion::of(model);
    Q_EMIT modelChanged();
    advance(m_time);
}

bool NotchLayers::sameCard(const NotchNotification &a, const NotchNotification &b)
{
    return a.id() == b.id() && a.kind == b.kind && a.stackCount == b.stackCount && a.title == b.title
        && a.subtitle == b.subtitle && a.body == b.body && a.appName == b.appName;
}

void NotchLayers::advance(double time)
{
    m_time = time;
    // Copies of the last drawn cards, so the end of the frame can tell whether any of them
    // changed.
    const NotchNotification behindBefore = m_behind;
    const NotchNotification fromBefore = m_swapFrom;
    const NotchNotification toBefore = m_swapTo;
    const NotchModel *m = m_model;
    // Only the flags reset. The card records and looks keep their last values, so a layer that
    // switches off keeps its card and raises no cardsChanged.
    m_hasBehind = m_hasDesk = m_hasSwap = m_hasPill = false;
    // A null or destroyed model (the QPointer clears) leaves every layer off but still announces
    // the frame.
    if (!m) {
        Q_EMIT frameChanged();
        return;
    }
    StackMotion::of(m_model)->advance(time);
    const NotchRenderState rs = m->renderState(time);
    m_front = rs.blobRect;
    const bool swapping = m->liveSwap().has_value();
    const std::optional<NotchNotification> &current = m->current();

    // The leaving card needs all of these: visible opacity above 0.01, a blob wider than a point,
    // and no swap running. It also needs the lock layout, no current card, or a current card with
    // at most one live tab.
    if (m->behind() && rs.backOpacity > 0.01 && rs.blobRect.width() > 1 && !swapping
        && (m->lockLayout() || !current || current->liveTabs.size() <= 1)) {
        m_hasBehind = true;
        m_behind = *m->behind();
        m_behindSize = m->cardSize(m_behind);
        m_behindLook = LiveCardMotion::behind(rs.blobRect, m->behindFrom, m->behindRadius, rs.backProgress,
                                              rs.backDrop, m->cardContentInset(), m_behindSize.width());
    }
    m_hasDesk = !m->deskStack().isEmpty() && rs.blobRect.width() > 1 && !swapping;

    if (swapping) {
        m_hasSwap = true;
        m_swapFrom = m->liveSwap()->from;
        m_swapTo = m->liveSwap()->to;
        m_swapProgress = m->liveSwapProgress(time);
        m_swapOut = LiveCardMotion::swapCard(*m, m_swapFrom, m_swapTo, m_swapProgress, false);
        m_swapIn = LiveCardMotion::swapCard(*m, m_swapFrom, m_swapTo, m_swapProgress, true);
    }

    const std::optional<QRectF> pill = m->liveTabsPillFrame(time);
    // During a swap the pill follows the incoming card, not the model's current one.
    const std::optional<NotchNotification> shown = swapping ? std::optional<NotchNotification>(m_swapTo) : current;
    const std::optional<LiveTab> selected = shown ? shown->liveTab() : std::nullopt;
    // The pill stays hidden while a card is dragged, or when the shown card has no selected tab.
    if (pill && !m->isDraggingCard() && selected) {
        m_hasPill = true;
        m_pillFrame = *pill;
        m_pillTabs.clear();
        for (const LiveTab &tab : shown->liveTabs)
            m_pillTabs.append(tab.id());
        m_pillSelected = selected->id();
        m_pillPosition = m->liveTabsPillState(time);
    }
    if (!sameCard(behindBefore, m_behind) || !sameCard(fromBefore, m_swapFrom) || !sameCard(toBefore, m_swapTo))
        Q_EMIT cardsChanged();
    Q_EMIT frameChanged();
}

QVariantList NotchLayers::deskItems() const
{
    QVariantList items;
    if (m_model) {
        for (const NotchLockStackItem &item : m_model->deskStack())
            items.append(QVariant::fromValue(item));
    }
    return items;
}

void NotchLayers::openDeskItem(int index)
{
    // An out-of-range index, or no model, is ignored rather than reaching the model.
    if (!m_model || index < 0 || index >= m_model->deskStack().size())
        return;
    const NotchLockStackItem item = m_model->deskStack().at(index);
    m_model->openDeskItem(item);
}

void NotchLayers::selectTab(const QString &tabID)
{
    if (m_model)
        m_model->switchLiveTab(tabID);
}
