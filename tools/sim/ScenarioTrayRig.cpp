#include "sim/ScenarioTrayRig.h"

#include "Tray/FileTray.h"
#include "Tray/TrayCardSource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QUrl>

namespace {

const QStringList &scenarioTrayKeys()
{
    static const QStringList keys{QStringLiteral("files"),  QStringLiteral("remove"), QStringLiteral("expanded"),
                                  QStringLiteral("scroll"), QStringLiteral("draggingOut"), QStringLiteral("send"),
                                  QStringLiteral("job"),    QStringLiteral("result"), QStringLiteral("note"),
                                  QStringLiteral("tool")};
    return keys;
}

const QStringList &scenarioTraySendStates()
{
    static const QStringList states{QStringLiteral("idle"),        QStringLiteral("sending"),
                                    QStringLiteral("sent"),        QStringLiteral("unavailable"),
                                    QStringLiteral("moved"),       QStringLiteral("copied")};
    return states;
}

bool scenarioTrayPlainName(const QJsonValue &value)
{
    const QString name = value.toString();
    return value.isString() && !name.isEmpty() && name.size() <= 200 && !name.contains(QLatin1Char('/'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

bool scenarioTrayNames(const QJsonValue &value)
{
    const QJsonArray names = value.toArray();
    if (!value.isArray() || names.size() > 40)
        return false;
    return std::all_of(names.begin(), names.end(), [](const QJsonValue &v) { return scenarioTrayPlainName(v); });
}

std::optional<TrayJob> scenarioTrayJob(const QString &text)
{
    if (text == QLatin1String("zipAll"))
        return TrayJob::zipAll();
    if (text == QLatin1String("zipEach"))
        return TrayJob::zipEach();
    if (text == QLatin1String("shrinkPDF"))
        return TrayJob::shrinkPDF();
    if (text.startsWith(QLatin1String("convert:"))) {
        if (const auto format = TrayImageFormats::fromRawValue(text.mid(8)))
            return TrayJob::convert(*format);
    }
    return std::nullopt;
}

} // namespace

ScenarioTrayRig::ScenarioTrayRig(NotchModel &model, Scheduler &scheduler, const QString &folder)
    : m_folder(folder), m_tray(std::make_unique<FileTray>(scheduler))
{
    QDir().mkpath(folder);
    TrayCardSource::shared().attach(m_tray.get(), nullptr, &model);
}

ScenarioTrayRig::~ScenarioTrayRig()
{
    if (TrayCardSource::shared().tray() == m_tray.get())
        TrayCardSource::shared().attach(nullptr, nullptr, nullptr);
}

QString ScenarioTrayRig::check(const QJsonObject &state)
{
    for (auto it = state.begin(); it != state.end(); ++it) {
        if (!scenarioTrayKeys().contains(it.key()))
            return QStringLiteral("\"trayState\" has no \"%1\"").arg(it.key());
    }
    if (state.contains(QStringLiteral("files")) && !scenarioTrayNames(state.value(QStringLiteral("files"))))
        return QStringLiteral("\"files\" takes at most 40 plain file names");
    if (state.contains(QStringLiteral("remove")) && !scenarioTrayPlainName(state.value(QStringLiteral("remove"))))
        return QStringLiteral("\"remove\" takes a file name");
    for (const char *key : {"expanded", "draggingOut"}) {
        if (state.contains(QLatin1String(key)) && !state.value(QLatin1String(key)).isBool())
            return QStringLiteral("\"%1\" takes true or false").arg(QLatin1String(key));
    }
    if (state.contains(QStringLiteral("scroll"))) {
        const QJsonValue v = state.value(QStringLiteral("scroll"));
        if (!v.isDouble() || std::abs(v.toDouble()) > 10000)
            return QStringLiteral("\"scroll\" takes points");
    }
    if (state.contains(QStringLiteral("send"))
        && !scenarioTraySendStates().contains(state.value(QStringLiteral("send")).toString()))
        return QStringLiteral("\"send\" takes %1").arg(scenarioTraySendStates().join(QStringLiteral(", ")));
    if (state.contains(QStringLiteral("job"))) {
        const QJsonValue v = state.value(QStringLiteral("job"));
        if (!v.isNull() && !scenarioTrayJob(v.toString()))
            return QStringLiteral("\"job\" takes zipAll, zipEach, shrinkPDF, convert:JPG/PNG/WEBP/PDF or null");
    }
    if (state.contains(QStringLiteral("result"))) {
        const QJsonValue v = state.value(QStringLiteral("result"));
        const QJsonObject r = v.toObject();
        if (!v.isNull()
            && (!v.isObject() || !r.value(QStringLiteral("title")).isString()
                || (r.contains(QStringLiteral("files")) && !scenarioTrayNames(r.value(QStringLiteral("files"))))))
            return QStringLiteral("\"result\" takes {\"title\": text, \"files\": [names]} or null");
    }
    if (state.contains(QStringLiteral("note"))) {
        const QJsonValue v = state.value(QStringLiteral("note"));
        if (!v.isNull() && !v.isString())
            return QStringLiteral("\"note\" takes text or null");
    }
    if (state.contains(QStringLiteral("tool"))) {
        const QString tool = state.value(QStringLiteral("tool")).toString();
        if (!state.value(QStringLiteral("tool")).isNull() && tool != QLatin1String("compress")
            && tool != QLatin1String("convert"))
            return QStringLiteral("\"tool\" takes compress, convert or null");
    }
    return {};
}

QString ScenarioTrayRig::fileFor(const QString &name) const
{
    const QString path = QDir(m_folder).filePath(name);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("scenario file\n");
    }
    return path;
}

void ScenarioTrayRig::apply(const QJsonObject &state)
{
    FileTray &tray = *m_tray;
    for (const QJsonValue &name : state.value(QStringLiteral("files")).toArray())
        tray.add(QUrl::fromLocalFile(fileFor(name.toString())));
    if (state.contains(QStringLiteral("remove"))) {
        const QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(state.value(QStringLiteral("remove")).toString()));
        for (const FileTray::Item &item : tray.items()) {
            if (item.url == url) {
                tray.remove(item.id);
                break;
            }
        }
    }
    if (state.contains(QStringLiteral("tool"))) {
        const QString tool = state.value(QStringLiteral("tool")).toString();
        tray.setTool(tool == QLatin1String("compress") ? std::optional<TrayTool>(TrayTool::compress)
                     : tool == QLatin1String("convert") ? std::optional<TrayTool>(TrayTool::convert)
                                                        : std::nullopt);
    }
    if (state.contains(QStringLiteral("expanded")))
        tray.setExpanded(state.value(QStringLiteral("expanded")).toBool());
    if (state.contains(QStringLiteral("scroll")))
        tray.scrollRow(state.value(QStringLiteral("scroll")).toDouble() - tray.rowScroll());
    if (state.contains(QStringLiteral("draggingOut")))
        tray.setIsDraggingOut(state.value(QStringLiteral("draggingOut")).toBool());
    if (state.contains(QStringLiteral("send")))
        tray.setSendState(FileTray::SendState(scenarioTraySendStates().indexOf(state.value(QStringLiteral("send")).toString())));
    if (state.contains(QStringLiteral("job")))
        tray.setWorking(scenarioTrayJob(state.value(QStringLiteral("job")).toString()));
    if (state.contains(QStringLiteral("result"))) {
        const QJsonValue v = state.value(QStringLiteral("result"));
        if (v.isNull()) {
            tray.setResult(std::nullopt);
        } else {
            TrayResult result;
            result.title = v.toObject().value(QStringLiteral("title")).toString();
            for (const QJsonValue &name : v.toObject().value(QStringLiteral("files")).toArray())
                result.urls << QUrl::fromLocalFile(fileFor(name.toString()));
            tray.setResult(result);
        }
    }
    if (state.contains(QStringLiteral("note"))) {
        const QJsonValue v = state.value(QStringLiteral("note"));
        tray.setToolNote(v.isNull() ? std::nullopt : std::optional<QString>(v.toString()));
    }
}
