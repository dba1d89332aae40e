/*
 * Builds and manages the notch panels: one main panel on the controller's screen and one extra
 * panel for each further screen of its target, each kept at the top centre of its screen. It
 * decides each panel's opacity and whether it lets clicks through from the model's rest state, and
 * fades panels with scheduler timers. A visibility tick every 0.2 s re-runs those decisions,
 * checks that the main panel still hangs on its target screen and fits its height, and stops
 * itself once at rest. Pointer events from the source and from the panels all go to
 * routeMouseEvent, and the input shape is applied to the main panel only. The constructor needs
 * the pointer, poster and panel factory services; forDesktop supplies desktop ones and hands their
 * ownership to the result.
 */
#include "Controller/NotchPanels.h"

#include "Support/Defaults.h"
#include "Tray/FileTray.h"
#include "Tray/TrayCardSource.h"

#include "Controller/NotchController.h"
#include "Controller/NotchFileDrags.h"
#include "Controller/QuickNotchPanel.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/HomePaths.h"
#include "Platform/MotionPreference.h"

#include <QLoggingCategory>
#include <cmath>

// Messages below warning level are off by default, so the debug traces in these files show only
// when the category is enabled.
Q_LOGGING_CATEGORY(lcPanels, "quillanthor.controller.panels", QtWarningMsg)

namespace {

// Seconds between visibility ticks, in scheduler uptime.
constexpr double visibilityInterval = 0.2;
// Period of a fade timer: one alpha step per 1/60 s.
constexpr double fadeStep = 1.0 / 60;
constexpr double dragSettle = 0.25;

} // namespace

// m_gestures binds to m_services.gestures, so it relies on m_services being declared, and
// therefore moved in, first. Without injected gestures, one is made for the model and stored in
// m_services, so the reference lives as long as this object.
NotchPanels::NotchPanels(NotchController &controller, Services services, Scheduler &scheduler)
    : m_controller(controller),
      m_model(*controller.model()),
      m_scheduler(scheduler),
      m_services(std::move(services)),
      m_gestures(m_services.gestures ? *m_services.gestures
                                     : *(m_services.gestures = NotchGestures::forModel(*controller.model())))
{
    // Checked in debug builds only; later code dereferences these without testing them.
    Q_ASSERT(m_services.pointer && m_services.poster && m_services.makePanel);
    // Called by the input shape with each new region. Before the main panel exists, the region is
    // only kept so reapply() can push it later.
    m_inputShape.setApply([this](const QRegion &region) {
        if (m_main)
            m_main->setInputRegion(region);
        // A drag source finds its target by this shape: how it changed around a file drag is what
        // tells why a drag over the notch was lost.
        const bool dragging = m_isFileDragging || m_model.isDropTargeted();
        // m_dragShapeLogged holds the previous call's drag state, so logging covers the whole drag
        // and one call after it ends, which records the shape being given back.
        if (dragging || m_dragShapeLogged)
            qCDebug(lcPanels) << "input region" << region << "file drag" << m_isFileDragging << "targeted"
                              << m_model.isDropTargeted() << "catches" << m_inputShape.catches();
        m_dragShapeLogged = dragging;
    });
    // Drop targeting changes the clickable region, so the shape is recomputed whenever it flips.
    connect(&m_model, &NotchModel::isDropTargetedChanged, this, &NotchPanels::refreshInputShape);
    // Nothing ticks at rest, so a switch that changes what rest shows is followed when it changes.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String("fakeNotchAtRest"))
            updateClickThrough();
    });
}

