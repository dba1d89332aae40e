/*
 * Locates meeting controls and call timers in the accessibility trees of meeting applications. The
 * web-content searches go through findInWindows: it sets AXManualAccessibility, then searches each
 * window with axFindFirst under a fresh webBudget up to webDepth and returns the first match.
 * Teams controls are recognised by DOM identifier prefixes, Meet buttons by shortcut hints in a
 * whitespace-free lower-cased label, and stop-sharing controls by identifier words or known
 * phrases. Zoom items are found in the menu bar by command character and modifiers, and
 * scanCallTimer gathers duration texts across windows under one shared budget.
 */
#include "Meetings/MeetingElementFinders.h"

#include "Meetings/LabelRules.h"
#include "Platform/AccessibilityHelpers.h"
#include "Support/UnicodeText.h"

namespace {
// A label longer than this is never taken for a stop-sharing control.
constexpr qsizetype longestStopLabel = 60;

// Labels of the control that stops a running screen share, lower-cased.
const QStringList &stopSharingPhrases()
{
    // Matched as substrings of the lower-cased label, so "Stop sharing screen" matches "stop
    // sharing".
    static const QStringList phrases = {
        QStringLiteral("stop sharing"),
        QStringLiteral("stop presenting"),
        QStringLiteral("stop screen"),
        QStringLiteral("interrompi condivisione"),
        QStringLiteral("interrompi la condivisione"),
        QStringLiteral("interrompi presentazione"),
        QStringLiteral("interrompi la presentazione"),
        QStringLiteral("smetti di condividere"),
        QStringLiteral("arrête le partage"),
        QStringLiteral("dejar de compartir"),
        QStringLiteral("detener uso compartido"),
    };
    return phrases;
}

// The modifier Meet writes in its buttons' shortcut hints: Command on a Mac, Control elsewhere,
// spelled as the page's language spells the key ("Strg" in German).
const QStringList &meetModifiers()
{
    // Written in lower case because they are compared against keys made by meetLabelKey.
    static const QStringList modifiers = {
        QStringLiteral("⌘"), QStringLiteral("cmd"), QStringLiteral("ctrl"), QStringLiteral("strg"),
        QStringLiteral("⌃"),
    };
    return modifiers;
}

bool isWordCharacter(QChar character)
{
    // Letters and digits end a shortcut match, so "ctrl+del" does not count as "ctrl+d", while
    // "ctrl+d)" does.
    return character.isLetterOrNumber();
}

// The window walk the web-content finders share: every window of the process, each with a
// fresh budget.
AXElement findInWindows(AccessibilityTree &tree, qint32 pid, const AXPredicate &matches)
{
    const AXElement app = tree.application(pid);
    // The result is not checked; a failed set still lets the windows be read.
    tree.setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const std::optional<QList<AXElement>> windows = axElements(app, QStringLiteral("AXWindows"));
    // An unreadable window list yields a null element, like a search that finds nothing.
    if (!windows)
        return {};
    for (const AXElement &window : *windows) {
        // Each window starts from the full webBudget, so a large first window does not use up the
        // search for the others.
        int budget = MeetingElementFinders::webBudget;
        AXElement found = axFindFirst(window, MeetingElementFinders::webDepth, budget, matches);
        if (!found.isNull())
            return found;
    }
    return {};
}

// The first of the attributes that reads as a non-empty text, read only as far as needed.
QString firstText(const AXElement &element, const QString &first, const QString &second)
{
    // The second attribute is read only when the first gives nothing.
    if (std::optional<QString> text = axText(element, first))
        return *text;
    return axText(element, second).value_or(QString());
}

// Descends with depth counting down to 0 and charges one unit of budget per element. An element
// whose text parses as a duration is recorded with now, and its children are not searched.
void collectTimers(const AXElement &element, int depth, int &budget, Date now, QList<TimerCandidate> &found)
{
    budget -= 1;
    // Stops when the budget is spent or maxTimerCandidates have been found.
    if (budget < 0 || found.size() >= MeetingElementFinders::maxTimerCandidates)
        return;
    if (const std::optional<QString> text = axTimerText(element)) {
        if (const std::optional<int> seconds = parseDuration(*text)) {
            found.append(TimerCandidate{element, *seconds, now});
            return;
        }
    }
    // At depth 0, only the element itself is checked.
    if (depth < 1)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        collectTimers(child, depth - 1, budget, now, found);
        // Checked after each child so that the walk stops as soon as a deeper call spends the
        // budget or fills the list.
        if (budget < 0 || found.size() >= MeetingElementFinders::maxTimerCandidates)
            return;
    }
}
} // namespace

