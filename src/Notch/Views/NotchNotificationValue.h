#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QtQml/qqmlregistration.h>

// The card record as QML sees it: the value type `notchNotification`, so card views declare
// `required property notchNotification card` and qmllint checks what they read of it (id,
// appName, title, body, subtitle, kind). The rest of the record reaches a view through the C++
// rules object its card layout is (see FrontCardSwitch.h).
struct NotchNotificationValue
{
    Q_GADGET
    QML_FOREIGN(NotchNotification)
    QML_VALUE_TYPE(notchNotification)
};