std::unique_ptr<NotchPanels> NotchPanels::forDesktop(NotchController &controller, QQmlEngine &engine,
                                                     Scheduler &scheduler)
{
    std::unique_ptr<PointerSource> pointer = PointerSource::create(scheduler);
    std::unique_ptr<EventPoster> poster = EventPoster::create();
    std::unique_ptr<ActiveWindow> activeWindow = ActiveWindow::create();
    Services services;
    services.pointer = pointer.get();
    services.poster = poster.get();
    services.activeWindow = activeWindow.get();
    // The tray counts as holding files only when it exists and its count is above zero.
    services.trayHoldsFiles = [] {
        return TrayCardSource::shared().tray() && TrayCardSource::shared().tray()->count() > 0;
    };
    NotchModel *model = controller.model();
    // The meeting cards read the monitor of the running meeting; the live tabs name the player.
    NotchRootSources roots;
    // dynamic_cast yields null when a source is not a QObject, and the root view then gets no such
    // object.
    roots.meetings = dynamic_cast<QObject *>(controller.sources().meetings.get());
    roots.nowPlaying = dynamic_cast<QObject *>(controller.sources().spotify.get());
    TrayDropDelegate *drop = controller.trayDrop();
    // The factory captures the engine by reference and the model and drop delegate by pointer, so
    // all of them must outlive every panel it makes. A null panel gets no drop target and is
    // returned as null.
    services.makePanel = [&engine, model, roots, drop](const QRectF &frame) -> std::unique_ptr<NotchPanel> {
        std::unique_ptr<QuickNotchPanel> panel = QuickNotchPanel::create(engine, *model, frame, roots);
        if (panel)
            NotchFileDrags::attachDropTarget(*panel, drop);
        return panel;
    };
    // The pasteboard hooks need a QObject parent before the panels exist. Ownership passes to the
    // panels through Qt parenting once they are built, so the owner is destroyed with them.
    auto dragOwner = std::make_unique<QObject>();
    services.drag = NotchFileDrags::desktopPasteboard(*dragOwner, scheduler);
    auto panels = std::make_unique<NotchPanels>(controller, std::move(services), scheduler);
    dragOwner.release()->setParent(panels.get());
    // Services only holds raw pointers, so the panels keep the desktop objects alive here.
    // Declaring these first means they are destroyed last.
    panels->m_ownPointer = std::move(pointer);
    panels->m_ownPoster = std::move(poster);
    panels->m_ownActiveWindow = std::move(activeWindow);
    return panels;
}

NotchPanels::~NotchPanels()
{
    // The callback is cleared before stopping so no late event reaches this object while it is
    // being destroyed.
    m_services.pointer->onEvent = nullptr;
    m_services.pointer->stop();
    for (TimerId id : {m_pollTimer, m_visibilityTimer, m_emptyTrayWatch, m_safeModeEnd})
        m_scheduler.cancel(id);
    // Every running fade is cancelled too, because each fade lambda captures this object and a raw
    // panel pointer.
    for (TimerId id : std::as_const(m_fades))
        m_scheduler.cancel(id);
}

QList<NotchPanel *> NotchPanels::extraPanels() const
{
    QList<NotchPanel *> result;
    for (const auto &panel : m_extras)
        result << panel.get();
    return result;
}

QList<NotchPanel *> NotchPanels::allPanels() const
{
    QList<NotchPanel *> result;
    if (m_main)
        result << m_main.get();
    // The main panel comes first, so callers that take the first entry get the main panel when it
    // exists.
    return result + extraPanels();
}

QSizeF NotchPanels::panelSize() const
{
    return m_model.geometry().panelSize;
}

QRectF NotchPanels::topCentre(const ScreenDescription &screen) const
{
    return NotchScreens::panelFrame(screen, panelSize());
}

std::unique_ptr<NotchPanel> NotchPanels::createPanel(const QRectF &frame)
{
    std::unique_ptr<NotchPanel> panel = m_services.makePanel(frame);
    if (!panel) {
        qCWarning(lcPanels) << "the notch view could not be built: no panel";
        return nullptr;
    }
    NotchPanel *raw = panel.get();
    // Events that arrive through a panel are routed with onPanel true, which the click checks use
    // to spot a release whose press went elsewhere.
    raw->onPointerEvent = [this](PointerEventType type) { routeMouseEvent(type, true); };
    raw->onScroll = [this](const NotchScrollEvent &event) { return m_controller.routeScroll(event); };
    // Only the main panel's frames refresh the input shape, because extra panels never take
    // clicks.
    raw->onFrame = [this, raw] {
        if (raw == m_main.get())
            refreshInputShape();
    };
    return panel;
}

// The alpha target and any fade are removed first, because a fade lambda holds the raw pointer.
// The callbacks are cleared before close so nothing calls back into a dying panel, and the
// unique_ptr then destroys the panel.
void NotchPanels::dropPanel(std::unique_ptr<NotchPanel> panel)
{
    if (!panel)
        return;
    removeAlphaTarget(panel.get());
    panel->onPointerEvent = nullptr;
    panel->onScroll = nullptr;
    panel->onFrame = nullptr;
    panel->close();
}

