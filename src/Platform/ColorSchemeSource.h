#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <optional>

// Whether the desktop wants dark or light surfaces.
//
// Contract: dark() answers from a cache and never waits; `changed()` follows a real change only.
// Main thread. Chosen once (shared()) unless a test installs one.
class ColorSchemeSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool dark() const = 0;

    static ColorSchemeSource &shared();
    static void setShared(ColorSchemeSource *source);

Q_SIGNALS:
    void changed();
};

// The desktop portal's "org.freedesktop.appearance" "color-scheme" (1 dark, 2 light, 0 no
// preference, which reads light), followed through its SettingChanged signal. While the portal
// has not answered, or where there is none, Qt's palette decides.
class PortalColorScheme final : public ColorSchemeSource
{
    Q_OBJECT
public:
    explicit PortalColorScheme(QDBusConnection session, QObject *parent = nullptr);

    bool dark() const override;
    // The portal's answer, none while it has given none.
    std::optional<bool> portalDark() const { return m_portalDark; }

private:
    void readPortal();
    void apply(const QVariant &value);
    Q_SLOT void settingChanged(const QDBusMessage &message);

    QDBusConnection m_session;
    std::optional<bool> m_portalDark;
};

// Tests and renders: a scheme set by hand.
class FixedColorScheme final : public ColorSchemeSource
{
    Q_OBJECT
public:
    explicit FixedColorScheme(bool dark = false, QObject *parent = nullptr) : ColorSchemeSource(parent), m_dark(dark) {}
    bool dark() const override { return m_dark; }
    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT changed();
    }

private:
    bool m_dark;
};
