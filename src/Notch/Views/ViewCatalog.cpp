/*
 * Maps a view name to its QML resource URL under /Quillanthor. It returns an empty URL when the
 * name is not a type name or when that resource does not exist.
 */
#include "Notch/Views/ViewCatalog.h"

#include <QFile>
#include <QQmlEngine>
#include <QRegularExpression>

ViewCatalog::ViewCatalog(QObject *parent) : QObject(parent)
{
}

ViewCatalog *ViewCatalog::create(QQmlEngine *engine, QJSEngine *)
{
    return new ViewCatalog(engine);
}

QUrl ViewCatalog::url(const QString &name)
{
    // View names are type names; nothing else may reach the resource lookup.
    static const QRegularExpression typeName(QStringLiteral("^[A-Z][A-Za-z0-9]*$"));
    if (!typeName.match(name).hasMatch())
        return {};
    const QString file = QStringLiteral("/Quillanthor/") + name + QStringLiteral(".qml");
    // The existence check uses the ':' resource path; the returned URL uses the qrc: scheme.
    if (!QFile::exists(QLatin1Char(':') + file))
        return {};
    return QUrl(QStringLiteral("qrc:") + file);
}
