#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDBusPendingCallWatcher;

// Whether the desktop is casting the screen right now (a screen share, a recording, a remote
// desktop session), where the desktop lets other applications see it.
//
// Contract: the owner sets onChange, then calls start() once; onChange runs on the main thread
// after isCasting() changed, never from inside start(). start() answers whether a source is
// watched; without one isCasting() stays false.
class ScreenCastWatch
{
public:
    virtual ~ScreenCastWatch() = default;

    std::function<void()> onChange;

    virtual bool start() = 0;
    virtual bool isCasting() const = 0;

    static std::unique_ptr<ScreenCastWatch> create();
};

// GNOME's screen-cast service on the session bus, which every GNOME screen share (through the
// desktop portal), recording and remote desktop goes through: the screen is cast while it holds
// at least one stream object. Its streams' start and its sessions' end are announced to every
// listener, so the streams are counted again on each announcement, and when the service comes
// or goes. Other desktops' portal sessions are told only to the application that asked for them.
class MutterScreenCastWatch final : public QObject, public ScreenCastWatch
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.gnome.Mutter.ScreenCast");
    static inline const QString streamsPath = QStringLiteral("/org/gnome/Mutter/ScreenCast/Stream");

    explicit MutterScreenCastWatch(QDBusConnection bus, QObject *parent = nullptr);

    bool start() override;
    bool isCasting() const override { return m_casting; }

    // The names of the child nodes of an introspection document (its top node's <node name=…>
    // children); empty for anything that isn't such a document.
    static QStringList childNodes(const QString &introspection);

private Q_SLOTS:
    void streamsMayHaveChanged();

private:
    void streamsRead(QDBusPendingCallWatcher *watcher, int generation);
    void setCasting(bool casting);

    QDBusConnection m_bus;
    bool m_started = false;
    bool m_casting = false;
    int m_generation = 0;
};

// Tests: setCasting() reports as the desktop would.
class ScriptedScreenCastWatch final : public ScreenCastWatch
{
public:
    bool start() override
    {
        started = true;
        return true;
    }
    bool isCasting() const override { return m_casting; }
    void setCasting(bool casting)
    {
        if (casting == m_casting)
            return;
        m_casting = casting;
        if (onChange)
            onChange();
    }

    bool started = false;

private:
    bool m_casting = false;
};
