#include "Platform/X11/EwmhWindowList.h"

#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcWindowList, "quillanthor.platform.windowlist", QtWarningMsg)

namespace {

constexpr double desktopLayer = -1;
constexpr double aboveLayer = 3;
constexpr double dockLayer = 20;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Everything asked about one window, sent before any reply is awaited.
struct Questions
{
    quint32 window = 0;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t netName;
    xcb_get_property_cookie_t wmName;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t wmClass;
    xcb_get_property_cookie_t state;
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t extents;
    xcb_get_property_cookie_t opacity;
};

xcb_get_property_cookie_t ask(xcb_connection_t *c, quint32 window, quint32 property, quint32 longs)
{
    return xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

// A reply, or nothing when the request failed (a window that is gone): the error is taken here so
// it does not pass through the connection's events.
template<typename T, typename Cookie, typename Read>
Reply<T> take(xcb_connection_t *c, Cookie cookie, Read read)
{
    xcb_generic_error_t *error = nullptr;
    Reply<T> reply(read(c, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_get_property_reply_t> answer(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    Reply<xcb_get_property_reply_t> reply = take<xcb_get_property_reply_t>(c, cookie, xcb_get_property_reply);
    if (reply && reply->type == XCB_NONE)
        reply.reset();
    return reply;
}

QList<quint32> values32(const xcb_get_property_reply_t *reply)
{
    QList<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QByteArray bytes(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
}

} // namespace

EwmhWindowList::EwmhWindowList(X11Connection &x, OwnerName ownerName, QObject *parent)
    : QObject(parent), m_x(x), m_ewmh(x), m_ownerName(std::move(ownerName))
{
    if (!m_x.isOpen())
        return;
    m_x.selectEvents(m_x.root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    QSet<quint32> rootAtoms;
    for (const char *name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW",
                             "_NET_CURRENT_DESKTOP", "_NET_SUPPORTING_WM_CHECK"})
        rootAtoms.insert(m_x.atom(name));
    QSet<quint32> windowAtoms{XCB_ATOM_WM_NAME, XCB_ATOM_WM_CLASS};
    for (const char *name : {"_NET_WM_NAME", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_PID",
                             "_NET_WM_WINDOW_OPACITY", "_NET_FRAME_EXTENTS", "_NET_WM_DESKTOP"})
        windowAtoms.insert(m_x.atom(name));
    m_tokens.append(m_x.subscribe(XCB_PROPERTY_NOTIFY, [this, rootAtoms, windowAtoms](const xcb_generic_event_t &event) {
        const auto &notice = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notice.window == m_x.root() ? rootAtoms.contains(notice.atom)
                                        : m_watched.contains(notice.window) && windowAtoms.contains(notice.atom))
            invalidate();
    }));
    // The window manager's frames are the root's children: their moves, restacking, mapping and
    // unmapping come through the root's substructure.
    const auto fromRoot = [this](quint32 eventWindow) {
        if (eventWindow == m_x.root())
            invalidate();
    };
    // Windows the manager does not manage (menus, tooltips, our own panel) are never listed.
    m_tokens.append(m_x.subscribe(XCB_CONFIGURE_NOTIFY, [fromRoot](const xcb_generic_event_t &event) {
        const auto &notice = reinterpret_cast<const xcb_configure_notify_event_t &>(event);
        if (!notice.override_redirect)
            fromRoot(notice.event);
    }));
    m_tokens.append(m_x.subscribe(XCB_MAP_NOTIFY, [fromRoot](const xcb_generic_event_t &event) {
        const auto &notice = reinterpret_cast<const xcb_map_notify_event_t &>(event);
        if (!notice.override_redirect)
            fromRoot(notice.event);
    }));
    m_tokens.append(m_x.subscribe(XCB_UNMAP_NOTIFY, [fromRoot](const xcb_generic_event_t &event) {
        fromRoot(reinterpret_cast<const xcb_unmap_notify_event_t &>(event).event);
    }));
    m_tokens.append(m_x.subscribe(XCB_DESTROY_NOTIFY, [fromRoot](const xcb_generic_event_t &event) {
        fromRoot(reinterpret_cast<const xcb_destroy_notify_event_t &>(event).event);
    }));
    connect(&m_x, &X11Connection::lost, this, &EwmhWindowList::invalidate);
}

EwmhWindowList::~EwmhWindowList()
{
    for (int token : std::as_const(m_tokens))
        m_x.unsubscribe(token);
}

void EwmhWindowList::invalidate()
{
    if (m_stale)
        return;
    m_stale = true;
    Q_EMIT changed();
}

std::optional<QList<WindowEntry>> EwmhWindowList::windows(bool excludeDesktop)
{
    if (m_stale) {
        m_cache = read();
        m_stale = false;
    }
    if (!m_cache)
        return std::nullopt;
    QList<WindowEntry> result;
    result.reserve(m_cache->size());
    for (const Entry &entry : std::as_const(*m_cache)) {
        if (!excludeDesktop || !entry.desktopElement)
            result.append(entry.window);
    }
    return result;
}

QList<QRectF> EwmhWindowList::screens()
{
    return UnreadableWindowList().screens();
}

QString EwmhWindowList::cleanTitle(const QString &title)
{
    QString clean;
    clean.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            continue;
        clean.append(c);
    }
    return clean;
}

std::optional<QString> EwmhWindowList::ownerOf(qint32 pid)
{
    if (!m_ownerName)
        return std::nullopt;
    auto found = m_owners.constFind(pid);
    if (found != m_owners.cend())
        return *found;
    const std::optional<QString> name = m_ownerName(pid);
    m_owners.insert(pid, name);
    return name;
}

void EwmhWindowList::watch(const QList<quint32> &windows)
{
    QSet<quint32> now;
    for (quint32 window : windows) {
        now.insert(window);
        if (!m_watched.contains(window))
            m_x.selectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    m_watched = std::move(now);
}

std::optional<QList<EwmhWindowList::Entry>> EwmhWindowList::read()
{
    if (!m_x.isOpen() || !m_ewmh.hasWindowManager())
        return std::nullopt;
    ++m_serverReads;
    QList<quint32> stack = m_ewmh.clientList(); // bottom to top
    std::reverse(stack.begin(), stack.end());
    if (stack.size() > maxWindows)
        stack.resize(maxWindows);
    // Changes are asked for before the properties: a change the manager makes between our
    // question and a later selection would never be told, and the list would keep the old
    // value (a window without its frame, say) until something else changed.
    watch(stack);

    xcb_connection_t *c = m_x.connection();
    const quint32 utf8 = m_x.atom("UTF8_STRING");
    const quint32 netName = m_x.atom("_NET_WM_NAME");
    const quint32 pidAtom = m_x.atom("_NET_WM_PID");
    const quint32 stateAtom = m_x.atom("_NET_WM_STATE");
    const quint32 typeAtom = m_x.atom("_NET_WM_WINDOW_TYPE");
    const quint32 extentsAtom = m_x.atom("_NET_FRAME_EXTENTS");
    const quint32 opacityAtom = m_x.atom("_NET_WM_WINDOW_OPACITY");
    const quint32 hidden = m_x.atom("_NET_WM_STATE_HIDDEN");
    const quint32 above = m_x.atom("_NET_WM_STATE_ABOVE");
    const quint32 desktopType = m_x.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    const quint32 dockType = m_x.atom("_NET_WM_WINDOW_TYPE_DOCK");
    constexpr quint32 titleLongs = maxTitleBytes / 4;

    std::vector<Questions> questions;
    questions.reserve(stack.size());
    for (quint32 window : std::as_const(stack)) {
        Questions q;
        q.window = window;
        q.attributes = xcb_get_window_attributes(c, window);
        q.geometry = xcb_get_geometry(c, window);
        q.origin = xcb_translate_coordinates(c, window, m_x.root(), 0, 0);
        q.netName = ask(c, window, netName, titleLongs);
        q.wmName = ask(c, window, XCB_ATOM_WM_NAME, titleLongs);
        q.pid = ask(c, window, pidAtom, 1);
        q.wmClass = ask(c, window, XCB_ATOM_WM_CLASS, 256);
        q.state = ask(c, window, stateAtom, 32);
        q.type = ask(c, window, typeAtom, 32);
        q.extents = ask(c, window, extentsAtom, 4);
        q.opacity = ask(c, window, opacityAtom, 1);
        questions.push_back(q);
    }

    double ratio = 1;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        ratio = std::max(1.0, QGuiApplication::primaryScreen()->devicePixelRatio());

    QList<Entry> entries;
    QSet<qint32> pids;
    for (const Questions &q : questions) {
        // Every reply is taken, even for a window already known to be gone, so none is left behind.
        const auto attributes =
            take<xcb_get_window_attributes_reply_t>(c, q.attributes, xcb_get_window_attributes_reply);
        const auto geometry = take<xcb_get_geometry_reply_t>(c, q.geometry, xcb_get_geometry_reply);
        const auto origin = take<xcb_translate_coordinates_reply_t>(c, q.origin, xcb_translate_coordinates_reply);
        const auto netNameReply = answer(c, q.netName);
        const auto wmNameReply = answer(c, q.wmName);
        const auto pidReply = answer(c, q.pid);
        const auto classReply = answer(c, q.wmClass);
        const auto stateReply = answer(c, q.state);
        const auto typeReply = answer(c, q.type);
        const auto extentsReply = answer(c, q.extents);
        const auto opacityReply = answer(c, q.opacity);
        if (!attributes || !geometry || !origin)
            continue; // gone while it was read
        const QList<quint32> state = values32(stateReply.get());
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || state.contains(hidden))
            continue;

        Entry entry;
        WindowEntry &window = entry.window;
        const QList<quint32> types = values32(typeReply.get());
        entry.desktopElement = types.contains(desktopType) || types.contains(dockType);
        window.layer = types.contains(desktopType) ? desktopLayer
            : types.contains(dockType)             ? dockLayer
            : state.contains(above)                ? aboveLayer
                                                   : 0.0;

        QList<quint32> extents = values32(extentsReply.get());
        while (extents.size() < 4) // left, right, top, bottom
            extents.append(0);
        const QRectF frame(origin->dst_x - double(extents[0]), origin->dst_y - double(extents[2]),
                           geometry->width + double(extents[0]) + extents[1],
                           geometry->height + double(extents[2]) + extents[3]);
        window.bounds = QRectF(frame.topLeft() / ratio, frame.size() / ratio);

        const QList<quint32> opacity = values32(opacityReply.get());
        window.alpha = opacity.isEmpty() ? 1.0 : double(opacity.first()) / 0xffffffffu;

        if (netNameReply && netNameReply->type == utf8)
            window.name = cleanTitle(QString::fromUtf8(bytes(netNameReply.get())));
        else if (wmNameReply)
            window.name = cleanTitle(wmNameReply->type == utf8 ? QString::fromUtf8(bytes(wmNameReply.get()))
                                                                : QString::fromLatin1(bytes(wmNameReply.get())));

        const QList<quint32> pid = values32(pidReply.get());
        if (!pid.isEmpty() && pid.first() > 0 && pid.first() <= quint32(std::numeric_limits<qint32>::max())) {
            window.ownerPid = qint32(pid.first());
            pids.insert(*window.ownerPid);
            window.ownerName = ownerOf(*window.ownerPid);
        }
        if (!window.ownerName && classReply && classReply->type == XCB_ATOM_STRING) {
            const Ewmh::WindowClass names = Ewmh::windowClassFrom(bytes(classReply.get()));
            const QString name = cleanTitle(names.className.isEmpty() ? names.instance : names.className);
            if (!name.isEmpty())
                window.ownerName = name;
        }
        entries.append(entry);
    }
    m_x.afterReply();
    // Names of processes no longer on screen are forgotten: their numbers may be reused.
    m_owners.removeIf(
        [&pids](QHash<qint32, std::optional<QString>>::iterator owner) { return !pids.contains(owner.key()); });
    qCDebug(lcWindowList) << "read" << entries.size() << "windows on screen of" << stack.size() << "listed";
    return entries;
}
