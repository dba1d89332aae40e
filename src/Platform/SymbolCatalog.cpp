#include "Platform/SymbolCatalog.h"

#include <QDir>
#include <QPainter>

namespace {
const QString kIconFolder = QStringLiteral(":/Quillanthor/Resources/icons");

// Symbols we don't ship, and the symbolic icon of the freedesktop theme that stands for each.
const QHash<QString, QString> &themeTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("audio-volume-muted-symbolic")},
        {QStringLiteral("speaker.wave.1.fill"), QStringLiteral("audio-volume-low-symbolic")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("audio-volume-medium-symbolic")},
        {QStringLiteral("speaker.wave.3.fill"), QStringLiteral("audio-volume-high-symbolic")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("display-brightness-symbolic")},
        {QStringLiteral("keyboard"), QStringLiteral("input-keyboard-symbolic")},
        {QStringLiteral("gearshape.fill"), QStringLiteral("preferences-system-symbolic")},
        {QStringLiteral("gearshape.2.fill"), QStringLiteral("preferences-system-symbolic")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("bluetooth-active-symbolic")},
        {QStringLiteral("airdrop"), QStringLiteral("network-wireless-symbolic")},
        {QStringLiteral("calendar"), QStringLiteral("x-office-calendar-symbolic")},
        {QStringLiteral("lock.shield.fill"), QStringLiteral("security-high-symbolic")},
        {QStringLiteral("battery.100.bolt"), QStringLiteral("battery-full-charging-symbolic")},
        {QStringLiteral("person.2.fill"), QStringLiteral("system-users-symbolic")},
        {QStringLiteral("timer"), QStringLiteral("alarm-symbolic")},
        {QStringLiteral("moon.fill"), QStringLiteral("weather-clear-night-symbolic")},
    };
    return table;
}
} // namespace

SymbolCatalog::SymbolCatalog()
{
    const QStringList files = QDir(kIconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files)
        m_shipped.insert(file.chopped(4));
}

SymbolCatalog &SymbolCatalog::shared()
{
    static SymbolCatalog catalog;
    return catalog;
}

bool SymbolCatalog::exists(const QString &name) const
{
    if (m_shipped.contains(name))
        return true;
    const QString theme = themeName(name);
    return !theme.isEmpty() && QIcon::hasThemeIcon(theme);
}

QIcon SymbolCatalog::icon(const QString &name) const
{
    if (m_shipped.contains(name))
        return QIcon(shippedPath(name));
    const QString theme = themeName(name);
    if (theme.isEmpty() || !QIcon::hasThemeIcon(theme))
        return {};
    return QIcon::fromTheme(theme);
}

QImage SymbolCatalog::image(const QString &name, const QSize &size, const QColor &tint) const
{
    if (size.isEmpty())
        return {};
    const QIcon symbol = icon(name);
    if (symbol.isNull())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    symbol.paint(&painter, QRect(QPoint(0, 0), size));
    if (tint.isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    painter.end();
    return image;
}

QUrl SymbolCatalog::shippedSource(const QString &name) const
{
    if (!m_shipped.contains(name))
        return {};
    return QUrl(QStringLiteral("qrc") + shippedPath(name));
}

QString SymbolCatalog::themeName(const QString &name)
{
    return themeTable().value(name);
}

QStringList SymbolCatalog::shippedNames() const
{
    QStringList names(m_shipped.cbegin(), m_shipped.cend());
    names.sort();
    return names;
}

QString SymbolCatalog::shippedPath(const QString &name) const
{
    return kIconFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
}
