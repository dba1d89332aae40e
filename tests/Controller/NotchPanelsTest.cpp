#include "PanelsTestSupport.h"

#include <QFile>

namespace {

const QRectF builtIn(0, 0, 1512, 982);

} // namespace

TEST_F(PanelsTest, MainPanelHangsFromTheTopCentreAndLetsClicksThroughWhileIdle)
{
    NotchPanels &panels = startPanels();
    ASSERT_TRUE(panels.mainPanel());
    const QSizeF size = model().geometry().panelSize;
    EXPECT_EQ(size, QSizeF(540, 434));
    EXPECT_EQ(main().frame(), QRectF(756 - 270, 0, 540, 434));
    EXPECT_TRUE(main().visible);
    EXPECT_TRUE(main().ignoresMouseEvents());
    EXPECT_TRUE(panels.extraPanels().isEmpty());
    EXPECT_TRUE(pointer.running) << "the pointer source reports other applications' events";

    scheduler->advance(2);
    ASSERT_TRUE(panels.isAtRest());
    EXPECT_TRUE(main().ignoresMouseEvents());
    EXPECT_EQ(main().alpha(), 0) << "a hardware notch needs no drawing at rest";
    EXPECT_FALSE(panels.isPolling());
    EXPECT_FALSE(panels.isVisibilityTickRunning()) << "nothing ticks at rest";
}

TEST_F(PanelsTest, DrawnNotchKeptAtRestStaysOpaque)
{
    screens = {plainScreen(QStringLiteral("Monitor"), QRectF(0, 0, 1920, 1080), 24)};
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    ASSERT_TRUE(panels.isAtRest());
    EXPECT_EQ(main().alpha(), 1);
    defaults->set(QStringLiteral("fakeNotchAtRest"), false);
    scheduler->advance(1);
    EXPECT_EQ(main().alpha(), 0);
}

TEST_F(PanelsTest, CardBlobCapturesEightPointsAroundItButNotNine)
{
    NotchPanels &panels = startPanels();
    showCard();
    const QRectF b = blob();
    ASSERT_GT(b.width(), 100);
    const double y = b.center().y();

    pointer.send(PointerEventType::moved, desktop({b.left() - 9, y}));
    EXPECT_TRUE(main().ignoresMouseEvents());
    EXPECT_FALSE(gestures->hoverCard);

    pointer.send(PointerEventType::moved, desktop({b.left() - 8, y}));
    EXPECT_FALSE(main().ignoresMouseEvents()) << "8 pt left of the blob is still the card";
    EXPECT_TRUE(gestures->hoverCard);
    EXPECT_TRUE(panels.isPolling()) << "the 30 Hz poll runs while the panel takes clicks";
    EXPECT_EQ(linesWith(QStringLiteral("CATTURA schermo 0 · tasto false · dal pannello false")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("HOVER card true · notch false")), 1);

    // Leaving without a button: the poll itself notices and releases, then stops.
    pointer.moveTo(desktop({b.right() + 9, y}));
    scheduler->advance(0.05);
    EXPECT_TRUE(main().ignoresMouseEvents());
    EXPECT_FALSE(panels.isPolling());
    EXPECT_EQ(linesWith(QStringLiteral("rilascia")), 1);
}

TEST_F(PanelsTest, NotchHoverAreaIsTwelvePointsWiderEachSide)
{
    startPanels();
    const QRectF notch = notchInPanel();
    pointer.send(PointerEventType::moved, desktop({notch.left() - 12, 10}));
    EXPECT_TRUE(gestures->hoverNotch);
    pointer.send(PointerEventType::moved, desktop({notch.left() - 13, 10}));
    EXPECT_FALSE(gestures->hoverNotch);
    EXPECT_TRUE(main().ignoresMouseEvents()) << "hovering the notch alone takes no clicks";
}

TEST_F(PanelsTest, ButtonHeldFromOutsideIsRefusedOnceAndCapturedAfterTheRelease)
{
    NotchPanels &panels = startPanels();
    showCard();
    const QPointF onCard = desktop(blob().center());

    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    pointer.send(PointerEventType::leftDragged, onCard);
    scheduler->advance(0.1);
    pointer.send(PointerEventType::leftDragged, onCard + QPointF(3, 0));
    scheduler->advance(0.1);
    EXPECT_TRUE(main().ignoresMouseEvents()) << "a press that began elsewhere is not taken over";
    EXPECT_EQ(linesWith(QStringLiteral(
                  "RIFIUTATO catturare a tasto premuto · pannello false · tiro false · card true · perse false")),
              1);

    pointer.send(PointerEventType::leftUp);
    scheduler->advance(0.25);
    EXPECT_FALSE(main().ignoresMouseEvents());
    EXPECT_EQ(linesWith(QStringLiteral("RIFIUTATO")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("CATTURA")), 1);
    EXPECT_FALSE(panels.pressBeganOnPanel());
}

TEST_F(PanelsTest, PressOnTheCardKeepsCapturingUntilReleaseAndQuarterSecond)
{
    startPanels();
    showCard();
    const QPointF onCard = desktop(blob().center());
    pointer.send(PointerEventType::moved, onCard);
    ASSERT_FALSE(main().ignoresMouseEvents());

    main().onPointerEvent(PointerEventType::leftDown);
    pointer.setButtons(Qt::LeftButton);
    pointer.moveTo(QPointF(100, 700));
    main().onPointerEvent(PointerEventType::leftDragged);
    scheduler->advance(0.5);
    EXPECT_FALSE(main().ignoresMouseEvents()) << "the drag that began on the card is not cut";

    pointer.setButtons(Qt::NoButton);
    pointer.send(PointerEventType::moved);
    EXPECT_TRUE(main().ignoresMouseEvents());
}

