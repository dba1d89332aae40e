#pragma once

#include "Meetings/MeetingTypes.h"
#include "Records/MeetingJoin.h"
#include "Support/Date.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// What the meeting cards draw, as pure functions of their inputs and the frame's time, so that
// the views only bind and a table can test every rule: the countdown of the meeting-soon card,
// its ring and pulses, the running meeting's elapsed time, the buttons of the meeting card and
// the join chip's tooltip.
namespace MeetingCardRules {

// Seconds to the start as the countdown text counts them: rounded up, so 0.2 s before the start
// still reads 0:01.
qint64 countdownSeconds(Date start, Date now);
// "È iniziata" (0 or less), "Inizia tra m:ss" (1 to 90), "Inizia tra n min" (91 and more, n
// rounded up).
QString meetingCountdownLabel(qint64 seconds);

// The ring's green arc, 0 while the start is a minute or more away, 1 at and after the start.
double ringProgress(double remaining);
// The two pulses are drawn only once the meeting has started, and never under reduced motion.
bool showsPulses(double remaining, bool reducedMotion);

struct Pulse
{
    double scale = 1;   // of the ring, about its centre
    double opacity = 0; // of the green outline
    bool operator==(const Pulse &) const = default;
};
// Pulse `index` (0 or 1) at `time` (seconds since 2001): a 1.6 s cycle, the second half a cycle
// behind the first; each fades in over 12 % of its cycle while it grows to 1.5 times the ring.
Pulse pulse(double time, int index);

// The running meeting's length: "m:ss", or "h:mm:ss" from an hour on; a start after `now`
// counts as 0:00; empty while no meeting is known.
QString elapsedText(const std::optional<Date> &since, Date now);
// The Discord layout's time line: "Discord · 0:42".
QString discordTimeLine(const QString &service, const QString &elapsed);

struct Button
{
    MeetingControl control = MeetingControl::mic;
    QString symbol;
    bool active = false;
    QColor activeColor;
    bool operator==(const Button &) const = default;
};
// The round buttons of the meeting card; a state not known yet counts as not active.
QList<Button> standardButtons(std::optional<bool> micMuted, std::optional<bool> cameraOn,
                              std::optional<bool> sharing);
QList<Button> discordButtons(std::optional<bool> micMuted, std::optional<bool> deafened,
                             std::optional<bool> cameraOn, std::optional<bool> sharing);
// Diameters of the two layouts' buttons.
constexpr double standardDiameter = 36;
constexpr double discordDiameter = 32;
// The glyph is black on an active white button, white on every other.
QColor glyphColor(bool active, const QColor &activeColor);
// 13-point glyphs on buttons narrower than 36 points, 14 otherwise.
int glyphPointSize(double diameter);

// The join chip's tooltip: "Entra nella riunione", with the service in brackets unless `other`.
QString joinTooltip(MeetingJoin::Service service);

QColor mint();

} // namespace MeetingCardRules
