#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

// Turns an icon name into pixels the way freedesktop icon themes are looked up: the
// user's theme, its parents, then "hicolor", each searched through every icon folder for the
// folder whose size fits best; then the unthemed folders (pixmaps). An absolute path names the
// file itself.
//
// Contract: safe from any thread at the same time (the theme indexes, folder listings and results
// are kept behind one lock, held only while they are read or written); nothing is read at
// construction. A name that is empty, holds a path separator without being an absolute path, or
// holds ".." or a control character names nothing; so does a file that is no readable image or
// larger than `largestIconFile`, a bitmap of more than `largestIconPixels`, and a vector drawing
// of more than `largestSvgFile` or `mostSvgElements` elements.
//
// Files are read and drawn on a worker of their own, never on the caller's thread: readImage()
// waits for the picture at most `readWait` seconds and answers null (the caller's placeholder)
// when it is not there by then; the picture still drawn is kept for the next call. Every file's
// picture is kept (by path, size, modification time and length), absolute paths included.
class IconTheme
{
public:
    static constexpr qint64 largestIconFile = 4 * 1024 * 1024;
    static constexpr qint64 largestIconPixels = 4096LL * 4096;
    static constexpr qint64 largestSvgFile = 1024 * 1024;
    static constexpr int mostSvgElements = 20000;
    static constexpr double readWait = 0.03;

    // `iconFolders`: the icon base folders in order ($XDG_DATA_HOME/icons, ~/.icons, each
    // $XDG_DATA_DIRS/icons…); `pixmapFolders`: the unthemed ones (/usr/share/pixmaps);
    // `themeName`: the user's theme, empty or "hicolor" for none.
    IconTheme(QStringList iconFolders, QStringList pixmapFolders, QString themeName);
    ~IconTheme();

    // The folders of this session's data directories.
    static QStringList iconFoldersFor(const QStringList &dataFolders, const QString &home);
    static QStringList pixmapFoldersFor(const QStringList &dataFolders);

    // The file that draws `name` best at `size` pixels; empty when none does.
    QString lookup(const QString &name, int size) const;
    // That file read at `size` × `size` (aspect kept); null when there is none. Results are kept.
    QImage image(const QString &name, int size) const;

    // Whether `name` could name an icon at all (see the contract).
    static bool isAcceptableName(const QString &name);
    // An image file read at most `size` pixels on its longer side; null for what is no image, for
    // what is beyond the limits above, and for what is still being drawn after `readWait`.
    static QImage readImage(const QString &path, int size);
    // The same without a wait: the file read on the calling thread, and not kept.
    static QImage drawImage(const QString &path, int size);


    QString themeName() const { return m_themeName; }

private:
    struct Theme;
    const Theme *theme(const QString &name) const;
    QString lookupInThemes(const QString &name, int size) const;
    QString lookupIn(const Theme &theme, const QString &name, int size) const;
    bool folderHolds(const QString &folder, const QString &file) const;

    QStringList m_iconFolders;
    QStringList m_pixmapFolders;
    QString m_themeName;
    mutable QMutex m_mutex;
    mutable QHash<QString, std::shared_ptr<const Theme>> m_themes;
    mutable QHash<QString, QSet<QString>> m_listings;
    mutable QHash<QString, QImage> m_images;
};
