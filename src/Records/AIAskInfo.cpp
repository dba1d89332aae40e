/*
 * Turns one question object of an agent's request into an AIQuestion. The whole question is
 * rejected when its text or any option's label is missing or empty.
 */
#include "Records/AIAskInfo.h"

#include <QJsonArray>

std::optional<AIQuestion> AIQuestion::parse(const QJsonObject &object)
{
    const QJsonValue question = object.value(QStringLiteral("question"));
    if (!question.isString() || question.toString().isEmpty())
        return std::nullopt;

    AIQuestion parsed;
    parsed.question = question.toString();
    const QJsonValue options = object.value(QStringLiteral("options"));
    if (options.isArray()) {
        const QJsonArray array = options.toArray();
        // Options are read only when every element of the array is an object. An array with any
        // non-object element, or an "options" value that is not an array, leaves the question with
        // no options instead of rejecting it.
        bool allObjects = true;
        for (const QJsonValue &option : array)
            allObjects = allObjects && option.isObject();
        if (allObjects) {
            for (const QJsonValue &value : array) {
                const QJsonObject option = value.toObject();
                const QJsonValue label = option.value(QStringLiteral("label"));
                if (!label.isString() || label.toString().isEmpty())
                    return std::nullopt;
                const QJsonValue description = option.value(QStringLiteral("description"));
                parsed.options.append({label.toString(), description.isString() ? description.toString() : QString()});
            }
        }
    }
    const QJsonValue header = object.value(QStringLiteral("header"));
    parsed.header = header.isString() ? header.toString() : QString();
    const QJsonValue multiSelect = object.value(QStringLiteral("multiSelect"));
    // A missing or non-boolean value counts as single choice.
    parsed.multiSelect = multiSelect.isBool() && multiSelect.toBool();
    return parsed;
}
