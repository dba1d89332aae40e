#pragma once

#include "Controller/NotchGestures.h"
#include "Controller/NotchPanel.h"
#include "Controller/NotchPanelHost.h"
#include "Controller/PanelInputShape.h"
#include "Platform/ActiveWindow.h"
#include "Platform/EventPoster.h"
#include "Platform/PointerSource.h"
#include "Platform/ScreenProvider.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NotchController;
class NotchModel;
class QQmlEngine;

// The notch panels of one controller: the main panel on the controller's screen and one extra
// panel for every further screen of its target; where each hangs, how opaque it is and when
// it takes clicks. Every panel lets clicks through except the main panel while the pointer is
// over something the user must reach (the shown card with its pill and desk stack, the drop
// zone during a file drag, the notch strip while missed notifications wait); a click that went
// wrong anyway (a release reaching a panel whose press went elsewhere) is handed back and
// starts the safe mode, in which no panel takes clicks.
//
// The decisions are made here from the pointer source's position, buttons and events and the
// model's state; the panels (NotchPanel) only apply them, so tests drive the whole machinery
// with scripted pointer timelines and recording panels.
//
// Contract: main thread. Made by the application with the controller it serves and installed
// with NotchController::setPanelHost() before start(). Times are the scheduler's uptime.
class NotchPanels final : public QObject, public NotchPanelHost
{
public:
    // Makes a panel at `frame` showing the root view; null when the view cannot be built.
    using PanelFactory = std::function<std::unique_ptr<NotchPanel>(const QRectF &frame)>;

    // The drag pasteboard as the file-drag detection reads it: a change count that moves when a
    // drag starts, and whether the drag carries files. Unset: no file drag is ever seen.
    struct DragPasteboard
    {
        std::function<int()> changeCount;
        std::function<bool()> holdsFileURLs;
    };

    struct Services
    {
        PointerSource *pointer = nullptr; // not owned
        EventPoster *poster = nullptr;    // not owned
        PanelFactory makePanel;
        std::unique_ptr<NotchGestures> gestures; // null: the model's own
        DragPasteboard drag;
        // Folder of "click-diagnostics.txt"; empty: the application's folder under
        // Application Support.
        QString diagnosticsFolder;
        // The file tray holds at least one file. Unset: it holds none.
        std::function<bool()> trayHoldsFiles;
        // The desktop window the keyboard is borrowed from and given back to; not owned. Null:
        // none is remembered, and releasing the keyboard only stops taking it.
        ActiveWindow *activeWindow = nullptr;
    };

    NotchPanels(NotchController &controller, Services services, Scheduler &scheduler = Scheduler::shared());
    ~NotchPanels() override;

    // The panels of this desktop: Qt Quick windows built in `engine` (which must outlive them),
    // the desktop's pointer and its event poster.
    static std::unique_ptr<NotchPanels> forDesktop(NotchController &controller, QQmlEngine &engine,
                                                   Scheduler &scheduler = Scheduler::shared());

    // --- NotchPanelHost ---------------------------------------------------------------------

    void makeMainPanel() override;
    bool hasMainPanel() const override { return m_main != nullptr; }
    void installEventMonitors() override;
    void screensChanged(bool mainScreenChanged) override;
    void fitMainPanel() override;
    void updateClickThrough() override;
    bool releaseKeyFocus(bool reactivate) override;
    bool takeKeyFocusUnderPointer() override;
    void rebuildViews() override;

    // --- Panels per screen ------------------------------------------------------------------

    NotchPanel *mainPanel() const { return m_main.get(); }
    QList<NotchPanel *> extraPanels() const;
    // The main panel, then the extra panels in screen order.
    QList<NotchPanel *> allPanels() const;
    // The panel hanging from the screen under `point` (desktop points); the main panel when
    // there are no extra panels or none fits.
    NotchPanel *panelAt(QPointF point) const;
    bool hidesCards(const NotchPanel *panel) const;
    // The panel on which cards appear now; none when none qualifies.
    NotchPanel *cardPanel() const;
    bool isAtRest() const;
    // Fades `panel` to `alpha` (0.35 s ease-out in, 0.2 s ease-in out) unless that alpha is
    // already its target; at once when not animated or motion is reduced.
    void setPanelAlpha(NotchPanel *panel, bool animated, double alpha);
    void syncExtraPanels();
    void visibilityTick();
    // Asks the controller to choose its screen again when the main panel no longer hangs where
    // its target screen wants it.
    void checkScreenDrift();
    // How tall the main panel must be now; none: its full height.
    std::optional<double> compactPanelHeight() const;

    // --- Where the main panel takes clicks ----------------------------------------------------

