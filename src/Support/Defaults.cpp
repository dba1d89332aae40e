#include "Support/Defaults.h"

#include "Support/PrivateFiles.h"
#include "Support/Scheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDefaults, "quillanthor.defaults", QtWarningMsg)

namespace {
Defaults *g_override = nullptr;

// What was found at the store's path.
enum class Reading { missing, read, unusable };

// Reads the store without ever blocking or reading without end: the path is followed (a user's
// link is theirs to make), but only a regular file up to `limit` bytes is read; a FIFO, a
// device or an oversized file is unusable.
Reading readStore(const QString &path, qint64 limit, QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat link {};
        // A link to nothing is there and is no store.
        return errno == ENOENT && ::lstat(native.constData(), &link) != 0 ? Reading::missing : Reading::unusable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit) {
        ::close(fd);
        return Reading::unusable;
    }
    bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    // The file may grow while it is read: never past the limit.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return Reading::read;
}
} // namespace

Defaults::Defaults(QString filePath, double delay, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_delay(delay)
{
    load();
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Defaults::flush);
}

Defaults::~Defaults()
{
    // The scheduler may already be gone (static destruction order), so the waiting write is not
    // cancelled there: it holds this object as its context and never runs.
    writePending();
}

Defaults &Defaults::shared()
{
    if (g_override)
        return *g_override;
    static Defaults defaults(defaultFilePath());
    return defaults;
}

void Defaults::setShared(Defaults *defaults)
{
    g_override = defaults;
}

QString Defaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillanthor/defaults.json");
}

void Defaults::load()
{
    QByteArray bytes;
    switch (readStore(m_filePath, maximumFileBytes, bytes)) {
    case Reading::missing:
        return;
    case Reading::read: {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            m_values = doc.object();
            return;
        }
        break;
    }
    case Reading::unusable:
        break;
    }
    setAside();
}

QString Defaults::corruptCopyPath(int age) const
{
    const QString newest = m_filePath + QStringLiteral(".corrupt");
    return age == 0 ? newest : newest + QLatin1Char('.') + QString::number(age);
}

void Defaults::setAside()
{
    // Keep the damaged file for inspection and start from defaults; earlier damaged copies move
    // one number up, so a second damage in a row loses none of the last few.
    QFile::remove(corruptCopyPath(keptCorruptCopies - 1));
    for (int age = keptCorruptCopies - 2; age >= 0; --age) {
        const QString from = corruptCopyPath(age);
        if (QFileInfo::exists(from) || QFileInfo(from).isSymLink())
            QFile::rename(from, corruptCopyPath(age + 1));
    }
    m_corruptCopy = corruptCopyPath(0);
    // The path itself moves aside (a link stays a link): its target, if any, is not ours.
    if (::rename(QFile::encodeName(m_filePath).constData(), QFile::encodeName(m_corruptCopy).constData()) != 0)
        m_corruptCopy.clear();
    qCWarning(lcDefaults) << "defaults file unreadable, starting with defaults; kept as" << m_corruptCopy;
}

bool Defaults::save()
{
    // The store holds the hook token and the missed messages: the user's eyes only.
    PrivateFiles::makeFolder(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!PrivateFiles::open(file)) {
        qCWarning(lcDefaults) << "cannot write" << m_filePath << file.errorString();
        return false;
    }
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcDefaults) << "cannot commit" << m_filePath << file.errorString();
        return false;
    }
    return true;
}

QJsonValue Defaults::value(const QString &key) const
{
    return m_values.contains(key) ? m_values.value(key) : QJsonValue(QJsonValue::Undefined);
}

bool Defaults::flush()
{
    if (m_writeScheduled)
        Scheduler::shared().cancel(m_writeTimer);
    return writePending();
}

bool Defaults::writePending()
{
    m_writeScheduled = false;
    if (!m_dirty)
        return true;
    if (!save())
        return false;
    m_dirty = false;
    return true;
}

void Defaults::scheduleWrite()
{
    m_dirty = true;
    if (m_writeScheduled)
        return;
    m_writeScheduled = true;
    m_writeTimer = Scheduler::shared().after(m_delay, this, [this] { writePending(); });
}

void Defaults::changedValue(const QString &key)
{
    scheduleWrite();
    Q_EMIT changed(key);
}

void Defaults::set(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    if (m_values.contains(key) && m_values.value(key) == value)
        return;
    m_values.insert(key, value);
    changedValue(key);
}

void Defaults::remove(const QString &key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    changedValue(key);
}

bool Defaults::boolSwitch(const QString &key, bool defaultValue) const
{
    const QJsonValue v = value(key);
    return v.isBool() ? v.toBool() : defaultValue;
}

bool Defaults::platformBool(const QString &key) const
{
    const QJsonValue v = value(key);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("1");
    }
    return false;
}

std::optional<bool> Defaults::boolValue(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<double> Defaults::number(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<QString> Defaults::string(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<QJsonArray> Defaults::array(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isArray() ? std::optional<QJsonArray>(v.toArray()) : std::nullopt;
}

std::optional<QJsonObject> Defaults::dictionary(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}
