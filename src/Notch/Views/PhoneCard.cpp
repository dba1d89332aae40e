/*
 * Holds the phone card's rules as static functions over a connection and optional phone
 * information. cardInfo chooses the information source, and title, charging, status, picture and
 * symbol each read it. Where the device is not flagged isApple, they fall back to the connection's
 * own device fields. Pictures come from an exact model-code lookup in a fixed table, followed by a
 * PNG under a process-wide folder path; symbols come from parsing the product type into a major
 * and a minor number.
 */
#include "Notch/Views/PhoneCard.h"

#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/StatusColors.h"

#include <QCoreApplication>
#include <QFile>
#include <limits>

namespace {

// Process-wide and read on every photo lookup; setPhotoFolder replaces it.
QString photoFolderPath = QStringLiteral(":/Quillanthor/Resources/images/devices");

// PhoneCard is not a QObject and has no tr of its own, so translations go through the application
// with "PhoneCard" as context.
QString tr(const char *text)
{
    return QCoreApplication::translate("PhoneCard", text);
}

// The numerals of `piece` read as a plain decimal number: nothing when there are none, when one
// is no digit 0 to 9, or when the number passes the 64-bit range.
std::optional<qint64> majorNumber(const QString &piece)
{
    QString digits;
    // Reading UCS-4 sees whole code points. Characters that are not numerals are skipped, so "l15"
    // gives 15, but a numeral outside 0 to 9 rejects the whole piece.
    for (const char32_t c : piece.toUcs4()) {
        if (!QChar::isNumber(c))
            continue;
        if (c < U'0' || c > U'9')
            return std::nullopt;
        digits.append(QChar(char16_t(c)));
    }
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toLongLong fails past the 64-bit range, which yields nothing.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An optional sign, then only digits 0 to 9, within the 64-bit range.
std::optional<qint64> signedNumber(const QString &piece)
{
    // A lone sign or an empty piece has no digits left and is rejected; "-3" gives −3.
    qsizetype start = piece.startsWith(QLatin1Char('+')) || piece.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (piece.size() <= start)
        return std::nullopt;
    for (qsizetype i = start; i < piece.size(); ++i) {
        // Anything after the sign other than 0 to 9, such as a space or a second sign, rejects the
        // piece.
        if (piece.at(i) < QLatin1Char('0') || piece.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

const QList<QPair<QString, QString>> &PhoneCard::modelPhotos()
{
    static const QList<QPair<QString, QString>> table = {
        {"10,3", "DeviceiPhoneXS"},    {"10,6", "DeviceiPhoneXS"},    {"11,2", "DeviceiPhoneXS"},
        {"11,4", "DeviceiPhoneXS"},    {"11,6", "DeviceiPhoneXS"},    {"11,8", "DeviceiPhoneXR"},
        {"12,1", "DeviceiPhone11"},    {"12,3", "DeviceiPhone11Pro"}, {"12,5", "DeviceiPhone11Pro"},
        {"12,8", "DeviceiPhoneSE2"},   {"14,6", "DeviceiPhoneSE2"},   {"13,1", "DeviceiPhone12"},
        {"13,2", "DeviceiPhone12"},    {"13,3", "DeviceiPhone12Pro"}, {"13,4", "DeviceiPhone12Pro"},
        {"14,4", "DeviceiPhone13"},    {"14,5", "DeviceiPhone13"},    {"14,2", "DeviceiPhone13Pro"},
        {"14,3", "DeviceiPhone13Pro"}, {"14,7", "DeviceiPhone14"},    {"14,8", "DeviceiPhone14"},
        {"15,2", "DeviceiPhone14Pro"}, {"15,3", "DeviceiPhone14Pro"}, {"15,4", "DeviceiPhone15"},
        {"15,5", "DeviceiPhone15"},    {"16,1", "DeviceiPhone15Pro"}, {"16,2", "DeviceiPhone15Pro"},
        {"17,1", "DeviceiPhone16Pro"}, {"17,2", "DeviceiPhone16Pro"}, {"17,3", "DeviceiPhone16"},
        {"17,4", "DeviceiPhone16"},    {"17,5", "DeviceiPhone16e"},   {"18,1", "DeviceiPhone17Pro"},
        {"18,2", "DeviceiPhone17Pro"}, {"18,3", "DeviceiPhone17"},    {"18,4", "DeviceiPhoneAir"},
    };
    return table;
}

std::optional<QString> PhoneCard::modelPhoto(const QString &model)
{
    // Linear scan with exact matching; the table's keys are distinct, so the order of entries does
    // not matter.
    for (const auto &[key, photo] : modelPhotos()) {
        if (key == model)
            return photo;
    }
    return std::nullopt;
}

void PhoneCard::setPhotoFolder(const QString &folder)
{
    photoFolderPath = folder;
}

QString PhoneCard::photoFolder()
{
    return photoFolderPath;
}

std::optional<QImage> PhoneCard::photo(const QString &name)
{
    const QString path = photoFolderPath + QLatin1Char('/') + name + QStringLiteral(".png");
    // A missing file returns nothing without trying to load it, and a file that fails to decode
    // also returns nothing.
    if (!QFile::exists(path))
        return std::nullopt;
    QImage image(path);
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

std::optional<QImage> PhoneCard::deviceImage(const QString &, const std::optional<QString> &)
{
    return std::nullopt;
}

QString PhoneCard::modelSymbol(const std::optional<QString> &productType)
{
    const QString fallback = QStringLiteral("iphone");
    if (!productType)
        return fallback;
    // Only the text after the last letter "e" is used. For a type ending "…e15,2" that is "15,2",
    // and stray letters before the comma are later skipped by majorNumber.
    const QStringList pieces = productType->split(QLatin1Char('e'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return fallback;
    const QStringList pair = pieces.constLast().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Exactly one comma is required; "15,2,1" falls back to the generic symbol.
    if (pair.size() != 2)
        return fallback;
    const std::optional<qint64> major = majorNumber(pair.at(0));
    const std::optional<qint64> minor = signedNumber(pair.at(1));
    if (!major || !minor)
        return fallback;
    // Rebuilt from the parsed numbers, so "015,02" compares as "15,2".
    const QString code = QStringLiteral("%1,%2").arg(*major).arg(*minor);
    // The checks run in order: "15,1" gives gen2, "15,2" gen3 and "9,1" gen1. "10,3" passes the
    // major-below-11 check and ends as gen2; "17,5" is caught as gen2 before the major-16 rule.
    if (code == QLatin1String("12,8") || code == QLatin1String("14,6"))
        return QStringLiteral("iphone.gen1");
    if (*major < 11 && code != QLatin1String("10,3") && code != QLatin1String("10,6"))
        return QStringLiteral("iphone.gen1");
    if (code == QLatin1String("17,5"))
        return QStringLiteral("iphone.gen2");
    if (*major >= 16 || (*major == 15 && *minor >= 2))
        return QStringLiteral("iphone.gen3");
    return QStringLiteral("iphone.gen2");
}

std::optional<PhoneInfo> PhoneCard::cardInfo(const PhoneConnection &phone, const DeviceCardFeed &feed)
{
    if (phone.isDemo)
        return phone.demo;
    if (phone.device.isApple)
        return feed.phone(phone.serial);
    return std::nullopt;
}

QString PhoneCard::title(const PhoneConnection &phone, const std::optional<PhoneInfo> &info)
{
    // The information's name wins only when both the information and its name are present.
    return info && info->name ? *info->name : phone.device.name;
}

bool PhoneCard::charging(const std::optional<PhoneInfo> &info)
{
    // Without information the phone counts as charging.
    if (!info)
        return true;
    // Only an explicit false stops charging. Otherwise a level of 100 or more reads as not
    // charging, so a full phone that still reports charging gives false.
    if (info->isCharging == false)
        return false;
    return !(info->level && *info->level >= 100);
}

PhoneCard::Status PhoneCard::status(const PhoneConnection &phone, const std::optional<PhoneInfo> &info)
{
    const QString cable = tr("Collegato via cavo");
    if (!phone.device.isApple) {
        const QString text = phone.device.brand ? *phone.device.brand + QStringLiteral(" · ") + cable : cable;
        return {text, Tone::neutral};
    }
    if (!info)
        return {cable, Tone::neutral};
    // Trust is checked before the battery, so an untrusted full phone still shows the orange
    // request.
    if (!info->trusted)
        return {tr("Autorizza il computer sull'iPhone"), Tone::orange};
    // A full battery takes precedence over the charging flag.
    if (info->level && *info->level >= 100)
        return {tr("Carico · collegato al computer"), Tone::green};
    if (info->isCharging == true)
        return {tr("In carica dal computer"), Tone::green};
    return {cable, Tone::neutral};
}

std::optional<QImage> PhoneCard::picture(const PhoneConnection &phone, const std::optional<PhoneInfo> &info)
{
    if (!phone.device.isApple)
        return phone.device.image;
    if (!info || !info->productType)
        return std::nullopt;
    // Strips the prefix so the code matches the table's keys, such as "15,2".
    const QString model = QString(*info->productType).remove(QStringLiteral("iPhone"));
    if (const std::optional<QString> name = modelPhoto(model)) {
        if (std::optional<QImage> image = photo(*name))
            return image;
    }
    // Reached when no table entry or photo file is found; deviceImage returns nothing here.
    return deviceImage(*info->productType, info->enclosureColor);
}

std::optional<QString> PhoneCard::symbol(const PhoneConnection &phone, const std::optional<PhoneInfo> &info)
{
    if (!phone.device.isApple)
        return phone.device.symbol;
    // Without information modelSymbol receives nothing and gives the generic "iphone".
    return modelSymbol(info ? info->productType : std::nullopt);
}

QColor PhoneCard::batteryTint(int level, bool charging)
{
    // Charging or full is always green. Otherwise level 5 gives red, 15 orange and 50 green.
    if (charging || level >= 100)
        return StatusColors::green();
    if (level <= 10)
        return StatusColors::red();
    return level <= 20 ? StatusColors::orange() : StatusColors::green();
}

QColor PhoneCard::toneColor(Tone tone)
{
    switch (tone) {
    case Tone::orange:
        return StatusColors::orange();
    case Tone::green:
        return StatusColors::green();
    case Tone::neutral:
        break;
    }
    // Neutral ends here: white at 65 % opacity.
    return QColor::fromRgbF(1, 1, 1, 0.65f);
}
