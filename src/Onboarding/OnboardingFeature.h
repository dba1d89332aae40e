#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// The eleven features the tour can present, with their texts, symbols and tints.
enum class OnboardingFeature {
    notifications,
    music,
    hud,
    devices,
    tray,
    meetings,
    aiUsage,
    macBattery,
    missed,
    phone,
    deviceBattery,
};

namespace OnboardingFeatures {

const QList<OnboardingFeature> &all();
// The case of that raw value (0 to 10); none for any other.
std::optional<OnboardingFeature> fromRawValue(int raw);
QString title(OnboardingFeature feature);
QString subtitle(OnboardingFeature feature);
QString symbol(OnboardingFeature feature);
QColor tint(OnboardingFeature feature);
// The rows of the features step and of the integrations step (phone is in neither).
const QList<OnboardingFeature> &featuresStepItems();
const QList<OnboardingFeature> &integrationsStepItems();

} // namespace OnboardingFeatures
