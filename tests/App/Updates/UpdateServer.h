#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QUrl>

// A real HTTPS server on 127.0.0.1 that serves fixed answers by path (404 for any other path),
// with a certificate only the update checker and installer under test trust. Every request
// path is recorded. A body goes out in pieces of `pieceBytes`, so a download reports progress.
class UpdateServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool silent = false; // never answers
    };

    UpdateServer();

    QUrl host() const;
    QUrl url(const QByteArray &path) const;
    QList<QSslCertificate> trusted() const { return {m_certificate}; }
    void serve(const QByteArray &path, int status, const QByteArray &body) { m_answers[path] = {status, body, false}; }
    void stall(const QByteArray &path) { m_answers[path] = {200, {}, true}; }
    // The next answer for `path` sends only its first `bytes` of body until releaseHeld().
    void holdAfter(const QByteArray &path, qsizetype bytes)
    {
        m_holdPath = path;
        m_holdBytes = bytes;
    }
    void releaseHeld();
    int count(const QByteArray &path) const { return int(m_paths.count(path)); }
    int requests() const { return int(m_paths.size()); }

    qsizetype pieceBytes = 64 * 1024;

private:
    void read(QSslSocket *socket);

    QSslServer m_server;
    QSslCertificate m_certificate;
    QHash<QByteArray, Answer> m_answers;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_paths;
    QByteArray m_holdPath;
    qsizetype m_holdBytes = 0;
    QSslSocket *m_heldSocket = nullptr;
    QByteArray m_heldRest;
};