void NotchPanels::removeAlphaTarget(NotchPanel *panel)
{
    m_alphaTargets.remove(panel);
    // take() returns 0 when no fade is stored, so 0 means no fade is running.
    if (const TimerId fade = m_fades.take(panel))
        m_scheduler.cancel(fade);
}

// --- Main panel and the screens -------------------------------------------------------------

void NotchPanels::makeMainPanel()
{
    // Without a screen no panel is made, and hasMainPanel() stays false.
    const std::optional<ScreenDescription> screen = m_controller.screen();
    if (!screen)
        return;
    const QRectF frame = topCentre(*screen);
    std::unique_ptr<NotchPanel> panel = createPanel(frame);
    if (!panel)
        return;
    panel->setFrame(frame);
    m_main = std::move(panel);
    // reapply() pushes the region held before the panel existed, and refreshInputShape() then
    // recomputes it from the current state.
    m_inputShape.reapply();
    refreshInputShape();
    m_main->orderFront();
    syncExtraPanels();
}

void NotchPanels::installEventMonitors()
{
    // Installing twice would replace the callback and start the source again, so later calls do
    // nothing.
    if (m_monitorsInstalled)
        return;
    m_monitorsInstalled = true;
    m_services.pointer->onEvent = [this](PointerEventType type) { routeMouseEvent(type, false); };
    m_services.pointer->start();
}

void NotchPanels::screensChanged(bool mainScreenChanged)
{
    const std::optional<ScreenDescription> screen = m_controller.screen();
    // Nothing happens before makeMainPanel has built a main panel.
    if (!screen || !m_main)
        return;
    if (mainScreenChanged) {
        // A panel is never moved across screens: the window system places a new one cleanly.
        dropPanel(std::move(m_main));
        makeMainPanel();
        if (m_main) {
            // The new main panel starts transparent with a recorded target of 0. The next
            // visibility decision then sees showing it as a change instead of matching a stale
            // target.
            m_alphaTargets.insert(m_main.get(), 0);
            m_main->setAlpha(0);
        }
        updateClickThrough();
        return;
    }
    // The screen is unchanged, so only the frame and stacking are refreshed.
    m_main->setFrame(topCentre(*screen));
    m_main->orderFront();
    syncExtraPanels();
}

// The first screen of the target is left to the main panel and the rest get one extra panel each,
// in order. For example, 3 target screens and 1 extra gives 2 wanted, so one panel is made.
// Surplus panels go from the back.
void NotchPanels::syncExtraPanels()
{
    QList<ScreenDescription> others = m_controller.screens(m_controller.screenTarget());
    if (!others.isEmpty())
        others.removeFirst();
    while (m_extras.size() > size_t(others.size())) {
        std::unique_ptr<NotchPanel> last = std::move(m_extras.back());
        m_extras.pop_back();
        dropPanel(std::move(last));
    }
    while (m_extras.size() < size_t(others.size())) {
        std::unique_ptr<NotchPanel> panel = createPanel(topCentre(others.at(int(m_extras.size()))));
        // When the factory fails there are fewer extras than screens. The loop below indexes only
        // existing extras, so that stays in range.
        if (!panel)
            break;
        // New extras start hidden with a recorded target of 0, so applyVisibility decides whether
        // they fade in.
        panel->setAlpha(0);
        m_alphaTargets.insert(panel.get(), 0);
        m_extras.push_back(std::move(panel));
    }
    for (size_t i = 0; i < m_extras.size(); ++i) {
        m_extras[i]->setFrame(topCentre(others.at(int(i))));
        m_extras[i]->orderFront();
    }
    updateClickThrough();
    startVisibilityTimer();
}

void NotchPanels::startVisibilityTimer()
{
    if (m_visibilityTimer)
        return;
    // A single timer; a second start while one runs is ignored.
    m_visibilityTimer = m_scheduler.every(visibilityInterval, this, [this] { visibilityTick(); });
}

