/*
 * Test scaffolding for the panel controller. RecordingGestures takes the calls the pointer
 * machinery makes: it appends them to a shared log or to public fields, and passes hover state and
 * tray requests on to the model. PanelsTest builds a NotchPanels host from a scripted pointer, a
 * recording poster, a recording active window and a factory that makes recording panels. Tests
 * call startPanels() first; after that, host, gestures and made point into the live controller,
 * and the geometry and log helpers rely on that.
 */
#pragma once

#include "Controller/NotchPanels.h"
#include "ControllerTestSupport.h"
#include "Notch/Core/NotchRenderState.h"

// What the pointer machinery asked of the model, with the tray request kept on the model.
class RecordingGestures final : public NotchGestures
{
public:
    // The log pointer is dereferenced at once and kept as a reference, so it must be non-null and
    // outlive this object; the model is likewise held by reference.
    RecordingGestures(NotchModel &model, QStringList *log) : m_model(model), m_log(*log) {}

    // Keeps the latest arguments for tests to inspect and also pushes both flags onto the model,
    // so code reading hover from the model sees what the pointer machinery reported.
    void setHover(bool overCard, bool overNotch, std::optional<QPointF> point) override
    {
        hoverCard = overCard;
        hoverNotch = overNotch;
        hoverPoint = point;
        m_model.setIsHoveringCard(overCard);
        m_model.setIsHoveringNotch(overNotch);
    }
    // Every distance is appended in call order and nothing is logged, so tests compare this list
    // rather than the log.
    void pull(double distance) override { pulls << distance; }
    void endPull() override { m_log << QStringLiteral("model.endPull"); }
    // Besides logging, sets trayRequested on the model so logic reading the model behaves as if
    // the tray had been asked for; closeTray clears the same flag.
    void openTray() override
    {
        m_log << QStringLiteral("model.openTray");
        m_model.trayRequested = true;
    }
    void closeTray() override
    {
        m_log << QStringLiteral("model.closeTray");
        m_model.trayRequested = false;
    }
    // The default dropZone is an empty rectangle, which contains no point, so every drop misses
    // until a test sets it.
    bool dropZoneContains(QPointF point) const override { return dropZone.contains(point); }
    void toggleMissedList() override { m_log << QStringLiteral("model.toggleMissedList"); }

    bool hoverCard = false;
    bool hoverNotch = false;
    std::optional<QPointF> hoverPoint;
    QList<double> pulls;
    QRectF dropZone;

private:
    NotchModel &m_model;
    QStringList &m_log;
};

// The controller with the real panel logic over recording panels and a scripted pointer.
// Panels are named "main", then "extra1", "extra2"… in the order they are made.
class PanelsTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        withPanels = false;
    }

    // Builds the controller with make(), hands it a NotchPanels host made from this fixture's
    // fakes, then starts it. The lambdas capture this and read fixture fields on each call, so a
    // test may change dragChangeCount, dragHoldsFiles, trayFiles, panelsBuildable or realPanels
    // after startup and the panels see the new values.
    NotchPanels &startPanels()
    {
        make();
        NotchPanels::Services s;
        s.pointer = &pointer;
        s.poster = &poster;
        s.makePanel = [this](const QRectF &frame) -> std::unique_ptr<NotchPanel> {
            // A set realPanels takes precedence over everything below, panelsBuildable included.
            if (realPanels)
                return realPanels(frame);
            // Returning null lets a test make panel creation fail.
            if (!panelsBuildable)
                return nullptr;
            // The first panel, or any panel made while host is null or has no main panel, is named
            // main; each other one takes the next extra number. For example, three makes after
            // startup give main, extra1, extra2. extrasMade is never reset, so numbering keeps
            // climbing.
            const QString name = made.isEmpty() || !host || !host->mainPanel()
                ? QStringLiteral("main")
                : QStringLiteral("extra") + QString::number(++extrasMade);
            auto panel = std::make_unique<RecordingNotchPanel>(name, frame, &log);
            // made keeps raw pointers in creation order; ownership passes to the caller with the
            // unique_ptr.
            made << panel.get();
            return panel;
        };
        // The gestures object is moved into the services and so is owned by NotchPanels; the
        // fixture keeps only a raw pointer for reading.
        auto recording = std::make_unique<RecordingGestures>(model(), &log);
        gestures = recording.get();
        s.gestures = std::move(recording);
        s.drag.changeCount = [this] { return dragChangeCount; };
        s.drag.holdsFileURLs = [this] { return dragHoldsFiles; };
        s.diagnosticsFolder = tempDir.filePath(QStringLiteral("support"));
        s.trayHoldsFiles = [this] { return trayFiles; };
        s.activeWindow = &activeWindow;
        auto panels = std::make_unique<NotchPanels>(*controller, std::move(s), *scheduler);
        // host is assigned only after construction, so any panel made from inside the NotchPanels
        // constructor sees host null and is named main.
        host = panels.get();
        controller->setPanelHost(std::move(panels));
        controller->start();
        return *host;
    }

    // Holds only after startPanels and when the main panel came from the recording factory, not
    // from realPanels.
    RecordingNotchPanel &main() { return *static_cast<RecordingNotchPanel *>(host->mainPanel()); }

    // Puts a card on show with its springs settled.
    void showCard(NotchNotification::Kind kind = NotchNotification::Kind::standard)
    {
        NotchNotification c(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                            NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
        c.kind = kind;
        model().setCurrent(c);
        model().setPhase(NotchModel::Phase::shown);
        model().retargetCardSprings();
        // Three seconds of virtual time give the retargeted springs time to settle before tests
        // read geometry.
        scheduler->advance(3);
    }

    QRectF blob() { return model().renderState(model().now()).blobRect; }
    // A panel point of the main panel as a desktop point.
    QPointF desktop(QPointF panelPoint) { return host->mainPanel()->frame().topLeft() + panelPoint; }
    QRectF notchInPanel()
    {
        const QSizeF notch = model().geometry().notchSize;
        // The notch is centred on the top edge of the main panel. A 400-wide panel with a 200×32
        // notch gives x 100, y 0, size 200×32.
        return QRectF(host->mainPanel()->frame().width() / 2 - notch.width() / 2, 0, notch.width(), notch.height());
    }
    int linesWith(const QString &text) const
    {
        // Each capture-log line counts at most once, however often text occurs in it.
        int count = 0;
        for (const QString &line : host->captureLog())
            count += line.contains(text) ? 1 : 0;
        return count;
    }

    ScriptedPointerSource pointer;
    RecordingEventPoster poster;
    RecordingActiveWindow activeWindow;
    NotchPanels *host = nullptr;
    RecordingGestures *gestures = nullptr;
    QList<RecordingNotchPanel *> made;
    int extrasMade = 0;
    // Cleared, makePanel returns null, unless realPanels is set.
    bool panelsBuildable = true;
    // Set: the panels are made by it instead of recording panels.
    NotchPanels::PanelFactory realPanels;
    int dragChangeCount = 0;
    bool dragHoldsFiles = false;
    bool trayFiles = false;
};
