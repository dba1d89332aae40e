#pragma once

#include <QImage>
#include <QString>

class ScenarioRunner;
class QQmlEngine;

// notch-render's drawings of the onboarding panel.
namespace OnboardingRender {

struct Request
{
    QString step = QStringLiteral("welcome"); // welcome, features, integrations, permissions, done, guide
    double at = 1.0;                          // seconds after the panel opened
    int feature = -1;                         // the tour row clicked at the start (OnboardingFeature raw value)
    QString permission = QStringLiteral("bluetooth"); // the guide's permission
    bool allGranted = false;
    double scale = 2;
};

// The step names --onboarding takes.
bool knownStep(const QString &step);
// The panel at `request.at` seconds on virtual time, on this desktop's permissions (Full Disk
// Access through the notification server, Bluetooth off, Accessibility not asked).
QImage panel(QQmlEngine &engine, const Request &request, QString *error);
// The onboarding panel a scenario's onboarding steps reach at `at` seconds; the runner is run
// there in display frames.
QImage scenarioPanel(QQmlEngine &engine, ScenarioRunner &runner, double at, double scale, QString *error);

} // namespace OnboardingRender
