/*
 * Resolves icon names to files in index.theme icon themes and draws those files into QImages.
 * lookup rejects unsafe names, takes absolute paths as they are and strips a known extension, then
 * searches the configured theme, its Inherits parents depth first, and hicolor, and finally the
 * pixmap folders. Theme indexes, read with GLib's key-file parser, and folder listings are cached
 * under m_mutex. image caches its result per name and size. Drawing goes through IconFiles, a
 * process-wide cache whose single worker draws each file once per path, size, modification time
 * and length, while the main thread waits at most readWait for a picture.
 */
#include "Platform/IconTheme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <cstdlib>
#include <glib.h>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcIconTheme, "quillanthor.platform.icons", QtWarningMsg)

namespace {

// Theme indexes larger than a megabyte are skipped.
constexpr qint64 largestIndexFile = 1024 * 1024;
const QString fallbackTheme = QStringLiteral("hicolor");
// A folder that holds several formats of one icon gives them in this order.
const QStringList iconExtensions{QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")};

// Taken from a section's Type key; any value other than Fixed or Scalable means threshold.
enum class DirType { fixed, scalable, threshold };

// One subdirectory section of index.theme. theme() keeps only sections with a positive Size and a
// Scale of 1.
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
            // For example, size 48 with threshold 2 matches every requested size from 46 to 50.
            return size - threshold <= wanted && wanted <= size + threshold;
        }
        return false;
    }

    int distance(int wanted) const
    {
        switch (type) {
        case DirType::fixed:
            // 0 means the directory fits. For example, a fixed 48 asked for 32 is 16 away, and a
            // scalable 16–256 asked for 8 is 8 away.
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
    // A missing key or a value that is not an integer gives fallback; the GError is freed.
    const int value = g_key_file_get_integer(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

QString keyString(GKeyFile *file, const char *group, const char *key)
{
    // A missing key gives an empty string, and GLib's copy is freed after conversion.
    gchar *value = g_key_file_get_string(file, group, key, nullptr);
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

// A drawing's cost grows with its elements: one of tens of thousands of shapes takes seconds to
// draw, however small the icon. A compressed drawing is judged by its file only.
bool svgWithinBudget(const QString &path)
{
    QFile file(path);
    // A file that can't be opened or exceeds largestSvgFile is refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() > IconTheme::largestSvgFile)
        return false;
    const QByteArray head = file.peek(2);
    if (head.startsWith("\x1f\x8b"))
        return file.size() <= IconTheme::largestSvgFile / 8;
    const QByteArray text = file.readAll();
    // Counting '<' also counts closing tags and comments, so the estimate leans toward refusing.
    return text.count('<') <= IconTheme::mostSvgElements;
}

// The pictures of icon files, drawn on one worker and kept. A file is named by its path, size
// asked for, modification time and length, so a changed file is drawn again.
class IconFiles
{
public:
    static IconFiles &shared()
    {
        // A function-local static, built on first use.
        static IconFiles files;
        return files;
    }

    // drawing is set while the picture is queued, and done once it is drawn. A failed drawing is
    // kept as a null image, so the same key is not drawn again.
    struct Entry
    {
        bool drawing = false;
        bool done = false;
        QImage image;
    };

    static QString keyOf(const QString &path, int size)
    {
        const QFileInfo info(path);
        // The file is examined on every call, so a file that has been rewritten gets a new key and
        // is drawn again.
        return path + QLatin1Char('@') + QString::number(size) + QLatin1Char('@')
            + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('@') + QString::number(info.size());
    }

    // The kept picture, or none while it is drawn (the drawing starts on the first call).
    std::optional<QImage> find(const QString &path, int size)
    {
        const QString key = keyOf(path, size);
        QMutexLocker lock(&m_mutex);
        // Past keptEntries every finished entry is dropped at once. Entries still drawing stay, so
        // their waiters find them.
        if (m_entries.size() > keptEntries)
            forgetDone();
        Entry &entry = m_entries[key];
        if (entry.done)
            return entry.image;
        if (!entry.drawing) {
            entry.drawing = true;
            // The single-thread pool draws one picture at a time. Because drawing is set, a second
            // request for the same key does not queue the work again.
            m_pool.start([this, key, path, size] { draw(key, path, size); });
        }
        return std::nullopt;
    }

    // The picture once drawn; none when it is still being drawn after `seconds` (negative: no
    // limit).
    std::optional<QImage> wait(const QString &path, int size, double seconds)
    {
        const QString key = keyOf(path, size);
        QMutexLocker lock(&m_mutex);
        // A negative limit waits without end.
        QDeadlineTimer deadline = seconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                              : QDeadlineTimer(qint64(seconds * 1000));
        // wakeAll wakes every waiter whenever any picture finishes, so each waiter checks its own
        // key again.
        while (!m_entries.value(key).done) {
            // The wait releases m_mutex while it blocks. After a timeout the drawing goes on, and
            // a later find returns its result.
            if (!m_drawn.wait(&m_mutex, deadline))
                return std::nullopt;
        }
        return m_entries.value(key).image;
    }

private:
    static constexpr int keptEntries = 512;

    IconFiles() { m_pool.setMaxThreadCount(1); }

    void forgetDone()
    {
        m_entries.removeIf([](const auto &entry) { return entry.value().done; });
    }

    void draw(const QString &key, const QString &path, int size)
    {
        // Drawn outside the lock, so find and wait are not held up by a slow file.
        const QImage image = IconTheme::drawImage(path, size);
        QMutexLocker lock(&m_mutex);
        Entry &entry = m_entries[key];
        entry.drawing = false;
        entry.done = true;
        entry.image = image;
        m_drawn.wakeAll();
    }

    QMutex m_mutex;
    QWaitCondition m_drawn;
    QHash<QString, Entry> m_entries;
    QThreadPool m_pool;
};

} // namespace

// Only the main thread has a budget: a worker may wait for its picture.
static std::optional<QImage> readWithinBudget(const QString &path, int size)
{
    if (const std::optional<QImage> kept = IconFiles::shared().find(path, size))
        return kept;
    // False before the application object exists, so such calls wait without a limit.
    const bool mainThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    return IconFiles::shared().wait(path, size, mainThread ? IconTheme::readWait : -1);
}

QImage IconTheme::readImage(const QString &path, int size)
{
    // A null image while the picture is still being drawn past the main thread's budget.
    return readWithinBudget(path, size).value_or(QImage());
}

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

// The order sets the precedence: the first data folder, then the home's .icons, then the other
// data folders. For example, {a, b} with home h give a/icons, h/.icons and b/icons.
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
    // A name that contains "..", is empty, runs past 1024 characters or holds a control character
    // is refused.
    if (name.isEmpty() || name.size() > 1024 || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // A relative name may not contain '/', so a lookup stays inside a theme's folders; an absolute
    // path is allowed.
    return QDir::isAbsolutePath(name) || !name.contains(QLatin1Char('/'));
}

QImage IconTheme::drawImage(const QString &path, int size)
{
    const QFileInfo file(path);
    // Anything that is not a regular file, or that is larger than largestIconFile, is refused
    // before being decoded.
    if (!file.isFile() || file.size() > largestIconFile)
        return {};
    QImageReader reader(path);
    const QSize natural = reader.size();
    const bool vector = reader.format() == "svg" || reader.format() == "svgz";
    // Vector files are judged by svgWithinBudget. Bitmaps are judged by their pixel count when the
    // header gives a size.
    if (vector ? !svgWithinBudget(path) : natural.isValid() && qint64(natural.width()) * natural.height() > largestIconPixels) {
        qCDebug(lcIconTheme) << "icon too large to draw" << path;
        return {};
    }
    // Vector images are drawn at the size asked for; larger bitmaps are scaled down while read.
    if (natural.isValid() && (vector || natural.width() > size || natural.height() > size))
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
        // Fast path: a theme already read is returned under the lock.
        const auto found = m_themes.constFind(name);
        if (found != m_themes.constEnd())
            return found->get();
    }
    // The index is read outside the lock. A theme that no folder describes is still cached, with
    // no directories and no parents.
    auto made = std::make_shared<Theme>();
    made->name = name;
    for (const QString &folder : m_iconFolders) {
        const QString index = folder + QLatin1Char('/') + name + QStringLiteral("/index.theme");
        const QFileInfo info(index);
        if (!info.isFile() || info.size() > largestIndexFile)
            continue;
        GKeyFile *file = g_key_file_new();
        // An unreadable index is logged, and the next folder is tried.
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
            // A subdirectory without a section of its own, or one whose name contains "..", is
            // skipped.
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
            // MinSize and MaxSize default to Size, so a scalable section without them fits only
            // its own size.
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
    // The pointer refers to the Theme owned by the shared_ptr in m_themes.
    return kept->get();
}

bool IconTheme::folderHolds(const QString &folder, const QString &file) const
{
    {
        QMutexLocker lock(&m_mutex);
        // Listings are cached per folder, so a file added after the first listing is not seen. A
        // missing folder lists as empty.
        const auto found = m_listings.constFind(folder);
        if (found != m_listings.constEnd())
            return found->contains(file);
    }
    // Listed outside the lock. Two threads may list the same folder; the later insert replaces an
    // equal listing.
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
        // A directory that does not fit is searched only when it is closer than the best so far.
        // The first fitting file returns at once.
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
                // Within one directory, a later folder or extension that holds the icon replaces
                // an earlier one. Across directories, a tie keeps the earlier directory.
                closest = path;
                closestDistance = distance;
            }
        }
    }
    return closest;
}