TEST_F(PanelsTest, LostClickGivesEightSecondsOfSafeModeOneReleaseAndADiagnosticsBlock)
{
    NotchPanels &panels = startPanels();
    showCard();
    const QPointF onCard = desktop(blob().center());

    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    pointer.moveTo(onCard);
    pointer.setButtons(Qt::NoButton);
    main().setIgnoresMouseEvents(false); // the window system delivered the release to the panel
    main().onPointerEvent(PointerEventType::leftUp);

    EXPECT_EQ(panels.anomalyCount(), 1);
    EXPECT_DOUBLE_EQ(panels.safeModeUntil(), scheduler->uptime() + 8);
    EXPECT_TRUE(main().ignoresMouseEvents());
    ASSERT_EQ(poster.posted.size(), 1);
    EXPECT_EQ(poster.posted.first().first, PointerEventType::leftUp);
    EXPECT_EQ(poster.posted.first().second, onCard);
    EXPECT_EQ(linesWith(QStringLiteral("s ANOMALIA #1: rilascio arrivato al pannello senza la pressione → modalità "
                                       "sicura 8 s + rilascio inviato all'app")),
              1);

    QFile file(panels.diagnosticsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("== "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" · anomalia n. 1 in questa sessione ==\n"
                                             "Clic del pannello (ultimi cambi, più recente in fondo)\n  ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("modalità sicura 8 s + rilascio inviato all'app\n\n")));

    // Safe mode: the card is under the pointer, yet nothing captures for 8 s.
    for (int i = 0; i < 7; ++i) {
        pointer.send(PointerEventType::moved, onCard + QPointF(i, 0));
        scheduler->advance(1);
        EXPECT_TRUE(main().ignoresMouseEvents()) << i;
    }
    scheduler->advance(1);
    pointer.send(PointerEventType::moved, onCard);
    EXPECT_FALSE(main().ignoresMouseEvents()) << "capturing resumes by itself";
}

TEST_F(PanelsTest, NoAnomalyFromTheGlobalMonitorOrDuringDrags)
{
    NotchPanels &panels = startPanels();
    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    pointer.send(PointerEventType::leftUp);
    EXPECT_EQ(panels.anomalyCount(), 0) << "a release the global monitor saw is never an anomaly";

    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    pointer.setButtons(Qt::NoButton);
    model().setIsDraggingCard(true);
    main().onPointerEvent(PointerEventType::leftUp);
    EXPECT_EQ(panels.anomalyCount(), 0) << "a card drag ends on the panel";
    model().setIsDraggingCard(false);

    main().onPointerEvent(PointerEventType::leftDown);
    main().onPointerEvent(PointerEventType::leftUp);
    EXPECT_EQ(panels.anomalyCount(), 0);
    EXPECT_TRUE(poster.posted.isEmpty());
}

TEST_F(PanelsTest, ThirdAnomalyKeepsSafeModeForGood)
{
    NotchPanels &panels = startPanels();
    for (int i = 0; i < 3; ++i) {
        pointer.send(PointerEventType::rightDown, QPointF(100, 700));
        pointer.setButtons(Qt::NoButton);
        main().onPointerEvent(PointerEventType::rightUp);
    }
    EXPECT_EQ(panels.anomalyCount(), 3);
    EXPECT_GT(panels.safeModeUntil(), scheduler->uptime() + 1e8);
    EXPECT_EQ(linesWith(QStringLiteral(
                  "ANOMALIA #3: rilascio arrivato al pannello senza la pressione → modalità sicura fino al riavvio")),
              1);
    scheduler->advance(3600);
    showCard();
    pointer.send(PointerEventType::moved, desktop(blob().center()));
    EXPECT_TRUE(main().ignoresMouseEvents()) << "an hour later the card still takes no clicks";
    ASSERT_EQ(poster.posted.size(), 3);
    EXPECT_EQ(poster.posted.last().first, PointerEventType::rightUp);
    QFile file(panels.diagnosticsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral(" in questa sessione ==")), 3);
}

TEST(ClickDiagnostics, FileIsCutToItsLastFortyThousandCharactersPastSixtyThousand)
{
    struct Case
    {
        const char *name;
        qsizetype size;
        qsizetype expected;
    };
    const Case cases[] = {{"60000 stays whole", 60000, 60000}, {"60001 is cut", 60001, 40000}, {"short", 10, 10}};
    for (const Case &c : cases) {
        QString text(c.size - 1, QLatin1Char('x'));
        text += QLatin1Char('E');
        const QString trimmed = NotchPanels::trimmedDiagnostics(text);
        EXPECT_EQ(trimmed.size(), c.expected) << c.name;
        EXPECT_TRUE(trimmed.endsWith(QLatin1Char('E'))) << "the newest blocks are kept: " << c.name;
    }
}

TEST_F(PanelsTest, ClickDiaryKeepsFortyLines)
{
    NotchPanels &panels = startPanels();
    for (int i = 0; i < 45; ++i)
        panels.logClick(QStringLiteral("riga %1").arg(i));
    ASSERT_EQ(panels.captureLog().size(), 40);
    EXPECT_TRUE(panels.captureLog().first().endsWith(QStringLiteral("s riga 5")));
    EXPECT_EQ(panels.captureLog().last(), QStringLiteral("%1s riga 44").arg(scheduler->uptime(), 0, 'f', 1));
}
