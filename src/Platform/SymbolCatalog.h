#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

// System symbol names ("speaker.wave.2.fill") are data here: each name maps to an icon we ship
// (a monochrome SVG in Resources/icons), a drawing of our own, another shipped icon that pictures
// it (a filled form drawn by its outline) or, failing those, to a symbolic icon of the freedesktop
// icon theme through a fixed table. A name outside all of them, or mapped to a theme icon the
// current theme lacks, does not exist.
//
// Contract: main thread only (the icon theme is read through QIcon). Our own pictures win over
// the theme. Names are never turned into paths: only names of the tables are looked up.
class SymbolCatalog
{
public:
    SymbolCatalog();

    static SymbolCatalog &shared();

    bool exists(const QString &name) const;
    // The shipped icon, else the theme's; a null icon when the name doesn't exist.
    QIcon icon(const QString &name) const;
    // The symbol drawn into `size` pixels; with a valid `tint` every drawn pixel takes that colour
    // (keeping its alpha), as a symbol takes its card's tint. Null when the name doesn't exist.
    QImage image(const QString &name, const QSize &size, const QColor &tint = {}) const;
    // "qrc:/…" of a shipped icon, for QML's Image; empty when the symbol is not shipped.
    QUrl shippedSource(const QString &name) const;
    // The freedesktop theme name a symbol falls back to; empty when it has none.
    static QString themeName(const QString &name);

    QStringList shippedNames() const;

private:
    QString shippedPath(const QString &name) const;

    QSet<QString> m_shipped;
};
