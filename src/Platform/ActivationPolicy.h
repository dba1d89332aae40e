#pragma once

#include <QStringList>

// Whether the application shows as a regular application (with a Dock icon) or as an accessory
// of the menu bar. Linux desktops have no Dock policy to switch: the policy is only recorded, so
// callers and tests can see what was asked.
//
// Contract: main thread; calls return at once.
class ActivationPolicy
{
public:
    enum class Policy { accessory, regular };

    Policy policy() const { return m_policy; }
    void setPolicy(Policy policy)
    {
        m_policy = policy;
        log << (policy == Policy::regular ? QStringLiteral("regular") : QStringLiteral("accessory"));
    }
    // The application icon and activation have no counterpart either; recorded.
    void setApplicationIcon(const QString &name) { log << QStringLiteral("icon ") + name; }
    void activate() { log << QStringLiteral("activate"); }

    // Every request, in order ("regular", "icon AppIcon", "activate", "accessory").
    QStringList log;

    static ActivationPolicy &shared()
    {
        static ActivationPolicy policy;
        return policy;
    }

private:
    Policy m_policy = Policy::accessory;
};
