/*
 * Keeps one process-wide pointer to the installed click-through services. While none is set, it
 * answers with a built-in fallback that opens no chat, reports failure at once and matches no
 * calendar event.
 */
#include "Notifications/ClickThroughServices.h"

#include <QCoreApplication>

namespace {

class UnavailableClickThroughServices final : public ClickThroughServices
{
public:
    void openWhatsAppChat(const QString &, std::function<void(bool)> done) override { done(false); }
    void openTeamsChat(const QString &, std::function<void(bool)> done) override
    {
        m_teamsNote = QCoreApplication::translate("ClickThroughServices", "manca l'Accessibilità");
        done(false);
    }
    QString teamsLastNote() const override { return m_teamsNote; }
    std::optional<CalendarEventMatch> calendarEvent(const NotchNotification &) override { return std::nullopt; }

private:
    QString m_teamsNote = QStringLiteral("—");
};

// A function-local static holds the pointer, so it exists before any caller whatever order other
// files' statics are built in; shared() and setShared() both go through this reference.
ClickThroughServices *&installed()
{
    static ClickThroughServices *services = nullptr;
    return services;
}

} // namespace

ClickThroughServices &ClickThroughServices::shared()
{
    static UnavailableClickThroughServices unavailable;
    return installed() ? *installed() : unavailable;
}

void ClickThroughServices::setShared(ClickThroughServices *services)
{
    installed() = services;
}
