#include "Controller/DesktopNotificationCard.h"

#include "Notch/Core/CardFactories.h"
#include "Platform/IconTheme.h"

#include <QUrl>

namespace {

constexpr int iconSide = 128;

std::optional<QString> desktopCardBundle(const DesktopNotification &note, const std::optional<InstalledApp> &app)
{
    if (app)
        return app->bundleIdentifier;
    if (!note.desktopEntry.isEmpty())
        return note.desktopEntry;
    if (!note.appName.isEmpty())
        return note.appName;
    return std::nullopt;
}

// A picture named by a notification: a local file (path or file URI) or a theme icon name; a
// remote address, a relative path or a name with a path separator gives nothing.
QImage desktopCardPicture(const QString &nameOrPath)
{
    QString name = nameOrPath.trimmed();
    if (name.startsWith(QLatin1String("file:")))
        name = QUrl(name).toLocalFile();
    if (name.isEmpty() || !IconTheme::isAcceptableName(name))
        return {};
    if (name.startsWith(QLatin1Char('/')))
        return IconTheme::readImage(name, iconSide);
    return AppCatalog::shared().themeIcon(name);
}

} // namespace

std::optional<InstalledApp> desktopNotificationApp(const DesktopNotification &note)
{
    const AppCatalog &catalog = AppCatalog::shared();
    if (!note.desktopEntry.isEmpty()) {
        if (std::optional<InstalledApp> app = catalog.application(note.desktopEntry))
            return app;
    }
    return catalog.applicationNamed(note.appName);
}

NotchNotification desktopNotificationCard(const DesktopNotification &note, Date now)
{
    const std::optional<InstalledApp> installed = desktopNotificationApp(note);
    const std::optional<QString> bundle = desktopCardBundle(note, installed);
    // A desktop entry is itself: the identifier it shares with other entries would name and
    // picture the first of them.
    const bool ownEntry = installed && !installed->desktopId.isEmpty();
    const AppLookup::IconAndName app = ownEntry ? AppLookup::IconAndName{} : AppLookup::shared().appIconAndName(bundle);
    QString name = app.name.value_or(installed ? installed->displayName : QString());
    if (name.isEmpty())
        name = !note.appName.isEmpty() ? note.appName : bundle.value_or(QString());

    NotchNotification::Icon icon = NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::gray);
    QImage picture;
    if (app.icon && !app.icon->isNull())
        icon = NotchNotification::Icon::image(*app.icon);
    else if (installed && !installed->icon.isNull())
        icon = NotchNotification::Icon::image(installed->icon);
    else if (picture = desktopCardPicture(note.iconName); !picture.isNull())
        icon = NotchNotification::Icon::image(picture);
    else if (!note.image.isNull())
        icon = NotchNotification::Icon::image(note.image);
    else if (picture = desktopCardPicture(note.imagePath); !picture.isNull())
        icon = NotchNotification::Icon::image(picture);

    NotchNotification card(name, note.summary, note.body, icon);
    card.bundleIdentifier = bundle;
    if (ownEntry)
        card.desktopEntry = installed->desktopId;
    card.date = now;
    return card;
}

NotchNotification::SourceKey desktopNotificationKey(const DesktopNotification &note)
{
    return NotchNotification::SourceKey::normalized(desktopCardBundle(note, desktopNotificationApp(note)), note.summary,
                                                    note.body);
}
