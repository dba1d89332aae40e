#pragma once

#include "Media/MediaKeyInterceptor.h"
#include "Platform/KeyEventTap.h"
#include "Support/Backoff.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QString>

class Defaults;

// Takes the volume, mute and brightness keys through a key tap, decodes them, asks onKey and
// removes what it consumed. Without the permission it retries the tap every 3 s.
//
// Contract: as MediaKeyInterceptor. `volumeSettable` and `brightnessAvailable` say whether the
// output volume and the built-in brightness can be driven (for the diagnostics).
class TapMediaKeyInterceptor final : public QObject, public MediaKeyInterceptor
{
    Q_OBJECT
public:
    TapMediaKeyInterceptor(Scheduler &scheduler, Defaults &defaults, std::unique_ptr<KeyEventTap> tap,
                           QObject *parent = nullptr);
    ~TapMediaKeyInterceptor() override;

    void start(bool prompt) override;
    void stop() override;
    bool isActive() const override { return m_active; }

    // true: remove the event.
    bool handle(const RawKeyEvent &event);
    QString lastEvent() const { return m_lastEvent; }
    QString diagnostics() const;
    bool isRetrying() const { return m_retry.isWaiting(); }

    std::function<bool()> volumeSettable = [] { return false; };
    std::function<double()> volume = [] { return 0.0; };
    std::function<bool()> brightnessAvailable = [] { return false; };

    static QString keyName(Key key);

private:
    bool installTap();
    void retryLater();
    bool ask(Key key, bool fine);

    Scheduler &m_scheduler;
    Defaults &m_defaults;
    std::unique_ptr<KeyEventTap> m_tap;
    bool m_active = false;
    // Until the tap may be installed: after 3 s, then twice the last wait, up to 5 min.
    Backoff m_retry;
    QString m_lastEvent = QStringLiteral("nessun tasto ricevuto");
    QSet<int> m_consumedDown; // keys whose last press we consumed: their release is ours too
};
