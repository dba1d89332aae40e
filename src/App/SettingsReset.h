#pragma once

#include "Platform/AutomationStatus.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class BannerSwitch;
class Defaults;
class NotchController;

// The question before a reset: "Ripristina" (true) or "Annulla" (false).
//
// Contract: main thread; confirm() is modal and answers once per call.
class ResetDialog
{
public:
    virtual ~ResetDialog() = default;
    virtual bool confirm() = 0;
};

// A warning message box with the two buttons, "Ripristina" first.
class MessageBoxResetDialog final : public ResetDialog
{
public:
    bool confirm() override;
};

// Tests: answers `answer` and counts the questions.
class ScriptedResetDialog final : public ResetDialog
{
public:
    bool confirm() override
    {
        ++asked;
        return answer;
    }
    bool answer = false;
    int asked = 0;
};

// How the relaunch starts the new instance and ends this one; unset members take the real ones
// (QProcess::startDetached of this executable, the application's quit).
struct RelaunchHooks
{
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    std::function<void()> terminate;
    QString executablePath;
};

namespace SettingsReset {

// The user-defaults keys a reset keeps, besides every key beginning with "aiUsageEnabled.".
const QSet<QString> &resetPreservedKeys();
inline const QString aiToolPrefix = QStringLiteral("aiUsageEnabled.");
// The kept styles of the hidden banners: they survive a reset whose restore failed.
inline const QString bannerStylesKey = QStringLiteral("SystemBanners.savedStyles");

} // namespace SettingsReset

// Asks, and on "Ripristina" restores the system's banners, removes every setting but the
// preserved ones, writes the user defaults and relaunches. False when the user cancelled (then
// nothing changed). A failed banner restore keeps the banners' saved styles, so a later launch
// can still put them back. `banners` may be null (no banner switch).
bool resetAllSettings(BannerSwitch *banners, ResetDialog &dialog, Defaults &defaults, const RelaunchHooks &hooks = {});
bool resetAllSettings(NotchController &controller, ResetDialog &dialog, Defaults &defaults,
                      const RelaunchHooks &hooks = {});

// Starts a new instance of this program (after this one has gone) and, once it started, quits
// this one without the goodbye card. When the new instance cannot be started, this one stays,
// the failure is logged and the answer is false.
bool relaunchApplication(const RelaunchHooks &hooks = {});