namespace MeetingElementFinders {

QStringList teamsPrefixes(MeetingControl control)
{
    // Controls without a list get an empty one, so no identifier can match them.
    switch (control) {
    case MeetingControl::mic:
        return {QStringLiteral("microphone-button"), QStringLiteral("mic-button")};
    case MeetingControl::camera:
        return {QStringLiteral("video-button"), QStringLiteral("camera-button")};
    case MeetingControl::share:
        return {QStringLiteral("share-button"), QStringLiteral("screenshare-button")};
    default:
        return {};
    }
}

bool isZoomMenuItem(const AXElement &element, const QString &letter)
{
    const std::optional<QString> character = axText(element, QStringLiteral("AXMenuItemCmdChar"));
    // The command character is upper-cased before the comparison, so letter must be given in upper
    // case to match.
    if (!character || character->toUpper() != letter)
        return false;
    const std::optional<double> modifiers = axNumber(element, QStringLiteral("AXMenuItemCmdModifiers"));
    // 1 is Shift with the implied Command; Command alone is 0.
    return modifiers && int(*modifiers) == 1;
}

AXElement findZoomMenuItem(AccessibilityTree &tree, qint32 pid, const QString &letter, int budget)
{
    // Without a menu bar there is nothing to search, and a null element is returned.
    const AXElement bar = axElement(tree.application(pid), QStringLiteral("AXMenuBar"));
    if (bar.isNull())
        return {};
    const AXPredicate matches = [&letter](const AXElement &element) { return isZoomMenuItem(element, letter); };
    // The bar itself costs one unit; the same budget variable is then handed to each top-level
    // menu's search.
    budget -= 1;
    if (budget < 0)
        return {};
    if (matches(bar))
        return bar;
    for (const AXElement &menu : axElements(bar, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        AXElement found = axFindFirst(menu, zoomMenuDepth, budget, matches);
        if (!found.isNull())
            return found;
    }
    return {};
}

bool domIdentifierHasPrefix(const AXElement &element, const QStringList &prefixes)
{
    const std::optional<QString> identifier = axText(element, QStringLiteral("AXDOMIdentifier"));
    if (!identifier)
        return false;
    for (const QString &prefix : prefixes) {
        // Prefixes are compared case-sensitively against the raw identifier.
        if (identifier->startsWith(prefix))
            return true;
    }
    return false;
}

AXElement findTeamsElement(AccessibilityTree &tree, qint32 pid, const QStringList &prefixes)
{
    return findInWindows(tree, pid,
                         [&prefixes](const AXElement &element) { return domIdentifierHasPrefix(element, prefixes); });
}

QString meetLabelKey(const QString &label)
{
    // For example, "Turn off microphone (Ctrl + D)" becomes "turnoffmicrophone(ctrl+d)" once
    // format characters, case and whitespace are removed.
    QString key;
    key.reserve(label.size());
    for (QChar character : stripFormatCharacters(label).toLower()) {
        if (!character.isSpace())
            key.append(character);
    }
    return key;
}

bool hasMeetShortcut(const QString &key, QChar letter)
{
    for (const QString &modifier : meetModifiers()) {
        const QString shortcut = modifier + QLatin1Char('+') + letter;
        // Every occurrence is tried, because an earlier one may be followed by a word character
        // and a later one may not.
        for (qsizetype at = key.indexOf(shortcut); at >= 0; at = key.indexOf(shortcut, at + 1)) {
            // The letter is the whole key: "ctrl+d" is not the start of "ctrl+del".
            const qsizetype end = at + shortcut.size();
            if (end == key.size() || !isWordCharacter(key.at(end)))
                return true;
        }
    }
    return false;
}

bool isMeetButton(const AXElement &element, MeetingControl control)
{
    // Only elements with the button role are considered.
    if (axText(element, QStringLiteral("AXRole")) != QLatin1String("AXButton"))
        return false;
    // The description is preferred over the title; mic and camera are then recognised only by
    // their shortcut letters d and e.
    const QString label = meetLabelKey(firstText(element, QStringLiteral("AXDescription"), QStringLiteral("AXTitle")));
    auto has = [&label](const QString &word) { return label.contains(word); };
    switch (control) {
    case MeetingControl::mic:
        return hasMeetShortcut(label, QLatin1Char('d'));
    case MeetingControl::camera:
        return hasMeetShortcut(label, QLatin1Char('e'));
    case MeetingControl::share:
        // The words are searched in the whitespace-free key, so they can match inside longer
        // words.
        return has(QStringLiteral("presenta")) || has(QStringLiteral("present")) || has(QStringLiteral("condividi"));
    default:
        return false;
    }
}

AXElement findMeetButton(AccessibilityTree &tree, qint32 pid, MeetingControl control)
{
    return findInWindows(tree, pid, [control](const AXElement &element) { return isMeetButton(element, control); });
}

bool isSharingControl(const AXElement &element)
{
    // The identifier is lower-cased, so for example "Stop-Sharing-Button" matches through "stop"
    // and "shar".
    const QString identifier = axText(element, QStringLiteral("AXDOMIdentifier")).value_or(QString()).toLower();
    if ((identifier.contains(QLatin1String("stop")) || identifier.contains(QLatin1String("end")))
        && (identifier.contains(QLatin1String("shar")) || identifier.contains(QLatin1String("present"))))
        return true;
    const QString label = firstText(element, QStringLiteral("AXTitle"), QStringLiteral("AXDescription")).toLower();
    // An empty or over-long label cannot match a phrase.
    if (label.isEmpty() || label.size() > longestStopLabel)
        return false;
    for (const QString &phrase : stopSharingPhrases()) {
        if (label.contains(phrase))
            return true;
    }
    return false;
}

AXElement findTeamsSharingControl(AccessibilityTree &tree, qint32 pid)
{
    return findInWindows(tree, pid, &isSharingControl);
}

std::optional<MeetingControl> teamsControlFor(const AXElement &element)
{
    const std::optional<QString> identifier = axText(element, QStringLiteral("AXDOMIdentifier"));
    if (!identifier)
        return std::nullopt;
    // Controls are tried in the order mic, camera, share, and the first prefix that starts the
    // identifier decides.
    for (MeetingControl control : {MeetingControl::mic, MeetingControl::camera, MeetingControl::share}) {
        for (const QString &prefix : teamsPrefixes(control)) {
            if (identifier->startsWith(prefix))
                return control;
        }
    }
    return std::nullopt;
}

std::optional<QList<TimerCandidate>> scanCallTimer(AccessibilityTree &tree, qint32 pid, int budget, int depth, Date now)
{
    // Returns nullopt when the windows cannot be read, as opposed to an empty list when nothing
    // was found. Unlike findInWindows, one budget is spent across all windows.
    const AXElement app = tree.application(pid);
    tree.setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const std::optional<QList<AXElement>> windows = axElements(app, QStringLiteral("AXWindows"));
    if (!windows)
        return std::nullopt;
    QList<TimerCandidate> found;
    for (const AXElement &window : *windows) {
        collectTimers(window, depth, budget, now, found);
        if (budget < 0 || found.size() >= maxTimerCandidates)
            break;
    }
    return found;
}

} // namespace MeetingElementFinders
