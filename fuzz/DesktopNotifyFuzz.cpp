// A Notify call to the desktop's notification server as it crosses the session bus (the D-Bus
// wire format of one message), through the monitor's reading into a card.
#include "Controller/DesktopNotificationCard.h"
#include "FuzzSupport.h"
#include "Platform/DesktopNotification.h"

#include <dbus/dbus.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    DBusError error;
    dbus_error_init(&error);
    DBusMessage *message = dbus_message_demarshal(reinterpret_cast<const char *>(data), int(size), &error);
    dbus_error_free(&error);
    if (!message)
        return 0;
    if (const std::optional<DesktopNotification> note = DesktopNotification::fromNotifyCall(message)) {
        FUZZ_CHECK(note->summary.size() <= DesktopNotification::maxTextLength);
        FUZZ_CHECK(note->body.size() <= DesktopNotification::maxTextLength);
        FUZZ_CHECK(note->image.isNull()
                   || (note->image.width() <= DesktopNotification::maxImageSide
                       && note->image.height() <= DesktopNotification::maxImageSide));
        const NotchNotification card = desktopNotificationCard(*note, Date(0));
        FUZZ_CHECK(card.title == note->summary);
        FUZZ_CHECK(card.body == note->body);
    }
    dbus_message_unref(message);
    return 0;
}
