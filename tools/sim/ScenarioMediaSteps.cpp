#include "sim/ScenarioSteps.h"

namespace ScenarioSteps {

bool readTrack(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("track"));
    if (value.isNull())
        return true;
    if (!value.isObject())
        return r.fail(QStringLiteral("\"track\" must be {\"title\": …, \"artist\": …, …}, or null"));
    ScenarioReader t(value.toObject(), r.where() + QStringLiteral(".track"), error);
    ScenarioTrack track;
    t.string(QStringLiteral("title"), track.title);
    t.string(QStringLiteral("artist"), track.artist);
    t.string(QStringLiteral("album"), track.album);
    t.string(QStringLiteral("source"), track.source);
    t.number(QStringLiteral("duration"), track.duration, 0, 24 * 3600);
    t.number(QStringLiteral("position"), track.position, 0, 24 * 3600);
    t.boolean(QStringLiteral("playing"), track.playing);
    t.boolean(QStringLiteral("artwork"), track.artwork);
    if (t.ok() && track.title.isEmpty())
        return t.fail(QStringLiteral("a track needs a \"title\""));
    if (t.ok() && track.source.isEmpty())
        return t.fail(QStringLiteral("a track needs a \"source\""));
    step.track = track;
    return t.finish();
}

bool readMediaKey(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    // "mediaKey" and the controller's "level" read alike.
    const QString name = ScenarioStep::actionName(step.action);
    const QJsonValue value = *r.take(name);
    QString key;
    if (value.isString()) {
        key = value.toString();
    } else if (value.isObject()) {
        ScenarioReader k(value.toObject(), r.where() + QStringLiteral(".") + name, error);
        k.string(QStringLiteral("key"), key);
        k.boolean(QStringLiteral("fine"), step.flag);
        if (!k.finish())
            return false;
    } else {
        return r.fail(QStringLiteral("\"%1\" must be a key name or {\"key\": …, \"fine\": …}").arg(name));
    }
    const qsizetype index = ScenarioStep::mediaKeyNames().indexOf(key);
    if (index < 0)
        return r.fail(QStringLiteral("unknown media key \"%1\" (one of %2)")
                          .arg(key, ScenarioStep::mediaKeyNames().join(QStringLiteral(", "))));
    step.number = double(index);
    return true;
}

bool readMedia(const QJsonValue &value, ScenarioMedia &media, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("media: must be {\"output\": …, \"volume\": …, \"muted\": …, \"brightness\": …}");
        return false;
    }
    ScenarioReader m(value.toObject(), QStringLiteral("media"), error);
    m.string(QStringLiteral("output"), media.output);
    m.number(QStringLiteral("volume"), media.volume, 0, 1);
    m.boolean(QStringLiteral("muted"), media.muted);
    if (auto brightness = m.take(QStringLiteral("brightness"))) {
        if (brightness->isNull())
            media.brightness.reset();
        else if (!brightness->isDouble() || !(brightness->toDouble() >= 0) || brightness->toDouble() > 1)
            m.fail(QStringLiteral("\"brightness\" must be a level from 0 to 1, or null for no panel"));
        else
            media.brightness = brightness->toDouble();
    }
    return m.finish();
}

} // namespace ScenarioSteps

const QStringList &ScenarioStep::mediaKeyNames()
{
    static const QStringList names = {
        QStringLiteral("volumeUp"),     QStringLiteral("volumeDown"),     QStringLiteral("mute"),
        QStringLiteral("brightnessUp"), QStringLiteral("brightnessDown"),
    };
    return names;
}
