// The building of device records: description, class category, battery gauge, demonstrations.
#include "Devices/DeviceLibrary.h"
#include "Devices/DeviceMonitor.h"

namespace {

using Category = ConnectedDevice::Category;

// Three lists of symbol names, one each for the left bud, the right bud and the case. demoDrawable
// tries each list best first.
struct EarbudSymbols
{
    QStringList left, right, box;
};

// Returns one of three fixed sets: the generic set when apple is false, otherwise the pro set or
// the plain set. The caller passes pro only together with apple.
const EarbudSymbols &demoSymbols(bool apple, bool pro)
{
    static const EarbudSymbols others{{QStringLiteral("earbuds"), QStringLiteral("circle.fill")},
                                      {QStringLiteral("earbuds"), QStringLiteral("circle.fill")},
                                      {QStringLiteral("earbuds.case.fill"), QStringLiteral("earbuds.case"),
                                       QStringLiteral("case.fill")}};
    static const EarbudSymbols appleSet{{QStringLiteral("airpod.left")},
                                        {QStringLiteral("airpod.right")},
                                        {QStringLiteral("airpods.chargingcase.fill"),
                                         QStringLiteral("airpods.chargingcase")}};
    static const EarbudSymbols proSet{{QStringLiteral("airpodpro.left"), QStringLiteral("airpod.left")},
                                      {QStringLiteral("airpodpro.right"), QStringLiteral("airpod.right")},
                                      {QStringLiteral("airpodspro.chargingcase.wireless.fill"),
                                       QStringLiteral("airpodspro.chargingcase.wireless")}};
    if (!apple)
        return others;
    return pro ? proSet : appleSet;
}

// Falls back to "circle.fill" so that a demo gauge always has a symbol, even when the catalogue
// can draw none of the listed names.
QString demoDrawable(const QStringList &names)
{
    return DeviceLibrary::firstAvailableSymbol(names).value_or(QStringLiteral("circle.fill"));
}

} // namespace

// Upper-cases the address and turns dashes into colons, so "aa-bb-cc" and "AA:BB:CC" compare
// equal. Other separators are left as they are.
QString DeviceMonitor::normalizedAddress(const QString &address)
{
    return address.toUpper().replace(QLatin1Char('-'), QLatin1Char(':'));
}

// Each field comes from the first source that has it, in a fixed order per field. The sources are
// the library row, the profile's model, the class category, the name guess and the profile itself;
// status always starts as connected.
ConnectedDevice DeviceMonitor::describeDevice(const QString &name, const std::optional<Profile> &profile,
                                              std::optional<Category> classCategory, const QString &connection)
{
    const std::optional<DeviceLibrary::Entry> row = DeviceLibrary::match(name);
    // A model can only come from a profile, so without one every model-based step below is
    // skipped.
    const std::optional<DevicePhotos::AppleModel> model = profile ? profile->appleModel : std::nullopt;
    ConnectedDevice device;
    device.name = name;
    device.isApple = (row && row->isApple) || (profile && profile->isApple);

    // Category precedence is model, then library row, device class, name guess, profile category
    // and finally generic. A brand-only row has no category, so a name that matches one still
    // reaches the class and guess steps.
    if (model)
        device.category = model->category;
    else if (row && row->category)
        device.category = *row->category;
    else if (classCategory)
        device.category = *classCategory;
    else if (const std::optional<Category> guess = DeviceLibrary::guessCategory(name))
        device.category = *guess;
    else if (profile && profile->category)
        device.category = *profile->category;
    else
        device.category = Category::generic;

    // A row whose symbols are all unavailable, or empty, leaves the symbol empty so that the
    // model's symbols are tried next.
    device.symbol = row ? DeviceLibrary::firstAvailableSymbol(row->symbols) : std::nullopt;
    if (!device.symbol && model)
        device.symbol = DeviceLibrary::firstAvailableSymbol(model->symbols);

    // Picture order: the user's folder, then the model's asset, then an asset found from the name,
    // and last a system picture, which is tried only for isApple devices. Without a row, the
    // system lookup gets no keys and yields nothing.
    device.image = DeviceLibrary::userImage(name);
    if (!device.image && model)
        device.image = DevicePhotos::image(model->asset);
    if (!device.image) {
        if (const std::optional<QString> asset = DevicePhotos::assetName(name))
            device.image = DevicePhotos::image(*asset);
    }
    if (!device.image && device.isApple)
        device.image = DeviceLibrary::systemImage(row ? row->systemKeys : QStringList());

    // The brand stays empty when there is no row, no model and isApple is false.
    if (row)
        device.brand = row->brand;
    else if (model)
        device.brand = model->brand;
    else if (device.isApple)
        device.brand = QStringLiteral("Apple");

    // Batteries come only from the profile; without one the list is empty, and makeDevice fills it
    // in for demo devices.
    device.batteries = profile ? profile->batteries : QList<ConnectedDevice::Battery>();
    device.connection = connection;
    device.status = ConnectedDevice::Status::connected;
    device.look = row ? row->look : ConnectedDevice::Look::standard;
    return device;
}

