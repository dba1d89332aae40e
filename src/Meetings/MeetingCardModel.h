#pragma once

#include "Meetings/MeetingCardRules.h"
#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class HapticFeedback;
class MeetingAppMonitor;

// What the live meeting card shows of the running meeting, from the meeting monitor: the
// standard layout (Teams, Zoom, Meet, or no meeting known) or the Discord one, its icon, texts,
// elapsed time and round buttons, whose presses play the light tap and then press the meeting
// application's control through the monitor.
class MeetingCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The monitor read; null reads the monitor that started last (MeetingAppMonitor::current()).
    Q_PROPERTY(QObject *monitor READ monitorObject WRITE setMonitor NOTIFY changed)
    // The frame time, seconds since 2001: the elapsed time is counted to it.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)

    Q_PROPERTY(bool discord READ discord NOTIFY changed)
    // "Teams", "Zoom", "Meet"; empty without a meeting.
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    // "In riunione", or "In chiamata" on Discord.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int titlePointSize READ titlePointSize NOTIFY changed)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY changed)
    // A card whose icon is the meeting application's image, else the green "video.fill".
    Q_PROPERTY(NotchNotification iconCard READ iconCard NOTIFY changed)
    // "12:34", "1:02:03", "Discord · 0:42"; empty without a meeting.
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
    // The buttons, in order: {control, symbol, active, activeColor}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(double diameter READ diameter NOTIFY changed)

public:
    explicit MeetingCardModel(QObject *parent = nullptr);

    // A button was clicked: the light tap (generic, when "hapticFeedback" is on), then the
    // monitor's press.
    Q_INVOKABLE void press(int control);

    // Where the tap is played (this system's stand-in unless replaced; nullptr restores it).
    static void setHaptics(HapticFeedback *haptics);

    QObject *monitorObject() const;
    void setMonitor(QObject *monitor);
    double time() const { return m_time; }
    void setTime(double time);

    bool discord() const;
    QString eyebrow() const;
    QString title() const;
    int titlePointSize() const { return discord() ? 13 : 15; }
    double iconSize() const { return discord() ? 36 : 42; }
    NotchNotification iconCard() const;
    QString timeText() const;
    QVariantList buttons() const;
    double diameter() const
    {
        return discord() ? MeetingCardRules::discordDiameter : MeetingCardRules::standardDiameter;
    }

Q_SIGNALS:
    void changed();
    void timeChanged();

private:
    MeetingAppMonitor *monitor() const;
    void follow();

    QPointer<MeetingAppMonitor> m_given;
    QPointer<MeetingAppMonitor> m_followed;
    double m_time = 0;
    QList<QMetaObject::Connection> m_connections;
};
