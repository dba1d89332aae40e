#include "Platform/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <cstdlib>
#include <glib.h>
#include <limits>

Q_LOGGING_CATEGORY(lcIconTheme, "quillanthor.platform.icons", QtWarningMsg)

namespace {

constexpr qint64 largestIndexFile = 1024 * 1024;
const QString fallbackTheme = QStringLiteral("hicolor");
const QStringList iconExtensions{QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")};

enum class DirType { fixed, scalable, threshold };

struct ThemeDir
{
    QString subdir;
    DirType type = DirType::threshold;
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    int scale = 1;

    bool matches(int wanted) const
    {
        switch (type) {
        case DirType::fixed:
            return wanted == size;
        case DirType::scalable:
            return minSize <= wanted && wanted <= maxSize;
        case DirType::threshold:
            return size - threshold <= wanted && wanted <= size + threshold;
        }
        return false;
    }

    int distance(int wanted) const
    {
        switch (type) {
        case DirType::fixed:
            return std::abs(size - wanted);
        case DirType::scalable:
            return wanted < minSize ? minSize - wanted : wanted > maxSize ? wanted - maxSize : 0;
        case DirType::threshold:
            return wanted < size - threshold ? minSize - wanted : wanted > size + threshold ? wanted - maxSize : 0;
        }
        return 0;
    }
};

int keyInt(GKeyFile *file, const char *group, const char *key, int fallback)
{
    GError *error = nullptr;
    const int value = g_key_file_get_integer(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

QString keyString(GKeyFile *file, const char *group, const char *key)
{
    gchar *value = g_key_file_get_string(file, group, key, nullptr);
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

} // namespace

struct IconTheme::Theme
{
    QString name;
    QStringList parents;
    QList<ThemeDir> dirs;
};

IconTheme::IconTheme(QStringList iconFolders, QStringList pixmapFolders, QString themeName)
    : m_iconFolders(std::move(iconFolders)), m_pixmapFolders(std::move(pixmapFolders)), m_themeName(std::move(themeName))
{
}

IconTheme::~IconTheme() = default;

QStringList IconTheme::iconFoldersFor(const QStringList &dataFolders, const QString &home)
{
    QStringList folders;
    if (!dataFolders.isEmpty())
        folders << dataFolders.first() + QStringLiteral("/icons");
    if (!home.isEmpty())
        folders << home + QStringLiteral("/.icons");
    for (qsizetype i = 1; i < dataFolders.size(); ++i)
        folders << dataFolders.at(i) + QStringLiteral("/icons");
    return folders;
}

QStringList IconTheme::pixmapFoldersFor(const QStringList &dataFolders)
{
    QStringList folders;
    for (const QString &folder : dataFolders)
        folders << folder + QStringLiteral("/pixmaps");
    return folders;
}

bool IconTheme::isAcceptableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 1024 || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return QDir::isAbsolutePath(name) || !name.contains(QLatin1Char('/'));
}

QImage IconTheme::readImage(const QString &path, int size)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > largestIconFile)
        return {};
    QImageReader reader(path);
    const QSize natural = reader.size();
    // Vector images are drawn at the size asked for; larger bitmaps are scaled down while read.
    if (natural.isValid() && (reader.format() == "svg" || reader.format() == "svgz" || natural.width() > size
                              || natural.height() > size))
        reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
    else if (!natural.isValid())
        return {};
    QImage image = reader.read();
    if (image.isNull())
        qCDebug(lcIconTheme) << "unreadable icon" << path << reader.errorString();
    return image;
}

const IconTheme::Theme *IconTheme::theme(const QString &name) const
{
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_themes.constFind(name);
        if (found != m_themes.constEnd())
            return found->get();
    }
    auto made = std::make_shared<Theme>();
    made->name = name;
    for (const QString &folder : m_iconFolders) {
        const QString index = folder + QLatin1Char('/') + name + QStringLiteral("/index.theme");
        const QFileInfo info(index);
        if (!info.isFile() || info.size() > largestIndexFile)
            continue;
        GKeyFile *file = g_key_file_new();
        if (!g_key_file_load_from_file(file, QFile::encodeName(index).constData(), G_KEY_FILE_NONE, nullptr)) {
            qCWarning(lcIconTheme) << "unreadable theme index" << index;
            g_key_file_free(file);
            continue;
        }
        const char *group = "Icon Theme";
        for (const QString &parent : keyString(file, group, "Inherits").split(QLatin1Char(','), Qt::SkipEmptyParts))
            made->parents << parent.trimmed();
        QStringList subdirs = keyString(file, group, "Directories").split(QLatin1Char(','), Qt::SkipEmptyParts);
        subdirs += keyString(file, group, "ScaledDirectories").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &subdir : subdirs) {
            const QByteArray section = subdir.trimmed().toUtf8();
            if (!g_key_file_has_group(file, section.constData()) || subdir.contains(QLatin1String("..")))
                continue;
            ThemeDir dir;
            dir.subdir = subdir.trimmed();
            dir.size = keyInt(file, section.constData(), "Size", 0);
            if (dir.size <= 0)
                continue;
            dir.scale = keyInt(file, section.constData(), "Scale", 1);
            if (dir.scale != 1)
                continue; // drawn for high-density screens; the size asked for is already in pixels
            dir.minSize = keyInt(file, section.constData(), "MinSize", dir.size);
            dir.maxSize = keyInt(file, section.constData(), "MaxSize", dir.size);
            dir.threshold = keyInt(file, section.constData(), "Threshold", 2);
            const QString type = keyString(file, section.constData(), "Type");
            dir.type = type == QLatin1String("Fixed")      ? DirType::fixed
                : type == QLatin1String("Scalable") ? DirType::scalable
                                                    : DirType::threshold;
            made->dirs << dir;
        }
        g_key_file_free(file);
        break; // the first folder holding the theme's index describes it
    }
    QMutexLocker lock(&m_mutex);
    // Another thread may have read the same theme meanwhile: its copy, which callers may already
    // hold, stays.
    auto kept = m_themes.constFind(name);
    if (kept == m_themes.constEnd())
        kept = m_themes.insert(name, std::move(made));
    return kept->get();
}

