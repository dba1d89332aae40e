#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A hidden web session of a chat service (WhatsApp or Telegram), as far as the notch controller
// starts it.
//
// Contract: main thread. The owner sets statusChanged, then calls start() when the service's
// switch (enabledKey(), a Bool in the user defaults, absent = off) is on; statusChanged runs
// whenever the session's status changes.
class WebMessenger
{
public:
    enum class Service { whatsApp, telegram };

    explicit WebMessenger(Service service) : m_service(service) {}
    virtual ~WebMessenger() = default;

    Service service() const { return m_service; }
    // "whatsAppWebEnabled" or "telegramWebEnabled".
    QString enabledKey() const
    {
        return m_service == Service::whatsApp ? QStringLiteral("whatsAppWebEnabled")
                                              : QStringLiteral("telegramWebEnabled");
    }
    // "WhatsApp" or "Telegram".
    QString name() const
    {
        return m_service == Service::whatsApp ? QStringLiteral("WhatsApp") : QStringLiteral("Telegram");
    }

    std::function<void()> statusChanged;
    virtual void start() = 0;

    static std::unique_ptr<WebMessenger> create(Service service);

private:
    Service m_service;
};

// Opens no web session: the service's status stays off.
class NoWebMessenger final : public WebMessenger
{
public:
    using WebMessenger::WebMessenger;
    void start() override {}
};

// Tests: records "webMessenger.start(<name>)" in `log`; changeStatus() reports a change.
class RecordingWebMessenger final : public WebMessenger
{
public:
    RecordingWebMessenger(Service service, QStringList *log = nullptr) : WebMessenger(service), m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("webMessenger.start(%1)").arg(name());
    }
    void changeStatus()
    {
        if (statusChanged)
            statusChanged();
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<WebMessenger> WebMessenger::create(Service service)
{
    return std::make_unique<NoWebMessenger>(service);
}
