#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Scheduler;

// The onboarding views' one clock: every motion of the panel (reveals, slides, the hero, the
// demos) is a function of these two times, so a frame can be drawn for any moment and the views
// keep no timers. The panel's frame driver calls refresh() once per display frame.
class OnboardingTicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Monotonic seconds (the shared scheduler's uptime) at the last refresh.
    Q_PROPERTY(double uptime READ uptime NOTIFY ticked)
    // Seconds since 1 January 2001 (wall clock) at the last refresh.
    Q_PROPERTY(double now READ now NOTIFY ticked)

public:
    static OnboardingTicker &shared();
    static OnboardingTicker *create(class QQmlEngine *, class QJSEngine *);

    Q_INVOKABLE void refresh();
    // A damped spring's step response (response s, damping ratio < 1), `u` s after its start.
    Q_INVOKABLE static double spring(double response, double damping, double u);

    double uptime() const { return m_uptime; }
    double now() const { return m_now; }

Q_SIGNALS:
    void ticked();

private:
    explicit OnboardingTicker(QObject *parent = nullptr);
    double m_uptime = 0;
    double m_now = 0;
};
