#include "sim/ScenarioRunner.h"

#include "Notch/Core/NotchGeometry.h"
#include "Notch/Core/NotchModel.h"
#include "sim/ScenarioControllerRig.h"
#include "sim/ScenarioMissedList.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QJsonValue>

void ScenarioRunner::makeController(std::unique_ptr<ScenarioMissedList> missed, const NotchGeometry &geometry,
                                    std::function<void(QList<QPair<QString, QJsonValue>>)> report)
{
    m_controller = std::make_unique<ScenarioControllerRig>(m_scenario.media, *m_scheduler, *m_defaults,
                                                           std::move(missed), m_home.filePath(QStringLiteral("home")),
                                                           std::move(report));
    m_model = &m_controller->model();
    // The scenario's screen, not the one the controller found.
    m_model->setGeometry(geometry);
}

void ScenarioRunner::applyController(const ScenarioStep &step)
{
    using A = ScenarioStep::Action;
    ScenarioControllerRig &rig = *m_controller;
    switch (step.action) {
    case A::Present:
        rig.present(step.text);
        break;
    case A::Row:
        rig.row(makeCard(step.card));
        break;
    case A::BusNotification:
        rig.busNotification(step.busNotification);
        break;
    case A::ScreenLock:
        rig.screenLock(step.flag);
        break;
    case A::Level:
        rig.level(int(step.number), step.flag);
        break;
    case A::Reply:
        rig.reply(step.text);
        break;
    case A::ReplyOutcome:
        rig.replyOutcome(step.text);
        break;
    case A::WebUnread:
        rig.webUnread(step.webUnread);
        break;
    case A::React:
        rig.react(step.text);
        break;
    default:
        break;
    }
}
