/*
 * Computes what the meeting cards draw from plain arguments, keeping no state of its own, so the
 * functions can be called in any order. Times arrive as Date values or seconds, texts go through
 * QCoreApplication::translate under the MeetingCards context, and the button colours come from
 * CardStyle. Non-finite and out-of-range inputs are clamped or mapped to fixed results instead of
 * reaching integer casts or the views.
 */
#include "Meetings/MeetingCardRules.h"

#include "Notch/Views/CardStyle.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double fraction(double value)
{
    // Stays in [0, 1) for negative values too: -0.25 gives -0.25 - (-1) = 0.75, so pulse phases
    // stay in range for times before 2001.
    return value - std::floor(value);
}

// Seconds one pulse takes to grow and fade.
constexpr double pulseCycle = 1.6;
// Seconds before the start over which the ring fills.
constexpr double ringLeadTime = 60;

} // namespace

namespace MeetingCardRules {

qint64 countdownSeconds(Date start, Date now)
{
    // Positive while the start is still ahead of now.
    const double remaining = start.secondsSince(now);
    // Plus infinity maps to half of qint64's maximum and minus infinity to 0; NaN is not greater
    // than 0 and also gives 0.
    if (!std::isfinite(remaining))
        return remaining > 0 ? std::numeric_limits<qint64>::max() / 2 : 0;
    // The clamp to ±1e15 keeps the value inside qint64 before the cast; 0.2 s gives 1, and -0.5
    // gives ceil to -0, which casts to 0.
    return qint64(std::ceil(std::clamp(remaining, -1e15, 1e15)));
}

QString meetingCountdownLabel(qint64 seconds)
{
    if (seconds <= 0)
        return QCoreApplication::translate("MeetingCards", "È iniziata");
    // 75 s gives "1:15"; 90 s gives "1:30".
    if (seconds <= 90) {
        const QString time = QString::asprintf("%d:%02d", int(seconds / 60), int(seconds % 60));
        return QCoreApplication::translate("MeetingCards", "Inizia tra %1").arg(time);
    }
    // 91 s gives ceil(1.52) = 2 min.
    const qint64 minutes = qint64(std::ceil(double(seconds) / 60.0));
    return QCoreApplication::translate("MeetingCards", "Inizia tra %1 min").arg(minutes);
}

double ringProgress(double remaining)
{
    // NaN would pass through std::clamp unchanged, so it is mapped to an empty ring.
    if (std::isnan(remaining))
        return 0;
    // 30 s left gives 0.5; 90 s gives -0.5, clamped to 0; -5 s gives about 1.08, clamped to 1.
    return std::clamp(1.0 - remaining / ringLeadTime, 0.0, 1.0);
}

bool showsPulses(double remaining, bool reducedMotion)
{
    return remaining <= 0 && !reducedMotion;
}

Pulse pulse(double time, int index)
{
    const double phase = fraction(time / pulseCycle);
    // Pulse 1 is offset by half a cycle, so the two never peak together.
    const double p = fraction(phase + index * 0.5);
    Pulse result;
    result.scale = 1 + 0.5 * p;
    // Opacity rises linearly over the first 12 % of the cycle, then falls as (1 - p)^1.4, scaled
    // by 0.65: at p = 0.12 it is 0.88^1.4 × 0.65 ≈ 0.54, and at p near 1 it nears 0.
    result.opacity = std::min(p / 0.12, 1.0) * std::pow(1 - p, 1.4) * 0.65;
    return result;
}

QString elapsedText(const std::optional<Date> &since, Date now)
{
    if (!since)
        return {};
    const double seconds = now.secondsSince(*since);
    // Negative, NaN or infinite spans count as 0, and the span is capped at 1e12 s before the
    // cast.
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(std::min(seconds, 1e12)) : 0;
    // 3723 s gives "1:02:03"; 754 s gives "12:34".
    if (s >= 3600)
        return QString::asprintf("%lld:%02d:%02d", s / 3600, int((s / 60) % 60), int(s % 60));
    return QString::asprintf("%lld:%02d", s / 60, int(s % 60));
}

QString discordTimeLine(const QString &service, const QString &elapsed)
{
    return service + QStringLiteral(" · ") + elapsed;
}

QList<Button> standardButtons(std::optional<bool> micMuted, std::optional<bool> cameraOn, std::optional<bool> sharing)
{
    const QColor red = CardStyle::declineRed();
    const bool muted = micMuted.value_or(false);
    // An unknown camera state counts as on, so only a known off shows the slashed red button as
    // active.
    const bool cameraOff = cameraOn.has_value() && !*cameraOn;
    return {
        {MeetingControl::mic, muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"), muted, red},
        {MeetingControl::camera, cameraOff ? QStringLiteral("video.slash.fill") : QStringLiteral("video.fill"),
         cameraOff, red},
        {MeetingControl::share, QStringLiteral("rectangle.on.rectangle"), sharing.value_or(false), Qt::white},
    };
}

QList<Button> discordButtons(std::optional<bool> micMuted, std::optional<bool> deafened, std::optional<bool> cameraOn,
                             std::optional<bool> sharing)
{
    const QColor red = CardStyle::declineRed();
    const bool muted = micMuted.value_or(false);
    const bool deaf = deafened.value_or(false);
    // Here the camera button is active when on and drawn white, the reverse of the standard table,
    // where a known off is the red active state.
    const bool camera = cameraOn.value_or(false);
    // The hang-up button is always active and red.
    return {
        {MeetingControl::mic, muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"), muted, red},
        {MeetingControl::deafen, deaf ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
         deaf, red},
        {MeetingControl::camera, camera ? QStringLiteral("video.fill") : QStringLiteral("video.slash.fill"), camera,
         Qt::white},
        {MeetingControl::share, QStringLiteral("rectangle.on.rectangle"), sharing.value_or(false), Qt::white},
        {MeetingControl::hangup, QStringLiteral("phone.down.fill"), true, red},
    };
}

QColor glyphColor(bool active, const QColor &activeColor)
{
    // An active share button (white) gets a black glyph; red active buttons and every inactive
    // button get white.
    return active && activeColor == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

int glyphPointSize(double diameter)
{
    // The standard 36-point buttons get 14-point glyphs and the Discord 32-point ones get 13.
    return diameter < 36 ? 13 : 14;
}

QString joinTooltip(MeetingJoin::Service service)
{
    if (service == MeetingJoin::Service::other)
        return QCoreApplication::translate("MeetingCards", "Entra nella riunione");
    // rawValue supplies the service name that goes in the brackets.
    return QCoreApplication::translate("MeetingCards", "Entra nella riunione (%1)").arg(MeetingJoin::rawValue(service));
}

QColor mint()
{
    return QColor::fromRgbF(0.42f, 0.92f, 0.55f, 1.0f);
}

} // namespace MeetingCardRules
