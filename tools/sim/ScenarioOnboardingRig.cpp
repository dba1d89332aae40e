#include "sim/ScenarioOnboardingRig.h"

#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "Platform/HapticFeedback.h"

#include <QJsonArray>

namespace {

const QStringList &onboardingRigPermissionNames()
{
    static const QStringList names = {QStringLiteral("fullDiskAccess"), QStringLiteral("accessibility"),
                                      QStringLiteral("bluetooth")};
    return names;
}

const QStringList &onboardingRigStepNames()
{
    static const QStringList names = {QStringLiteral("welcome"), QStringLiteral("features"),
                                      QStringLiteral("integrations"), QStringLiteral("permissions"),
                                      QStringLiteral("done")};
    return names;
}

QString onboardingRigPhaseName(OnboardingModel::Phase phase)
{
    switch (phase) {
    case OnboardingModel::hidden:
        return QStringLiteral("hidden");
    case OnboardingModel::open:
        return QStringLiteral("open");
    case OnboardingModel::compact:
        return QStringLiteral("compact");
    }
    return {};
}

QString checkOnboardingPermissions(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("\"onboarding.permissions\" takes an object");
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("fullDiskAccess") || key == QLatin1String("accessibility")) {
            if (!it->isBool())
                return QStringLiteral("\"onboarding.permissions.%1\" takes true or false").arg(key);
        } else if (key == QLatin1String("bluetooth")) {
            const double n = it->toDouble(-1);
            if (!it->isDouble() || n != int(n) || n < 0 || n > 3)
                return QStringLiteral("\"onboarding.permissions.bluetooth\" takes 0 to 3");
        } else if (key == QLatin1String("asked")) {
            if (!it->isArray())
                return QStringLiteral("\"onboarding.permissions.asked\" takes a list of permission names");
            for (const QJsonValue &name : it->toArray()) {
                if (!onboardingRigPermissionNames().contains(name.toString()))
                    return QStringLiteral("\"onboarding.permissions.asked\" takes fullDiskAccess, accessibility or bluetooth");
            }
        } else {
            return QStringLiteral("\"onboarding.permissions\" has no \"%1\"").arg(key);
        }
    }
    return {};
}

} // namespace

// What the controller asks of the outside, recorded.
struct ScenarioOnboardingRig::Recorder
{
    RecordingOnboardingPanel panel;
    RecordingHapticFeedback haptics;
    PermissionSnapshot permissions;
};

ScenarioOnboardingRig::ScenarioOnboardingRig(Scheduler &scheduler, Defaults &defaults, QSizeF notch, Line line)
    : m_recorder(std::make_unique<Recorder>()), m_line(std::move(line))
{
    Recorder *recorder = m_recorder.get();
    OnboardingController::Services services;
    services.scheduler = &scheduler;
    services.defaults = &defaults;
    services.panel = &recorder->panel;
    services.locateScreen = [notch]() -> std::optional<OnboardingScreen> {
        return OnboardingScreen{QRectF(0, 0, 1512, 982), notch};
    };
    services.readPermissions = [recorder] { return recorder->permissions; };
    services.openPrivacySettings = [this](const QString &anchor) {
        m_line({{QStringLiteral("event"), QStringLiteral("onboardingOpens")}, {QStringLiteral("anchor"), anchor}});
        return true;
    };
    services.haptics = &recorder->haptics;
    services.requestBluetoothPrompt = [this] {
        m_line({{QStringLiteral("event"), QStringLiteral("onboardingPrompt")}});
    };
    services.startDetached = [this](const QString &program, const QStringList &arguments) {
        m_line({{QStringLiteral("event"), QStringLiteral("onboardingRelaunch")},
                {QStringLiteral("command"), QJsonArray::fromStringList(QStringList{program} + arguments)}});
        return true;
    };
    services.executablePath = QStringLiteral("quillanthor");
    m_controller = std::make_unique<OnboardingController>(services);
    m_controller->onCompleted = [this] { m_line({{QStringLiteral("event"), QStringLiteral("onboardingCompleted")}}); };

    OnboardingModel &model = m_controller->model();
    QObject::connect(&model, &OnboardingModel::phaseChanged, &model, [this] { report(QStringLiteral("phase")); });
    QObject::connect(&model, &OnboardingModel::stepChanged, &model, [this] { report(QStringLiteral("step")); });
    QObject::connect(&model, &OnboardingModel::guideChanged, &model, [this] { report(QStringLiteral("guide")); });
    QObject::connect(&model, &OnboardingModel::permissionsChanged, &model,
                     [this] { report(QStringLiteral("permissions")); });
}

ScenarioOnboardingRig::~ScenarioOnboardingRig() = default;

