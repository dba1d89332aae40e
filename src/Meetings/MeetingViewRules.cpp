#include "Meetings/MeetingViewRules.h"

#include "Meetings/MeetingCardRules.h"
#include "Platform/MotionPreference.h"

#include <QQmlEngine>
#include <limits>

MeetingViewRules::MeetingViewRules(QObject *parent) : QObject(parent)
{
}

MeetingViewRules *MeetingViewRules::create(QQmlEngine *, QJSEngine *)
{
    return new MeetingViewRules();
}

QColor MeetingViewRules::mint()
{
    return MeetingCardRules::mint();
}

QString MeetingViewRules::countdownText(double start, double now)
{
    return MeetingCardRules::meetingCountdownLabel(MeetingCardRules::countdownSeconds(Date(start), Date(now)));
}

NumericRoll MeetingViewRules::countdownRoll(double start, double now)
{
    const qint64 seconds = MeetingCardRules::countdownSeconds(Date(start), Date(now));
    const QString text = MeetingCardRules::meetingCountdownLabel(seconds);
    if (seconds <= 0 || seconds >= std::numeric_limits<qint64>::max() / 4)
        return NumericTextMotion::roll(text, text, 0, 0.5, 1, false);
    const QString before = MeetingCardRules::meetingCountdownLabel(seconds + 1);
    return NumericTextMotion::roll(before, text, double(seconds) - Date(start).secondsSince(Date(now)), 0.5, 1,
                                   false);
}

bool MeetingViewRules::started(double start, double now)
{
    return MeetingCardRules::countdownSeconds(Date(start), Date(now)) <= 0;
}

double MeetingViewRules::ringProgress(double start, double now)
{
    return MeetingCardRules::ringProgress(start - now);
}

bool MeetingViewRules::showsPulses(double start, double now)
{
    return MeetingCardRules::showsPulses(start - now, MotionPreference::reduced());
}

double MeetingViewRules::pulseScale(double time, int index)
{
    return MeetingCardRules::pulse(time, index).scale;
}

double MeetingViewRules::pulseOpacity(double time, int index)
{
    return MeetingCardRules::pulse(time, index).opacity;
}

QString MeetingViewRules::joinTooltip(int service)
{
    if (service < int(MeetingJoin::Service::teams) || service > int(MeetingJoin::Service::other))
        service = int(MeetingJoin::Service::other);
    return MeetingCardRules::joinTooltip(MeetingJoin::Service(service));
}

QColor MeetingViewRules::glyphColor(bool active, const QColor &activeColor)
{
    return MeetingCardRules::glyphColor(active, activeColor);
}

int MeetingViewRules::glyphPointSize(double diameter)
{
    return MeetingCardRules::glyphPointSize(diameter);
}

bool MeetingViewRules::motionReduced()
{
    return MotionPreference::reduced();
}
