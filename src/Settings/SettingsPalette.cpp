/*
 * Derives every settings colour from one boolean, dark. That boolean is the forced appearance when
 * one is set, and otherwise the colour scheme source's answer. The last dark value is cached so
 * that the scheme's changed signal produces darkChanged only when the effective result flips.
 * Every colour property notifies through that single signal. One process-wide instance is handed
 * to QML with C++ ownership.
 */
#include "Settings/SettingsPalette.h"

#include "Platform/ColorSchemeSource.h"

#include <QQmlEngine>

namespace {
// The desktop's dark window background (the system window colour of a dark appearance).
const QColor kDarkWindowBackground(0x32, 0x32, 0x32);
} // namespace

SettingsPalette::SettingsPalette(ColorSchemeSource *scheme, QObject *parent) : QObject(parent), m_scheme(scheme)
{
    // Seeded before connecting, so the first scheme change is compared against the state at
    // construction.
    m_lastDark = dark();
    // While an appearance is forced, dark() ignores the scheme, so scheme changes leave m_lastDark
    // equal and emit nothing.
    connect(&this->scheme(), &ColorSchemeSource::changed, this, [this] {
        if (dark() != m_lastDark) {
            m_lastDark = dark();
            Q_EMIT darkChanged();
        }
    });
}

SettingsPalette &SettingsPalette::shared()
{
    // Built once on first use with no scheme, so scheme() falls back to
    // ColorSchemeSource::shared().
    static auto *palette = new SettingsPalette(nullptr);
    return *palette;
}

SettingsPalette *SettingsPalette::create(QQmlEngine *, QJSEngine *)
{
    SettingsPalette *palette = &shared();
    // CppOwnership keeps each QML engine from deleting the shared instance when it collects or is
    // destroyed.
    QQmlEngine::setObjectOwnership(palette, QQmlEngine::CppOwnership);
    return palette;
}

ColorSchemeSource &SettingsPalette::scheme() const
{
    return m_scheme ? *m_scheme : ColorSchemeSource::shared();
}

void SettingsPalette::setAppearance(const QString &appearance)
{
    // Anything but exactly "light" or "dark", such as "Dark" or "auto", becomes empty, meaning
    // follow the desktop.
    const QString wanted =
        appearance == QLatin1String("light") || appearance == QLatin1String("dark") ? appearance : QString();
    if (wanted == m_appearance)
        return;
    m_appearance = wanted;
    m_lastDark = dark();
    // Emitted even when the effective dark value is unchanged, for example going from a dark
    // desktop to forced "dark", because the appearance property shares this signal and must notify
    // whenever m_appearance changes.
    Q_EMIT darkChanged();
}

bool SettingsPalette::dark() const
{
    if (!m_appearance.isEmpty())
        return m_appearance == QLatin1String("dark");
    return scheme().dark();
}

QColor SettingsPalette::settingsInk() const
{
    return resolveForAppearance(dark(), Qt::white, Qt::black);
}

QColor SettingsPalette::settingsInkInverse() const
{
    return resolveForAppearance(dark(), Qt::black, Qt::white);
}

QColor SettingsPalette::settingsBackground() const
{
    return resolveForAppearance(dark(), kDarkWindowBackground, Qt::white);
}

QColor SettingsPalette::settingsFill() const
{
    return resolveForAppearance(dark(), QColor::fromRgbF(1, 1, 1, 0.07), QColor::fromRgbF(0.937f, 0.937f, 0.937f));
}

QColor SettingsPalette::settingsFillStrong() const
{
    return resolveForAppearance(dark(), QColor::fromRgbF(1, 1, 1, 0.12), QColor::fromRgbF(0.894f, 0.894f, 0.894f));
}

QColor SettingsPalette::primary() const
{
    return resolveForAppearance(dark(), QColor::fromRgbF(1, 1, 1, 0.92), QColor::fromRgbF(0, 0, 0, 0.88));
}

QColor SettingsPalette::secondary() const
{
    return resolveForAppearance(dark(), QColor::fromRgbF(1, 1, 1, 0.55), QColor::fromRgbF(0, 0, 0, 0.5));
}
