#pragma once

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

// Sends the tray's files to a nearby device.
//
// Contract: main thread. send() answers whether the sharing started; when it did, `done` is
// called once on the main thread with whether the files were shared.
class AirDropSender
{
public:
    virtual ~AirDropSender() = default;

    virtual bool send(const QList<QUrl> &files, std::function<void(bool shared)> done) = 0;

    static std::unique_ptr<AirDropSender> create();
};

// There is no AirDrop on this system: sharing never starts.
class UnavailableAirDropSender final : public AirDropSender
{
public:
    bool send(const QList<QUrl> &, std::function<void(bool)>) override { return false; }
};

// Tests: records the files of every send and answers `starts`.
class RecordingAirDropSender final : public AirDropSender
{
public:
    bool send(const QList<QUrl> &files, std::function<void(bool)> done) override
    {
        sent << files;
        pending = std::move(done);
        return starts;
    }

    bool starts = true;
    QList<QList<QUrl>> sent;
    std::function<void(bool)> pending;
};

inline std::unique_ptr<AirDropSender> AirDropSender::create()
{
    return std::make_unique<UnavailableAirDropSender>();
}
