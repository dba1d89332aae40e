/*
 * Checks the tray's view rules without drawing anything: TrayLayout's row and pile geometry,
 * TrayDotField's dot grid and light trail, the card and tool-bar models' texts and pills, and the
 * pill states' timed feedback. Layout and dot-field cases call value functions or step the field
 * by hand with explicit times. Model cases build a FileTray on the fixture's scheduler, attach a
 * TrayCardModel or TrayToolBarModel with setTray, change the tray and read what the model derives.
 * Timed pill cases advance the scheduler instead of sleeping, so the 1.4 s and 0.12 s windows are
 * hit exactly.
 */
#include "TrayTesting.h"

#include "Platform/HapticFeedback.h"
#include "Tray/FileTray.h"
#include "Tray/TrayCardModel.h"
#include "Tray/TrayDotField.h"
#include "Tray/TrayLayout.h"
#include "Tray/TrayPillState.h"
#include "Tray/TrayToolBarModel.h"

#include <QSignalSpy>
#include <cmath>

namespace {

TEST(TrayLayoutTest, RowPositionsScrollAndCentre)
{
    // Five items overflow by 98 points: the first centre at 57 unscrolled, the last at 287 fully scrolled.
    EXPECT_DOUBLE_EQ((TrayLayout{{344, 216}, 5, 0}.rowPosition(0).x()), 57);
    // Unscrolled, the fifth centre would sit at 57 + 4 × 82 = 385; scrolling by the whole 98-point
    // overflow brings it to 287.
    EXPECT_DOUBLE_EQ((TrayLayout{{344, 216}, 5, 98}.rowPosition(4).x()), 287);
    // The overflow grows by one spacing per item: 98 for five, 16 for four, so three items fit and
    // do not scroll.
    EXPECT_DOUBLE_EQ((TrayLayout{{344, 216}, 5, 0}.overflow()), 98);
    // Four items: a scroll of 100 clamps to the 16-point overflow.
    EXPECT_DOUBLE_EQ((TrayLayout{{344, 216}, 4, 100}.rowPosition(0).x()), 57 - 16);
    // Three fit: centred on the area's middle, 82 apart, no scrolling.
    const TrayLayout three{{344, 216}, 3, 50};
    // The scroll of 50 passed in has no effect, because three items leave no overflow to scroll
    // into.
    EXPECT_FALSE(three.scrollable());
    EXPECT_DOUBLE_EQ(three.rowPosition(1).x(), 172);
    EXPECT_DOUBLE_EQ(three.rowPosition(0).x(), 172 - 82);
    // The row's vertical centre is 104 (44 + 60); the pile test below expects the same 104.
    EXPECT_DOUBLE_EQ(three.rowPosition(0).y(), 44 + 60);
    // One item: centred.
    EXPECT_DOUBLE_EQ((TrayLayout{{344, 216}, 1, 0}.rowPosition(0).x()), 172);
    // A card too short for the chrome has an empty area, not a negative one.
    EXPECT_DOUBLE_EQ(TrayLayout::contentArea({344, 50}).height(), 0);
}

TEST(TrayLayoutTest, PileOfTenHidesTheDeepestAndStopsMovingAtDepthSeven)
{
    const TrayLayout layout{{344, 216}, 10, 0};
    // Depths 7, 8 and 9 share one centre and scale, so files deeper than seven stop moving further
    // into the pile.
    for (int depth : {7, 8, 9}) {
        const TrayLayout::Pile p = layout.pile(depth, {0, 0}, 1, 4, false, false);
        EXPECT_DOUBLE_EQ(p.centre.y(), 104 - 10.5) << depth;
        EXPECT_DOUBLE_EQ(p.scale, 0.86) << depth;
    }
    // Depths 8 and 9 are laid out but fully transparent, so a pile of ten shows at most eight
    // files (depths 0 to 7).
    EXPECT_DOUBLE_EQ(layout.pile(8, {}, 1, 0, false, false).opacity, 0);
    EXPECT_DOUBLE_EQ(layout.pile(9, {}, 1, 0, false, false).opacity, 0);
    EXPECT_NEAR(layout.pile(7, {}, 1, 0, false, false).opacity, 0.72, 1e-12);
    // The top file turns 0.7 of its tilt; a targeted pile grows, a lifted one fades.
    const TrayLayout::Pile top = layout.pile(0, {1, -1}, 1, 10, true, true);
    // A tilt argument of 10 at 0.7 gives the rotation of 7.
    EXPECT_DOUBLE_EQ(top.rotation, 7);
    // With both flags set, the top file is scaled to 1.07 and drawn at 0.22 opacity.
    EXPECT_DOUBLE_EQ(top.scale, 1.07);
    EXPECT_DOUBLE_EQ(top.opacity, 0.22);
    EXPECT_EQ(top.centre, QPointF(172 + 6, 104 - 4));
}

TEST(TrayDotFieldTest, GridOfTheTrayCard)
{
    // A 324 × 120 card gets 32 dots across and 12 down, 32 × 12 = 384; cols and rows hold one less
    // than the dots per line, hence the + 1.
    const TrayDotField::Grid g = TrayDotField::grid({324, 120});
    EXPECT_EQ(g.dots(), 384);
    EXPECT_EQ(g.cols + 1, 32);
    EXPECT_EQ(g.rows + 1, 12);
    EXPECT_DOUBLE_EQ(g.offX, 7);
    EXPECT_DOUBLE_EQ(g.offY, 5);
    // Smaller than one gap: a single dot, centred.
    const TrayDotField::Grid tiny = TrayDotField::grid({6, 4});
    EXPECT_EQ(tiny.dots(), 1);
    EXPECT_EQ(tiny.dot(0), QPointF(3, 2));
}

TEST(TrayDotFieldTest, FirstFrameStartsOnThePointerAndLaterFramesTrailIt)
{
    TrayDotField field;
    field.update({324, 120}, 1000, QPointF(100, 50));
    // lastTime 0: the step is clamped to 0.05 s.
    ASSERT_TRUE(field.light);
    // On the first frame the light jumps straight onto the pointer instead of trailing toward it.
    EXPECT_EQ(*field.light, QPointF(100, 50));
    EXPECT_DOUBLE_EQ(field.power, 0.3);
    EXPECT_DOUBLE_EQ(field.lift, 0.25);
    // One glow value per dot, the same 384 as the grid test.
    EXPECT_EQ(field.glow.size(), 384u);
    // A time at or before the last one advances nothing.
    field.update({324, 120}, 999, QPointF(200, 50));
    EXPECT_DOUBLE_EQ(field.power, 0.3);
    EXPECT_EQ(*field.light, QPointF(100, 50));
    // Without a pointer the light fades and is dropped once power reaches 0.
    for (int i = 1; i <= 3; ++i)
        field.update({324, 120}, 1000 + 0.05 * i, std::nullopt);
    // Three 0.05 s steps without a pointer take power from 0.3 down to 0, and the light is then
    // reset.
    EXPECT_FALSE(field.light);
    EXPECT_DOUBLE_EQ(field.power, 0);
}

TEST(TrayDotFieldTest, FullPowerOnADotGivesTheBrightestLook)
{
    TrayDotField field;
    // power and lift are set by hand so look() can be checked apart from update().
    field.power = 1;
    field.lift = 1;
    // look() takes one dot's glow; 1.0 is a fully lit dot.
    const TrayDotField::DotLook look = field.look(1.0f);
    EXPECT_TRUE(look.lit);
    EXPECT_NEAR(look.radius, 1.33, 1e-9);
    EXPECT_NEAR(look.opacity, 0.97, 1e-9);
    EXPECT_NEAR(look.haloRadius, 4.256, 1e-9);
    EXPECT_NEAR(look.haloOpacity, 0.2, 1e-7);
    // A dot under the light at full power glows fully.
    field.lastTime = 10;
    // The light sits on the first dot's exact position and is passed again as the pointer, so it
    // stays on that dot.
    field.light = TrayDotField::grid({324, 120}).dot(0);
    field.update({324, 120}, 10.016, field.light);
    EXPECT_FLOAT_EQ(field.glow[0], 1.0f);
    // A glow of 0.005 is not lit and gets the resting opacity 0.12.
    const TrayDotField::DotLook rest = field.look(0.005f);
    EXPECT_FALSE(rest.lit);
    EXPECT_DOUBLE_EQ(rest.opacity, 0.12);
}

class TrayStatusTest : public VirtualTimeTest
{
};

TEST_F(TrayStatusTest, StatusTextTakesTheFirstRuleThatApplies)
{
    FileTray tray(*scheduler);
    // A fresh tray has no status text.
    EXPECT_FALSE(TrayCardModel::statusText(tray));
    tray.setIsDraggingOut(true);
    EXPECT_EQ(TrayCardModel::statusText(tray), QStringLiteral("Rilascia in una cartella"));
    tray.setToolNote(QStringLiteral("Non riuscito"));
    EXPECT_EQ(TrayCardModel::statusText(tray), QStringLiteral("Non riuscito")); // a note beats the drag-out
    // Each step adds a state that outranks those already set: a running job over the note, then a
    // sending state over the job, so the order of these calls matters.
    tray.setWorking(TrayJob::zipAll());
    EXPECT_EQ(TrayCardModel::statusText(tray), TrayJob::zipAll().title());
    tray.setSendState(FileTray::SendState::sending);
    EXPECT_EQ(TrayCardModel::statusText(tray), QStringLiteral("Invio al dispositivo…"));
    tray.setSendState(FileTray::SendState::unavailable); // beats the running job
    EXPECT_EQ(TrayCardModel::statusText(tray), QString::fromUtf8("Invio non riuscito: il dispositivo non è raggiungibile"));
}

TEST(TrayCardTextsTest, ConfirmationTextsAndSweep)
{
    using S = FileTray::SendState;
    EXPECT_EQ(TrayCardModel::sentTitle(S::moved, 1), QStringLiteral("Spostato"));
    EXPECT_EQ(TrayCardModel::sentDetail(S::moved, 1), QStringLiteral("1 elemento spostato nella cartella"));
    EXPECT_EQ(TrayCardModel::sentTitle(S::copied, 3), QStringLiteral("Copiati"));
    EXPECT_EQ(TrayCardModel::sentDetail(S::copied, 3), QStringLiteral("3 elementi copiati nella cartella"));
    EXPECT_EQ(TrayCardModel::sentTitle(S::sent, 2), QStringLiteral("Inviato"));
    EXPECT_EQ(TrayCardModel::sentDetail(S::sent, 2), QStringLiteral("2 elementi inviati al dispositivo"));
    EXPECT_DOUBLE_EQ(TrayCardModel::spinnerSweep(0), 0.04);
    EXPECT_DOUBLE_EQ(TrayCardModel::spinnerSweep(1), 0.8);
    // spinnerSweep clamps its input: 7 gives the same 0.8 as 1.
    EXPECT_DOUBLE_EQ(TrayCardModel::spinnerSweep(7), 0.8);
    // At 0.5 the sweep has covered 0.75 of its 0.76 range, so it eases rather than growing
    // linearly.
    EXPECT_DOUBLE_EQ(TrayCardModel::spinnerSweep(0.5), 0.04 + 0.76 * 0.75);
    // A result's title wins over the job's; neither: empty.
    EXPECT_EQ(TrayCardModel::jobTitle(TrayJob::zipAll(), TrayResult{QStringLiteral("Fatto"), {}, false}),
              QStringLiteral("Fatto"));
    EXPECT_EQ(TrayCardModel::jobTitle(std::nullopt, std::nullopt), QString());
}

class TrayJobViewModelTest : public TrayFolderTest
{
};

TEST_F(TrayJobViewModelTest, BadgeOnlyFromTwoOutputsAndSpinnerWithoutOutputs)
{
    FileTray tray(*scheduler);
    TrayCardModel card;
    card.setTray(&tray);
    tray.add(write(QStringLiteral("a.pdf"), "x"));
    // A single output shows its icon but no count; the badge appears only from two outputs on.
    tray.setResult(TrayResult{QStringLiteral("ZIP pronto"), {write(QStringLiteral("a.zip"), "z")}, false});
    EXPECT_TRUE(card.jobShown());
    EXPECT_TRUE(card.showsResultIcon());
    EXPECT_EQ(card.resultBadge(), QString());
    tray.setResult(TrayResult{QStringLiteral("Pronti"),
                              {write(QStringLiteral("1.zip"), "z"), write(QStringLiteral("2.zip"), "z"),
                               write(QStringLiteral("3.zip"), "z")},
                              false});
    EXPECT_EQ(card.resultBadge(), QStringLiteral("3"));
    // No output: the spinner face with the result's title (and the button, which needs only a result).
    tray.setResult(TrayResult{QStringLiteral("Niente"), {}, false});
    EXPECT_TRUE(card.hasResult());
    EXPECT_FALSE(card.showsResultIcon());
    EXPECT_EQ(card.jobTitle(), QStringLiteral("Niente"));
    // Expanded, the job view does not cover the card.
    tray.setExpanded(true);
    EXPECT_FALSE(card.jobShown());
}

// The tray actions' surface the toolbar reads: the nearby device and the send.
class SendTargetActions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sendTarget MEMBER target NOTIFY sendTargetChanged)
public:
    // Emitting sendTargetChanged is what lets the tool bar re-read sendTarget; the test expects
    // exactly one changed signal from the bar per call.
    void setTarget(const QString &name)
    {
        target = name;
        Q_EMIT sendTargetChanged();
    }
    // Counts calls so the test can see that activating the send pill reached the actions object.
    Q_INVOKABLE void send() { ++sends; }
    QString target;
    int sends = 0;
