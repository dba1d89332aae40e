/*
 * Owns a private xcb connection for one X screen and turns the server's traffic into Qt callbacks.
 * A socket notifier triggers dispatchPending(), which drains xcb's queue, logs X errors and hands
 * each event to the subscriptions whose core type or generic extension/type matches. Blocking
 * helpers (atoms, properties, extensions, checked requests) each call afterReply(), because a
 * reply wait can swallow events that the notifier will never announce. When the server is gone,
 * close() drops the connection, emits lost(), and every later call answers nothing.
 */
#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcX11, "quillanthor.platform.x11", QtWarningMsg)

namespace {
// Events delivered through SendEvent carry this bit; it is masked off so that they match the same
// subscriptions as real ones.
constexpr quint8 sentEventBit = 0x80;
constexpr quint8 genericEventType = 35; // XCB_GE_GENERIC

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb replies and events are malloc'd and must be released with free().
template <typename Reply> ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}
} // namespace

X11Connection::X11Connection(const QByteArray &display, QObject *parent) : QObject(parent)
{
    int screen = 0;
    // An empty display lets xcb read DISPLAY; `screen` receives the default screen number it
    // names.
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    // A failed connect still hands back a connection object in an error state, which is released
    // here.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        m_closedReason = QStringLiteral("no X server to connect to");
        qCInfo(lcX11) << "X11 features off:" << m_closedReason;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // This walks the roots to the requested screen; screen 1 advances once, and a server with
    // fewer screens leaves rem at 0.
    for (int i = 0; i < screen && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        m_closedReason = QStringLiteral("the X server names no screen %1").arg(screen);
        qCWarning(lcX11) << "X11 features off:" << m_closedReason;
        return;
    }
    m_connection = connection;
    m_screenNumber = screen;
    m_root = screens.data->root;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11Connection::dispatchPending);
}

X11Connection::~X11Connection()
{
    // The notifier goes first, so it never watches a descriptor that xcb_disconnect has closed.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

X11Connection &X11Connection::shared()
{
    static X11Connection *connection = new X11Connection; // kept for the process's life
    return *connection;
}

void X11Connection::close(const QString &reason)
{
    // Repeated calls do nothing, so lost() is emitted at most once.
    if (!m_connection)
        return;
    m_notifier.reset();
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_closedReason = reason;
    qCWarning(lcX11) << "X11 features off:" << reason;
    Q_EMIT lost();
}

quint32 X11Connection::atom(const char *name)
{
    if (!m_connection)
        return 0;
    const QByteArray key(name);
    if (auto found = m_atoms.constFind(key); found != m_atoms.cend())
        return *found;
    auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(key.size()), key.constData()), nullptr));
    afterReply();
    const quint32 value = reply ? reply->atom : 0;
    // Only successful lookups are cached, so a failed one is asked again the next time.
    if (value)
        m_atoms.insert(key, value);
    return value;
}

QByteArray X11Connection::atomName(quint32 atom)
{
    if (!m_connection || !atom)
        return {};
    auto reply = owned(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    afterReply();
    if (!reply)
        return {};
    return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

std::optional<QByteArray> X11Connection::property(quint32 window, quint32 property, quint32 type, quint32 maxBytes)
{
    if (!m_connection || !window || !property)
        return std::nullopt;
    // Lengths are in 4-byte units, rounded up: maxBytes 5 asks for 2 units (8 bytes), and the
    // result is trimmed back to 5 below.
    const quint32 longs = (maxBytes + 3) / 4;
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type ? type : XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
        nullptr));
    afterReply();
    // A reply whose type differs from the one asked for is rejected.
    if (!reply || reply->type == XCB_NONE || (type && reply->type != type))
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    if (length < 0)
        return std::nullopt;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), qMin<int>(length, int(maxBytes)));
}

std::optional<QList<quint32>> X11Connection::property32(quint32 window, quint32 property, quint32 type)
{
    if (!m_connection || !window || !property)
        return std::nullopt;
    // The request is capped at 1 << 16 values (256 KiB); longer lists come back cut to that
    // length.
    auto reply = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, property, type ? type : XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
    afterReply();
    if (!reply || reply->type == XCB_NONE || reply->format != 32 || (type && reply->type != type))
        return std::nullopt;
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    QList<quint32> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(values[i]);
    return list;
}

std::optional<QString> X11Connection::textProperty(quint32 window, quint32 property)
{
    // A property stored as STRING fails the UTF8_STRING request on its type, then succeeds on the
    // second request; each request takes up to 64 KiB.
    if (std::optional<QByteArray> utf8 = this->property(window, property, atom("UTF8_STRING"), 64 * 1024))
        return QString::fromUtf8(*utf8);
    if (std::optional<QByteArray> latin = this->property(window, property, XCB_ATOM_STRING, 64 * 1024))
        return QString::fromLatin1(*latin);
    return std::nullopt;
}

