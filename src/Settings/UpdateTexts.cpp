/*
 * Turns checker and installer states into the text and install button shown in the updates group.
 * checkStatusText handles the check states and hands the "available" case to installStatusText,
 * which describes the install phase. installButton picks title, enabled state and action from the
 * same Installer record. All texts go through translate under the "UpdateSettings" context.
 */
#include "Settings/UpdateTexts.h"

#include <QCoreApplication>
#include <cmath>

namespace UpdateTexts {

int percent(double fraction)
{
    // For example 0.376 gives 37.6, which rounds to 38.
    return int(std::round(fraction * 100));
}

QString installStatusText(const Installer &installer, const QString &appVersion)
{
    switch (installer.phase) {
    case InstallPhase::idle:
        if (installer.packageManaged)
            return QCoreApplication::translate("UpdateSettings", "Hai la %1. La aggiorna il gestore dei pacchetti del sistema.")
                .arg(appVersion);
        return QCoreApplication::translate("UpdateSettings",
                                           "Hai la %1. Si aggiorna in pochi secondi e si riapre da sola.")
            .arg(appVersion);
    case InstallPhase::downloading:
        return QCoreApplication::translate("UpdateSettings", "Scarico l'aggiornamento… %1%")
            .arg(percent(installer.fraction));
    case InstallPhase::verifying:
        return QCoreApplication::translate("UpdateSettings", "Controllo e preparo l'installazione…");
    case InstallPhase::restarting:
        return QCoreApplication::translate("UpdateSettings", "Fatto: Quillanthor si riapre aggiornata.");
    case InstallPhase::failed:
        break;
    }
    // Only the failed phase reaches this line, and it shows the installer's own message.
    return installer.message;
}

QString relativeDate(const Date &date, const Date &now)
{
    // A date later than `now` is clamped to zero seconds and reads "adesso".
    const double seconds = std::max(0.0, now.seconds() - date.seconds());
    // The counts are named first: lupdate stalls on a division inside translate()'s arguments.
    const int minutes = int(seconds / 60);
    const int hours = int(seconds / 3600);
    const int days = int(seconds / 86400);
    // Each band uses the plural form of its whole count, e.g. 7500 s gives int(2.08) = 2 hours, "2
    // ore fa", and 3599 s gives 59 minutes.
    if (seconds < 60)
        return QCoreApplication::translate("UpdateSettings", "adesso");
    if (seconds < 3600)
        return QCoreApplication::translate("UpdateSettings", "%n minuti fa", nullptr, minutes);
    if (seconds < 86400)
        return QCoreApplication::translate("UpdateSettings", "%n ore fa", nullptr, hours);
    return QCoreApplication::translate("UpdateSettings", "%n giorni fa", nullptr, days);
}

QString checkStatusText(CheckState state, const std::optional<Date> &lastCheck, const Installer &installer,
                        const QString &appVersion, const Date &now)
{
    switch (state) {
    case CheckState::idle:
        if (lastCheck)
            return QCoreApplication::translate("UpdateSettings", "Ultimo controllo %1.")
                .arg(relativeDate(*lastCheck, now));
        return QCoreApplication::translate("UpdateSettings", "Non hai ancora controllato.");
    case CheckState::checking:
        return QCoreApplication::translate("UpdateSettings", "Controllo in corso…");
    case CheckState::upToDate:
        // Without a stored check date the check counts as happening now, so the text ends in
        // "adesso".
        return QCoreApplication::translate("UpdateSettings", "Nessuna novità · controllato %1.")
            .arg(relativeDate(lastCheck.value_or(now), now));
    case CheckState::failed:
        return QCoreApplication::translate("UpdateSettings", "Non riesco a controllare: sei connesso a internet?");
    case CheckState::available:
        break;
    }
    // An available update is described by the install phase, not the check.
    return installStatusText(installer, appVersion);
}

QString moveHint(bool offered, const Installer &installer)
{
    // A hint appears only when a release is offered and the build cannot update itself in place.
    if (!offered || installer.canUpdateInPlace)
        return {};
    if (installer.packageManaged)
        return QCoreApplication::translate(
            "UpdateSettings",
            "Quillanthor è installata dal gestore dei pacchetti: si aggiorna con gli aggiornamenti del sistema. "
            "Le novità sono sulla pagina della versione.");
    return QCoreApplication::translate("UpdateSettings",
                                       "Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere.");
}

InstallButton installButton(const Installer &installer)
{
    // The checks run in order: a package-managed build always opens the page, and a build that
    // cannot update in place downloads, whatever its phase. Only an in-place build looks at its
    // phase.
    if (installer.packageManaged)
        return {QCoreApplication::translate("UpdateSettings", "Apri la pagina"), true, QStringLiteral("download")};
    if (!installer.canUpdateInPlace)
        return {QCoreApplication::translate("UpdateSettings", "Scarica"), true, QStringLiteral("download")};
    switch (installer.phase) {
    case InstallPhase::failed:
        return {QCoreApplication::translate("UpdateSettings", "Riprova"), true, QStringLiteral("retry")};
    case InstallPhase::idle:
        return {QCoreApplication::translate("UpdateSettings", "Aggiorna"), true, QStringLiteral("install")};
    case InstallPhase::downloading:
    case InstallPhase::verifying:
    case InstallPhase::restarting:
        break;
    }
    // Downloading, verifying and restarting all show a disabled "Aggiorno…" button.
    return {QCoreApplication::translate("UpdateSettings", "Aggiorno…"), false, QStringLiteral("install")};
}

QString installedBadge(bool hasUpdate, bool isCurrent)
{
    // A pending update wins over being current when both flags are true.
    if (hasUpdate)
        return QCoreApplication::translate("UpdateSettings", "Da aggiornare");
    if (isCurrent)
        return QCoreApplication::translate("UpdateSettings", "Ultima versione");
    return {};
}

} // namespace UpdateTexts
