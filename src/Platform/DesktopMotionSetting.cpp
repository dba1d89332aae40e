/*
 * Combines two sources into one reduce-motion answer: GNOME's enable-animations key through
 * GioSettings, and KDE's AnimationDurationFactor read from kdeglobals with QSettings. A change of
 * that key, or a write event in the folder holding kdeglobals, rereads both sources and passes
 * them to update. update emits changed only when the combined answer flips. create drops GNOME's
 * source when the key cannot be read.
 */
#include "Platform/DesktopMotionSetting.h"

#include "Support/FileEventSource.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

Q_LOGGING_CATEGORY(lcDesktopMotion, "quillanthor.platform.motion", QtWarningMsg)

namespace {
const QString kEnableAnimations = QStringLiteral("enable-animations");
} // namespace

DesktopMotionSetting::DesktopMotionSetting(std::unique_ptr<GioSettings> gnome, const QString &kdeglobals, QObject *parent)
    : SystemMotionSetting(parent), m_gnome(std::move(gnome)), m_kdeglobals(kdeglobals)
{
    if (m_gnome) {
        connect(m_gnome.get(), &GioSettings::changed, this, [this](const QString &key) {
            // Both are read afresh: the other one's event may still be on its way.
            if (key == kEnableAnimations)
                update(readGnome(), readKde());
        });
    }
    const QString folder = m_kdeglobals.isEmpty() ? QString() : QFileInfo(m_kdeglobals).path();
    if (!folder.isEmpty()) {
        m_folderWatch = FileEventSource::watch(
            folder,
            [this](FileEventSource::Events events) {
                // Events other than writes in the folder are ignored.
                if (events & FileEventSource::Write)
                    update(readGnome(), readKde());
            },
            this);
    }
    // Read once with the handlers in place: GSettings reports changes of keys read before.
    m_gnomeReduce = readGnome();
    m_kdeReduce = readKde();
}

DesktopMotionSetting::~DesktopMotionSetting() = default;

std::unique_ptr<DesktopMotionSetting> DesktopMotionSetting::create(const GioSettingsPlace &place)
{
    std::unique_ptr<GioSettings> gnome = GioSettings::open(gnomeSchema, {}, place);
    // A settings object whose key gives no value is dropped, the same as a missing schema.
    if (gnome && !gnome->boolean(kEnableAnimations))
        gnome.reset();
    if (!gnome)
        qCInfo(lcDesktopMotion) << "GNOME's animation switch is not followed: its settings schema" << gnomeSchema
                                << "is not installed";
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<DesktopMotionSetting>(std::move(gnome),
                                                  config.isEmpty() ? QString() : config + QStringLiteral("/kdeglobals"));
}

std::optional<double> DesktopMotionSetting::kdeAnimationFactor(const QString &kdeglobals)
{
    if (!QFileInfo(kdeglobals).isFile())
        return std::nullopt;
    const QSettings settings(kdeglobals, QSettings::IniFormat);
    bool ok = false;
    // Read as text, then converted. Text that does not parse, or a non-finite number, counts as
    // not set.
    const double factor = settings.value(QStringLiteral("KDE/AnimationDurationFactor")).toString().toDouble(&ok);
    if (!ok || !std::isfinite(factor))
        return std::nullopt;
    return factor;
}

bool DesktopMotionSetting::readGnome() const
{
    // A key that cannot be read counts as animations on, so it does not reduce motion.
    return m_gnome && !m_gnome->boolean(kEnableAnimations).value_or(true);
}

bool DesktopMotionSetting::readKde() const
{
    if (m_kdeglobals.isEmpty())
        return false;
    const std::optional<double> factor = kdeAnimationFactor(m_kdeglobals);
    // Only a factor of 0 or below counts as instant. A factor of 0.5 still animates, just faster.
    return factor && *factor <= 0;
}

void DesktopMotionSetting::update(bool gnomeReduce, bool kdeReduce)
{
    // The combined answer is compared, so a change in one source that the other already covers
    // emits nothing. For example, GNOME turning animations off while KDE's factor is already 0
    // keeps reduceMotion true and silent.
    const bool before = reduceMotion();
    m_gnomeReduce = gnomeReduce;
    m_kdeReduce = kdeReduce;
    if (reduceMotion() == before)
        return;
    qCDebug(lcDesktopMotion) << "the desktop's reduce-motion option is" << (reduceMotion() ? "on" : "off");
    Q_EMIT changed();
}
