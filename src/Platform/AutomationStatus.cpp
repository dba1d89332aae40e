#include "Platform/AutomationStatus.h"

#include "Support/Defaults.h"

void recordAutomationStatus(Defaults &defaults, const QString &bundleIdentifier, const std::optional<QVariantMap> &error)
{
    const QString key = AutomationStatus::keyPrefix + bundleIdentifier;
    if (!error) {
        defaults.set(key, true);
        return;
    }
    const QVariant number = error->value(AutomationStatus::errorNumberKey);
    const bool isInteger = number.typeId() == QMetaType::Int || number.typeId() == QMetaType::LongLong;
    if (isInteger && number.toLongLong() == AutomationStatus::notAllowed)
        defaults.set(key, false);
}
