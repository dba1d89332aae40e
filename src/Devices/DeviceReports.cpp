// Readers of outside input about devices: the system profiler's Bluetooth report and the USB
// classifier.
#include "Devices/DeviceLibrary.h"
#include "Devices/DeviceMonitor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using Category = ConnectedDevice::Category;

// Candidate drawable names for each earbud part, in order of preference. The first available one
// is used, and "circle.fill" is used when none of them is.
struct ProfilerSymbols
{
    QStringList left, right, box;
};

// Non-Apple devices always get the plain earbud set and ignore `pro`. Apple devices get the pro
// set or the regular set. The three sets are built once and returned by reference.
const ProfilerSymbols &profilerSymbols(bool apple, bool pro)
{
    static const ProfilerSymbols others{{QStringLiteral("earbuds")},
                                        {QStringLiteral("earbuds")},
                                        {QStringLiteral("earbuds.case.fill"), QStringLiteral("earbuds.case"),
                                         QStringLiteral("case.fill")}};
    static const ProfilerSymbols appleSet{{QStringLiteral("airpod.left"), QStringLiteral("earbuds")},
                                          {QStringLiteral("airpod.right"), QStringLiteral("earbuds")},
                                          {QStringLiteral("airpods.chargingcase.fill"),
                                           QStringLiteral("airpods.chargingcase"), QStringLiteral("case.fill")}};
    static const ProfilerSymbols proSet{{QStringLiteral("airpodpro.left"), QStringLiteral("airpod.left")},
                                        {QStringLiteral("airpodpro.right"), QStringLiteral("airpod.right")},
                                        {QStringLiteral("airpodspro.chargingcase.wireless.fill"),
                                         QStringLiteral("airpodspro.chargingcase.wireless")}};
    if (!apple)
        return others;
    return pro ? proSet : appleSet;
}

