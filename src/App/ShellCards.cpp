#include "App/ShellCards.h"

#include "Support/Defaults.h"

#include <QCoreApplication>

namespace {
const QString kProductName = QStringLiteral("Quillanthor");
const QColor kShellCardsGreen = QColor::fromRgbF(0.2f, 0.78f, 0.35f);
const QColor kShellCardsPurple = QColor::fromRgbF(0.69f, 0.32f, 0.87f);
} // namespace

namespace ShellCards {

NotchNotification updateInstalled()
{
    NotchNotification card(kProductName, QCoreApplication::translate("ShellCards", "Goditi il nuovo aggiornamento"),
                           QString(), NotchNotification::Icon::symbol(QStringLiteral("sparkles"), kShellCardsPurple));
    card.kind = NotchNotification::Kind::message;
    card.updateCelebration = true;
    return card;
}

NotchNotification alreadyLatest()
{
    NotchNotification card(
        kProductName, QCoreApplication::translate("ShellCards", "Hai già l'ultima versione di Quillanthor!"), QString(),
        NotchNotification::Icon::symbol(QStringLiteral("checkmark.circle.fill"), kShellCardsGreen));
    card.kind = NotchNotification::Kind::message;
    return card;
}

} // namespace ShellCards

bool consumeJustUpdated(Defaults &defaults, const QString &runningVersion)
{
    const std::optional<QString> recorded = defaults.string(justUpdatedKey);
    if (!defaults.contains(justUpdatedKey))
        return false;
    // A record of any type is consumed: it was meant for this one launch.
    defaults.remove(justUpdatedKey);
    return recorded && *recorded == runningVersion;
}
