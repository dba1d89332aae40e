/*
 * Receives XInput 2 raw button and motion events from the root window for all master devices and
 * passes them to the onButton and onMotion callbacks. The constructor checks the connection, the
 * extension and its version. If any check fails it records a reason; otherwise it subscribes the
 * three raw event types and then selects them. select() keeps the server's event mask in step with
 * two states: whether the caller wants motion and whether any button is held. Motion events are
 * merged into one queued callback. pointer() is a separate query that walks down the window tree
 * under the pointer.
 */
#include "Platform/X11/X11RawPointer.h"

#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <xcb/xinput.h>

Q_LOGGING_CATEGORY(lcRawPointer, "quillanthor.platform.pointer.raw", QtWarningMsg)

namespace {

constexpr const char *extensionName = "XInputExtension";
// Raw events reach every client whatever the grabs only from 2.1 on.
constexpr quint16 wantedMajor = 2;
// 2.2 is requested, but the check in the constructor accepts any reported version of 2.1 or later.
constexpr quint16 wantedMinor = 2;
constexpr quint32 pointerEmulatedFlag = 1u << 16; // XIPointerEmulated
constexpr int firstWheelButton = 4;
constexpr int lastWheelButton = 7;
// Limits the window-tree walk in pointer(); a deeper chain is cut off at this many windows.
constexpr int deepestWindows = 32;

template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> ownedReply(Reply *reply)
{
    return {reply, &std::free};
}

} // namespace

X11RawPointer::X11RawPointer(X11Connection &connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    if (!connection.isOpen()) {
        m_reason = connection.closedReason();
        return;
    }
    if (!connection.extension(extensionName)) {
        m_reason = QStringLiteral("the X server has no input extension");
        return;
    }
    xcb_connection_t *c = connection.connection();
    auto version = ownedReply(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, wantedMajor, wantedMinor),
                                                          nullptr));
    connection.afterReply();
    // A reply of 2.0 fails and sets a reason naming 2.0. A reply of 2.1, or any major version
    // above 2, passes.
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1)) {
        m_reason = version ? QStringLiteral("the X server's input extension is %1.%2, 2.1 is needed")
                                 .arg(version->major_version)
                                 .arg(version->minor_version)
                           : QStringLiteral("the X server did not say its input extension's version");
        return;
    }
    m_tokens << connection.subscribeGeneric(extensionName, XCB_INPUT_RAW_BUTTON_PRESS,
                                            [this](const xcb_generic_event_t &event) { button(&event, true); });
    m_tokens << connection.subscribeGeneric(extensionName, XCB_INPUT_RAW_BUTTON_RELEASE,
                                            [this](const xcb_generic_event_t &event) { button(&event, false); });
    m_tokens << connection.subscribeGeneric(extensionName, XCB_INPUT_RAW_MOTION,
                                            [this](const xcb_generic_event_t &) { motion(); });
    m_available = true;
    select();
}

X11RawPointer::~X11RawPointer()
{
    for (int token : std::as_const(m_tokens))
        m_connection.unsubscribe(token);
}

void X11RawPointer::select()
{
    if (!m_available || !m_connection.isOpen())
        return;
    // Motion stays selected while any button is held, even when it is not wanted, so drags keep
    // reporting moves.
    const bool motion = m_motionWanted || !m_held.isEmpty();
    // Nothing is re-sent when the mask would not change. The first call always sends, because
    // m_selected starts false.
    if (m_selected && motion == m_motionSelected)
        return;
    // The single mask word follows its header in memory, as the request layout expects; mask_len 1
    // means one 32-bit word.
    struct
    {
        xcb_input_event_mask_t head;
        quint32 mask;
    } request{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              quint32(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE)
                  | (motion ? quint32(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u)};
    xcb_input_xi_select_events(m_connection.connection(), m_connection.root(), 1, &request.head);
    // In force once this returns: a move another client makes next is already reported.
    m_connection.sync();
    m_selected = true;
    m_motionSelected = motion;
}

void X11RawPointer::setMotionWanted(bool wanted)
{
    if (m_motionWanted == wanted)
        return;
    m_motionWanted = wanted;
    select();
}

void X11RawPointer::button(const void *raw, bool pressed)
{
    const auto *event = static_cast<const xcb_input_raw_button_press_event_t *>(raw);
    const int number = int(event->detail);
    // Buttons 4 to 7 are wheel steps, and pointer-emulated presses come from touch. Both are
    // dropped before they reach m_held, so detail 5 (wheel down) returns here.
    if ((number >= firstWheelButton && number <= lastWheelButton) || number <= 0
        || (event->flags & pointerEmulatedFlag))
        return;
    // A release whose press was never seen (held before we started) is still a release.
    if (pressed)
        m_held.insert(number);
    else
        m_held.remove(number);
    // Runs after each change to m_held. The first held button turns motion on, and the last
    // release turns it off when motion is not otherwise wanted.
    select();
    if (onButton)
        onButton(number, pressed);
}

void X11RawPointer::motion()
{
    // Moves come in bursts of dozens; the pointer is read once the burst has been handed out.
    if (m_motionPosted)
        return;
    // Only the first move of a burst queues a call. The queued call clears the flag, so moves read
    // after it queue the next one.
    m_motionPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_motionPosted = false;
            // Checked again at delivery, since motion may have been deselected while the call
            // waited in the queue.
            if (m_motionSelected && onMotion)
                onMotion();
        },
        Qt::QueuedConnection);
}

std::optional<X11RawPointer::Pointer> X11RawPointer::pointer() const
{
    if (!m_connection.isOpen())
        return std::nullopt;
    xcb_connection_t *c = m_connection.connection();
    Pointer result;
    xcb_window_t window = m_connection.root();
    // Each query on a window reports the child under the pointer. Descending into that child gives
    // the next level, until no child is left.
    for (int depth = 0; depth < deepestWindows; ++depth) {
        auto reply = ownedReply(xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
        if (!reply) {
            m_connection.afterReply();
            // A failure on the root yields nothing. A failure deeper down returns the position and
            // the windows found so far.
            return depth == 0 ? std::nullopt : std::optional(result);
        }
        if (depth == 0)
            result.position = QPoint(reply->root_x, reply->root_y);
        if (!reply->child)
            break;
        window = reply->child;
        result.windows.append(window);
    }
    m_connection.afterReply();
    return result;
}