QString IconTheme::lookupInThemes(const QString &name, int size) const
{
    // Without a configured theme the search starts at hicolor.
    QStringList pending{m_themeName.isEmpty() ? fallbackTheme : m_themeName};
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        // The visited set stops cycles in Inherits, and its cap bounds long chains.
        if (visited.contains(next) || visited.size() > 32)
            continue;
        visited.insert(next);
        const Theme *found = theme(next);
        const QString path = lookupIn(*found, name, size);
        if (!path.isEmpty())
            return path;
        // Parents go before the remaining themes, so the search is depth first.
        pending = found->parents + pending;
        // hicolor is tried last unless it has been visited already.
        if (pending.isEmpty() && !visited.contains(fallbackTheme))
            pending << fallbackTheme;
    }
    // Pixmap folders come last and take no account of size.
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
    // Only the first matching extension is removed, so "mail.png" becomes "mail".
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
    // Cached per name and size, apart from the file cache, which is keyed by path.
    const QString key = name + QLatin1Char('@') + QString::number(size);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_images.constFind(key);
        if (found != m_images.constEnd())
            return *found;
    }
    const QString path = lookup(name, size);
    // A name that resolves to no file gives an empty image, and that empty image is cached, so the
    // name is not looked up again.
    const std::optional<QImage> image = path.isEmpty() ? QImage() : readWithinBudget(path, size);
    if (path.isEmpty())
        qCDebug(lcIconTheme) << "no icon named" << name;
    // A picture still being drawn is asked for again next time.
    if (!image)
        return {};
    QMutexLocker lock(&m_mutex);
    m_images.insert(key, *image);
    return *image;
}
