#pragma once

#include "Platform/MicrophoneUsers.h"
#include "Support/Backoff.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>

class PathWatch;
class Scheduler;

struct pa_threaded_mainloop;
struct pa_context;
struct pa_source_output_info;

// Microphone users from the PulseAudio protocol (PulseAudio itself, or PipeWire's pulse server):
// the record streams ("source outputs") that are not corked, each with the process number the
// client reported as "application.process.id". The bundle identifier stays empty: the sound
// server knows programs, not applications.
//
// A connection of its own runs on libpulse's thread and keeps the list current from the
// server's change events, so users() never waits for the server. When the server refuses, goes
// away or answers what libpulse cannot read, the list is empty, serverReachable() false, and a
// new connection is tried after 1 s, then after twice the last wait up to 5 min, one at a time;
// at once when the server's socket reappears. One warning says it went off, one line that it is
// back.
class PulseMicrophoneUsers final : public QObject, public MicrophoneUsers
{
    Q_OBJECT
public:
    // `server`: a PulseAudio server string ("unix:/run/…/native"); empty for the session's own.
    explicit PulseMicrophoneUsers(QString server = {}, Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~PulseMicrophoneUsers() override;

    void start();
    // Connections tried so far (the first included), and whether the next one waits.
    int attempts() const { return m_attempts; }
    bool isRetryWaiting() const { return m_backoff.isWaiting(); }
    // The socket of the server, when it is a local one.
    static QString socketPath(const QString &server);

    bool serverReachable() const override;
    QList<MicrophoneUser> users() const override;
    // True once the list reflects the server (after the first listing of a connection).
    bool isReady() const { return m_state.load() == State::ready; }

Q_SIGNALS:
    // The list or the reachability changed (delivered on the main thread).
    void changed();

private:
    enum class State { idle, connecting, listing, ready, failed };

    void connectToServer();
    void disconnectFromServer();
    void connectionLost(quint64 connection, const QString &why);
    void connected(quint64 connection);
    void requestList();
    void publish(QList<MicrophoneUser> users, State state);

    static void contextStateChanged(pa_context *context, void *self);
    static void subscriptionEvent(pa_context *context, int type, quint32 index, void *self);
    static void sourceOutputListed(pa_context *context, const pa_source_output_info *info, int eol, void *self);

    QString m_server;
    Backoff m_backoff;
    std::unique_ptr<PathWatch> m_socketWatch;
    int m_attempts = 0;
    // Main thread: the connection made last, and the last one whose loss was handled.
    quint64 m_connection = 0;
    quint64 m_lostConnection = 0;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    quint64 m_contextConnection = 0; // the connection m_context belongs to (loop lock)
    std::atomic<State> m_state{State::idle};
    mutable QMutex m_mutex;
    QList<MicrophoneUser> m_users;
    // Loop thread only: a listing in progress, and whether another must follow it.
    bool m_listing = false;
    bool m_listAgain = false;
    QList<MicrophoneUser> m_building;
};
