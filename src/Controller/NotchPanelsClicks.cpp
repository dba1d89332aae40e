/*
 * Handles what presses, drags and releases mean for the panels. A release that reaches a panel
 * whose press did not begins the safe mode: clicks pass through for 8 s, or for the rest of the
 * run from the third time. The release is also posted onward and a diagnostics file is written.
 * Other handlers detect file drags from the pasteboard change count, track the pull-down gesture
 * on the notch, toggle the missed list on a click of its strip, end reply or ask typing on a click
 * outside the card, and report right clicks on the notch. They share state fields with the pointer
 * code and rely on each press arriving before its drags and release.
 */
#include "Controller/NotchPanels.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Ask/AIAskPending.h"
#include "Controller/NotchController.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QLoggingCategory>
#include <QSaveFile>

// The category itself is defined in NotchPanels.cpp; this only declares it.
Q_DECLARE_LOGGING_CATEGORY(lcPanels)

namespace {

// Points the pointer must travel down from the press before the pull fires.
constexpr double pullTrigger = 40;
constexpr double safeModeSeconds = 8.0;
// The empty-tray watch checks every 0.25 s and closes after 4 s idle, which is 16 idle checks.
constexpr double trayWatchStep = 0.25;
constexpr double trayIdleLimit = 4.0;
// Diagnostics longer than 60000 characters are cut to their last 40000.
constexpr qsizetype diagnosticsLimit = 60000;
constexpr qsizetype diagnosticsKept = 40000;

} // namespace

// --- Presses and the safe mode ----------------------------------------------------------------

void NotchPanels::recordPress(PointerEventType type, bool onPanel)
{
    if (PointerEvents::isPress(type)) {
        m_pressBeganOnPanel = onPanel;
    } else if (PointerEvents::isRelease(type)) {
        m_lastMouseDragTime = 0;
        // A release on a panel without a press on it means the press went to another window. A
        // file drag or card drag legitimately ends over a panel and is left alone.
        if (onPanel && !m_pressBeganOnPanel && !m_isFileDragging && !m_model.isDraggingCard())
            enterSafeMode(type);
        // The press origin is kept while another button is still held, so that button's release is
        // judged against it.
        if (!buttonHeld())
            m_pressBeganOnPanel = false;
    } else if (PointerEvents::isDrag(type)) {
        m_lastMouseDragTime = m_scheduler.uptime();
    }
}

void NotchPanels::enterSafeMode(PointerEventType type)
{
    ++m_anomalyCount;
    // From the third anomaly, 1e9 seconds of uptime stands for the rest of the run, and no end
    // timer is set.
    const bool forGood = m_anomalyCount >= 3;
    m_safeModeUntil = m_scheduler.uptime() + (forGood ? 1e9 : safeModeSeconds);
    for (NotchPanel *panel : allPanels()) {
        if (!panel->allowsKey())
            panel->setIgnoresMouseEvents(true);
    }
    refreshInputShape();
    // A previous end timer is cancelled, so a new anomaly restarts the 8 s instead of ending
    // early.
    m_scheduler.cancel(m_safeModeEnd);
    m_safeModeEnd = forGood ? 0 : m_scheduler.after(safeModeSeconds, this, [this] {
        m_safeModeEnd = 0;
        refreshInputShape();
    });
    // The panels let clicks through now, so the release reaches the window the press went to.
    m_services.poster->postRelease(PointerEvents::releaseOf(type), m_services.pointer->position());
    logClick(QStringLiteral("ANOMALIA #") + QString::number(m_anomalyCount)
             + QStringLiteral(": rilascio arrivato al pannello senza la pressione → modalità sicura ")
             + (forGood ? QStringLiteral("fino al riavvio") : QStringLiteral("8 s"))
             + QStringLiteral(" + rilascio inviato all'app"));
    qCDebug(lcPanels) << "a release without its press reached the panel: clicks pass through for"
                      << (forGood ? "the rest of the run" : "8 s");
    writeClickDiagnostics();
}

