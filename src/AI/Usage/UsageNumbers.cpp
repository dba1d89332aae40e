/*
 * Reads numbers from other programs' text and JSON in the C locale, so "." is always the decimal
 * point, and turns any non-finite result into none.
 */
#include "AI/Usage/UsageNumbers.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {
locale_t cLocale()
{
    // Built once and shared by every call; only its numeric part is set to "C".
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return locale;
}

std::optional<double> finiteOrNone(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}
} // namespace

namespace UsageNumbers {

std::optional<double> fromText(const QString &text)
{
    // strtod skips leading blanks, so both ends are checked here: " 5" and "5 " give none.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains('\0'))
        return std::nullopt;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // The whole text must be consumed: "12abc" stops at 'a' and gives none, while "inf" parses but
    // is dropped by `finiteOrNone`.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return finiteOrNone(value);
}

std::optional<double> fromJson(const QJsonValue &value)
{
    if (value.isDouble())
        return finiteOrNone(value.toDouble());
    if (value.isString())
        return fromText(value.toString());
    return std::nullopt;
}

} // namespace UsageNumbers
