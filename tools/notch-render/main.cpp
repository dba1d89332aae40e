// notch-render: draws the notch as the application would for a scenario's model state, to PNG.
#include "Meetings/MeetingAppMonitor.h"
#include "Notch/Core/NotchModel.h"
#include "sim/ScenarioRunner.h"
#include "Notch/Views/CardTextMasking.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/StackMotion.h"
#include "Notch/Views/ViewSnapshot.h"
#include "DrawingsRender.h"
#include "GaugeRender.h"
#include "AskRender.h"
#include "PopoverRender.h"
#include "Platform/MotionPreference.h"
#include "OnboardingRender.h"
#include "PrivateDisplay.h"
#include "SettingsRender.h"
#include "Settings/SettingsSection.h"
#include "App/InterfaceTranslations.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QRegularExpression>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillanthorPlugin)

namespace {

const char *helpText = R"(Renders the notch root view (or one named card view) for the model state that a
scenario reaches at a given time, to a PNG with a transparent background.

  notch-render --scenario FILE --at SECONDS --out FILE.png [options]

The scenario is the notch-sim format (see notch-sim --help). The model runs on a
virtual clock to the time given, then one frame is drawn at that time.

With a display (a desktop or Xvfb) the notch is drawn through the GPU path, the
blob shader and the cards' outlines included; without one the tool starts a private
Xvfb for that. QT_QPA_PLATFORM=offscreen (or no Xvfb) draws with the software
renderer, whose cards are clipped to their rectangle.

Options:
  --view NAME            draw only the current card in that view (NotificationCard,
                         PendingMorphCard, NeutralCard, ...) on a black card of the
                         card's size, with the frame's render values at that time
  --scale N              pixels per point (default: the scenario's backing scale)
  --sharing-hides-text   a meeting shares the screen with "hideTextWhileSharing" on
  --reduce-motion        motion is reduced (animated cards show their final picture)
  --language CODE        the interface in it, en, fr or es: its catalogue, dates and
                         numbers (any view below too; default: the system's formats, Italian)

Settings window and control kit (no scenario needed):
  --settings SECTION     the settings window at a section (general, appearance,
                         notifications, hud, devices, tray, aiTools, privacy, feedback)
  --pane                 with --settings: only the section's pane, at its full height,
                         over sample settings
  --kit                  a sheet of the settings control kit
  --appearance LOOK      light (default) or dark

Device drawings (no scenario needed):
  --drawings             the contact sheet of the fifteen device drawings
  --gauge                the menu-bar usage gauge: ticks and ring, translucent and dark,
                         8, 42, 100 and 95 %, over a light and a dark menu bar

Application shell (no scenario needed):
  --popover STATE        the menu popover: "setup" (before the onboarding) or "done"
  --hover ROW            with --popover: that row hovered (quit, aiUsage, update, ...)
  --waving-hand SECONDS  the greeting's waving hand that far into its wave
  (--appearance applies to the popover too)

Onboarding panel (no scenario needed):
  --onboarding STEP      welcome, features, integrations, permissions, done, or guide
                         (the compact strip), with --at seconds since it opened
  --feature N            with --onboarding: that tour row clicked first (2: the HUD)
  --all-granted          with --onboarding: every asked permission granted
  --onboarding-panel     with --scenario: the onboarding panel as the scenario's
                         onboarding steps left it at --at

Examples:
  xvfb-run -a notch-render --onboarding features --feature 2 --at 4 --out tour.png
  xvfb-run -a notch-render --scenario tests/fixtures/views/render-plain.json --at 1.2 --out plain.png
  notch-render --scenario render-pending.json --at 0.8 --view PendingMorphCard --out pending.png
  xvfb-run -a notch-render --settings general --appearance dark --out settings.png
  xvfb-run -a notch-render --popover done --appearance dark --hover quit --out popover.png
)";

// The value of `--name V` or `--name=V` on the command line, read before the application exists.
QString argument(int argc, char **argv, const char *name)
{
    const QByteArray flag = QByteArray("--") + name;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == flag && i + 1 < argc)
            return QString::fromLocal8Bit(argv[i + 1]);
        if (arg.startsWith(flag + '='))
            return QString::fromLocal8Bit(arg.mid(flag.size() + 1));
    }
    return {};
}