void NotchPanels::writeClickDiagnostics()
{
    // The folder is created first, since a missing folder would make the save fail.
    const QString path = diagnosticsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString text;
    QFile existing(path);
    // A missing or unreadable file leaves the text empty, and the new entry starts it.
    if (existing.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(existing.readAll());
    existing.close();

    const QString date = m_scheduler.now().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    text += QStringLiteral("== ") + date + QStringLiteral(" · anomalia n. ") + QString::number(m_anomalyCount)
        + QStringLiteral(" in questa sessione ==\n");
    text += QStringLiteral("Clic del pannello (ultimi cambi, più recente in fondo)\n  ")
        + (m_captureLog.isEmpty() ? QStringLiteral("nessuno") : m_captureLog.join(QStringLiteral("\n  ")));
    text += QStringLiteral("\n\n");
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous diagnostics in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(trimmedDiagnostics(text).toUtf8()) < 0 || !file.commit())
        qCWarning(lcPanels) << "click diagnostics not written:" << path;
}

QString NotchPanels::trimmedDiagnostics(QString text)
{
    // 60001 characters keeps the last 40000; exactly 60000 is kept whole.
    if (text.size() > diagnosticsLimit)
        return text.right(diagnosticsKept);
    return text;
}

// --- File drags ---------------------------------------------------------------------------------

void NotchPanels::handleFileDrag(PointerEventType type)
{
    const DragPasteboard &drag = m_services.drag;
    // Without a change-count hook the count is always 0 and equals the value captured on press, so
    // a file drag is never seen.
    const int changeCount = drag.changeCount ? drag.changeCount() : 0;
    if (type == PointerEventType::leftDown) {
        m_dragChangeCount = changeCount;
        m_isFileDragging = false;
    } else if (type == PointerEventType::leftDragged) {
        // Once a file drag is seen, further drag events are not re-examined, and a drag whose
        // count has not moved since the press is no new drag.
        if (m_isFileDragging || changeCount == m_dragChangeCount)
            return;
        m_dragChangeCount = changeCount;
        m_isFileDragging = drag.holdsFileURLs && drag.holdsFileURLs();
        qCDebug(lcPanels) << "drag seen over the desktop," << (m_isFileDragging ? "of files" : "not of files");
        // Each file drag gets a new generation, so delayed work from an earlier drag can tell it
        // has been superseded.
        if (m_isFileDragging)
            ++m_fileDragGeneration;
    } else if (type == PointerEventType::leftUp && m_isFileDragging) {
        m_isFileDragging = false;
        qCDebug(lcPanels) << "file drag let go";
        const int generation = m_fileDragGeneration;
        // Drop targeting is cleared 0.25 s after the release, whatever happens next.
        m_scheduler.after(0.25, this, [this] { m_model.setIsDropTargeted(false); });
        // After 0.6 s the tray closes only if it is still requested, holds no files and no newer
        // file drag has begun.
        m_scheduler.after(0.6, this, [this, generation] {
            const bool trayHoldsFiles = m_services.trayHoldsFiles && m_services.trayHoldsFiles();
            if (generation == m_fileDragGeneration && !m_isFileDragging && !trayHoldsFiles && m_model.trayRequested)
                m_gestures.closeTray();
        });
    }
}

// --- Pull gesture --------------------------------------------------------------------------------

