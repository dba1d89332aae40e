#pragma once

#include "Platform/MicrophoneUsers.h"

#include <QMutex>
#include <QObject>
#include <atomic>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_source_output_info;

// Microphone users from the PulseAudio protocol (PulseAudio itself, or PipeWire's pulse server):
// the record streams ("source outputs") that are not corked, each with the process number the
// client reported as "application.process.id". The bundle identifier stays empty: the sound
// server knows programs, not applications.
//
// A connection of its own runs on libpulse's thread and keeps the list current from the
// server's change events, so users() never waits for the server. When the server goes away the
// list is empty, serverReachable() false, and a new connection is tried every 10 s.
class PulseMicrophoneUsers final : public QObject, public MicrophoneUsers
{
    Q_OBJECT
public:
    static constexpr double reconnectDelay = 10.0;

    // `server`: a PulseAudio server string ("unix:/run/…/native"); empty for the session's own.
    explicit PulseMicrophoneUsers(QString server = {}, QObject *parent = nullptr);
    ~PulseMicrophoneUsers() override;

    void start();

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
    void scheduleReconnect();
    void requestList();
    void publish(QList<MicrophoneUser> users, State state);

    static void contextStateChanged(pa_context *context, void *self);
    static void subscriptionEvent(pa_context *context, int type, quint32 index, void *self);
    static void sourceOutputListed(pa_context *context, const pa_source_output_info *info, int eol, void *self);

    QString m_server;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::atomic<State> m_state{State::idle};
    mutable QMutex m_mutex;
    QList<MicrophoneUser> m_users;
    // Loop thread only: a listing in progress, and whether another must follow it.
    bool m_listing = false;
    bool m_listAgain = false;
    QList<MicrophoneUser> m_building;
};