void NotchPanels::visibilityTick()
{
    // The order matters: click-through and opacity are settled first, drift may make the
    // controller recheck its screens, and the height is fitted to what was decided.
    updateClickThrough();
    checkScreenDrift();
    fitMainPanel();
    // While busy the tick returns early but keeps running, so it comes back once the interaction
    // ends.
    if (busy())
        return;
    for (NotchPanel *panel : allPanels()) {
        // A panel that takes clicks without holding the keyboard makes the tick poll the pointer,
        // and the tick keeps running.
        if (!panel->ignoresMouseEvents() && !panel->allowsKey()) {
            pollPointer();
            return;
        }
    }
    // At rest with nothing taking clicks the tick has nothing to follow; the model's wake, a
    // screen change or a pointer event starts it again.
    if (isAtRest() && m_visibilityTimer) {
        m_scheduler.cancel(m_visibilityTimer);
        m_visibilityTimer = 0;
    }
}

void NotchPanels::checkScreenDrift()
{
    if (!m_main)
        return;
    // The target is the first chosen screen, or else the first attached screen; with neither,
    // there is nothing to compare.
    const QList<ScreenDescription> chosen = m_controller.screens(m_controller.screenTarget());
    const QList<ScreenDescription> attached = m_controller.sources().screens->screens();
    const std::optional<ScreenDescription> target = !chosen.isEmpty()
        ? std::optional(chosen.first())
        : (!attached.isEmpty() ? std::optional(attached.first()) : std::nullopt);
    if (!target)
        return;
    // The expected frame uses the panel size measured for the target screen, not the model's
    // current geometry.
    const QRectF expected = NotchScreens::panelFrame(*target, NotchScreens::measure(*target).panelSize);
    const QRectF frame = m_main->frame();
    const std::optional<ScreenDescription> current = m_controller.screen();
    // Within 0.5 pt on centre x, top and width, and on the same screen by name, the panel counts
    // as in place. Height is not compared because fitMainPanel changes it.
    const bool inPlace = current && current->name == target->name
        && std::abs(frame.center().x() - expected.center().x()) <= 0.5 && std::abs(frame.top() - expected.top()) <= 0.5
        && std::abs(frame.width() - expected.width()) <= 0.5;
    if (!inPlace)
        m_controller.recheckScreens();
}

// --- Height, rest and the alpha rules ---------------------------------------------------------

std::optional<double> NotchPanels::compactPanelHeight() const
{
    // Any of these states keeps the full height, signalled as none.
    const NotchModel &m = m_model;
    if (m.lockLayout() || m.isLocked() || m_controller.isScreenLocked() || m.hud()->phase() != NotchHUD::Phase::hidden
        || m.isDraggingCard() || m.discardArmedAt || m.vanishRequested || m.deskExpanded() || m.trayRequested
        || m.liveSwap() || m.isReplying() || m.isOrbiting() || isPullActive() || m_isFileDragging)
        return std::nullopt;
    const double notchHeight = m.geometry().notchSize.height();
    // With a notch height of 32, base is 32 + 18 + 84 + 130 = 264.
    const double base = notchHeight + 18 + 84 + 130;
    if (!m.current())
        return m.phase() == NotchModel::Phase::idle ? std::optional(base) : std::nullopt;
    const NotchNotification::Kind kind = m.current()->kind;
    if (kind == NotchNotification::Kind::missed || kind == NotchNotification::Kind::tray)
        return std::nullopt;
    // Never below base. A card of height 200 under a 32 pt notch gives 32 + 18 + 200 + 130 = 380.
    return std::max(base, notchHeight + 18 + m.cardSize(*m.current()).height() + 130);
}

void NotchPanels::fitMainPanel()
{
    const std::optional<ScreenDescription> screen = m_controller.screen();
    if (!m_main || !screen)
        return;
    const QRectF target = topCentre(*screen);
    double wanted = target.height();
    if (const std::optional<double> compact = compactPanelHeight())
        wanted = std::min(target.height(), std::max(*compact, 60.0));
    const QRectF frame = m_main->frame();
    const double current = frame.height();
    // Shrinking waits until the model stops animating so a running animation is not cut off;
    // growing happens at once. Both use a 0.5 pt tolerance.
    const bool shrink = wanted < current - 0.5 && !m_model.isAnimating();
    const bool grow = current + 0.5 < wanted;
    double height = current;
    if (std::abs(frame.top() - target.top()) > 0.5) {
        height = grow || shrink ? wanted : current;
    } else {
        // Nothing is set when the top, centre and height already agree. Otherwise the frame is
        // realigned to the target's left, top and width, keeping the height unless it must change.
        if (!grow && !shrink && std::abs(frame.center().x() - target.center().x()) <= 0.5)
            return;
        height = grow || shrink ? wanted : current;
    }
    m_main->setFrame(QRectF(target.left(), target.top(), target.width(), height));
}

