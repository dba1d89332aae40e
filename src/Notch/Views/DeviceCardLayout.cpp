/*
 * Turns the card's connected device into the flat properties the device-card QML reads. refresh
 * copies card().device and the card's posting second into m_device and m_postedAt, and emits
 * changed only when one of these differs: whether a device is present, the posting second, or the
 * device's name, status, batteries or brand. Every getter then works from that snapshot and
 * returns an empty value when no device is held. Status texts and colours come from
 * deviceStatusLine, and ring colours and arc shares come from BatteryRingRules. The static pulse
 * and bounce curves turn elapsed seconds into an opacity and a scale.
 */
#include "Notch/Views/DeviceCardLayout.h"

#include "Notch/Views/DeviceCardRules.h"
#include "Records/DeviceCategories.h"

#include <cmath>

DeviceCardLayout::DeviceCardLayout(QObject *parent) : CardLayout(parent)
{
}

void DeviceCardLayout::refresh()
{
    const std::optional<ConnectedDevice> &device = card().device;
    // Only presence, the posting second and these four fields are compared, so a change to the
    // image, category or look alone keeps the old snapshot and emits nothing; the presence test
    // runs first, so m_device is dereferenced only when both sides hold a device.
    const bool same = device.has_value() == m_device.has_value() && card().date.seconds() == m_postedAt
        && (!device
            || (device->name == m_device->name && device->status == m_device->status
                && device->batteries == m_device->batteries && device->brand == m_device->brand));
    if (same)
        return;
    m_device = device;
    m_postedAt = card().date.seconds();
    Q_EMIT changed();
}

QString DeviceCardLayout::eyebrow() const
{
    return m_device ? deviceEyebrowText(*m_device) : QString();
}

QString DeviceCardLayout::statusPrefix() const
{
    return m_device ? deviceStatusLine(*m_device).prefix.value_or(QString()) : QString();
}

QString DeviceCardLayout::statusSymbol() const
{
    return m_device ? deviceStatusLine(*m_device).symbol : QString();
}

QColor DeviceCardLayout::statusColor() const
{
    return m_device ? deviceStatusLine(*m_device).color : QColor();
}

QString DeviceCardLayout::statusText() const
{
    return m_device ? deviceStatusLine(*m_device).text : QString();
}

QColor DeviceCardLayout::statusTextColor() const
{
    // Example: a lowBattery device gives the orange status colour at 0.95 alpha, and a connected
    // one gives white at 0.65.
    if (!alert())
        return QColor::fromRgbF(1, 1, 1, 0.65f);
    QColor color = statusColor();
    color.setAlphaF(0.95f);
    return color;
}

bool DeviceCardLayout::alert() const
{
    return m_device && m_device->status != ConnectedDevice::Status::connected;
}

bool DeviceCardLayout::pulsing() const
{
    return m_device
        && (m_device->status == ConnectedDevice::Status::criticalBattery
            || m_device->status == ConnectedDevice::Status::depleted);
}

QVariant DeviceCardLayout::pictureValue() const
{
    // hasPicture has already checked m_device and a non-null image, so both dereferences are
    // guarded.
    return hasPicture() ? QVariant::fromValue(*m_device->image) : QVariant();
}

QString DeviceCardLayout::symbol() const
{
    // A shown picture wins over the symbol, so QML gets at most one of the two.
    return m_device && !hasPicture() ? m_device->symbol.value_or(QString()) : QString();
}

QString DeviceCardLayout::category() const
{
    // Without a device the drawing falls back to the generic category.
    return DeviceCategories::rawValue(m_device ? m_device->category : ConnectedDevice::Category::generic);
}

QString DeviceCardLayout::look() const
{
    return m_device && m_device->look == ConnectedDevice::Look::ergonomicMouse ? QStringLiteral("ergonomicMouse")
                                                                               : QStringLiteral("standard");
}

QVariantList DeviceCardLayout::batteries() const
{
    QVariantList list;
    if (!m_device)
        return list;
    for (const ConnectedDevice::Battery &battery : m_device->batteries) {
        // Each battery becomes a map keyed symbol, label and level; the label goes through
        // sideLabel, so "S" shows as "Sinistro".
        list.append(QVariantMap{{QStringLiteral("symbol"), battery.symbol},
                                {QStringLiteral("label"), BatteryRingRules::sideLabel(battery.label)},
                                {QStringLiteral("level"), battery.level}});
    }
    return list;
}

QColor DeviceCardLayout::levelColor(int level)
{
    return BatteryRingRules::levelColor(level);
}

QColor DeviceCardLayout::labelColor(int level, bool compact)
{
    return BatteryRingRules::labelColor(level, compact);
}

double DeviceCardLayout::arcFraction(int level, bool filled)
{
    return BatteryRingRules::arcFraction(level, filled);
}

double DeviceCardLayout::pulseOpacity(double seconds)
{
    // Written as !(seconds > 0) so that NaN, zero and negative times all give full opacity.
    if (!(seconds > 0))
        return 1;
    // phase runs from 0 to 2 over 1.8 s and x folds it into 0→1→0. At 0.45 s, phase is 0.5, x is
    // 0.5, eased is 0.5 and opacity is 0.7; at 0.9 s, eased is 1 and opacity bottoms out at 0.4.
    const double phase = std::fmod(seconds / 0.9, 2.0);
    const double x = phase <= 1 ? phase : 2 - phase;
    const double eased = x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
    return 1 - 0.6 * eased;
}

double DeviceCardLayout::bounceScale(double seconds)
{
    constexpr double rise = 0.14, fall = 0.26, peak = 0.15;
    // Outside the 0.4 s window, and for NaN, the scale rests at 1.
    if (!(seconds > 0) || seconds >= rise + fall)
        return 1;
    // The rise is an ease-out quadratic reaching 1.15 at 0.14 s; at 0.07 s, x is 0.5 and the scale
    // is 1 + 0.15·0.75 = 1.1125.
    if (seconds < rise) {
        const double x = seconds / rise;
        return 1 + peak * (1 - (1 - x) * (1 - x));
    }
    // The fall is a quadratic from the peak back to 1 at 0.4 s; at 0.27 s, x is 0.5 and the scale
    // is 1.0375.
    const double x = (seconds - rise) / fall;
    return 1 + peak * (1 - x) * (1 - x);
}
