#pragma once

#include "Support/Date.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// One earlier message folded into a stacked card. Stored by the missed list as
// {"title": …, "body": …, "date": seconds since 1 January 2001 UTC as a JSON number}.
struct StackMessage
{
    QString title;
    QString body;
    Date date;

    bool operator==(const StackMessage &) const = default;

    QJsonObject toJson() const;
    // Unknown keys are ignored. A missing key, or a value of the wrong type, gives nothing and,
    // when `error` is given, a short description naming the key.
    static std::optional<StackMessage> fromJson(const QJsonValue &json, QString *error = nullptr);
};

size_t qHash(const StackMessage &message, size_t seed = 0);
