/*
 * Reads the two Focus JSON files: the active mode's identifier from the assertions file, and a
 * mode's stored name and symbol from the configurations file. Both files keep their content in the
 * first object of a top-level "data" array.
 */
#include "Media/FocusFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "data" → first element, when it is an object.
QJsonObject firstData(const QJsonObject &root)
{
    const QJsonArray data = root.value(QLatin1String("data")).toArray();
    // A "data" value that is missing or not an array, an empty array, or a first element that is
    // not an object all give an empty object.
    return data.isEmpty() ? QJsonObject() : data.first().toObject();
}

} // namespace

namespace FocusFiles {

std::optional<QString> activeModeIdentifier(const QByteArray &assertionsJson, bool *readable)
{
    const QJsonDocument document = QJsonDocument::fromJson(assertionsJson);
    *readable = document.isObject();
    if (!*readable)
        return std::nullopt;
    const QJsonArray records = firstData(document.object()).value(QLatin1String("storeAssertionRecords")).toArray();
    // The first record whose details form an object with a string identifier wins; records without
    // one are skipped.
    for (const QJsonValue &record : records) {
        const QJsonValue details = record.toObject().value(QLatin1String("assertionDetails"));
        const QJsonValue id = details.toObject().value(QLatin1String("assertionDetailsModeIdentifier"));
        if (details.isObject() && id.isString())
            return id.toString();
    }
    return std::nullopt;
}

ModeLook modeLook(const QByteArray &configurationsJson, const QString &identifier)
{
    // Invalid JSON or a missing path gives an empty object, so both fields stay empty; a field
    // that is not a string stays empty too.
    const QJsonDocument document = QJsonDocument::fromJson(configurationsJson);
    const QJsonObject mode = firstData(document.object())
                                 .value(QLatin1String("modeConfigurations"))
                                 .toObject()
                                 .value(identifier)
                                 .toObject()
                                 .value(QLatin1String("mode"))
                                 .toObject();
    ModeLook look;
    const QJsonValue name = mode.value(QLatin1String("name"));
    const QJsonValue symbol = mode.value(QLatin1String("symbolImageName"));
    if (name.isString())
        look.name = name.toString();
    if (symbol.isString())
        look.symbol = symbol.toString();
    return look;
}

} // namespace FocusFiles