Q_SIGNALS:
    void sendTargetChanged();
};

class TrayToolBarTest : public TrayFolderTest
{
protected:
    // Icon pills are listed by symbol and text pills by title, giving one list for rows that mix
    // both.
    QStringList titles(const TrayToolBarModel &bar)
    {
        QStringList list;
        for (const TrayToolBarModel::Pill &p : bar.pills())
            list << (p.text ? p.title : p.symbol);
        return list;
    }
};

TEST_F(TrayToolBarTest, CompressRowsByFilesAndPdfs)
{
    FileTray tray(*scheduler);
    TrayToolBarModel bar;
    bar.setTray(&tray);
    tray.add(write(QStringLiteral("one.pdf"), "%PDF-1.4"));
    tray.setTool(TrayTool::compress);
    // One PDF: the back chevron, a single ZIP choice and the PDF reduction.
    EXPECT_EQ(titles(bar), (QStringList{"chevron.left", "Crea ZIP", "Riduci PDF"}));
    tray.add(write(QStringLiteral("b.txt"), "b"));
    tray.add(write(QStringLiteral("c.txt"), "c"));
    tray.setTool(TrayTool::compress);
    // With three files, one of them a PDF, the ZIP choice splits into one archive or one per file.
    EXPECT_EQ(titles(bar), (QStringList{"chevron.left", "ZIP unico", "ZIP per file", "Riduci PDF"}));
    // index follows the pill's place in the row, here the fourth pill.
    EXPECT_EQ(bar.pills()[3].index, 3);
}

