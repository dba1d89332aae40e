#include "Controller/NotchPanels.h"

#include "Controller/NotchController.h"
#include "Notch/Core/NotchModel.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcPanels)

namespace {

constexpr double pollInterval = 1.0 / 30;

// Minimum edges inside, maximum edges outside: neighbouring areas never both hold a point.
bool holds(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString whole(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

QString kindName(NotchNotification::Kind kind)
{
    return QString::fromLatin1(QMetaEnum::fromType<NotchNotification::Kind>().valueToKey(int(kind)));
}

QString tabName(LiveTab::Case tab)
{
    switch (tab) {
    case LiveTab::Case::ai:
        return QStringLiteral("ai");
    case LiveTab::Case::meeting:
        return QStringLiteral("meeting");
    case LiveTab::Case::pomodoro:
        return QStringLiteral("pomodoro");
    case LiveTab::Case::media:
        return QStringLiteral("media");
    }
    return QStringLiteral("-");
}

} // namespace

QPointF NotchPanels::toPanel(const NotchPanel *panel, QPointF point) const
{
    const QRectF frame = panel->frame();
    return {point.x() - frame.left(), point.y() - frame.top()};
}

bool NotchPanels::buttonHeld() const
{
    return m_services.pointer->buttons() != Qt::NoButton;
}

bool NotchPanels::busy() const
{
    return buttonHeld() || m_scheduler.uptime() - m_lastMouseDragTime < 0.25;
}

void NotchPanels::routeMouseEvent(PointerEventType type, bool onPanel)
{
    if (PointerEvents::isPress(type))
        qCDebug(lcPanels) << (onPanel ? "press on the panel" : "press elsewhere");
    recordPress(type, onPanel);
    handleFileDrag(type);
    handlePull(type);
    handleMissedClick(type);
    handleReplyOutsideClick(type);
    handleAskOutsideClick(type);
    handleRightClick(type);
    pollPointer();
}

bool NotchPanels::overCard(QPointF point, double time) const
{
    if (m_model.phase() != NotchModel::Phase::shown)
        return false;
    if (holds(m_model.renderState(time).blobRect.adjusted(-8, -8, 8, 8), point))
        return true;
    if (const std::optional<NotchLiveSwap> &swap = m_model.liveSwap()) {
        const QRectF both = m_model.cardFrame(swap->from).united(m_model.cardFrame(swap->to));
        if (holds(both.adjusted(-8, -8, 8, 8), point))
            return true;
    }
    if (const std::optional<QRectF> pill = m_model.liveTabsPillFrame(time);
        pill && holds(pill->adjusted(-6, -12, 6, 12), point))
        return true;
    if (const std::optional<QRectF> desk = m_model.deskStackFrame(time); desk && holds(*desk, point))
        return true;
    return false;
}

QRegion NotchPanels::clickableRegion(double time) const
{
    QRegion region;
    if (!m_main)
        return region;
    const auto add = [&region](const QRectF &rect) {
        if (rect.isValid() && !rect.isEmpty())
            region += rect.toAlignedRect();
    };
    const QRectF panel(QPointF(0, 0), m_main->frame().size());
    const NotchRenderState state = m_model.renderState(time);
    // The notch itself takes no click: at rest a click on it reaches the top bar below (its clock,
    // its menu), and the notch's own gestures are read from the X input extension's raw events,
    // which report every click wherever it lands.
    const NotchModel::Phase phase = m_model.phase();
    if (phase == NotchModel::Phase::dropping || phase == NotchModel::Phase::shown) {
        add(state.blobRect.adjusted(-8, -8, 8, 8));
        if (const std::optional<NotchLiveSwap> &swap = m_model.liveSwap())
            add(m_model.cardFrame(swap->from).united(m_model.cardFrame(swap->to)).adjusted(-8, -8, 8, 8));
        if (const std::optional<QRectF> pill = m_model.liveTabsPillFrame(time))
            add(pill->adjusted(-6, -12, 6, 12));
        if (const std::optional<QRectF> desk = m_model.deskStackFrame(time))
            add(*desk);
    }
    if (const std::optional<QRectF> strip = missedStrip(); strip && !m_isFileDragging)
        add(*strip);
    // A drop the notch has said yes to comes after the button is let go, and until it comes the
    // drag source looks for its target under the pointer: the zone stays the panel's meanwhile.
    if ((m_isFileDragging || m_model.isDropTargeted()) && (m_controller.trayDropEnabled() || m_model.trayRequested))
        add(m_model.dropZone());
    return region & panel.toAlignedRect();
}

void NotchPanels::refreshInputShape()
{
    if (!m_main)
        return;
    const bool catches = m_scheduler.uptime() >= m_safeModeUntil && !hidesCards(m_main.get());
    m_inputShape.set(clickableRegion(m_model.now()), catches);
}

bool NotchPanels::overNotch(QPointF point) const
{
    const QSizeF notch = m_model.geometry().notchSize;
    const double width = m_main->frame().width();
    return holds(QRectF(width / 2 - notch.width() / 2 - 12, -2, notch.width() + 24, notch.height() + 8), point);
}

std::optional<QRectF> NotchPanels::missedStrip() const
{
    if (!m_main)
        return std::nullopt;
    const bool missedShown = m_model.missed().shownCount() >= 1
        || (m_model.current() && m_model.current()->kind == NotchNotification::Kind::missed);
    if (!missedShown)
        return std::nullopt;
    const QSizeF notch = m_model.geometry().notchSize;
    const double width = m_main->frame().width();
    return QRectF(width / 2 - notch.width() / 2, -2, notch.width(), notch.height() + 4);
}

bool NotchPanels::missedPillHit(QPointF point) const
{
    const std::optional<QRectF> strip = missedStrip();
    return strip && holds(*strip, point);
}

void NotchPanels::releasePath()
{
    m_gestures.setHover(false, false, std::nullopt);
    updateClickThrough();
    if (busy())
        return;
    for (NotchPanel *panel : allPanels()) {
        if (!panel->ignoresMouseEvents() && !panel->allowsKey())
            panel->setIgnoresMouseEvents(true);
    }
    stopPollTimer();
}

QString NotchPanels::hoverLine(bool card, bool notch, QPointF point) const
{
    const double time = m_model.now();
    const QRectF blob = m_model.renderState(time).blobRect;
    const std::optional<NotchNotification> &current = m_model.current();
    const std::optional<LiveTab> tab = current ? current->liveTab() : std::nullopt;
    return QStringLiteral("HOVER card ") + flag(card) + QStringLiteral(" · notch ") + flag(notch)
        + QStringLiteral(" · puntatore ") + whole(point.x()) + QLatin1Char(',') + whole(point.y())
        + QStringLiteral(" · forma ") + whole(blob.left()) + QLatin1Char(',') + whole(blob.top()) + QLatin1Char(' ')
        + whole(blob.width()) + QStringLiteral("×") + whole(blob.height()) + QStringLiteral(" · pannello h ")
        + whole(m_main->frame().height()) + QStringLiteral(" · ")
        + (current ? kindName(current->kind) : QStringLiteral("-")) + QStringLiteral(" · tab ")
        + (tab ? tabName(tab->which()) : QStringLiteral("-")) + QStringLiteral(" · scambio ")
        + flag(m_model.liveSwap().has_value());
}

void NotchPanels::pollPointer()
{
    const QPointF pointer = m_services.pointer->position();
    NotchPanel *under = panelAt(pointer);
    if (!under || !m_main || under != m_main.get() || hidesCards(under)) {
        releasePath();
        return;
    }

    const QPointF point = toPanel(m_main.get(), pointer);
    const double time = m_model.now();
    const bool card = overCard(point, time);
    const bool notch = overNotch(point);
    m_gestures.setHover(card, notch, point);

    if (m_model.phase() == NotchModel::Phase::shown && (card != m_traceOverCard || notch != m_traceOverNotch)) {
        m_traceOverCard = card;
        m_traceOverNotch = notch;
        logClick(hoverLine(card, notch, point));
    }

    const bool leftHeld = m_services.pointer->buttons().testFlag(Qt::LeftButton);
    if (m_isFileDragging && !leftHeld)
        handleFileDrag(PointerEventType::leftUp);
    if (isPullActive() && !leftHeld)
        handlePull(PointerEventType::leftUp);

    bool inDropZone = false;
    if (m_isFileDragging && (m_controller.trayDropEnabled() || m_model.trayRequested)) {
        inDropZone = m_gestures.dropZoneContains(point);
        if (inDropZone) {
            if (!m_model.trayRequested)
                playAlignmentTap();
            m_gestures.openTray();
        }
    }

    if (notch && !m_isFileDragging && !isPullActive())
        m_controller.showHoverPlayer();

    const bool missedHit = missedPillHit(point);
    bool interactive = card || inDropZone || (!m_isFileDragging && missedHit);
    if (!interactive)
        interactive = m_model.isDraggingCard();
    const bool want = interactive && m_scheduler.uptime() >= m_safeModeUntil;
    const bool isBusy = busy();
    const bool override = m_model.isDraggingCard() || (m_isFileDragging && (inDropZone || !want));
    NotchPanel *main = m_main.get();
    if (main->ignoresMouseEvents() == !want) {
        // Already as wanted.
    } else if (isBusy && !override) {
        // A press that began elsewhere is not taken over; a press on the card keeps its panel
        // until the button is released.
        if (want && (m_captureLog.isEmpty() || !m_captureLog.last().contains(QStringLiteral("RIFIUTATO")))) {
            logClick(QStringLiteral("RIFIUTATO catturare a tasto premuto · pannello ") + flag(m_pressBeganOnPanel)
                     + QStringLiteral(" · tiro ") + flag(isPullActive()) + QStringLiteral(" · card ") + flag(card)
                     + QStringLiteral(" · perse ") + flag(missedHit));
        }
    } else {
        main->setIgnoresMouseEvents(!want);
        int screenIndex = -1;
        const QList<ScreenDescription> attached = m_controller.sources().screens->screens();
        for (int i = 0; i < attached.size(); ++i) {
            if (attached.at(i).frame.contains(pointer)) {
                screenIndex = i;
                break;
            }
        }
        logClick((want ? QStringLiteral("CATTURA") : QStringLiteral("rilascia")) + QStringLiteral(" schermo ")
                 + QString::number(screenIndex) + QStringLiteral(" · tasto ") + flag(isBusy)
                 + QStringLiteral(" · dal pannello ") + flag(m_pressBeganOnPanel) + QStringLiteral(" · file ")
                 + flag(m_isFileDragging) + QStringLiteral(" · tiro ") + flag(isPullActive())
                 + QStringLiteral(" · card ") + flag(card));
    }

    updateClickThrough();
    for (NotchPanel *panel : allPanels()) {
        if (panel != main && !panel->ignoresMouseEvents() && !panel->allowsKey())
            panel->setIgnoresMouseEvents(true);
    }
    if (main->ignoresMouseEvents())
        stopPollTimer();
    else
        startPollTimer();
}

void NotchPanels::startPollTimer()
{
    if (m_pollTimer)
        return;
    m_pollTimer = m_scheduler.every(pollInterval, this, [this] { pollPointer(); });
}

void NotchPanels::stopPollTimer()
{
    if (!m_pollTimer)
        return;
    m_scheduler.cancel(m_pollTimer);
    m_pollTimer = 0;
}

void NotchPanels::logClick(const QString &text)
{
    if (m_captureLog.size() >= 40)
        m_captureLog.erase(m_captureLog.begin(), m_captureLog.begin() + (m_captureLog.size() - 39));
    m_captureLog << QString::number(std::fmod(m_scheduler.uptime(), 100000.0), 'f', 1) + QStringLiteral("s ") + text;
}
