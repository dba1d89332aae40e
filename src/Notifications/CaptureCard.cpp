/*
 * Builds the notch card for a captured notification by asking the shared app lookup twice: once
 * for an installed application's icon and name, once for a system sender. Name, icon and text are
 * each taken from the first source that has them. hasInstalledIcon repeats only the first lookup.
 */
#include "Notifications/CaptureCard.h"

#include "Notch/Core/CardFactories.h"

#include <QCoreApplication>

NotchNotification makeCaptureCard(const std::optional<QString> &bundleIdentifier, const QString &title,
                                  const QString &subtitle, const QString &body, Date now)
{
    const AppLookup::IconAndName installed = AppLookup::shared().appIconAndName(bundleIdentifier);
    const std::optional<AppLookup::Sender> system = AppLookup::shared().systemSender(bundleIdentifier);

    // Example: title "Anna", subtitle "Lunch", body "At 8" gives title "Anna" and body "Lunch · At
    // 8"; with an empty title the card reads "Lunch" over "At 8".
    QString cardTitle = title;
    QString cardBody = body;
    if (cardTitle.isEmpty())
        cardTitle = subtitle;
    else if (!subtitle.isEmpty())
        cardBody = subtitle + QStringLiteral(" · ") + cardBody;

    QString appName;
    if (installed.name)
        appName = *installed.name;
    else if (system)
        appName = system->name;
    else if (bundleIdentifier)
        appName = *bundleIdentifier;
    else
        appName = QCoreApplication::translate("NotificationWatcher", "Notifica");

    // An installed icon that is a null image counts as none, so the system sender's symbol or the
    // gray bell is used instead.
    NotchNotification::Icon icon = NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), QColor(142, 142, 147));
    if (installed.icon && !installed.icon->isNull())
        icon = NotchNotification::Icon::image(*installed.icon);
    else if (system)
        icon = NotchNotification::Icon::symbol(system->symbol, QColor(Qt::white));

    NotchNotification card(appName, cardTitle, cardBody, icon);
    card.bundleIdentifier = bundleIdentifier;
    card.subtitle = subtitle;
    card.date = now;
    card.kind = NotchNotification::Kind::standard;
    card.stackCount = 1;
    card.pendingCount = 0;
    return card;
}

bool hasInstalledIcon(const std::optional<QString> &bundleIdentifier)
{
    const AppLookup::IconAndName installed = AppLookup::shared().appIconAndName(bundleIdentifier);
    return installed.icon && !installed.icon->isNull();
}
