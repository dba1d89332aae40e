#pragma once

#include "Messaging/ReplyServices.h"
#include "Notifications/ClickThroughServices.h"
#include "Support/Task.h"

#include <functional>

// The chat openers of a card click as the controller serves them: a WhatsApp chat is opened
// through the WhatsApp driver on the controller's reply services (false where the other
// application's window can't be read, as here); Teams chats and calendar events go to the
// services that were installed before.
//
// Contract: main thread. `fallback` must outlive the opener. `done` runs exactly once, when the
// driver has finished.
class NotchChatOpener final : public ClickThroughServices
{
public:
    NotchChatOpener(std::function<ReplyServices()> services, ClickThroughServices &fallback);

    void openWhatsAppChat(const QString &name, std::function<void(bool)> done) override;
    void openTeamsChat(const QString &title, std::function<void(bool)> done) override;
    QString teamsLastNote() const override;
    std::optional<CalendarEventMatch> calendarEvent(const NotchNotification &card) override;

    ClickThroughServices &fallback() const { return m_fallback; }

private:
    static Task runWhatsApp(QString name, ReplyServices services, std::function<void(bool)> done);

    std::function<ReplyServices()> m_services;
    ClickThroughServices &m_fallback;
};