// Only majors 4 and 5 are mapped; every other major gives none.
std::optional<Category> DeviceMonitor::categoryForClass(quint32 major, quint32 minor)
{
    // Within major 4, unlisted minors still give headphones, so this major never returns none.
    if (major == 4) {
        switch (minor) {
        case 1:
        case 2:
            return Category::earbuds;
        case 3:
        case 6:
            return Category::headphones;
        case 4:
            return Category::microphone;
        case 5:
        case 7:
            return Category::speaker;
        case 13:
            return Category::camera;
        default:
            return Category::headphones;
        }
    }
    if (major == 5) {
        // Bits 4 and 5 of the minor are checked first. For example, 0x18 gives 1 and so keyboard,
        // 0x20 gives 2 and so mouse, and 0x32 gives 3 and so keyboard, even though its low nibble
        // alone would mean controller.
        switch ((minor >> 4) & 0x3) {
        case 1:
        case 3:
            return Category::keyboard;
        case 2:
            return Category::mouse;
        default:
            break;
        }
        // Reached only when bits 4 and 5 are 0: a low nibble of 0x02 gives controller, 0x05 gives
        // pen, and anything else gives none.
        const quint32 low = minor & 0xF;
        if (low == 1 || low == 2)
            return Category::controller;
        if (low == 5)
            return Category::pen;
        return std::nullopt;
    }
    return std::nullopt;
}

// Rounds to the nearest quarter: 12 gives 0%, 13 gives 25%, 62 gives 50% and 88 gives 100%.
// Negative levels give 0%, and levels over 100 give 100%.
QString DeviceMonitor::batterySymbol(int level)
{
    if (level < 13)
        return QStringLiteral("battery.0percent");
    if (level < 38)
        return QStringLiteral("battery.25percent");
    if (level < 63)
        return QStringLiteral("battery.50percent");
    if (level < 88)
        return QStringLiteral("battery.75percent");
    return QStringLiteral("battery.100percent");
}

// Any listed word anywhere in the lower-cased name gives "USB", so "My USB receiver 2" is USB.
// Every other name, including an empty one, gives "Bluetooth".
QString DeviceMonitor::demoConnection(const QString &name)
{
    static const QStringList usbWords = {
        QStringLiteral("receiver"), QStringLiteral("brio"),    QStringLiteral("c920"),
        QStringLiteral("yeti"),     QStringLiteral("mv7"),     QStringLiteral("iphone"),
        QStringLiteral("pixel"),    QStringLiteral("facecam"), QStringLiteral("stream deck"),
        QStringLiteral("wacom"),
    };
    const QString lower = name.toLower();
    for (const QString &word : usbWords) {
        if (lower.contains(word))
            return QStringLiteral("USB");
    }
    return QStringLiteral("Bluetooth");
}

QList<ConnectedDevice::Battery> DeviceMonitor::demoBatteries(const ConnectedDevice &device, int level)
{
    // Relies on the enum order: categories declared after pen get no gauge, and neither does any
    // device whose connection is not Bluetooth. An empty result makes makeDevice add a default
    // gauge.
    if (device.connection != QLatin1String("Bluetooth") || int(device.category) > int(Category::pen))
        return {};
    // Bluetooth devices that are not earbuds get one unlabelled gauge at the given level.
    if (device.category != Category::earbuds)
        return {{batterySymbol(level), QString(), level}};
    // The pro set is chosen only for isApple devices; all other earbuds use the generic set.
    const bool pro =
        device.name.toLower().contains(QLatin1String("pro")) || device.symbol == QLatin1String("airpodspro");
    const EarbudSymbols &set = demoSymbols(device.isApple, device.isApple && pro);
    // The left bud is at level, the right bud at level + 4 capped at 100 (so 98 becomes 100), and
    // the case is fixed at 64.
    return {
        {demoDrawable(set.left), QStringLiteral("S"), level},
        {demoDrawable(set.right), QStringLiteral("D"), std::min(level + 4, 100)},
        {demoDrawable(set.box), QStringLiteral("Custodia"), 64},
    };
}

ConnectedDevice DeviceMonitor::makeDevice(const QString &name, int level, bool low)
{
    // No profile or class is passed, so the category comes from the library row, the name guess or
    // generic.
    ConnectedDevice device = describeDevice(name, std::nullopt, std::nullopt, demoConnection(name));
    QList<ConnectedDevice::Battery> batteries = demoBatteries(device, level);
    // Covers devices that are not Bluetooth and categories after pen: one 25% symbol is shown,
    // whatever the level.
    if (batteries.isEmpty())
        batteries = {{QStringLiteral("battery.25percent"), QString(), level}};
    // A low device loses only its case gauge ("Custodia") and is marked lowBattery; the two bud
    // gauges stay.
    if (low)
        batteries.removeIf([](const ConnectedDevice::Battery &b) { return b.label == QLatin1String("Custodia"); });
    device.batteries = batteries;
    device.status = low ? ConnectedDevice::Status::lowBattery : ConnectedDevice::Status::connected;
    return device;
}