    // The owner of the main panel's input shape; other parts add temporary regions through it
    // (PanelInputShape says how). Extra panels never take clicks.
    PanelInputShape &inputShape() { return m_inputShape; }
    // The main panel's clickable areas at `time`, panel points: the card while it drops and
    // shows, grown 8 pt as the pointer rules grow it, with a live swap's cards, the live-tabs pill
    // (6 pt and 12 pt) and the desk stack; the missed strip while missed notifications wait (not
    // during a file drag); the drop zone during a file drag. The notch at rest takes nothing.
    QRegion clickableRegion(double time) const;
    // Sets the input shape from the state of now (called before every frame of the main panel and
    // after every decision that changes it).
    void refreshInputShape();

    // --- Pointer --------------------------------------------------------------------------------

    // Every mouse event, from the pointer source (onPanel false) or a panel (onPanel true).
    void routeMouseEvent(PointerEventType type, bool onPanel);
    void pollPointer();
    bool isPolling() const { return m_pollTimer != 0; }
    bool isVisibilityTickRunning() const { return m_visibilityTimer != 0; }
    bool isFileDragging() const { return m_isFileDragging; }
    bool isPullActive() const { return m_pullStart.has_value() && !m_pullFired; }
    bool pressBeganOnPanel() const { return m_pressBeganOnPanel; }
    double safeModeUntil() const { return m_safeModeUntil; }
    int anomalyCount() const { return m_anomalyCount; }
    const QStringList &captureLog() const { return m_captureLog; }
    // The missed strip: x from the notch's left edge, y from -2, the notch's width, its height + 4.
    bool missedPillHit(QPointF panelPoint) const;
    // That strip while missed notifications wait; none otherwise.
    std::optional<QRectF> missedStrip() const;
    // The click diary line: uptime modulo 100000 with one decimal, "s ", the text; 40 kept.
    void logClick(const QString &text);
    QString diagnosticsPath() const;
    // The diagnostics text as it is written back: from 60001 characters on, its last 40000.
    static QString trimmedDiagnostics(QString text);

private:
    // Panels (NotchPanels.cpp).
    std::unique_ptr<NotchPanel> createPanel(const QRectF &frame);
    QRectF topCentre(const ScreenDescription &screen) const;
    QSizeF panelSize() const;
    bool lockWindowUp() const;
    void releaseClicks(NotchPanel *panel);
    void applyVisibility(bool idle);
    void startVisibilityTimer();
    void removeAlphaTarget(NotchPanel *panel);
    void dropPanel(std::unique_ptr<NotchPanel> panel);

    // Pointer (NotchPanelsPointer.cpp).
    QPointF toPanel(const NotchPanel *panel, QPointF point) const;
    bool buttonHeld() const;
    bool busy() const;
    void releasePath();
    QString hoverLine(bool overCard, bool overNotch, QPointF point) const;
    bool overCard(QPointF point, double time) const;
    bool overNotch(QPointF point) const;
    void startPollTimer();
    void stopPollTimer();

    // Clicks (NotchPanelsClicks.cpp).
    void recordPress(PointerEventType type, bool onPanel);
    void enterSafeMode(PointerEventType type);
    void writeClickDiagnostics();
    void handleFileDrag(PointerEventType type);
    void handlePull(PointerEventType type);
    void handleMissedClick(PointerEventType type);
    void handleReplyOutsideClick(PointerEventType type);
    void handleAskOutsideClick(PointerEventType type);
    void handleRightClick(PointerEventType type);
    bool mainPanelUnderPointer(QPointF point) const;
    bool outsideGrownBlob(QPointF panelPoint) const;
    void startEmptyTrayWatch();
    void playAlignmentTap();

    std::unique_ptr<PointerSource> m_ownPointer;
    std::unique_ptr<EventPoster> m_ownPoster;
    std::unique_ptr<ActiveWindow> m_ownActiveWindow;
    NotchController &m_controller;
    NotchModel &m_model;
    Scheduler &m_scheduler;
    Services m_services;
    NotchGestures &m_gestures;

    std::unique_ptr<NotchPanel> m_main;
    std::vector<std::unique_ptr<NotchPanel>> m_extras;
    QHash<const NotchPanel *, double> m_alphaTargets;
    QHash<const NotchPanel *, TimerId> m_fades;
    PanelInputShape m_inputShape;
    TimerId m_safeModeEnd = 0;
    TimerId m_pollTimer = 0;
    TimerId m_visibilityTimer = 0;
    bool m_monitorsInstalled = false;

    bool m_isFileDragging = false;
    bool m_dragShapeLogged = false;
    int m_dragChangeCount = 0;
    int m_fileDragGeneration = 0;
    double m_lastMouseDragTime = 0;
    bool m_pressBeganOnPanel = false;
    bool m_traceOverCard = false;
    bool m_traceOverNotch = false;
    double m_safeModeUntil = 0;
    int m_anomalyCount = 0;
    QStringList m_captureLog;
    std::optional<QPointF> m_pullStart;
    bool m_pullFired = false;
    TimerId m_emptyTrayWatch = 0;
    double m_trayIdle = 0;
    std::optional<QPointF> m_missedPress;
    bool m_rightPressInNotch = false;
    // The window that had the keyboard before a panel took it.
    std::optional<quint64> m_windowBeforeKey;
};
