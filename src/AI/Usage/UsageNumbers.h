#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Numbers read from other programs' answers. A value that is not finite is no value: NaN and
// infinities would reach float-to-integer conversions further on, which C++ leaves undefined.
namespace UsageNumbers {

// The whole text as a C-locale floating-point number: no blanks around it, no group separators.
std::optional<double> fromText(const QString &text);
// A JSON number, or a string holding one (as `fromText`); anything else is none.
std::optional<double> fromJson(const QJsonValue &value);

} // namespace UsageNumbers
