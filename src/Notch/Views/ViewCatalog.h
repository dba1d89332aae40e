#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Which views of the Quillanthor module this build has. Cards place views of later subsystems
// (meeting chips, reply rows, media) through it, so a view that isn't built yet is simply absent.
class ViewCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ViewCatalog(QObject *parent = nullptr);
    static ViewCatalog *create(QQmlEngine *, QJSEngine *);

    // "qrc:/Quillanthor/<name>.qml" when the module has that view, else an empty URL.
    Q_INVOKABLE static QUrl url(const QString &name);
    Q_INVOKABLE static bool has(const QString &name) { return !url(name).isEmpty(); }
};