// A window on a display draws at the screen's pixel ratio: ask Qt for the one wanted, so the
// picture is drawn at that resolution rather than scaled afterwards.
void requestWindowScale(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    double scale = argument(argc, argv, "scale").toDouble();
    if (scale <= 0) {
        QString ignored;
        const std::optional<Scenario> scenario = Scenario::load(argument(argc, argv, "scenario"), &ignored);
        scale = scenario ? scenario->geometry.backingScale : 1;
    }
    if (scale >= 0.5 && scale <= 4)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
}

int fail(const QString &message)
{
    std::fprintf(stderr, "notch-render: %s\n", qPrintable(message));
    return 1;
}

// The settings window or the kit sheet, to --out.
int renderSettings(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out is required (see --help)"));
    const QString appearance = parser.value(QStringLiteral("appearance")).isEmpty()
        ? QStringLiteral("light")
        : parser.value(QStringLiteral("appearance"));
    if (appearance != QLatin1String("light") && appearance != QLatin1String("dark"))
        return fail(QStringLiteral("--appearance takes light or dark"));
    const QString section = parser.value(QStringLiteral("settings"));
    if (parser.isSet(QStringLiteral("settings")) && !SettingsSections::fromRawValue(section))
        return fail(QStringLiteral(
            "--settings takes general, appearance, notifications, hud, devices, tray, aiTools, privacy or feedback"));
    double scale = 1;
    if (parser.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || scale < 0.5 || scale > 4)
            return fail(QStringLiteral("--scale takes 0.5 to 4"));
    }
    SettingsRender::setDesktopApplications(parser.isSet(QStringLiteral("desktop-apps")));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QString error;
    const QImage image = parser.isSet(QStringLiteral("kit"))
        ? SettingsRender::kit(engine, appearance, scale, &error)
        : parser.isSet(QStringLiteral("pane")) ? SettingsRender::pane(engine, section, appearance, scale, &error)
                                               : SettingsRender::window(engine, section, appearance, scale, &error);
    if (image.isNull())
        return fail(error.isEmpty() ? QStringLiteral("nothing could be rendered") : error);
    const QString out = parser.value(QStringLiteral("out"));
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %dx%d px, settings %s (%s)\n", qPrintable(out), image.width(), image.height(),
                parser.isSet(QStringLiteral("kit")) ? "kit" : qPrintable(section), qPrintable(appearance));
    return 0;
}

// The onboarding panel at a step, to --out.
int renderOnboarding(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out is required (see --help)"));
    OnboardingRender::Request request;
    request.step = parser.value(QStringLiteral("onboarding"));
    if (!OnboardingRender::knownStep(request.step))
        return fail(QStringLiteral("--onboarding takes welcome, features, integrations, permissions, done or guide"));
    bool ok = true;
    if (parser.isSet(QStringLiteral("at")))
        request.at = parser.value(QStringLiteral("at")).toDouble(&ok);
    if (!ok || request.at < 0 || request.at > 60)
        return fail(QStringLiteral("--at takes seconds from 0 to 60"));
    if (parser.isSet(QStringLiteral("feature"))) {
        request.feature = parser.value(QStringLiteral("feature")).toInt(&ok);
        if (!ok || request.feature < 0 || request.feature > 10)
            return fail(QStringLiteral("--feature takes a feature number from 0 to 10"));
    }
    if (parser.isSet(QStringLiteral("scale"))) {
        request.scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || request.scale < 0.5 || request.scale > 4)
            return fail(QStringLiteral("--scale takes 0.5 to 4"));
    }
    request.allGranted = parser.isSet(QStringLiteral("all-granted"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QString error;
    const QImage image = OnboardingRender::panel(engine, request, &error);
    if (image.isNull())
        return fail(error.isEmpty() ? QStringLiteral("nothing could be rendered") : error);
    const QString out = parser.value(QStringLiteral("out"));
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %dx%d px, onboarding %s at %.3f s\n", qPrintable(out), image.width(), image.height(),
                qPrintable(request.step), request.at);
    return 0;
}