bool NotchPanels::isAtRest() const
{
    const NotchModel &m = m_model;
    // Any shown phase, HUD, hover, tray request, waiting missed card, active pull, animation,
    // orbit, lock, card drag or file drag means not at rest.
    if (m.phase() != NotchModel::Phase::idle || m.hud()->phase() != NotchHUD::Phase::hidden || m.isHoveringNotch()
        || m.trayRequested || m.missed().shownCount() > 0 || isPullActive() || m.isAnimating() || m.isOrbiting()
        || m.isLocked() || m.lockLayout() || m.isDraggingCard() || m_isFileDragging)
        return false;
    for (NotchPanel *panel : allPanels()) {
        // A panel holding the keyboard also keeps the panels awake.
        if (panel->allowsKey())
            return false;
    }
    return true;
}

NotchPanel *NotchPanels::panelAt(QPointF point) const
{
    // With a single panel every point maps to the main panel without looking at screens.
    if (m_extras.empty())
        return m_main.get();
    const QList<ScreenDescription> attached = m_controller.sources().screens->screens();
    for (const ScreenDescription &screen : attached) {
        if (!screen.frame.contains(point))
            continue;
        for (NotchPanel *panel : allPanels()) {
            const QRectF frame = panel->frame();
            // The panel is matched to the first attached screen containing the point, by its frame
            // centre x and top lying within 1 pt of that screen's. No match falls back to the main
            // panel.
            if (std::abs(frame.center().x() - screen.frame.center().x()) < 1
                && std::abs(frame.top() - screen.frame.top()) < 1)
                return panel;
        }
        return m_main.get();
    }
    return m_main.get();
}

bool NotchPanels::hidesCards(const NotchPanel *panel) const
{
    // A lone main panel always shows cards, whatever the setting says.
    if (m_extras.empty())
        return false;
    switch (m_controller.notificationScreens()) {
    case NotificationScreens::all:
        return false;
    case NotificationScreens::primary:
        return panel != m_main.get();
    case NotificationScreens::others:
        return panel == m_main.get();
    }
    return false;
}

NotchPanel *NotchPanels::cardPanel() const
{
    // The panel under the pointer wins when it may show cards; otherwise the setting chooses.
    NotchPanel *under = panelAt(m_services.pointer->position());
    if (under && !hidesCards(under))
        return under;
    const QList<NotchPanel *> panels = allPanels();
    if (panels.isEmpty())
        return nullptr;
    if (m_extras.empty())
        return panels.first();
    switch (m_controller.notificationScreens()) {
    case NotificationScreens::primary:
        return m_main.get();
    case NotificationScreens::all:
        return panels.first();
    case NotificationScreens::others:
        for (NotchPanel *panel : panels) {
            if (panel != m_main.get())
                return panel;
        }
        return nullptr;
    }
    return nullptr;
}

void NotchPanels::setPanelAlpha(NotchPanel *panel, bool animated, double alpha)
{
    if (!panel)
        return;
    // An exact match with the recorded target does nothing, so repeated calls from every tick do
    // not restart a running fade.
    if (const auto known = m_alphaTargets.constFind(panel); known != m_alphaTargets.cend() && *known == alpha)
        return;
    m_alphaTargets.insert(panel, alpha);
    // Any running fade is cancelled so only one timer drives the panel's alpha.
    if (const TimerId fade = m_fades.take(panel))
        m_scheduler.cancel(fade);
    if (!animated || MotionPreference::reduced()) {
        panel->setAlpha(alpha);
        return;
    }
    const bool in = alpha > 0;
    // The fade starts from the panel's current alpha, so one that reverses midway carries on
    // without a jump.
    const double duration = in ? 0.35 : 0.2;
    const double from = panel->alpha();
    const double start = m_scheduler.uptime();
    m_fades.insert(panel, m_scheduler.every(fadeStep, this, [this, panel, from, alpha, start, duration, in] {
        const double t = std::clamp((m_scheduler.uptime() - start) / duration, 0.0, 1.0);
        // Ease out while fading in, ease in while fading out.
        const double eased = in ? 1 - (1 - t) * (1 - t) : t * t;
        panel->setAlpha(from + (alpha - from) * eased);
        // At t = 1 the eased value is exactly 1, so the last step lands on the target alpha before
        // the timer is removed.
        if (t >= 1) {
            if (const TimerId fade = m_fades.take(panel))
                m_scheduler.cancel(fade);
        }
    }));
}

