#include "Platform/Backlight.h"

#include "Support/FileEventSource.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcBacklight, "quillanthor.platform.backlight", QtWarningMsg)

namespace {

// A small decimal number from a sysfs attribute; none for anything else.
std::optional<int> backlightReadNumber(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int value = file.read(32).trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

int backlightTypeRank(const QString &folder)
{
    QFile file(folder + QStringLiteral("/type"));
    const QByteArray type = file.open(QIODevice::ReadOnly) ? file.read(32).trimmed() : QByteArray();
    if (type == "firmware")
        return 0;
    if (type == "platform")
        return 1;
    return 2;
}

} // namespace

std::unique_ptr<BuiltInBrightness> BuiltInBrightness::create()
{
    return std::make_unique<LogindBacklight>();
}

LogindBacklight::LogindBacklight(QDBusConnection systemBus, QString root)
    : m_bus(std::move(systemBus)), m_root(std::move(root))
{
}

LogindBacklight::~LogindBacklight() = default;

bool LogindBacklight::watch()
{
    if (m_watch)
        return true;
    const std::optional<Panel> found = panel();
    if (!found) {
        qCInfo(lcBacklight) << "no built-in backlight under" << m_root << ": its changes are not followed";
        return false;
    }
    const QString folder = m_root + QLatin1Char('/') + found->name;
    // actual_brightness is what the hardware does; brightness only what was asked of it.
    QString file = folder + QStringLiteral("/actual_brightness");
    if (!backlightReadNumber(file))
        file = folder + QStringLiteral("/brightness");
    const int max = found->maxBrightness;
    m_watch.reset(FileEventSource::watch(file, [this, file, max](FileEventSource::Events events) {
        if (events & (FileEventSource::Delete | FileEventSource::Rename)) {
            qCWarning(lcBacklight) << "the backlight" << file << "went away: its changes are no longer followed";
            m_watch->cancel();
            return;
        }
        panelChanged(file, max);
    }));
    if (!m_watch) {
        qCWarning(lcBacklight) << "cannot watch" << file << ": brightness changes are not followed";
        return false;
    }
    if (const std::optional<int> value = backlightReadNumber(file))
        m_reported = double(std::min(*value, max)) / max;
    return true;
}

void LogindBacklight::panelChanged(const QString &file, int maxBrightness)
{
    const std::optional<int> value = backlightReadNumber(file);
    if (!value)
        return; // caught mid-write: the write's own event follows
    const double level = double(std::min(*value, maxBrightness)) / maxBrightness;
    if (m_reported && std::abs(*m_reported - level) < 1e-9)
        return;
    m_reported = level;
    if (onLevelChanged)
        onLevelChanged(level);
}

std::optional<LogindBacklight::Panel> LogindBacklight::panel() const
{
    QStringList names = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [this](const QString &a, const QString &b) {
        return backlightTypeRank(m_root + QLatin1Char('/') + a) < backlightTypeRank(m_root + QLatin1Char('/') + b);
    });
    for (const QString &name : std::as_const(names)) {
        const QString folder = m_root + QLatin1Char('/') + name;
        const std::optional<int> max = backlightReadNumber(folder + QStringLiteral("/max_brightness"));
        const std::optional<int> now = backlightReadNumber(folder + QStringLiteral("/brightness"));
        if (max && *max > 0 && now)
            return Panel{name, std::min(*now, *max), *max};
    }
    return std::nullopt;
}

std::optional<double> LogindBacklight::level()
{
    const std::optional<Panel> found = panel();
    if (!found)
        return std::nullopt;
    return double(found->brightness) / found->maxBrightness;
}

bool LogindBacklight::setLevel(double level)
{
    const std::optional<Panel> found = panel();
    if (!found || !std::isfinite(level))
        return false;
    const double clamped = std::clamp(level, 0.0, 1.0);
    const uint value = uint(std::lround(clamped * found->maxBrightness));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), sessionPath,
                                       QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << found->name << value;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 1000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcBacklight) << "logind refused the brightness of" << found->name << ":" << reply.errorMessage();
        return false;
    }
    return true;
}
