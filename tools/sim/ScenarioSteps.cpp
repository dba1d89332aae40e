#include "sim/ScenarioSteps.h"

#include <QRegularExpression>
#include <limits>

namespace {

// The hold each caller gives its HUD: the level keys, caps lock, the Focus change, the unlock.
double defaultHold(const QString &kind)
{
    if (kind == QLatin1String("capsLock"))
        return 1.1;
    if (kind == QLatin1String("focus"))
        return 2.2;
    if (kind == QLatin1String("unlock"))
        return 2.4;
    return 1.6;
}

constexpr double maxPanelPoint = 10000;

} // namespace

namespace ScenarioSteps {

bool readKey(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("key"));
    if (!value.isObject()) {
        return r.fail(QStringLiteral("\"key\" must be {\"kind\": …, \"level\": …, \"direction\": …, \"muted\": …}"));
    }
    ScenarioReader k(value.toObject(), r.where() + QStringLiteral(".key"), error);
    QString kind;
    k.string(QStringLiteral("kind"), kind);
    if (!k.ok())
        return false;
    if (!ScenarioStep::hudKindNames().contains(kind))
        return k.fail(QStringLiteral("unknown HUD kind \"%1\" (one of %2)")
                          .arg(kind, ScenarioStep::hudKindNames().join(QStringLiteral(", "))));
    step.hud.kind = int(ScenarioStep::hudKindNames().indexOf(kind));
    step.hud.hold = defaultHold(kind);
    // Any finite level: the model clamps what lies outside the meter.
    k.number(QStringLiteral("level"), step.hud.level, -1e6, 1e6);
    k.number(QStringLiteral("direction"), step.hud.direction, -1, 1);
    k.boolean(QStringLiteral("muted"), step.hud.muted);
    if (auto hold = k.take(QStringLiteral("hold"))) {
        if (hold->isNull())
            step.hud.hold = std::numeric_limits<double>::infinity();
        else if (!hold->isDouble() || !(hold->toDouble() >= 0) || hold->toDouble() > Scenario::maxDuration)
            k.fail(QStringLiteral("\"hold\" must be seconds from 0 to %1, or null for no limit")
                       .arg(Scenario::maxDuration));
        else
            step.hud.hold = hold->toDouble();
    }
    return k.finish();
}

bool readFocus(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("focus"));
    if (!value.isObject()) {
        return r.fail(QStringLiteral("\"focus\" must be {\"name\": …, \"symbol\": …, \"active\": …}"));
    }
    ScenarioReader f(value.toObject(), r.where() + QStringLiteral(".focus"), error);
    step.focusSymbol = QStringLiteral("moon.fill");
    f.string(QStringLiteral("name"), step.focusName);
    f.string(QStringLiteral("symbol"), step.focusSymbol);
    f.boolean(QStringLiteral("active"), step.flag);
    return f.finish();
}

bool readPointer(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("pointer"));
    if (!value.isObject()) {
        return r.fail(QStringLiteral("\"pointer\" must be {\"x\": …, \"y\": …, \"card\": bool, \"notch\": bool}"));
    }
    ScenarioReader p(value.toObject(), r.where() + QStringLiteral(".pointer"), error);
    p.boolean(QStringLiteral("card"), step.hoverCard);
    p.boolean(QStringLiteral("notch"), step.hoverNotch);
    if (p.has(QStringLiteral("x")) != p.has(QStringLiteral("y"))) {
        p.fail(QStringLiteral("give both \"x\" and \"y\", or neither (the pointer left)"));
    } else if (p.has(QStringLiteral("x"))) {
        double x = 0, y = 0;
        p.number(QStringLiteral("x"), x, -maxPanelPoint, maxPanelPoint);
        p.number(QStringLiteral("y"), y, -maxPanelPoint, maxPanelPoint);
        step.point = QPointF(x, y);
    }
    return p.finish();
}

bool readUnlockClick(ScenarioReader &r, ScenarioStep &step)
{
    const QJsonValue value = *r.take(QStringLiteral("unlockClick"));
    if (value.isNull())
        step.number = std::numeric_limits<double>::infinity();
    else if (!value.isDouble() || !(value.toDouble() >= -Scenario::maxDuration)
             || value.toDouble() > Scenario::maxDuration)
        return r.fail(QStringLiteral("\"unlockClick\" must be seconds from now, or null for never"));
    else
        step.number = value.toDouble();
    return true;
}

bool readText(ScenarioReader &r, ScenarioStep &step, QString *)
{
    const QString key = ScenarioStep::actionName(step.action);
    r.string(key, step.text);
    if (r.ok() && step.text.isEmpty())
        return r.fail(QStringLiteral("\"%1\" takes a non-empty text").arg(key));
    return r.ok();
}

bool readPomodoro(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    if (!readText(r, step, error))
        return false;
    static const QRegularExpression command(
        QStringLiteral("^(pause|resume|stop|open|close|start (\\d{1,3})|draft (\\d{1,3}(\\.\\d+)?))$"));
    const QRegularExpressionMatch match = command.match(step.text);
    const QString minutes = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
    if (!match.hasMatch() || (!minutes.isEmpty() && (minutes.toDouble() < 1 || minutes.toDouble() > 120)))
        return r.fail(QStringLiteral("\"pomodoro\" takes \"start N\" or \"draft N\" (1 to 120), \"pause\", "
                                     "\"resume\", \"stop\", \"open\" or \"close\""));
    return true;
}

} // namespace ScenarioSteps
