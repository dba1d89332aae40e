/*
 * Builds the Italian texts for the Mac battery: the events' raw names and their reverse lookup,
 * compact durations, a one-line summary, and an alert's title and detail. Titles and details go
 * through the translator under the MacBatteryTexts context, while the summary's words and the
 * duration units are literal. pluggedIn titles, and all details except the full event's, take
 * their wording from the battery state.
 */
#include "Notch/Views/MacBatteryTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace MacBatteryTexts {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MacBatteryTexts", text);
}

// A charged flag or a level of 100 or more both count as full, so a battery at 100 % that still
// reports charging reads as full.
bool isFull(const MacBatteryState &state)
{
    return state.isCharged || state.level >= 100;
}

} // namespace

QString rawValue(MacBatteryEvent event)
{
    switch (event) {
    case MacBatteryEvent::pluggedIn:
        return QStringLiteral("pluggedIn");
    case MacBatteryEvent::full:
        return QStringLiteral("full");
    case MacBatteryEvent::low:
        return QStringLiteral("low");
    case MacBatteryEvent::critical:
        return QStringLiteral("critical");
    }
    // Only reached for a value outside the four enumerators; it gives an empty name.
    return {};
}

std::optional<MacBatteryEvent> eventFromRawValue(const QString &raw)
{
    // Tries each event's raw name in turn, so the text must match exactly, case included.
    for (MacBatteryEvent event :
         {MacBatteryEvent::pluggedIn, MacBatteryEvent::full, MacBatteryEvent::low, MacBatteryEvent::critical}) {
        if (rawValue(event) == raw)
            return event;
    }
    return std::nullopt;
}

QString durationText(int minutes)
{
    // 125 minutes gives "2 h 5 min" and 120 gives "2 h"; anything under 60 stays in minutes.
    if (minutes >= 60) {
        const int hours = minutes / 60;
        const int rest = minutes % 60;
        return rest == 0 ? QStringLiteral("%1 h").arg(hours) : QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
    }
    return QStringLiteral("%1 min").arg(minutes);
}

QString summary(const MacBatteryState &state)
{
    // The level always leads. On the adapter the next part is chosen as full first, then paused
    // when not charging, then charging with the time to full when known; off the adapter the time
    // left is added when known.
    QStringList parts{QStringLiteral("%1%").arg(state.level)};
    if (state.onAC) {
        if (isFull(state)) {
            parts.append(QStringLiteral("carica"));
        } else if (!state.isCharging) {
            parts.append(QStringLiteral("alimentatore, ricarica in pausa"));
        } else {
            parts.append(QStringLiteral("in carica"));
            if (state.minutesToFull)
                parts.append(QStringLiteral("piena tra ") + durationText(*state.minutesToFull));
        }
    } else {
        parts.append(QStringLiteral("a batteria"));
        if (state.minutesToEmpty)
            parts.append(durationText(*state.minutesToEmpty) + QStringLiteral(" rimasti"));
    }
    return parts.join(QStringLiteral(" · "));
}

QString title(MacBatteryEvent event, const MacBatteryState &state)
{
    switch (event) {
    case MacBatteryEvent::low:
        return tr("Batteria quasi scarica");
    case MacBatteryEvent::critical:
        return tr("Batteria scarica");
    case MacBatteryEvent::full:
        return tr("Carica completa");
    case MacBatteryEvent::pluggedIn:
        // pluggedIn takes its title from the state, so a full battery gets the same title as the
        // full event.
        break;
    }
    if (isFull(state))
        return tr("Carica completa");
    return state.isCharging ? tr("In carica") : tr("Alimentatore collegato");
}

QString detail(MacBatteryEvent event, const MacBatteryState &state)
{
    switch (event) {
    case MacBatteryEvent::full:
        return tr("Puoi scollegare l'alimentatore");
    case MacBatteryEvent::pluggedIn:
        // Full is checked before charging, so a battery at 100 % that still charges shows the
        // plain adapter text rather than a time to full.
        if (isFull(state))
            return tr("Alimentatore collegato");
        if (!state.isCharging)
            return tr("Ricarica in pausa");
        if (state.minutesToFull)
            return tr("Piena tra %1").arg(durationText(*state.minutesToFull));
        return tr("Alimentatore collegato");
    case MacBatteryEvent::low:
        if (state.onAC)
            return tr("In carica");
        if (state.minutesToEmpty)
            return tr("Circa %1 rimasti").arg(durationText(*state.minutesToEmpty));
        return tr("Collega l'alimentatore");
    case MacBatteryEvent::critical:
        // Like low, critical depends on whether the adapter is connected, but it never shows the
        // time left.
        break;
    }
    return state.onAC ? tr("In carica") : tr("Collega subito l'alimentatore");
}

} // namespace MacBatteryTexts