// A value only counts when it is stored as a string. A number stored under the key gives none, not
// its text.
std::optional<QString> reportTextProperty(const QVariantMap &properties, const QString &key)
{
    const QVariant value = properties.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Returns on the first fragment found; an empty list gives false. The match is case-sensitive, so
// callers pass lower-cased text.
bool reportContainsAny(const QString &text, const QStringList &fragments)
{
    for (const QString &fragment : fragments) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

// Lower-cases everything, then upper-cases the first character after each run of white space. For
// example, "FOO bar-baz" becomes "Foo Bar-baz".
QString reportCapitalisedWords(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

} // namespace

// Lower-cases the text, removes every "0x" wherever it occurs, and reads the rest as base 16. For
// example, "0x004C" becomes "004c", which gives 76. The result is none for absent text, for text
// that is empty after removal, for non-hex digits, for overflow and for negative values.
std::optional<int> DeviceMonitor::parseHexNumber(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString digits = text->toLower().remove(QStringLiteral("0x"));
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// Reads only the run of ASCII digits at the start of the trimmed text. So "85 %" gives 85 and
// "250" clamps to 100. Text starting with a sign or a letter, such as "-5" or "abc", gives none.
std::optional<int> DeviceMonitor::parsePercent(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed.at(end) >= QLatin1Char('0') && trimmed.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == 0)
        return std::nullopt;
    // Only a few digits matter: anything longer is far beyond 100 and clamps there.
    const int value = trimmed.left(std::min<qsizetype>(end, 4)).toInt();
    return std::clamp(value, 0, 100);
}

// Vendor 76 marks the device as Apple and looks up the product ID. A model in the table decides
// `pro`. Without a model, `pro` falls back to a case-insensitive "pro" anywhere in the name. Other
// vendors never reach the Apple symbol sets.
DeviceMonitor::Profile DeviceMonitor::parseProfile(const QString &name, const QVariantMap &properties)
{
    Profile profile;
    profile.name = name;
    const std::optional<int> vendor = parseHexNumber(reportTextProperty(properties, QStringLiteral("device_vendorID")));
    const QString minor = reportTextProperty(properties, QStringLiteral("device_minorType")).value_or(QString()).toLower();
    bool pro = false;
    if (vendor == 76) {
        profile.isApple = true;
        profile.appleModel =
            DevicePhotos::appleModel(parseHexNumber(reportTextProperty(properties, QStringLiteral("device_productID"))));
        pro = profile.appleModel ? profile.appleModel->isPro : name.toLower().contains(QLatin1String("pro"));
    }
    const ProfilerSymbols &set = profilerSymbols(profile.isApple, pro);
    // Resolves a preference list to one available drawable, with "circle.fill" when none of them
    // exists.
    const auto drawable = [](const QStringList &names) {
        return DeviceLibrary::firstAvailableSymbol(names).value_or(QStringLiteral("circle.fill"));
    };
    const QStringList mainList = {QStringLiteral("battery.75percent")};
    // The order of rows is the order in which batteries are appended. Both main keys share one
    // symbol list and an empty label. If the report carries both, the device gets two batteries.
    const struct
    {
        const char *key;
        const char *label;
        const QStringList *symbols;
    } parts[] = {
        {"device_batteryLevelLeft", "S", &set.left},
        {"device_batteryLevelRight", "D", &set.right},
        {"device_batteryLevelCase", "Custodia", &set.box},
        {"device_batteryLevelMain", "", &mainList},
        {"device_batteryLevel", "", &mainList},
    };
    // Each key whose text starts with a digit adds exactly one battery. Missing keys, non-text
    // values and non-numeric text are skipped silently.
    for (const auto &part : parts) {
        if (const std::optional<int> level = parsePercent(reportTextProperty(properties, QLatin1String(part.key))))
            profile.batteries.append({drawable(*part.symbols), QLatin1String(part.label), *level});
    }

    // The first substring that matches wins, so order matters. For example, "headphones" stops at
    // "head" before it could reach "phone", and "gamepad" becomes a controller.
    std::optional<Category> minorCategory;
    if (minor.contains(QLatin1String("mouse")))
        minorCategory = Category::mouse;
    else if (minor.contains(QLatin1String("keyboard")))
        minorCategory = Category::keyboard;
    else if (minor.contains(QLatin1String("trackpad")))
        minorCategory = Category::trackpad;
    else if (minor.contains(QLatin1String("head")))
        minorCategory = Category::headphones;
    else if (minor.contains(QLatin1String("speaker")))
        minorCategory = Category::speaker;
    else if (minor.contains(QLatin1String("game")) || minor.contains(QLatin1String("joystick")))
        minorCategory = Category::controller;
    else if (minor.contains(QLatin1String("phone")))
        minorCategory = Category::phone;
    // An Apple model's category always overrides the minor type. Without a model, the category can
    // stay empty when no word matched.
    profile.category = profile.appleModel ? std::optional<Category>(profile.appleModel->category) : minorCategory;
    return profile;
}

// Walks each section of the top-level array, then each connected list, then each group object
// whose keys are device names. Results are keyed by normalized address. Devices with no usable
// address are dropped. A later entry with the same address replaces an earlier one. Any other
// shape of JSON gives an empty hash.
QHash<QString, DeviceMonitor::Profile> DeviceMonitor::parseProfilerReport(const QByteArray &json)
{
    QHash<QString, Profile> result;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return result;
    const QJsonValue sections = document.object().value(QLatin1String("SPBluetoothDataType"));
    if (!sections.isArray())
        return result;
    for (const QJsonValue &section : sections.toArray()) {
        if (!section.isObject())
            continue;
        // Both spellings of the list key are read. A device listed under both is parsed twice, and
        // the second parse wins.
        for (const char *listKey : {"device_connected", "devices_connected"}) {
            const QJsonValue list = section.toObject().value(QLatin1String(listKey));
            if (!list.isArray())
                continue;
            for (const QJsonValue &group : list.toArray()) {
                if (!group.isObject())
                    continue;
                const QJsonObject devices = group.toObject();
                for (auto it = devices.begin(); it != devices.end(); ++it) {
                    if (!it.value().isObject())
                        continue;
                    const QVariantMap properties = it.value().toObject().toVariantMap();
                    const QString address =
                        normalizedAddress(reportTextProperty(properties, QStringLiteral("device_address")).value_or(QString()));
                    if (!address.isEmpty())
                        result.insert(address, parseProfile(it.key(), properties));
                }
            }
        }
    }
    return result;
}

// USB vendor IDs mapped to the brand name used when naming a detected phone. It is built once on
// first use.
const QHash<int, QString> &DeviceMonitor::phoneBrands()
{
    static const QHash<int, QString> brands = {
        {6353, QStringLiteral("Google")},   {1256, QStringLiteral("Samsung")}, {10007, QStringLiteral("Xiaomi")},
        {10864, QStringLiteral("OnePlus")}, {8888, QStringLiteral("Motorola")}, {4046, QStringLiteral("Sony")},
        {4817, QStringLiteral("Huawei")},   {8921, QStringLiteral("OPPO")},    {11669, QStringLiteral("vivo")},
        {2996, QStringLiteral("HTC")},      {4100, QStringLiteral("LG")},      {10821, QStringLiteral("Meizu")},
        {6127, QStringLiteral("Lenovo")},
    };
    return brands;
}

// For example, vendor 1256 with "Pad" gives "usb:1256:Pad". The product name is kept verbatim, so
// case differences make different keys.
QString DeviceMonitor::usbCardKey(int vendorID, const QString &productName)
{
    return QStringLiteral("usb:%1:%2").arg(vendorID).arg(productName);
}

// The vendor is prefixed unless it is empty or already appears in the product name, ignoring case.
// ("Mouse", "Foo") gives "Foo Mouse", while ("Foo Mouse", "FOO") stays "Foo Mouse".
QString DeviceMonitor::usbFullName(const QString &productName, const QString &vendorName)
{
    return vendorName.isEmpty() || productName.toLower().contains(vendorName.toLower())
        ? productName
        : vendorName + QLatin1Char(' ') + productName;
}

// Matching is by substring on the lower-cased full name, so words in the vendor name exclude too.
// "t2 " needs a following space, and "hub" matches inside any longer word.
bool DeviceMonitor::usbExcluded(const QString &productName, const QString &vendorName)
{
    static const QStringList excluded = {
        QStringLiteral("internal"), QStringLiteral("hub"),       QStringLiteral("reader"),
        QStringLiteral("storage"),  QStringLiteral("disk"),      QStringLiteral("ssd"),
        QStringLiteral("drive"),    QStringLiteral("ethernet"),  QStringLiteral("adapter"),
        QStringLiteral("bridge"),   QStringLiteral("dock"),      QStringLiteral("billboard"),
        QStringLiteral("t2 "),      QStringLiteral("touch bar"), QStringLiteral("ambient"),
        QStringLiteral("fingerprint"), QStringLiteral("display"), QStringLiteral("monitor"),
        QStringLiteral("bluetooth usb host"),
    };
    return reportContainsAny(usbFullName(productName, vendorName).toLower(), excluded);
}

// Returns none for an empty or excluded product. It also returns none when the result is neither
// Android nor given a category other than generic.
std::optional<ConnectedDevice> DeviceMonitor::usbPhone(const QString &productName, const QString &vendorName,
                                                       int vendorID)
{
    static const QStringList phoneWords = {
        QStringLiteral("android"), QStringLiteral("mtp"), QStringLiteral(" adb"), QStringLiteral("adb "),
        QStringLiteral("_adb"),
    };
    // Matches "sm-", a letter and a digit at a word boundary. It runs on lower-cased text.
    static const QRegularExpression samsungModel(QStringLiteral("\\bsm-[a-z]\\d"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    if (productName.isEmpty() || usbExcluded(productName, vendorName))
        return std::nullopt;
    const QString fullName = usbFullName(productName, vendorName);
    const QString lower = fullName.toLower();
    const std::optional<QString> brand =
        phoneBrands().contains(vendorID) ? std::optional<QString>(phoneBrands().value(vendorID)) : std::nullopt;

    const std::optional<DeviceLibrary::Entry> fullRow = DeviceLibrary::match(fullName);
    bool android = false;
    // Android detection is skipped only when the library row has a category other than phone. No
    // row, or a row without a category, still allows detection.
    if (!(fullRow && fullRow->category && *fullRow->category != Category::phone))
        android = reportContainsAny(lower, phoneWords) || samsungModel.match(lower).hasMatch();

    // Android devices are renamed in a fixed order: the table brand first, then the capitalised
    // vendor name, then the generic name.
    QString name = productName;
    if (android) {
        if (brand)
            name = QStringLiteral("Smartphone ") + *brand;
        else if (!vendorName.isEmpty())
            name = QStringLiteral("Smartphone ") + reportCapitalisedWords(vendorName);
        else
            name = QStringLiteral("Smartphone Android");
    }
    ConnectedDevice device = describeDevice(name, std::nullopt, std::nullopt, QStringLiteral("USB"));
    // The full-name row supplies brand, category and the Apple flag. This is skipped only when the
    // possibly renamed name matches the library and describeDevice already gave a brand.
    if (fullRow && !(DeviceLibrary::match(name) && device.brand)) {
        device.brand = fullRow->brand;
        if (fullRow->category)
            device.category = *fullRow->category;
        device.isApple = device.isApple || fullRow->isApple;
    }
    // Vendor 1452 always sets isApple, and it sets the brand "Apple" only when no brand was found.
    if (vendorID == 1452) {
        device.isApple = true;
        if (!device.brand)
            device.brand = QStringLiteral("Apple");
    }
    // Android forces the phone category and takes the table brand when none was set. Non-Android
    // devices still generic at this point are not reported.
    if (android) {
        device.category = Category::phone;
        if (!device.brand)
            device.brand = brand;
    } else if (device.category == Category::generic) {
        return std::nullopt;
    }
    return device;
}
