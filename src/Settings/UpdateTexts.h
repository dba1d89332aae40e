#pragma once

#include "Support/Date.h"

#include <QString>
#include <optional>

// The updates group's texts and its install button, from the checker's and installer's states.
namespace UpdateTexts {

enum class CheckState { idle, checking, upToDate, failed, available };
enum class InstallPhase { idle, downloading, verifying, restarting, failed };

struct Installer
{
    InstallPhase phase = InstallPhase::idle;
    double fraction = 0;   // while downloading, 0 … 1
    QString message;       // while failed
    bool canUpdateInPlace = true;
    // The package manager installed the build (it cannot update in place then).
    bool packageManaged = false;
};

// The download percentage: fraction × 100 rounded half away from zero.
int percent(double fraction);
QString installStatusText(const Installer &installer, const QString &appVersion);
// `relative` formats a date relative to now ("2 minuti fa"); `now` stands in when an up-to-date
// check has no date.
QString checkStatusText(CheckState state, const std::optional<Date> &lastCheck, const Installer &installer,
                        const QString &appVersion, const Date &now);
// The footer: only with an offered release that cannot be installed in place; it says who
// updates this build (the package manager) or where it has to stand (a folder the user can write).
QString moveHint(bool offered, const Installer &installer);

struct InstallButton
{
    QString title;
    bool enabled = true;
    // "download", "retry" or "install".
    QString action;
};
InstallButton installButton(const Installer &installer);
// The installed version's badge: "Da aggiornare" (warning) with an offer, "Ultima versione" (ok)
// when current, else none.
QString installedBadge(bool hasUpdate, bool isCurrent);
// "2 minuti fa"-style text for `date` seen from `now`, in the interface language.
QString relativeDate(const Date &date, const Date &now);

} // namespace UpdateTexts
