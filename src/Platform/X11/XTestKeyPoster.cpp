#include "Platform/X11/XTestKeyPoster.h"

#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

Q_LOGGING_CATEGORY(lcKeyPoster, "quillanthor.platform.keyposter", QtWarningMsg)

namespace {

constexpr quint32 controlL = 0xffe3;
constexpr quint32 shiftL = 0xffe1;
constexpr quint32 altL = 0xffe9;

// Mac virtual key codes (ANSI layout) → X keysyms.
struct KeyName
{
    quint16 code;
    quint32 keysym;
};
constexpr KeyName keyNames[] = {
    {0, 'a'},     {1, 's'},     {2, 'd'},     {3, 'f'},     {4, 'h'},     {5, 'g'},     {6, 'z'},
    {7, 'x'},     {8, 'c'},     {9, 'v'},     {11, 'b'},    {12, 'q'},    {13, 'w'},    {14, 'e'},
    {15, 'r'},    {16, 'y'},    {17, 't'},    {18, '1'},    {19, '2'},    {20, '3'},    {21, '4'},
    {22, '6'},    {23, '5'},    {24, '='},    {25, '9'},    {26, '7'},    {27, '-'},    {28, '8'},
    {29, '0'},    {30, ']'},    {31, 'o'},    {32, 'u'},    {33, '['},    {34, 'i'},    {35, 'p'},
    {36, 0xff0d}, {37, 'l'},    {38, 'j'},    {39, '\''},   {40, 'k'},    {41, ';'},    {42, '\\'},
    {43, ','},    {44, '/'},    {45, 'n'},    {46, 'm'},    {47, '.'},    {48, 0xff09}, {49, ' '},
    {50, '`'},    {51, 0xff08}, {53, 0xff1b}, {123, 0xff51}, {124, 0xff53}, {125, 0xff54}, {126, 0xff52},
};

} // namespace

XTestKeyPoster::XTestKeyPoster(X11Connection &x) : m_x(x)
{
    // The server tells every client when its keyboard map changes.
    m_mappingToken = m_x.subscribe(XCB_MAPPING_NOTIFY, [this](const xcb_generic_event_t &event) {
        if (reinterpret_cast<const xcb_mapping_notify_event_t &>(event).request != XCB_MAPPING_POINTER)
            m_mapRead = false;
    });
}

XTestKeyPoster::~XTestKeyPoster()
{
    m_x.unsubscribe(m_mappingToken);
}

bool XTestKeyPoster::isAvailable() const
{
    if (!m_available)
        m_available = m_x.isOpen() && m_x.extension("XTEST").has_value();
    return *m_available;
}

std::optional<quint32> XTestKeyPoster::keysymFor(quint16 keyCode)
{
    for (const KeyName &key : keyNames) {
        if (key.code == keyCode)
            return key.keysym;
    }
    return std::nullopt;
}

std::optional<quint8> XTestKeyPoster::keycodeFor(quint32 keysym)
{
    if (!m_mapRead) {
        m_keycodes.clear();
        xcb_connection_t *c = m_x.connection();
        const xcb_setup_t *setup = xcb_get_setup(c);
        const quint8 first = setup->min_keycode;
        const quint8 count = quint8(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t *reply =
            xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
        m_x.afterReply();
        if (reply) {
            const int perKey = reply->keysyms_per_keycode;
            const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
            const int total = xcb_get_keyboard_mapping_keysyms_length(reply);
            // The unshifted column first, so a key that needs Shift for this keysym comes last.
            for (int column = 0; column < perKey; ++column) {
                for (int key = 0; (key + 1) * perKey <= total; ++key) {
                    const quint32 sym = keysyms[key * perKey + column];
                    if (sym && !m_keycodes.contains(sym))
                        m_keycodes.insert(sym, quint8(first + key));
                }
            }
            std::free(reply);
            m_mapRead = true;
        }
    }
    auto found = m_keycodes.constFind(keysym);
    return found == m_keycodes.cend() ? std::nullopt : std::optional<quint8>(*found);
}

bool XTestKeyPoster::postKeyPress(quint16 keyCode, quint64 flags)
{
    if (!isAvailable())
        return false;
    const std::optional<quint32> keysym = keysymFor(keyCode);
    const std::optional<quint8> key = keysym ? keycodeFor(*keysym) : std::nullopt;
    if (!key) {
        qCInfo(lcKeyPoster) << "no key on this keyboard for Mac key code" << keyCode;
        return false;
    }
    QList<quint8> modifiers;
    auto addModifier = [&](quint32 sym) {
        const std::optional<quint8> code = keycodeFor(sym);
        if (code && !modifiers.contains(*code))
            modifiers.append(*code);
        return code.has_value();
    };
    if (((flags & (commandFlag | controlFlag)) && !addModifier(controlL)) || ((flags & shiftFlag) && !addModifier(shiftL))
        || ((flags & optionFlag) && !addModifier(altL))) {
        qCInfo(lcKeyPoster) << "no modifier key on this keyboard for flags" << Qt::hex << flags;
        return false;
    }
    xcb_connection_t *c = m_x.connection();
    const auto fake = [c](quint8 type, quint8 code) {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    for (quint8 modifier : std::as_const(modifiers))
        fake(XCB_KEY_PRESS, modifier);
    fake(XCB_KEY_PRESS, *key);
    fake(XCB_KEY_RELEASE, *key);
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    m_x.flush();
    qCDebug(lcKeyPoster) << "posted Mac key code" << keyCode << "as keycode" << *key << "with" << modifiers.size()
                         << "modifiers";
    return true;
}