TEST_F(TrayToolBarTest, ImagesOnlyAndNoImages)
{
    FileTray tray(*scheduler);
    TrayToolBarModel bar;
    bar.setTray(&tray);
    // An empty tray: the main row, every pill disabled.
    for (const TrayToolBarModel::Pill &p : bar.pills())
        EXPECT_FALSE(p.enabled) << p.symbol.toStdString();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char *name : {"a.png", "b.png", "c.png"})
        tray.add(writeImage(QString::fromLatin1(name), image));
    tray.setTool(TrayTool::compress);
    // Three images and no PDF: the compress row offers the two ZIP choices and no PDF reduction.
    EXPECT_EQ(titles(bar), (QStringList{"chevron.left", "Un unico ZIP", "Uno per file"}));

    FileTray plain(*scheduler);
    TrayToolBarModel other;
    other.setTray(&plain);
    plain.add(write(QStringLiteral("note.txt"), "n"));
    const QList<TrayToolBarModel::Pill> main = other.pills();
    // A single text file on the main row with no device near gives compress, convert and copy.
    ASSERT_EQ(main.size(), 3) << "no nearby device: no send pill";
    EXPECT_TRUE(main[0].enabled);
    EXPECT_FALSE(main[1].enabled); // convert needs an image
    EXPECT_TRUE(main[2].enabled);
    // The copy pill, third, shows a checkmark as its done symbol.
    EXPECT_EQ(main[2].doneSymbol, QStringLiteral("checkmark"));
    plain.setTool(TrayTool::convert);
    const QList<TrayToolBarModel::Pill> convert = other.pills();
    // The convert row is the back pill plus four formats, all disabled because the tray holds no
    // image.
    ASSERT_EQ(convert.size(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(convert[i].enabled) << convert[i].title.toStdString();
    EXPECT_EQ(convert[1].help, QStringLiteral("Converti in JPG"));
}

// The send pill stands first on the main row only while a nearby device can take the files, and
// names it; the copy pill speaks of this keyboard's paste ("⌘V" used to be shown).
TEST_F(TrayToolBarTest, TheSendPillNamesTheNearbyDeviceAndGoesWithIt)
{
    FileTray tray(*scheduler);
    tray.add(write(QStringLiteral("a.txt"), "a"));
    SendTargetActions actions;
    TrayToolBarModel bar;
    bar.setTray(&tray);
    bar.setActions(&actions);
    struct Case
    {
        const char *name;
        QString target;
        QStringList symbols;
        QString firstHelp;
    };
    // The cases run in order on the same bar: a device appears, then leaves, and the row must
    // return to its first three pills.
    const Case cases[] = {
        {"no device near", {}, {"rectangle.compress.vertical", "photo.on.rectangle.angled", "doc.on.doc"},
         "Comprimi in ZIP"},
        {"a phone near", "Pixel di Ada",
         {TrayToolBarModel::airDropSymbol(), "rectangle.compress.vertical", "photo.on.rectangle.angled", "doc.on.doc"},
         "Invia a Pixel di Ada"},
        {"gone again", {}, {"rectangle.compress.vertical", "photo.on.rectangle.angled", "doc.on.doc"}, "Comprimi in ZIP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spy per case, so each setTarget is counted on its own.
        QSignalSpy changed(&bar, &TrayToolBarModel::changed);
        actions.setTarget(c.target);
        EXPECT_EQ(changed.count(), 1);
        const QList<TrayToolBarModel::Pill> pills = bar.pills();
        EXPECT_EQ(titles(bar), c.symbols);
        ASSERT_FALSE(pills.isEmpty());
        EXPECT_EQ(pills.first().help, c.firstHelp);
        for (int i = 0; i < pills.size(); ++i)
            EXPECT_EQ(pills[i].index, i) << "the reveal staggers by place";
        EXPECT_EQ(pills.last().help, QStringLiteral("Copia i file: poi incollali in una cartella con Ctrl+V"));
    }
    actions.setTarget(QStringLiteral("Pixel di Ada"));
    // With a device near, pill 0 is the send pill, so activate(0) calls the actions' send.
    bar.activate(0);
    EXPECT_EQ(actions.sends, 1);
}

TEST_F(TrayToolBarTest, SwitchToolDuringAJobOnlyPlaysTheHaptic)
{
    FileTray tray(*scheduler);
    RecordingHapticFeedback haptics;
    TrayToolBarModel bar;
    bar.setTray(&tray);
    bar.haptics = &haptics;
    bar.hapticsEnabled = [] { return true; };
    tray.add(write(QStringLiteral("a.txt"), "a"));
    tray.setToolNote(QStringLiteral("Non riuscito"));
    // With no job running, switchTool plays a haptic and changes the tool.
    bar.switchTool(TrayTool::compress);
    EXPECT_EQ(tray.tool(), TrayTool::compress);
    EXPECT_FALSE(tray.toolNote()); // opening a row clears the note
    tray.setWorking(TrayJob::zipAll());
    // During a job the switch still plays its haptic but leaves the tool as it was; two plays in
    // all.
    bar.switchTool(TrayTool::convert);
    EXPECT_EQ(tray.tool(), TrayTool::compress);
    EXPECT_EQ(haptics.played.size(), 2);
    EXPECT_FALSE(bar.pills()[0].enabled); // the back pill waits for the job
    EXPECT_FALSE(TrayToolBarModel::canAct(tray));
    // With haptics turned off, switching plays no feedback.
    bar.hapticsEnabled = [] { return false; };
    bar.switchTool(std::nullopt);
    EXPECT_EQ(haptics.played.size(), 2);
}

class TrayPillTest : public VirtualTimeTest
{
};

TEST_F(TrayPillTest, DoneSymbolStaysUntilOnePointFourSecondsAfterTheLastClick)
{
    TrayIconPillState copy;
    copy.setDoneSymbol(QStringLiteral("checkmark"));
    int actions = 0;
    QObject::connect(&copy, &TrayIconPillState::clicked, [&] { ++actions; });
    copy.click();
    scheduler->advance(1.0);
    copy.click();
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(copy.taps(), 2);
    // Clicks at 0 s and 1 s; the done symbol lasts 1.4 s after the second, so it holds at 2.39 s
    // and is gone at 2.41 s.
    scheduler->advance(1.39);
    EXPECT_TRUE(copy.done());
    scheduler->advance(0.02);
    EXPECT_FALSE(copy.done());
    EXPECT_NEAR(TrayIconPillState::revealDelay(3), 0.21, 1e-12);
    EXPECT_DOUBLE_EQ(TrayIconPillState::slideDelay(4), 0.2);
    // A view drawn this long after the pill came (a one-frame render) shows the reveal finished.
    EXPECT_TRUE(TrayIconPillState::revealDone(-1, 0));
    EXPECT_FALSE(TrayIconPillState::revealDone(3, 0.21));
    EXPECT_FALSE(TrayIconPillState::revealDone(3, 0.55));
    // Pill 3 starts its reveal at 0.21 s and counts as done from 0.56 s, 0.35 s later.
    EXPECT_TRUE(TrayIconPillState::revealDone(3, 0.56));
}

TEST_F(TrayPillTest, ADisabledPillNeitherBouncesNorActs)
{
    TrayIconPillState pill;
    pill.setEnabled(false);
    int actions = 0;
    QObject::connect(&pill, &TrayIconPillState::clicked, [&] { ++actions; });
    pill.setHovering(true);
    pill.click();
    // While disabled, neither the hover nor the click changes taps or emits clicked.
    EXPECT_EQ(pill.taps(), 0);
    EXPECT_EQ(actions, 0);
    pill.setEnabled(true);
    // Hover is set off and on again so the now enabled pill sees a fresh hover start.
    pill.setHovering(false);
    pill.setHovering(true);
    EXPECT_EQ(pill.taps(), 1); // an enabled hover bounces
    // A text pill shows pressed after a click and has dropped it by 0.12 s.
    TrayTextPillState text;
    text.click();
    EXPECT_TRUE(text.pressed());
    scheduler->advance(0.12);
    EXPECT_FALSE(text.pressed());
}

} // namespace

#include "TrayViewRulesTest.moc"