void X11Connection::selectEvents(quint32 window, quint32 eventMask)
{
    if (!m_connection || !window)
        return;
    // Masks accumulate per window, so a second caller's bits are added to the first caller's bits
    // and the whole union is sent; bits are never removed.
    quint32 &mask = m_selectedMasks[window];
    mask |= eventMask;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

int X11Connection::add(Subscription subscription)
{
    // Tokens start at 1 and only grow, which leaves 0 free to mean "not subscribed".
    subscription.token = m_nextToken++;
    m_subscriptions.append(std::move(subscription));
    return m_subscriptions.constLast().token;
}

int X11Connection::subscribe(quint8 responseType, EventHandler handler)
{
    Subscription subscription;
    subscription.responseType = responseType & ~sentEventBit;
    subscription.handler = std::move(handler);
    return add(std::move(subscription));
}

int X11Connection::subscribeExtension(const char *extensionName, quint8 offset, EventHandler handler)
{
    const std::optional<Extension> found = extension(extensionName);
    if (!found)
        return 0;
    // For example, XFixes' selection notify (offset 0) is the extension's first_event itself.
    return subscribe(quint8(found->firstEvent + offset), std::move(handler));
}

int X11Connection::subscribeGeneric(const char *extensionName, quint16 eventType, EventHandler handler)
{
    const std::optional<Extension> found = extension(extensionName);
    if (!found)
        return 0;
    Subscription subscription;
    subscription.kind = Subscription::Kind::generic;
    subscription.majorOpcode = found->majorOpcode;
    subscription.genericType = eventType;
    subscription.handler = std::move(handler);
    return add(std::move(subscription));
}

void X11Connection::unsubscribe(int token)
{
    // A handler removed here is skipped even by a dispatch that is already under way, because
    // dispatch() looks each token up again.
    m_subscriptions.removeIf([token](const Subscription &subscription) { return subscription.token == token; });
}

std::optional<X11Connection::Extension> X11Connection::extension(const char *name)
{
    if (!m_connection)
        return std::nullopt;
    // Every call is a round trip to the server; results are not cached.
    auto reply = owned(xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, quint16(std::strlen(name)), name), nullptr));
    afterReply();
    if (!reply || !reply->present)
        return std::nullopt;
    return Extension{reply->major_opcode, reply->first_event, reply->first_error};
}

void X11Connection::flush()
{
    if (m_connection)
        xcb_flush(m_connection);
}

std::optional<int> X11Connection::check(unsigned int sequence)
{
    if (!m_connection)
        return std::nullopt;
    // The cookie is rebuilt from a sequence number, which must belong to a request made with a
    // checked xcb variant.
    xcb_void_cookie_t cookie{sequence};
    xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
    afterReply();
    if (!error)
        return std::nullopt;
    const int code = error->error_code;
    std::free(error);
    return code;
}

// Waiting for a reply reads whatever the socket holds, events included, into xcb's queue; the
// socket then stays quiet and its notifier would never fire for them.
void X11Connection::afterReply()
{
    // Many replies in one pass post a single dispatch; the flag is cleared when that dispatch
    // runs.
    if (m_dispatchPosted)
        return;
    m_dispatchPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_dispatchPosted = false;
            dispatchPending();
        },
        Qt::QueuedConnection);
}

void X11Connection::dispatchPending()
{
    // close() clears m_connection, which ends the loop.
    while (m_connection) {
        xcb_generic_event_t *raw = xcb_poll_for_event(m_connection);
        if (!raw) {
            // An empty queue on a connection in an error state means the server went away.
            if (xcb_connection_has_error(m_connection))
                close(QStringLiteral("the X server closed the connection"));
            return;
        }
        auto event = owned(raw);
        // Response type 0 marks an X error; it is logged at debug level and is never passed to
        // subscribers.
        if (event->response_type == 0) {
            const auto *error = reinterpret_cast<const xcb_generic_error_t *>(event.get());
            qCDebug(lcX11) << "X error" << error->error_code << "for request" << error->major_code;
            continue;
        }
        dispatch(*event);
    }
}

void X11Connection::dispatch(const xcb_generic_event_t &event)
{
    const quint8 type = event.response_type & ~sentEventBit;
    const bool generic = type == genericEventType;
    // This view is only read when `generic` holds.
    const auto &ge = reinterpret_cast<const xcb_ge_generic_event_t &>(event);
    // Tokens, not positions: a handler may change the list.
    QList<int> tokens;
    // Matches are gathered before any handler runs, so subscriptions added by a handler do not see
    // the current event.
    for (const Subscription &subscription : std::as_const(m_subscriptions)) {
        const bool matches = subscription.kind == Subscription::Kind::generic
            ? generic && ge.extension == subscription.majorOpcode && ge.event_type == subscription.genericType
            : !generic && type == subscription.responseType;
        if (matches)
            tokens.append(subscription.token);
    }
    for (int token : tokens) {
        auto found = std::find_if(m_subscriptions.cbegin(), m_subscriptions.cend(),
                                  [token](const Subscription &subscription) { return subscription.token == token; });
        if (found == m_subscriptions.cend())
            continue;
        const EventHandler handler = found->handler; // a copy: the handler may unsubscribe itself
        handler(event);
    }
}
