#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A tiny HTTP/1.1 server on 127.0.0.1 for the artwork downloads: answers each path (with its
// query) from `bodies`, 404 otherwise, and records every requested target.
class LoopbackHttp : public QObject
{
public:
    LoopbackHttp();
    QUrl base() const;

    QHash<QString, QByteArray> bodies; // "/path?query" → body
    QStringList silent;                // targets that are read and never answered
    QStringList endless;               // targets answered with a body that never ends
    QStringList requests;

private:
    QTcpServer m_server;
};
