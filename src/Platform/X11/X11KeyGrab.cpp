/*
 * Grabs the media and brightness keys on the root window and turns their presses and releases into
 * system-defined media-key events for one handler. install() finds every keycode that carries each
 * key's keysym and grabs it under each modifier and lock combination. It then subscribes to key
 * press and release on the shared connection. keyEvent maps an incoming keycode back to its Key
 * and builds the event. remove() undoes both the subscriptions and the grabs; install() and the
 * destructor also run it, so a second install starts clean. The constructor fixes m_keys; only
 * each key's keycodes and heldElsewhere change later.
 */
#include "Platform/X11/X11KeyGrab.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcKeyGrab, "quillanthor.platform.keygrab", QtWarningMsg)

namespace {

constexpr quint32 kSystemDefined = 14;
constexpr int kAuxControlButtons = 8;
constexpr quint32 kStateDown = 0x0A, kStateUp = 0x0B;
constexpr quint64 kShiftFlag = 0x20000, kOptionFlag = 0x80000;
constexpr int kBadAccess = 10;

// XF86 keysyms of the keys the notch answers.
constexpr quint32 kAudioLowerVolume = 0x1008FF11, kAudioMute = 0x1008FF12, kAudioRaiseVolume = 0x1008FF13;
constexpr quint32 kMonBrightnessUp = 0x1008FF02, kMonBrightnessDown = 0x1008FF03;

// The modifiers a grab is made with: plain, Shift, Shift+Alt; each with the lock states that
// must not keep a key from us (Caps Lock, Num Lock on Mod2).
const quint16 grabModifiers[] = {0, XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1};
// Three grab sets times four lock sets gives twelve grabs per keycode. For example, Shift pressed
// with Num Lock on matches the grab made with Shift|Mod2.
const quint16 lockModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

X11KeyGrab::X11KeyGrab(X11Connection &x, QObject *parent) : QObject(parent), m_x(x)
{
    m_keys = {{"XF86AudioRaiseVolume", kAudioRaiseVolume, soundUp, {}},
              {"XF86AudioLowerVolume", kAudioLowerVolume, soundDown, {}},
              {"XF86AudioMute", kAudioMute, mute, {}},
              {"XF86MonBrightnessUp", kMonBrightnessUp, brightnessUp, {}},
              {"XF86MonBrightnessDown", kMonBrightnessDown, brightnessDown, {}}};
}

X11KeyGrab::~X11KeyGrab()
{
    remove();
}

// The prompt flag is ignored. There is no permission to ask for, only whether the connection is
// open.
bool X11KeyGrab::isTrusted(bool)
{
    return m_x.isOpen();
}

QList<quint8> X11KeyGrab::keycodesOf(quint32 keysym)
{
    QList<quint8> found;
    xcb_connection_t *c = m_x.connection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const quint8 first = setup->min_keycode;
    // The whole keycode range is fetched in one request. With min 8 and max 255 that is 248
    // keycodes, each owning keysyms_per_keycode consecutive entries in syms.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, quint8(count)), nullptr);
    if (!reply)
        return found;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKeycode = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < perKeycode; ++j) {
            // A keycode is recorded once even when the keysym appears in several of its columns,
            // such as unshifted and shifted.
            if (syms[i * perKeycode + j] == keysym) {
                found.append(quint8(first + i));
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

void X11KeyGrab::grab(Key &key)
{
    xcb_connection_t *c = m_x.connection();
    key.keycodes.clear();
    key.heldElsewhere = false;
    for (quint8 keycode : keycodesOf(key.keysym)) {
        struct Sent
        {
            unsigned int sequence;
            bool plain;
        };
        // Each request's sequence number is kept with whether it was the plain grab, so its error
        // can be looked up after all twelve have been sent.
        QList<Sent> sent;
        for (quint16 modifiers : grabModifiers) {
            for (quint16 locks : lockModifiers)
                sent.append({xcb_grab_key_checked(c, 1, m_x.root(), modifiers | locks, keycode, XCB_GRAB_MODE_ASYNC,
                                                  XCB_GRAB_MODE_ASYNC)
                                 .sequence,
                             modifiers == 0});
        }
        bool refused = false;
        for (const Sent &request : std::as_const(sent)) {
            const std::optional<int> error = m_x.check(request.sequence);
            // Another client's grab of the plain key means the desktop answers it.
            if (error && request.plain)
                refused = true;
            // BadAccess is the expected answer when another client holds the key, so only other
            // errors are logged.
            if (error && *error != kBadAccess)
                qCDebug(lcKeyGrab) << "grabbing" << key.name << "failed with X error" << *error;
        }
        // A refused keycode is released under all twelve combinations, including those that
        // succeeded, so no partial grab (only Shift, say) stays behind. It is never added to
        // keycodes, so ungrab() and keyEvent() ignore it.
        if (refused) {
            key.heldElsewhere = true;
            for (quint16 modifiers : grabModifiers) {
                for (quint16 locks : lockModifiers)
                    xcb_ungrab_key(c, keycode, m_x.root(), modifiers | locks);
            }
            continue;
        }
        key.keycodes.append(keycode);
    }
}

void X11KeyGrab::ungrab(const Key &key)
{
    for (quint8 keycode : key.keycodes) {
        for (quint16 modifiers : grabModifiers) {
            for (quint16 locks : lockModifiers)
                xcb_ungrab_key(m_x.connection(), keycode, m_x.root(), modifiers | locks);
        }
    }
}

bool X11KeyGrab::install(std::function<bool(const RawKeyEvent &)> handler)
{
    if (!m_x.isOpen())
        return false;
    // Dropping earlier grabs and subscriptions first keeps a repeated install() from grabbing
    // twice or registering two handlers.
    remove();
    m_handler = std::move(handler);
    for (Key &key : m_keys)
        grab(key);
    m_x.flush();
    m_pressToken = m_x.subscribe(XCB_KEY_PRESS, [this](const xcb_generic_event_t &event) { keyEvent(event, true); });
    m_releaseToken =
        m_x.subscribe(XCB_KEY_RELEASE, [this](const xcb_generic_event_t &event) { keyEvent(event, false); });
    if (!keysHeldElsewhere().isEmpty())
        qCInfo(lcKeyGrab).noquote() << "the desktop answers" << keysHeldElsewhere().join(QStringLiteral(", "))
                                    << "itself: the notch follows the changes it makes";
    qCDebug(lcKeyGrab).noquote() << "keys taken:" << grabbedKeys().join(QStringLiteral(", "));
    // Returns true even when every key is held elsewhere and nothing was grabbed.
    return true;
}

void X11KeyGrab::remove()
{
    if (m_pressToken)
        m_x.unsubscribe(m_pressToken);
    if (m_releaseToken)
        m_x.unsubscribe(m_releaseToken);
    m_pressToken = m_releaseToken = 0;
    // Ungrab requests are sent only on an open connection. The keycode lists are cleared either
    // way, so grabbedKeys() is empty afterwards.
    if (m_x.isOpen()) {
        for (const Key &key : std::as_const(m_keys))
            ungrab(key);
        m_x.flush();
    }
    for (Key &key : m_keys)
        key.keycodes.clear();
    m_handler = nullptr;
}

QStringList X11KeyGrab::grabbedKeys() const
{
    QStringList names;
    for (const Key &key : m_keys) {
        if (!key.keycodes.isEmpty())
            names << QString::fromLatin1(key.name);
    }
    return names;
}

QStringList X11KeyGrab::keysHeldElsewhere() const
{
    QStringList names;
    for (const Key &key : m_keys) {
        if (key.heldElsewhere)
            names << QString::fromLatin1(key.name);
    }
    return names;
}

void X11KeyGrab::keyEvent(const xcb_generic_event_t &event, bool press)
{
    const auto &key = reinterpret_cast<const xcb_key_press_event_t &>(event);
    for (const Key &grabbed : std::as_const(m_keys)) {
        // key.detail is the keycode. Only the first Key listing it is reported, and a keycode this
        // object did not grab is ignored.
        if (!grabbed.keycodes.contains(key.detail))
            continue;
        RawKeyEvent raw;
        raw.type = kSystemDefined;
        raw.subtype = kAuxControlButtons;
        // Example: a Mute press has type 7, so data1 = (7 << 16) | (0x0A << 8) = 0x70A00. Its
        // release gives 0x70B00.
        raw.data1 = qint64((quint64(grabbed.type) << 16) | (quint64(press ? kStateDown : kStateUp) << 8));
        // Shift and Mod1 in the X state become the two flags; Shift+Alt together gives 0xA0000.
        raw.flags = ((key.state & XCB_MOD_MASK_SHIFT) ? kShiftFlag : 0) | ((key.state & XCB_MOD_MASK_1) ? kOptionFlag : 0);
        // The handler's return value is not used, since a grabbed press cannot be passed on.
        if (m_handler)
            m_handler(raw);
        return;
    }
}
