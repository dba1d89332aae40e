/*
 * Tracks who owns XdndSelection through XFixes. The constructor agrees on the XFixes version with
 * the server, then installs a handler for selection-notify events on the shared connection. It
 * then asks the server to report owner changes on the root window. Each new owner goes through
 * ownerChanged, which bumps the count, reads that owner's XdndTypeList into m_types and emits
 * dragStarted. mayCarryFiles then judges the stored types. The subscription token doubles as the
 * watching flag, and the destructor releases it.
 */
#include "Platform/X11/X11DragWatch.h"

#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>

#include <cstdlib>
#include <memory>
#include <xcb/xfixes.h>

Q_DECLARE_LOGGING_CATEGORY(lcX11)

X11DragWatch::X11DragWatch(X11Connection &connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    xcb_connection_t *c = connection.connection();
    // Without a connection or XFixes, m_token stays 0. isWatching() is then false, and the
    // destructor has nothing to unsubscribe.
    if (!c || !connection.extension("XFIXES"))
        return;
    // XFixes answers nothing before a client has told the version it speaks.
    std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr), &std::free);
    if (!version || version->major_version < 1) {
        qCInfo(lcX11) << "drags seen from afar off: the X server's XFixes is too old";
        return;
    }
    const quint32 selection = connection.atom("XdndSelection");
    // The handler is subscribed before the select request below, so one is already in place when
    // the first notify is dispatched.
    m_token = connection.subscribeExtension("XFIXES", XCB_XFIXES_SELECTION_NOTIFY, [this, selection](const xcb_generic_event_t &event) {
        const auto &notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
        if (notify.selection == selection && notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER)
            ownerChanged(notify.owner);
    });
    xcb_xfixes_select_selection_input(c, connection.root(), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    connection.flush();
}

X11DragWatch::~X11DragWatch()
{
    if (m_token)
        m_connection.unsubscribe(m_token);
}

void X11DragWatch::ownerChanged(quint32 owner)
{
    // A source that gives the selection up (owner none) ends nothing the pointer does not show.
    if (!owner)
        return;
    ++m_changeCount;
    // The old types are cleared first. An owner with no XdndTypeList property then leaves the list
    // empty, which means unknown, instead of showing the previous drag's types.
    m_types.clear();
    const quint32 typeList = m_connection.atom("XdndTypeList");
    if (const std::optional<QList<quint32>> atoms = m_connection.property32(owner, typeList, XCB_ATOM_ATOM)) {
        for (quint32 atom : *atoms) {
            const QByteArray name = m_connection.atomName(atom);
            // An atom whose name comes back empty is skipped instead of being listed as an empty
            // string.
            if (!name.isEmpty())
                m_types << QString::fromUtf8(name);
        }
    }
    Q_EMIT dragStarted();
}

bool X11DragWatch::mayCarryFiles() const
{
    return typesMayCarryFiles(m_types);
}

bool X11DragWatch::typesMayCarryFiles(const QStringList &types)
{
    // Unknown types count as possibly carrying files. So mayCarryFiles() is true before any drag,
    // and for sources that list their types only in their messages.
    if (types.isEmpty())
        return true;
    for (const QString &type : types) {
        // image/ and application/pdf are matched by prefix, so image/png matches. A list holding
        // only text/plain falls through to false.
        if (type == QLatin1String("text/uri-list") || type == QLatin1String("x-special/gnome-copied-files")
            || type == QLatin1String("application/x-kde4-urilist") || type == QLatin1String("XdndDirectSave0")
            || type.startsWith(QLatin1String("image/")) || type.startsWith(QLatin1String("application/pdf")))
            return true;
    }
    return false;
}
