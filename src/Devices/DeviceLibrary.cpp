/*
 * Looks up accessories by the name they announce and finds symbols and pictures for them. match
 * and matchRow walk the ordered table from entries() and take the first row that has a contained
 * pattern and no contained veto. guessCategory is a keyword fallback tried in a fixed group order.
 * Picture lookups reduce names to letters and digits: userImage scans the user folder on every
 * call, while systemImage reads a file list that is built once under a mutex and dropped whenever
 * setSystemImageFolders changes the folders.
 */
#include "Devices/DeviceLibrary.h"

#include "Platform/SymbolCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStandardPaths>
#include <mutex>

namespace DeviceLibrary {

namespace {

using Category = ConnectedDevice::Category;

// A function-local static, so the override exists before its first use; an empty value means
// userFolder falls back to the default location.
QString &userFolderOverride()
{
    static QString folder;
    return folder;
}

// The shared cache for system pictures. It holds the folders and the listed files, and a mutex
// guards both; an empty optional means the folders have not been listed yet.
struct SystemFiles
{
    QStringList folders;
    std::optional<QStringList> files;
    std::mutex lock;
};

SystemFiles &systemFiles()
{
    static SystemFiles files;
    return files;
}

// Splits at every character that is not a letter or digit, so "wireless-mic 2" gives {"wireless",
// "mic", "2"}. Runs of separators produce no empty words.
QSet<QString> libraryWordsOf(const QString &lower)
{
    QSet<QString> words;
    QString word;
    for (const char32_t c : lower.toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            word.append(QString::fromUcs4(&c, 1));
        } else if (!word.isEmpty()) {
            words.insert(word);
            word.clear();
        }
    }
    // Keeps the last word when the text ends in a letter or digit.
    if (!word.isEmpty())
        words.insert(word);
    return words;
}

// A plain substring test; an empty fragments list gives false.
bool libraryContainsAny(const QString &text, const QStringList &fragments)
{
    for (const QString &fragment : fragments) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

// The widest representation of a picture file, in pixels, without decoding it twice.
int libraryPixelWidth(const QString &path, QImage *image)
{
    QImageReader reader(path);
    int widest = 0;
    do {
        // Reads each frame's header size without decoding it. A reader that cannot read the file
        // reports an invalid size with a negative width, which leaves widest at 0.
        widest = std::max(widest, reader.size().width());
    } while (reader.jumpToNextImage());
    // A fresh reader decodes the first frame, because the loop above has moved the first reader
    // past it.
    QImageReader first(path);
    *image = first.read();
    // A file that fails to decode yields 0, so systemImage skips it even if its header reported a
    // size.
    return image->isNull() ? 0 : std::max(widest, image->width());
}

} // namespace

std::optional<Entry> match(const QString &name)
{
    // matchRow is 1-based and returns 0 for no match, hence the shift back to a list index.
    const int row = matchRow(name);
    return row > 0 ? std::optional<Entry>(entries().at(row - 1)) : std::nullopt;
}

int matchRow(const QString &name)
{
    // The name is lower-cased and NFC-composed so it can be compared with the lower-case patterns.
    // An empty name matches nothing and is not tested against the rows.
    const QString lower = name.toLower().normalized(QString::NormalizationForm_C);
    if (lower.isEmpty())
        return 0;
    const QList<Entry> &rows = entries();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows are tried in table order. A vetoed row is passed over, so a later row can still
        // match the same name.
        if (libraryContainsAny(lower, rows.at(i).patterns) && !libraryContainsAny(lower, rows.at(i).unless))
            return int(i + 1);
    }
    return 0;
}

std::optional<Category> guessCategory(const QString &name)
{
    struct Group
    {
        QStringList fragments;
        QStringList words;
        Category category;
    };
    // Groups are tried in order and the first hit wins. Fragments match anywhere in the name;
    // words match only whole words. For example, "Mouse and keyboard" gives mouse, and "cam 2"
    // gives camera through the word "cam", while "camping" matches no group.
    static const QList<Group> groups = {
        {{QStringLiteral("trackpad"), QStringLiteral("touchpad")}, {}, Category::trackpad},
        {{QStringLiteral("mouse"), QStringLiteral("mice")}, {}, Category::mouse},
        {{QStringLiteral("keyboard"), QStringLiteral("tastiera"), QStringLiteral("keypad")}, {}, Category::keyboard},
        {{QStringLiteral("controller"), QStringLiteral("gamepad"), QStringLiteral("joystick")}, {}, Category::controller},
        {{QStringLiteral("buds"), QStringLiteral("earbuds"), QStringLiteral("earphones"), QStringLiteral("in-ear"),
          QStringLiteral("auricolari")},
         {QStringLiteral("tws")},
         Category::earbuds},
        {{QStringLiteral("headphone"), QStringLiteral("headset"), QStringLiteral("cuffie")}, {}, Category::headphones},
        {{QStringLiteral("speaker"), QStringLiteral("soundbar"), QStringLiteral("boombox")},
         {QStringLiteral("cassa")},
         Category::speaker},
        {{QStringLiteral("webcam"), QStringLiteral("camera")}, {QStringLiteral("cam")}, Category::camera},
        {{QStringLiteral("microphone"), QStringLiteral("microfono")}, {QStringLiteral("mic")}, Category::microphone},
        {{QStringLiteral("receiver"), QStringLiteral("dongle")}, {}, Category::receiver},
        {{QStringLiteral("pencil"), QStringLiteral("stylus")}, {QStringLiteral("pen")}, Category::pen},
        {{QStringLiteral("ipad"), QStringLiteral("tablet")}, {}, Category::tablet},
        {{QStringLiteral("iphone"), QStringLiteral("android"), QStringLiteral("smartphone")},
         {QStringLiteral("phone")},
         Category::phone},
    };
    // Only lower-cased, with no normalization, unlike matchRow.
    const QString lower = name.toLower();
    const QSet<QString> words = libraryWordsOf(lower);
    for (const Group &group : groups) {
        if (libraryContainsAny(lower, group.fragments))
            return group.category;
        for (const QString &word : group.words) {
            if (words.contains(word))
                return group.category;
        }
    }
    return std::nullopt;
}

