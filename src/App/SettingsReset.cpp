#include "App/SettingsReset.h"

#include "App/Greeting.h"
#include "Controller/NotchController.h"
#include "Notifications/BannerSwitch.h"
#include "Onboarding/OnboardingController.h"
#include "Support/Defaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcSettingsReset, "quillanthor.app.reset", QtWarningMsg)

bool MessageBoxResetDialog::confirm()
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("SettingsReset", "Ripristinare le impostazioni?"),
                    QCoreApplication::translate("SettingsReset", "Ripristinare le impostazioni?"));
    box.setInformativeText(QCoreApplication::translate(
        "SettingsReset", "Tutte le opzioni tornano come al primo avvio e Quillanthor si riapre. Gli strumenti AI "
                         "collegati e i permessi di sistema restano."));
    QPushButton *reset = box.addButton(QCoreApplication::translate("SettingsReset", "Ripristina"),
                                       QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("SettingsReset", "Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(reset);
    box.activateWindow();
    box.exec();
    return box.clickedButton() == reset;
}

namespace SettingsReset {

const QSet<QString> &resetPreservedKeys()
{
    static const QSet<QString> keys{QStringLiteral("onboardingCompleted.v1"), QStringLiteral("fullDiskAccessHintShown"),
                                    QStringLiteral("accessibilityPrompted"), QStringLiteral("launchAtLoginConfigured")};
    return keys;
}

} // namespace SettingsReset

bool resetAllSettings(BannerSwitch *banners, ResetDialog &dialog, Defaults &defaults, const RelaunchHooks &hooks)
{
    if (!dialog.confirm())
        return false;
    // The banners come back first, while their saved styles are still stored.
    const bool bannersRestored = !banners || banners->apply(false, true);
    if (!bannersRestored)
        qCWarning(lcSettingsReset) << "the system banners could not be restored; their saved styles are kept";
    for (const QString &key : defaults.keys()) {
        if (SettingsReset::resetPreservedKeys().contains(key) || key.startsWith(SettingsReset::aiToolPrefix))
            continue;
        if (!bannersRestored && key == SettingsReset::bannerStylesKey)
            continue;
        defaults.remove(key);
    }
    defaults.flush();
    relaunchApplication(hooks);
    return true;
}

bool resetAllSettings(NotchController &controller, ResetDialog &dialog, Defaults &defaults, const RelaunchHooks &hooks)
{
    return resetAllSettings(controller.sources().banners.get(), dialog, defaults, hooks);
}

bool relaunchApplication(const RelaunchHooks &hooks)
{
    const QString executable =
        hooks.executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : hooks.executablePath;
    // The new instance waits a moment, so this one has gone before it starts.
    const QStringList arguments = OnboardingController::relaunchArguments(executable);
    const QString shell = QStringLiteral("/bin/sh");
    const bool started =
        hooks.startDetached ? hooks.startDetached(shell, arguments) : QProcess::startDetached(shell, arguments);
    if (!started) {
        qCWarning(lcSettingsReset) << "the new instance could not be started; this one stays";
        return false;
    }
    skipGoodbye = true;
    if (hooks.terminate)
        hooks.terminate();
    else
        QCoreApplication::quit();
    return true;
}
