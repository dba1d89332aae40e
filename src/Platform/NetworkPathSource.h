#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One state of the system's network path: whether it carries traffic and over what.
struct NetworkPath
{
    bool satisfied = false; // a usable route exists (the computer counts as online)
    bool expensive = false; // metered: a phone's hotspot or a mobile link
    bool usesWifi = false;
    bool usesWired = false;

    bool operator==(const NetworkPath &) const = default;
};

// The Wi-Fi interface as far as the connection monitor needs it.
struct WifiInterfaceState
{
    std::optional<QString> ssid; // the joined network's name; never empty when set
    bool poweredOn = false;      // the radio is on

    bool operator==(const WifiInterfaceState &) const = default;
};

// The system's network path and its Wi-Fi interface.
//
// Contract: the owner sets onPath, then calls start() once. onPath runs on the main thread with
// the first path as soon as it is known and after changes (a repeat of the same path may come).
// wifi() answers at once from what the source last learnt: nothing when the computer has no
// Wi-Fi interface (or the source can't tell).
class NetworkPathSource
{
public:
    virtual ~NetworkPathSource() = default;

    std::function<void(const NetworkPath &)> onPath;

    virtual void start() = 0;
    virtual std::optional<WifiInterfaceState> wifi() const = 0;

    // NetworkManager on the system bus when it runs there, else Qt's network information.
    static std::unique_ptr<NetworkPathSource> createDefault();
};

// Tests and demonstrations: the path and the Wi-Fi interface are whatever the script sets.
class ScriptedNetworkPathSource final : public NetworkPathSource
{
public:
    void start() override
    {
        m_started = true;
        if (m_path)
            deliver();
    }
    std::optional<WifiInterfaceState> wifi() const override { return m_wifi; }

    bool isStarted() const { return m_started; }
    // Sets the path; delivered at once while started.
    void setPath(const NetworkPath &path)
    {
        m_path = path;
        if (m_started)
            deliver();
    }
    void setWifi(std::optional<WifiInterfaceState> wifi) { m_wifi = std::move(wifi); }

private:
    void deliver()
    {
        if (onPath)
            onPath(*m_path);
    }

    bool m_started = false;
    std::optional<NetworkPath> m_path;
    std::optional<WifiInterfaceState> m_wifi;
};
