#include "Controller/DesktopNotificationCard.h"

#include "Notch/Core/CardFactories.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {

constexpr qint64 largestIconFile = 4 * 1024 * 1024;
constexpr int iconSide = 128;

std::optional<QString> desktopCardBundle(const DesktopNotification &note)
{
    if (!note.desktopEntry.isEmpty())
        return note.desktopEntry;
    if (!note.appName.isEmpty())
        return note.appName;
    return std::nullopt;
}

// Only a local image file is read: a theme name or a remote address gives nothing.
QImage desktopCardImageFile(const QString &nameOrPath)
{
    QString path = nameOrPath;
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    if (!QFileInfo(path).isAbsolute())
        return {};
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > largestIconFile)
        return {};
    QImageReader reader(path);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > iconSide || size.height() > iconSide))
        reader.setScaledSize(size.scaled(iconSide, iconSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

NotchNotification desktopNotificationCard(const DesktopNotification &note, Date now)
{
    const std::optional<QString> bundle = desktopCardBundle(note);
    const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(bundle);
    QString name = app.name ? *app.name : QString();
    if (name.isEmpty())
        name = !note.appName.isEmpty() ? note.appName : bundle.value_or(QString());

    NotchNotification::Icon icon = NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::gray);
    QImage file;
    if (!note.image.isNull())
        icon = NotchNotification::Icon::image(note.image);
    else if (file = desktopCardImageFile(note.iconName); !file.isNull())
        icon = NotchNotification::Icon::image(file);
    else if (app.icon && !app.icon->isNull())
        icon = NotchNotification::Icon::image(*app.icon);

    NotchNotification card(name, note.summary, note.body, icon);
    card.bundleIdentifier = bundle;
    card.date = now;
    return card;
}

NotchNotification::SourceKey desktopNotificationKey(const DesktopNotification &note)
{
    return NotchNotification::SourceKey::normalized(desktopCardBundle(note), note.summary, note.body);
}