void NotchPanels::playAlignmentTap()
{
    // Haptics are on unless the hapticFeedback switch is set off.
    if (Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        m_controller.sources().haptics->perform(HapticFeedback::Pattern::alignment);
}

bool NotchPanels::mainPanelUnderPointer(QPointF point) const
{
    NotchPanel *under = panelAt(point);
    // False when the pointer is over another screen's panel or when the main panel is excluded
    // from cards.
    return under && under == m_main.get() && !hidesCards(under);
}

void NotchPanels::handlePull(PointerEventType type)
{
    if (m_controller.notchPullAction() == NotchPullAction::none)
        return;
    const QPointF pointer = m_services.pointer->position();
    if (!mainPanelUnderPointer(pointer))
        return;
    if (type == PointerEventType::leftDown) {
        const QPointF point = toPanel(m_main.get(), pointer);
        const QSizeF notch = m_model.geometry().notchSize;
        const double width = m_main->frame().width();
        // The area is the notch's width, centred in the panel, from y = -2 to its height + 2. With
        // width 600 and a 200 by 32 notch that is x 200 to 400 and y -2 to 34.
        const QRectF area(width / 2 - notch.width() / 2, -2, notch.width(), notch.height() + 4);
        const bool inArea = point.x() >= area.left() && point.x() < area.right() && point.y() >= area.top()
            && point.y() < area.bottom();
        // No pull starts during a file drag or while the tray is already requested.
        if (inArea && !m_isFileDragging && !m_model.trayRequested) {
            m_pullStart = pointer;
            m_pullFired = false;
        }
    } else if (type == PointerEventType::leftDragged && isPullActive()) {
        // Moving above the press counts as zero, so the gesture only responds to pulling down.
        const double distance = std::max(pointer.y() - m_pullStart->y(), 0.0);
        if (distance < pullTrigger) {
            m_gestures.pull(distance);
            return;
        }
        // Firing once makes isPullActive false, so later drags of the same press fire no second
        // action.
        m_pullFired = true;
        playAlignmentTap();
        switch (m_controller.notchPullAction()) {
        case NotchPullAction::fileTray:
            if (!m_model.trayRequested) {
                m_gestures.openTray();
                startEmptyTrayWatch();
            }
            break;
        case NotchPullAction::aiUsage:
            m_controller.showAIUsageCard(std::nullopt);
            break;
        case NotchPullAction::none:
            break;
        }
    } else if (type == PointerEventType::leftUp) {
        // A fired pull springs back too: when firing showed no card (the settings opened
        // instead, or the tray was already wanted) nothing else would.
        const bool tracked = m_pullStart.has_value();
        m_pullStart.reset();
        m_pullFired = false;
        if (tracked)
            m_gestures.endPull();
    }
}

void NotchPanels::startEmptyTrayWatch()
{
    // A new watch replaces any running one and starts its idle count from zero.
    m_scheduler.cancel(m_emptyTrayWatch);
    m_trayIdle = 0;
    m_emptyTrayWatch = m_scheduler.every(trayWatchStep, this, [this] {
        const bool trayHoldsFiles = m_services.trayHoldsFiles && m_services.trayHoldsFiles();
        // The watch ends by itself when the tray is no longer requested or has received files.
        if (!m_model.trayRequested || trayHoldsFiles) {
            m_scheduler.cancel(m_emptyTrayWatch);
            m_emptyTrayWatch = 0;
            return;
        }
        // Hovering the card or notch, or dragging files, restarts the 4 s count.
        if (m_model.isHoveringCard() || m_model.isHoveringNotch() || m_isFileDragging) {
            m_trayIdle = 0;
            return;
        }
        m_trayIdle += trayWatchStep;
        // The small tolerance keeps floating-point drift in the summed steps from delaying the
        // close by a step.
        if (m_trayIdle >= trayIdleLimit - 1e-9) {
            m_scheduler.cancel(m_emptyTrayWatch);
            m_emptyTrayWatch = 0;
            m_gestures.closeTray();
        }
    });
}

// --- Clicks on the notch ------------------------------------------------------------------------

void NotchPanels::handleMissedClick(PointerEventType type)
{
    const QPointF pointer = m_services.pointer->position();
    if (!mainPanelUnderPointer(pointer))
        return;
    const QPointF point = toPanel(m_main.get(), pointer);
    if (type == PointerEventType::leftDown) {
        // A press outside the strip clears any earlier one, so only a press that began on it can
        // toggle.
        m_missedPress = missedPillHit(point) ? std::optional(pointer) : std::nullopt;
    } else if (type == PointerEventType::leftUp && m_missedPress) {
        const QPointF pressedAt = *m_missedPress;
        m_missedPress.reset();
        // The release must be within 6 points of the press and still on the strip, so a drag
        // across the strip does not toggle the list.
        if (QLineF(pressedAt, pointer).length() < 6.0 && !m_isFileDragging && missedPillHit(point))
            m_gestures.toggleMissedList();
    }
}

bool NotchPanels::outsideGrownBlob(QPointF point) const
{
    // The blob is grown 8 pt on every side, matching the grown clickable card area; edges are
    // half-open.
    const QRectF blob = m_model.renderState(m_model.now()).blobRect.adjusted(-8, -8, 8, 8);
    return !(point.x() >= blob.left() && point.x() < blob.right() && point.y() >= blob.top()
             && point.y() < blob.bottom());
}

void NotchPanels::handleReplyOutsideClick(PointerEventType type)
{
    // Only a press while the reply is being edited can end it.
    if (type != PointerEventType::leftDown || !m_model.isReplying() || m_model.replyState() != ReplyState::editing())
        return;
    const QPointF pointer = m_services.pointer->position();
    if (!mainPanelUnderPointer(pointer) || !outsideGrownBlob(toPanel(m_main.get(), pointer)))
        return;
    // The click went to whatever lies under it; handing the keyboard to the window noted before
    // would take it from there.
    m_windowBeforeKey.reset();
    m_controller.forgetAppBeforeReply();
    m_model.endReply(false);
}

void NotchPanels::handleAskOutsideClick(PointerEventType type)
{
    if (type != PointerEventType::leftDown)
        return;
    AIAskCenter &ask = *m_controller.sources().aiAsk;
    bool typing = false;
    // Any pending ask that is typing is enough to watch for an outside click.
    for (QObject *object : ask.askObjects()) {
        if (auto *pending = qobject_cast<AIAskPending *>(object); pending && pending->isTyping())
            typing = true;
    }
    if (!typing)
        return;
    const QPointF pointer = m_services.pointer->position();
    if (!mainPanelUnderPointer(pointer) || !outsideGrownBlob(toPanel(m_main.get(), pointer)))
        return;
    // As for a reply: the clicked window keeps the focus the click gave it.
    m_windowBeforeKey.reset();
    ask.endTyping();
}

void NotchPanels::handleRightClick(PointerEventType type)
{
    if (type != PointerEventType::rightDown && type != PointerEventType::rightUp)
        return;
    const QPointF pointer = m_services.pointer->position();
    // A file drag or a press off the main panel clears the remembered press, so its release cannot
    // complete a right click.
    if (m_isFileDragging || !mainPanelUnderPointer(pointer)) {
        m_rightPressInNotch = false;
        return;
    }
    const QSizeF notch = m_model.geometry().notchSize;
    const QRectF notchRect(m_main->frame().width() / 2 - notch.width() / 2, 0, notch.width(), notch.height());
    // The hit area is the notch rectangle grown 12 pt sideways and 2 pt up and down. With panel
    // width 600 and a 200 by 32 notch, that is x 188 to 412 and y -2 to 34.
    const QRectF hitArea = notchRect.adjusted(-12, -2, 12, 2);
    const QPointF point = toPanel(m_main.get(), pointer);
    const bool inArea = point.x() >= hitArea.left() && point.x() < hitArea.right() && point.y() >= hitArea.top()
        && point.y() < hitArea.bottom();
    if (type == PointerEventType::rightDown) {
        m_rightPressInNotch = inArea;
        return;
    }
    // Both press and release must land in the area, and the controller's handler gets the main
    // panel and the notch rectangle in panel points.
    if (m_rightPressInNotch && inArea && m_controller.onNotchRightClick)
        m_controller.onNotchRightClick(m_main.get(), notchRect);
    m_rightPressInNotch = false;
}
