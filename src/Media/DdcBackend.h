#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// Talks DDC/CI to the external monitors (VCP feature 0x10, luminance).
//
// Contract: monitors() lists the monitors reachable now, in a stable order; readLuminance()
// and writeLuminance() block (the caller runs them where blocking is fine) and may be called
// from a worker thread, one call at a time.
class DdcBackend
{
public:
    struct Luminance
    {
        int current = 0;
        int maximum = 0;
    };

    virtual ~DdcBackend() = default;
    virtual int monitorCount() = 0;
    virtual std::optional<Luminance> readLuminance(int monitor) = 0;
    virtual bool writeLuminance(int monitor, int value) = 0;

    // libddcutil where it finds monitors.
    static std::unique_ptr<DdcBackend> create();
};

// Tests: `monitors` monitors; reads answer `reply` (none: silent); every write is recorded.
class FakeDdcBackend final : public DdcBackend
{
public:
    int monitorCount() override { return monitors; }
    std::optional<Luminance> readLuminance(int) override
    {
        ++reads;
        return reply;
    }
    bool writeLuminance(int monitor, int value) override
    {
        writes.append({monitor, value});
        return accept;
    }

    int monitors = 1;
    std::optional<Luminance> reply;
    bool accept = true;
    int reads = 0;
    QList<std::pair<int, int>> writes;
};
