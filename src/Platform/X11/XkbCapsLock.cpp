#include "Platform/X11/XkbCapsLock.h"

#include <QLoggingCategory>
#include <cstdlib>

// xkb.h names a struct member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

Q_LOGGING_CATEGORY(lcCapsLock, "quillanthor.platform.capslock", QtWarningMsg)

XkbCapsLock::XkbCapsLock(X11Connection &x, QObject *parent) : QObject(parent), m_x(x)
{
    prepare();
}

XkbCapsLock::~XkbCapsLock()
{
    if (m_token)
        m_x.unsubscribe(m_token);
}

bool XkbCapsLock::prepare()
{
    if (std::exchange(m_prepared, true))
        return m_index >= 0;
    xcb_connection_t *c = m_x.connection();
    if (!c || !m_x.extension("XKEYBOARD")) {
        qCInfo(lcCapsLock) << "caps lock is not followed: no X keyboard extension";
        return false;
    }
    xcb_xkb_use_extension_reply_t *use =
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported) {
        qCInfo(lcCapsLock) << "caps lock is not followed: the X server refuses its keyboard extension";
        return false;
    }
    xcb_xkb_get_named_indicator_reply_t *indicator = xcb_xkb_get_named_indicator_reply(
        c,
        xcb_xkb_get_named_indicator(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                    XCB_XKB_ID_DFLT_XI_ID, m_x.atom("Caps Lock")),
        nullptr);
    if (indicator && indicator->found && indicator->ndx < 32) {
        m_index = indicator->ndx;
        m_on = indicator->on;
    }
    std::free(indicator);
    if (m_index < 0)
        qCInfo(lcCapsLock) << "caps lock is not followed: the keymap has no \"Caps Lock\" indicator";
    return m_index >= 0;
}

void XkbCapsLock::start()
{
    if (std::exchange(m_started, true) || !prepare())
        return;
    m_token = m_x.subscribeExtension("XKEYBOARD", 0, [this](const xcb_generic_event_t &event) { indicatorEvent(event); });
    // Every kind selected here is reported whole: no per-kind details to pass.
    xcb_xkb_select_events(m_x.connection(), XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0, 0, nullptr);
    m_x.flush();
}

void XkbCapsLock::indicatorEvent(const xcb_generic_event_t &event)
{
    const auto &notify = reinterpret_cast<const xcb_xkb_indicator_state_notify_event_t &>(event);
    if (notify.xkbType != XCB_XKB_INDICATOR_STATE_NOTIFY)
        return;
    const quint32 bit = 1u << m_index;
    if (!(notify.stateChanged & bit))
        return;
    const bool on = notify.state & bit;
    if (on == m_on)
        return;
    m_on = on;
    qCDebug(lcCapsLock) << "caps lock" << (on ? "on" : "off");
    if (onCapsLockChanged)
        onCapsLockChanged(on);
}