// The onboarding panel a scenario's onboarding steps reach at `at`, to --out.
int renderScenarioOnboarding(const QCommandLineParser &parser, ScenarioRunner &runner, double scale, double at)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QString error;
    const QImage image = OnboardingRender::scenarioPanel(engine, runner, at, scale, &error);
    if (image.isNull())
        return fail(error.isEmpty() ? QStringLiteral("nothing could be rendered") : error);
    const QString out = parser.value(QStringLiteral("out"));
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %dx%d px, onboarding of the scenario at %.3f s\n", qPrintable(out), image.width(),
                image.height(), at);
    return 0;
}

// The popover or the waving hand, to --out.
int renderShell(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out is required (see --help)"));
    const QString appearance = parser.value(QStringLiteral("appearance")).isEmpty()
        ? QStringLiteral("light")
        : parser.value(QStringLiteral("appearance"));
    if (appearance != QLatin1String("light") && appearance != QLatin1String("dark"))
        return fail(QStringLiteral("--appearance takes light or dark"));
    double scale = 1;
    if (parser.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || scale < 0.5 || scale > 4)
            return fail(QStringLiteral("--scale takes 0.5 to 4"));
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QString error;
    QImage image;
    QString what;
    if (parser.isSet(QStringLiteral("popover"))) {
        const QString state = parser.value(QStringLiteral("popover"));
        if (state != QLatin1String("setup") && state != QLatin1String("done"))
            return fail(QStringLiteral("--popover takes setup or done"));
        const QString hover = parser.value(QStringLiteral("hover"));
        if (!hover.isEmpty() && !QRegularExpression(QStringLiteral("^[A-Za-z]+$")).match(hover).hasMatch())
            return fail(QStringLiteral("--hover takes a row id such as quit"));
        image = PopoverRender::popover(engine, state, appearance, hover, scale, &error);
        what = QStringLiteral("popover %1 (%2)").arg(state, appearance);
    } else {
        bool ok = false;
        const double seconds = parser.value(QStringLiteral("waving-hand")).toDouble(&ok);
        if (!ok || seconds < 0 || seconds > 3600)
            return fail(QStringLiteral("--waving-hand takes seconds from 0 to 3600"));
        image = PopoverRender::wavingHand(engine, seconds, scale, &error);
        what = QStringLiteral("waving hand at %1 s").arg(seconds);
    }
    if (image.isNull())
        return fail(error.isEmpty() ? QStringLiteral("nothing could be rendered") : error);
    const QString out = parser.value(QStringLiteral("out"));
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %dx%d px, %s\n", qPrintable(out), image.width(), image.height(), qPrintable(what));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the picture is still drawn through GL, on a private Xvfb; the software
    // renderer (no effects, so no card outlines) is the fallback when none can be started.
    const std::unique_ptr<PrivateDisplay> privateDisplay = PrivateDisplay::startIfHeadless();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    requestWindowScale(argc, argv);
    // The language is the process's before the application exists, as the application does it.
    const QString language = argument(argc, argv, "language");
    const bool knownLanguage = language.isEmpty() || QStringList{"it", "en", "fr", "es"}.contains(language);
    if (!language.isEmpty() && knownLanguage)
        qputenv("LANGUAGE", language.toUtf8());
    QGuiApplication app(argc, argv);
    if (!knownLanguage)
        return fail(QStringLiteral("--language takes it, en, fr or es"));
    InterfaceTranslations translations;
    if (!language.isEmpty())
        translations.install(language);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(helpText));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("scenario"), QStringLiteral("Scenario file."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("at"), QStringLiteral("Scenario time to draw, in seconds."), QStringLiteral("seconds")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file to write."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("view"), QStringLiteral("Card view to draw alone."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("scale"), QStringLiteral("Pixels per point."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("sharing-hides-text"), QStringLiteral("Shared text is hidden.")});
    parser.addOption({QStringLiteral("reduce-motion"), QStringLiteral("Motion is reduced.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("Interface language: it, en, fr or es."),
                      QStringLiteral("code")});
    parser.addOption(
        {QStringLiteral("settings"), QStringLiteral("Settings section to draw."), QStringLiteral("section")});
    parser.addOption({QStringLiteral("kit"), QStringLiteral("Draw the settings control kit.")});
    parser.addOption({QStringLiteral("pane"), QStringLiteral("With --settings: the pane alone, full height.")});
    parser.addOption({QStringLiteral("desktop-apps"),
                      QStringLiteral("With --settings: the notifying applications of this desktop's entries "
                                     "(XDG_DATA_HOME, XDG_DATA_DIRS), not the sample.")});
    parser.addOption({QStringLiteral("appearance"), QStringLiteral("light or dark."), QStringLiteral("look")});
    parser.addOption({QStringLiteral("drawings"), QStringLiteral("Draw the device drawings' contact sheet.")});
    parser.addOption({QStringLiteral("gauge"), QStringLiteral("Draw the menu-bar usage gauge's contact sheet.")});
    parser.addOption({QStringLiteral("popover"), QStringLiteral("Menu popover: setup or done."), QStringLiteral("state")});
    parser.addOption({QStringLiteral("hover"), QStringLiteral("Popover row to hover."), QStringLiteral("row")});
    parser.addOption(
        {QStringLiteral("waving-hand"), QStringLiteral("Waving hand at that time."), QStringLiteral("seconds")});
    parser.addOption({QStringLiteral("onboarding"),
                      QStringLiteral("Onboarding panel at a step (welcome, features, integrations, permissions, done, guide)."),
                      QStringLiteral("step")});
    parser.addOption({QStringLiteral("feature"), QStringLiteral("Tour row to click first (0-10)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("all-granted"), QStringLiteral("Every asked permission is granted.")});
    parser.addOption({QStringLiteral("onboarding-panel"), QStringLiteral("With --scenario: the scenario's onboarding panel.")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("onboarding")))
        return renderOnboarding(parser);

    if (parser.isSet(QStringLiteral("drawings")) || parser.isSet(QStringLiteral("gauge"))) {
        const double sheetScale = parser.isSet(QStringLiteral("scale")) ? parser.value(QStringLiteral("scale")).toDouble() : 2;
        if (!(sheetScale >= 0.5 && sheetScale <= 4) || !parser.isSet(QStringLiteral("out")))
            return fail(QStringLiteral("--drawings needs --out and a --scale from 0.5 to 4"));
        const bool gauge = parser.isSet(QStringLiteral("gauge"));
        const QImage sheet = gauge ? GaugeRender::sheet(sheetScale) : DrawingsRender::sheet(sheetScale);
        if (!sheet.save(parser.value(QStringLiteral("out")), "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(parser.value(QStringLiteral("out"))));
        std::printf("%s: %dx%d px, %s\n", qPrintable(parser.value(QStringLiteral("out"))), sheet.width(),
                    sheet.height(), gauge ? "usage gauge" : "device drawings");
        return 0;
    }

    if (parser.isSet(QStringLiteral("popover")) || parser.isSet(QStringLiteral("waving-hand")))
        return renderShell(parser);

    if (parser.isSet(QStringLiteral("settings")) || parser.isSet(QStringLiteral("kit")))
        return renderSettings(parser);

    if (!parser.isSet(QStringLiteral("scenario")) || !parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--scenario and --out are required (see --help)"));
    bool ok = true;
    const double at = parser.isSet(QStringLiteral("at")) ? parser.value(QStringLiteral("at")).toDouble(&ok) : 0;
    if (!ok || at < 0 || at > Scenario::maxDuration)
        return fail(QStringLiteral("--at takes seconds from 0 to %1").arg(Scenario::maxDuration));
    const QString viewName = parser.value(QStringLiteral("view"));
    if (!viewName.isEmpty() && !QRegularExpression(QStringLiteral("^[A-Z][A-Za-z0-9]*$")).match(viewName).hasMatch())
        return fail(QStringLiteral("--view takes a view name such as NotificationCard"));

    QString error;
    const std::optional<Scenario> scenario = Scenario::load(parser.value(QStringLiteral("scenario")), &error);
    if (!scenario)
        return fail(error);

    double scale = scenario->geometry.backingScale;
    if (parser.isSet(QStringLiteral("scale"))) {
        scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || scale < 0.5 || scale > 4)
            return fail(QStringLiteral("--scale takes 0.5 to 4"));
    }

    ScenarioRunner runner(*scenario);
    // The stacks' movements are stamped as the scenario changes them, as in the running notch.
    StackMotion::of(&runner.model());
    CardTextMasking::shared().setSharingHidesText(parser.isSet(QStringLiteral("sharing-hides-text")));
    if (parser.isSet(QStringLiteral("reduce-motion")))
        MotionPreference::setReduced(true);
    if (parser.isSet(QStringLiteral("onboarding-panel")))
        return renderScenarioOnboarding(parser, runner, scale, at);
    runner.runUntil(at);
    NotchModel *model = &runner.model();
    const double time = runner.modelTime(at);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The render values of the frame at that time, as the root view would hand them on.
    NotchFrame frame;
    frame.setModel(model);
    frame.advance(time);

    std::unique_ptr<QObject> object;
    std::unique_ptr<CardViewStage> stage;
    QQuickItem *item = nullptr;
    QSize size;
    if (viewName.isEmpty()) {
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nNotchRootView { live: false }",
                          QUrl(QStringLiteral("qrc:/notch-render/Root.qml")));
        object.reset(component.create());
        item = qobject_cast<QQuickItem *>(object.get());
        if (!item)
            return fail(component.errorString().trimmed());
        size = model->geometry().panelSize.toSize() + QSize(0, int(model->lockExtraHeight()));
        item->setSize(QSizeF(size));
        item->setProperty("model", QVariant::fromValue(static_cast<QObject *>(model)));
        // A scenario with meeting steps hands its meeting monitor on, as the application does.
        if (QObject *meetings = static_cast<QObject *>(runner.meetingMonitor()))
            item->setProperty("meetings", QVariant::fromValue(meetings));
        item->property("frame").value<NotchFrame *>()->advance(time);
    } else {
        if (!model->current())
            return fail(QStringLiteral("no card is current at %1 s, nothing to draw in %2").arg(at).arg(viewName));
        const QSizeF card = askPanelCardSize(*model->current(), model->cardSize(*model->current()));
        stage = std::make_unique<CardViewStage>(engine, viewName, *model->current(), frame.cardRender(), card,
                                                NotchModel::cardCornerRadius(card.width(), card.height()));
        item = stage->item();
        if (!item || !stage->view())
            return fail(stage->error());
        size = card.toSize();
    }

    const QImage image = ViewSnapshot::render(item, size, scale);
    if (image.isNull())
        return fail(QStringLiteral("nothing could be rendered"));
    const QString out = parser.value(QStringLiteral("out"));
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("%s: %dx%d px (%gx), %s at %.3f s%s\n", qPrintable(out), image.width(), image.height(), scale,
                viewName.isEmpty() ? "notch" : qPrintable(viewName), at,
                ViewSnapshot::offscreen() ? ", software renderer" : "");
    return 0;
}