const QStringList &ScenarioOnboardingRig::actionNames()
{
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("cancelGuide"), QStringLiteral("finish"),   QStringLiteral("close"),
                            QStringLiteral("continue"),    QStringLiteral("back"),     QStringLiteral("outsideQuit"),
                            QStringLiteral("deliberateQuit")};
        for (const QString &permission : onboardingRigPermissionNames())
            list << QStringLiteral("grant:") + permission;
        for (const QString &step : onboardingRigStepNames())
            list << QStringLiteral("goTo:") + step;
        return list;
    }();
    return names;
}

QString ScenarioOnboardingRig::check(const QJsonObject &step)
{
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() == QLatin1String("show")) {
            if (it->toBool(false) != true)
                return QStringLiteral("\"onboarding.show\" takes true");
        } else if (it.key() == QLatin1String("permissions")) {
            if (const QString wrong = checkOnboardingPermissions(*it); !wrong.isEmpty())
                return wrong;
        } else if (it.key() == QLatin1String("action")) {
            if (!actionNames().contains(it->toString()))
                return QStringLiteral("\"onboarding.action\" takes one of: %1").arg(actionNames().join(QStringLiteral(", ")));
        } else {
            return QStringLiteral("\"onboarding\" has no \"%1\"").arg(it.key());
        }
    }
    return {};
}

void ScenarioOnboardingRig::apply(const QJsonObject &step)
{
    if (step.contains(QStringLiteral("permissions"))) {
        const QJsonObject wanted = step.value(QStringLiteral("permissions")).toObject();
        PermissionSnapshot &p = m_recorder->permissions;
        p.fullDiskAccess = wanted.value(QStringLiteral("fullDiskAccess")).toBool(p.fullDiskAccess);
        p.accessibility = wanted.value(QStringLiteral("accessibility")).toBool(p.accessibility);
        p.bluetooth = wanted.value(QStringLiteral("bluetooth")).toInt(p.bluetooth);
        if (wanted.contains(QStringLiteral("asked"))) {
            const QJsonArray asked = wanted.value(QStringLiteral("asked")).toArray();
            p.fullDiskAccessAsked = asked.contains(QStringLiteral("fullDiskAccess"));
            p.accessibilityAsked = asked.contains(QStringLiteral("accessibility"));
            p.bluetoothAsked = asked.contains(QStringLiteral("bluetooth"));
        }
    }
    if (step.value(QStringLiteral("show")).toBool(false))
        m_controller->show([this] { m_line({{QStringLiteral("event"), QStringLiteral("onboardingWelcomeCard")}}); });
    if (step.contains(QStringLiteral("action")))
        act(step.value(QStringLiteral("action")).toString());
}

void ScenarioOnboardingRig::act(const QString &action)
{
    OnboardingModel &model = m_controller->model();
    if (action.startsWith(QLatin1String("grant:"))) {
        model.send(OnboardingModel::grant, int(onboardingRigPermissionNames().indexOf(action.mid(6))));
    } else if (action.startsWith(QLatin1String("goTo:"))) {
        model.goTo(int(onboardingRigStepNames().indexOf(action.mid(5))));
    } else if (action == QLatin1String("cancelGuide")) {
        model.send(OnboardingModel::cancelGuide);
    } else if (action == QLatin1String("finish")) {
        model.send(OnboardingModel::finish);
    } else if (action == QLatin1String("close")) {
        model.send(OnboardingModel::close);
    } else if (action == QLatin1String("continue")) {
        model.continueFromStep();
    } else if (action == QLatin1String("back")) {
        model.back();
    } else if (action == QLatin1String("deliberateQuit")) {
        m_controller->noteDeliberateQuit();
        m_controller->applicationWillTerminate();
    } else if (action == QLatin1String("outsideQuit")) {
        m_controller->applicationWillTerminate();
    }
}

void ScenarioOnboardingRig::report(const QString &what)
{
    const OnboardingModel &model = m_controller->model();
    const std::optional<OnboardingPermission> guide = model.guide();
    m_line({{QStringLiteral("event"), QStringLiteral("onboarding")},
            {QStringLiteral("change"), what},
            {QStringLiteral("phase"), onboardingRigPhaseName(model.phase())},
            {QStringLiteral("step"), onboardingRigStepNames().value(model.stepValue())},
            {QStringLiteral("guide"), guide ? QJsonValue(onboardingRigPermissionNames().value(int(*guide)))
                                            : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("count"), model.countText()},
            {QStringLiteral("allGranted"), model.allGranted()},
            {QStringLiteral("haptics"), int(m_recorder->haptics.played.size())}});
}
