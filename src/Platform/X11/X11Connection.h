#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

// The application's own connection to the X server, for what Qt does not offer: other
// applications' windows and properties, selections, extension events on the root window.
//
// Contract:
// - Main thread only. A connection of its own (not Qt's), so the events asked for here never pass
//   through Qt's platform plugin and arrive whatever Qt's session is; they are read when the
//   socket is readable (no timer) and handed to the subscribers in the order the server sent them.
// - Without an X server (Wayland without XWayland, offscreen, no DISPLAY) `isOpen()` is false,
//   every read answers nothing and every request does nothing; the reason is logged once.
// - A subscriber's handler may subscribe or unsubscribe others; an unsubscribed handler is not
//   called again, even for events already read.
// - Window ids and atoms are the server's 32-bit values; 0 means none.
// - `shared()` lives for the whole process; tests make their own on the display they run under.
class X11Connection : public QObject
{
    Q_OBJECT
public:
    using EventHandler = std::function<void(const xcb_generic_event_t &)>;

    // Opens a connection to `display` (the environment's DISPLAY when empty).
    explicit X11Connection(const QByteArray &display = {}, QObject *parent = nullptr);
    ~X11Connection() override;

    // The process's connection, opened on first use.
    static X11Connection &shared();

    bool isOpen() const { return m_connection != nullptr; }
    // Why the connection is closed (empty while open).
    QString closedReason() const { return m_closedReason; }
    xcb_connection_t *connection() const { return m_connection; }
    quint32 root() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }

    // The atom named `name`, made when missing (cached); 0 when closed.
    quint32 atom(const char *name);
    // The name of `atom` (empty when unknown or closed).
    QByteArray atomName(quint32 atom);

    // A property of `window` as raw bytes of its format (8, 16 or 32 bits), at most `maxBytes`.
    // Nothing when the window or the property does not exist or has another type; `type` 0 takes
    // any type.
    std::optional<QByteArray> property(quint32 window, quint32 property, quint32 type = 0,
                                       quint32 maxBytes = 1 << 20);
    // A list of 32-bit values (CARDINAL, WINDOW, ATOM…): nothing when missing or not 32-bit.
    std::optional<QList<quint32>> property32(quint32 window, quint32 property, quint32 type = 0);
    // A text property: UTF8_STRING, else STRING (Latin-1). Nothing when missing.
    std::optional<QString> textProperty(quint32 window, quint32 property);

    // The event mask of `window` that this connection selects (xcb_event_mask_t bits), added to
    // what it selected before on that window.
    void selectEvents(quint32 window, quint32 eventMask);

    // Core events by their response type (XCB_PROPERTY_NOTIFY, XCB_KEY_PRESS…; the "sent" bit is
    // cleared first). Answers a token for unsubscribe().
    int subscribe(quint8 responseType, EventHandler handler);
    // An extension's event: its `first_event` + `offset` (XFixes' selection notify is offset 0).
    // 0 when the extension is missing.
    int subscribeExtension(const char *extensionName, quint8 offset, EventHandler handler);
    // An X Generic Event (XInput 2): the extension's major opcode and the event type.
    int subscribeGeneric(const char *extensionName, quint16 eventType, EventHandler handler);
    void unsubscribe(int token);

    // The extension's major opcode, first event and first error, when the server has it.
    struct Extension
    {
        quint8 majorOpcode = 0;
        quint8 firstEvent = 0;
        quint8 firstError = 0;
    };
    std::optional<Extension> extension(const char *name);

    // Sends what was asked so far.
    void flush();
    // Waits for the reply of a checked request: nothing when it succeeded, else the X error code
    // (BadAccess is 10).
    std::optional<int> check(unsigned int sequence);

    // Reads and hands out every event that has arrived (the socket notifier calls it; tests may).
    void dispatchPending();

Q_SIGNALS:
    // The server went away: the connection is closed from now on.
    void lost();

private:
    struct Subscription
    {
        int token = 0;
        enum class Kind { core, generic } kind = Kind::core;
        quint8 responseType = 0;
        quint8 majorOpcode = 0;
        quint16 genericType = 0;
        EventHandler handler;
    };

    void close(const QString &reason);
    void afterReply();
    void dispatch(const xcb_generic_event_t &event);
    int add(Subscription subscription);

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    int m_screenNumber = 0;
    QString m_closedReason;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QByteArray, quint32> m_atoms;
    QHash<quint32, quint32> m_selectedMasks;
    QList<Subscription> m_subscriptions;
    int m_nextToken = 1;
    bool m_dispatchPosted = false;
};