void NotchPanels::releaseClicks(NotchPanel *panel)
{
    // While busy the current click state is kept, and the tick releases clicks later.
    if (panel->ignoresMouseEvents() || busy())
        return;
    panel->setIgnoresMouseEvents(true);
}

void NotchPanels::updateClickThrough()
{
    const bool idle = isAtRest();
    // Visibility is applied first so the input shape refreshed last reflects the new click state.
    applyVisibility(idle);
    // At rest nothing follows the pointer: moves are read again, and the tick runs again, once
    // something is on show.
    m_services.pointer->setMotionWanted(!idle);
    if (!idle)
        startVisibilityTimer();
    refreshInputShape();
}

void NotchPanels::applyVisibility(bool idle)
{
    if (m_extras.empty()) {
        if (!m_main)
            return;
        // A lone panel that shows something becomes opaque at once.
        if (!idle) {
            setPanelAlpha(m_main.get(), false, 1);
            return;
        }
        releaseClicks(m_main.get());
        // At rest the panel fades out over a hardware notch. Without one, the fakeNotchAtRest
        // switch keeps it opaque as a drawn notch, or it fades out.
        if (m_model.geometry().hasHardwareNotch)
            setPanelAlpha(m_main.get(), true, 0);
        else if (NotchModel::fakeNotchAtRest())
            setPanelAlpha(m_main.get(), false, 1);
        else
            setPanelAlpha(m_main.get(), true, 0);
        return;
    }
    NotchPanel *target = idle ? nullptr : cardPanel();
    const NotificationScreens screens = m_controller.notificationScreens();
    for (NotchPanel *panel : allPanels()) {
        const bool isMain = panel == m_main.get();
        const bool excluded =
            (screens == NotificationScreens::primary && !isMain) || (screens == NotificationScreens::others && isMain);
        if (target) {
            // The card panel becomes opaque, animated only when already partly visible, so a
            // hidden panel appears at once. Every other panel goes to 0, animated only if it is
            // the target.
            if (panel == target && !excluded)
                setPanelAlpha(panel, panel->alpha() > 0, 1);
            else
                setPanelAlpha(panel, panel == target, 0);
        } else if (excluded || idle) {
            setPanelAlpha(panel, true, 0);
        } else {
            setPanelAlpha(panel, panel->alpha() > 0, 1);
        }
        // Panels the setting excludes never keep taking clicks.
        if (excluded)
            releaseClicks(panel);
    }
}

bool NotchPanels::releaseKeyFocus(bool reactivate)
{
    // The panels are outside the window manager's care: the keyboard goes back only when it is
    // handed to the window that had it.
    const std::optional<quint64> before = std::exchange(m_windowBeforeKey, std::nullopt);
    for (NotchPanel *panel : allPanels()) {
        if (!panel->allowsKey())
            continue;
        panel->setAllowsKey(false);
        const bool givesBack = reactivate && before && m_services.activeWindow;
        qCDebug(lcPanels) << "keyboard released" << (givesBack ? "to the window that had it" : "");
        if (givesBack)
            m_services.activeWindow->activate(*before);
        // Only the first panel found holding the keyboard is released; true tells the caller the
        // keyboard was taken.
        return true;
    }
    return false;
}

QString NotchPanels::diagnosticsPath() const
{
    // An empty folder in the services falls back to the application's support folder.
    const QString folder = m_services.diagnosticsFolder.isEmpty()
        ? HomePaths::shared().applicationSupport() + QStringLiteral("/Quillanthor")
        : m_services.diagnosticsFolder;
    return folder + QStringLiteral("/click-diagnostics.txt");
}

void NotchPanels::rebuildViews()
{
    for (NotchPanel *panel : allPanels())
        panel->rebuildContent();
}
