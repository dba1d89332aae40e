/*
 * Maps device categories to and from their case-name strings and finds the lowest battery level
 * that may raise a warning. fromRawValue walks allCases in order through rawValue, so both lists
 * must keep the enum's declaration order.
 */
#include "Records/DeviceCategories.h"

#include <algorithm>

namespace DeviceCategories {

using Category = ConnectedDevice::Category;

const QList<Category> &allCases()
{
    static const QList<Category> cases = {
        Category::mouse,   Category::keyboard, Category::trackpad, Category::headphones, Category::earbuds,
        Category::speaker, Category::controller, Category::pen,    Category::receiver,   Category::phone,
        Category::tablet,  Category::microphone, Category::camera, Category::generic,
    };
    return cases;
}

QString rawValue(Category category)
{
    static const QStringList names = {
        QStringLiteral("mouse"),   QStringLiteral("keyboard"),   QStringLiteral("trackpad"),
        QStringLiteral("headphones"), QStringLiteral("earbuds"), QStringLiteral("speaker"),
        QStringLiteral("controller"), QStringLiteral("pen"),     QStringLiteral("receiver"),
        QStringLiteral("phone"),   QStringLiteral("tablet"),     QStringLiteral("microphone"),
        QStringLiteral("camera"),  QStringLiteral("generic"),
    };
    // The list is indexed by the enum's integer value, so its order must match the enum; a value
    // outside 0 to 13 gives an empty string instead of failing.
    return names.value(int(category));
}

std::optional<Category> fromRawValue(const QString &text)
{
    // Linear search over the 14 cases, at most 14 comparisons. An unknown or differently cased
    // text such as "Mouse" matches nothing.
    for (const Category category : allCases()) {
        if (rawValue(category) == text)
            return category;
    }
    return std::nullopt;
}

std::optional<int> lowestLevel(const ConnectedDevice &device)
{
    std::optional<int> lowest;
    for (const ConnectedDevice::Battery &battery : device.batteries) {
        if (battery.label == QLatin1String("Custodia"))
            continue;
        // Example: S 40, D 25, Custodia 5 gives 25. A device with only a Custodia battery, or none
        // at all, gives no level.
        lowest = lowest ? std::min(*lowest, battery.level) : battery.level;
    }
    return lowest;
}

} // namespace DeviceCategories
