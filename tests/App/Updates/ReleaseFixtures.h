#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Release archives and their minisign signatures, made the way the maker makes them.
namespace ReleaseFixtures {

struct Entry
{
    enum class Type { file, folder, symlink, hardlink, device };
    QString path;
    QByteArray data;       // a file's bytes
    Type type = Type::file;
    QString target;        // a link's target
    int mode = 0644;       // a file's permissions
};

// A gzip-compressed tar (pax) archive of `entries`, written as given (hostile paths included).
QByteArray tar(const QList<Entry> &entries);
// "Quillanthor.app" with Contents/Info.plist of `version`, and `padding` bytes of noise.
QByteArray release(const QString &version, qsizetype padding = 0);
// The same with `executable` (mode 0755) beside "Contents", as a build in a folder of its own has.
QByteArray release(const QString &version, const QString &executableName, const QByteArray &executable);
QByteArray infoPlist(const QString &version);

// A minisign key pair without a password in `folder` (pub and sec), made with Debian's minisign.
struct KeyPair
{
    QString publicKeyLine; // the base64 line
    QString secretKeyPath;
};
KeyPair makeKeyPair(const QString &folder, const QString &name);
// The ".minisig" file of `data` signed with `key`; empty when minisign failed.
QByteArray sign(const QByteArray &data, const KeyPair &key, const QString &folder);

} // namespace ReleaseFixtures
