#pragma once

#include "Tray/ShareService.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

// Hands the tray's files to the sharing service and reports once, on the main thread, when its
// window has closed.
//
// Contract: main thread. send() answers whether the window opened; only then is `done` called,
// once, on the main thread, with whether the files were shared. A new send replaces the one in
// progress (its completion is dropped; the first window's report ends the second send). A
// report that arrives after the sender is gone does nothing.
class AirDropSender : public QObject
{
    Q_OBJECT

public:
    explicit AirDropSender(ShareService::Lookup lookup = ShareService::systemLookup(), QObject *parent = nullptr);
    ~AirDropSender() override;

    virtual bool send(const QList<QUrl> &files, std::function<void(bool shared)> done);
    bool isSending() const { return m_service != nullptr; }

    static std::unique_ptr<AirDropSender> create();

private:
    void finish(bool shared);

    ShareService::Lookup m_lookup;
    std::unique_ptr<ShareService> m_service;
    std::function<void(bool)> m_onFinish;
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
