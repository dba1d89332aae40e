#include "Controller/NotchChatOpener.h"

#include "Messaging/WhatsAppChatDriver.h"

#include <memory>

NotchChatOpener::NotchChatOpener(std::function<ReplyServices()> services, ClickThroughServices &fallback)
    : m_services(std::move(services)), m_fallback(fallback)
{
}

void NotchChatOpener::openWhatsAppChat(const QString &name, std::function<void(bool)> done)
{
    runWhatsApp(name, m_services ? m_services() : ReplyServices{}, std::move(done));
}

Task NotchChatOpener::runWhatsApp(QString name, ReplyServices services, std::function<void(bool)> done)
{
    auto opened = std::make_shared<bool>(false);
    co_await WhatsAppChatDriver::openChat(name, services, opened);
    if (done)
        done(*opened);
}

void NotchChatOpener::openTeamsChat(const QString &title, std::function<void(bool)> done)
{
    m_fallback.openTeamsChat(title, std::move(done));
}

QString NotchChatOpener::teamsLastNote() const
{
    return m_fallback.teamsLastNote();
}

std::optional<CalendarEventMatch> NotchChatOpener::calendarEvent(const NotchNotification &card)
{
    return m_fallback.calendarEvent(card);
}