// The order of names is the order of preference; the shared catalogue decides which ones are
// available.
std::optional<QString> firstAvailableSymbol(const QStringList &names)
{
    for (const QString &name : names) {
        if (SymbolCatalog::shared().exists(name))
            return name;
    }
    return std::nullopt;
}

// Keeps only letters and digits after lower-casing, so "My-Mouse 2" gives "mymouse2".
QString imageKey(const QString &text)
{
    QString key;
    for (const char32_t c : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            key.append(QString::fromUcs4(&c, 1));
    }
    return key;
}

QString userFolder()
{
    if (!userFolderOverride().isEmpty())
        return userFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillanthor/Immagini dispositivi");
}

void setUserFolder(const QString &folder)
{
    userFolderOverride() = folder;
}

void prepareUserFolder()
{
    QDir().mkpath(userFolder());
}

// Example: the name "Desk Mouse 2" has the key "deskmouse2". The files "mouse.png" and
// "deskmouse2.jpg" both qualify, and the longer key, "deskmouse2", wins; "mouse.gif" is skipped by
// its extension.
std::optional<QImage> userImage(const QString &name)
{
    static const QStringList extensions = {
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("heic"),
        QStringLiteral("pdf"),  QStringLiteral("tiff"), QStringLiteral("webp"),
    };
    const QString key = imageKey(name);
    if (key.isEmpty())
        return std::nullopt;
    const QDir folder(userFolder());
    if (!folder.exists())
        return std::nullopt;
    QString best;
    qsizetype bestLength = 0;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (!extensions.contains(file.suffix().toLower()))
            continue;
        const QString fileKey = imageKey(file.completeBaseName());
        // A base name with no letters or digits is skipped, because its empty key would be
        // contained in every name's key.
        if (fileKey.isEmpty() || !(key.contains(fileKey) || fileKey.contains(key)))
            continue;
        // The strict comparison keeps the first file in name order on a tie.
        if (fileKey.size() > bestLength) {
            best = file.filePath();
            bestLength = fileKey.size();
        }
    }
    if (best.isEmpty())
        return std::nullopt;
    // If the winning file cannot be loaded, the result is none; the other candidates are not
    // tried.
    QImage image(best);
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

// Clears the cached listing so the next systemImageFiles call rescans the new folders.
void setSystemImageFolders(const QStringList &folders)
{
    SystemFiles &files = systemFiles();
    std::lock_guard guard(files.lock);
    files.folders = folders;
    files.files.reset();
}

const QStringList &systemImageFiles()
{
    static const QStringList extensions = {
        QStringLiteral("icns"), QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("heic"),
        QStringLiteral("tiff"),
    };
    SystemFiles &files = systemFiles();
    std::lock_guard guard(files.lock);
    // The files are listed lazily on the first call, and a missing folder is skipped. Even an
    // empty result is stored, so no later call rescans until the folders change.
    if (!files.files) {
        QStringList found;
        for (const QString &path : files.folders) {
            const QDir folder(path);
            if (!folder.exists())
                continue;
            for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
                if (extensions.contains(file.suffix().toLower()))
                    found.append(file.filePath());
            }
        }
        files.files = found;
    }
    return *files.files;
}

std::optional<QImage> systemImage(const QStringList &keys)
{
    static const QStringList smallArt = {
        QStringLiteral("sidebar"), QStringLiteral("toolbar"), QStringLiteral("template"),
        QStringLiteral("badge"),   QStringLiteral("small"),   QStringLiteral("glyph"),
    };
    const QStringList &files = systemImageFiles();
    // Keys form the outer loop, so an earlier key beats a later one whatever the order of the
    // files.
    for (const QString &rawKey : keys) {
        const QString key = rawKey.toLower();
        for (const QString &path : files) {
            const QString base = QFileInfo(path).completeBaseName().toLower();
            // The small-art words are matched anywhere in the lower-cased base name.
            if (!base.contains(key) || libraryContainsAny(base, smallArt))
                continue;
            QImage image;
            // Requires a width of 128 pixels or more. A wider later frame also counts toward this,
            // but the image returned is always the first frame.
            if (libraryPixelWidth(path, &image) > 127)
                return image;
        }
    }
    return std::nullopt;
}

} // namespace DeviceLibrary