bool IconTheme::folderHolds(const QString &folder, const QString &file) const
{
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_listings.constFind(folder);
        if (found != m_listings.constEnd())
            return found->contains(file);
    }
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    const QSet<QString> listing(entries.cbegin(), entries.cend());
    QMutexLocker lock(&m_mutex);
    m_listings.insert(folder, listing);
    return listing.contains(file);
}

QString IconTheme::lookupIn(const Theme &theme, const QString &name, int size) const
{
    QString closest;
    int closestDistance = std::numeric_limits<int>::max();
    for (const ThemeDir &dir : theme.dirs) {
        const bool fits = dir.matches(size);
        const int distance = dir.distance(size);
        if (!fits && distance >= closestDistance)
            continue;
        for (const QString &base : m_iconFolders) {
            const QString folder = base + QLatin1Char('/') + theme.name + QLatin1Char('/') + dir.subdir;
            for (const QString &extension : iconExtensions) {
                if (!folderHolds(folder, name + extension))
                    continue;
                const QString path = folder + QLatin1Char('/') + name + extension;
                if (fits)
                    return path;
                closest = path;
                closestDistance = distance;
            }
        }
    }
    return closest;
}

QString IconTheme::lookupInThemes(const QString &name, int size) const
{
    QStringList pending{m_themeName.isEmpty() ? fallbackTheme : m_themeName};
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        if (visited.contains(next) || visited.size() > 32)
            continue;
        visited.insert(next);
        const Theme *found = theme(next);
        const QString path = lookupIn(*found, name, size);
        if (!path.isEmpty())
            return path;
        pending = found->parents + pending;
        if (pending.isEmpty() && !visited.contains(fallbackTheme))
            pending << fallbackTheme;
    }
    for (const QString &folder : m_pixmapFolders) {
        for (const QString &extension : iconExtensions) {
            if (folderHolds(folder, name + extension))
                return folder + QLatin1Char('/') + name + extension;
        }
    }
    return {};
}

QString IconTheme::lookup(const QString &name, int size) const
{
    if (!isAcceptableName(name))
        return {};
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? QDir::cleanPath(name) : QString();
    // Older entries name the icon file with its extension.
    QString bare = name;
    for (const QString &extension : iconExtensions) {
        if (bare.endsWith(extension)) {
            bare.chop(extension.size());
            break;
        }
    }
    return lookupInThemes(bare, size);
}

QImage IconTheme::image(const QString &name, int size) const
{
    const QString key = name + QLatin1Char('@') + QString::number(size);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_images.constFind(key);
        if (found != m_images.constEnd())
            return *found;
    }
    const QString path = lookup(name, size);
    const QImage image = path.isEmpty() ? QImage() : readImage(path, size);
    if (path.isEmpty())
        qCDebug(lcIconTheme) << "no icon named" << name;
    QMutexLocker lock(&m_mutex);
    m_images.insert(key, image);
    return image;
}
