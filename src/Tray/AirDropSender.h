#pragma once

#include "Platform/NearbySender.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// Hands the tray's files to a nearby device of the user's (KDE Connect, GSConnect or Bluetooth,
// see NearbySender) and reports once, on the main thread, when the service has taken them.
//
// Contract: main thread. targetName() names the device a send goes to, none when no device is
// near (the tray then offers no send pill); targetChanged() follows it. send() answers whether the
// service started; only then is `done` called, once, on the main thread, with whether the files
// were taken. A new send replaces the one in progress (its completion is dropped). A report that
// arrives after the sender is gone does nothing.
class AirDropSender : public QObject
{
    Q_OBJECT

public:
    // A null sender: the desktop's services.
    explicit AirDropSender(std::unique_ptr<NearbySender> nearby = nullptr, QObject *parent = nullptr);
    ~AirDropSender() override;

    virtual bool send(const QList<QUrl> &files, std::function<void(bool shared)> done);
    virtual std::optional<QString> targetName() const;
    bool isSending() const { return m_sending; }

    static std::unique_ptr<AirDropSender> create();

Q_SIGNALS:
    void targetChanged();

private:
    void finish(quint64 send, bool shared);

    std::unique_ptr<NearbySender> m_nearby;
    std::function<void(bool)> m_onFinish;
    quint64 m_sends = 0;
    bool m_sending = false;
};

// Tests: records the files of every send and answers `starts`; `target` names the device.
class RecordingAirDropSender final : public AirDropSender
{
public:
    RecordingAirDropSender() : AirDropSender(std::make_unique<ScriptedNearbySender>()) {}

    bool send(const QList<QUrl> &files, std::function<void(bool)> done) override
    {
        sent << files;
        pending = std::move(done);
        return starts;
    }
    std::optional<QString> targetName() const override { return target; }
    void setTarget(const std::optional<QString> &name)
    {
        target = name;
        Q_EMIT targetChanged();
    }

    bool starts = true;
    std::optional<QString> target = QStringLiteral("Pixel 7");
    QList<QList<QUrl>> sent;
    std::function<void(bool)> pending;
};
