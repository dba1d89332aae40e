/*
 * Builds a plain-text diagnostics report about meeting detection: who holds the microphone, the
 * followed call, the desktop accessibility switch, and what the Teams and Discord accessibility
 * trees expose. report() calls the line builders in a fixed order, and each one appends to the
 * same QStringList. For Teams and Discord, the code picks a running copy and sets
 * AXManualAccessibility on it. It then walks each window's tree recursively into a Walk record of
 * deduplicated button lines, duration-like texts, short texts and sharing-related texts. Each walk
 * is bounded by elementLimit, deepestDescending and per-list caps.
 */
#include "Meetings/MeetingDiagnostics.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/LabelRules.h"
#include "Meetings/MeetingElementFinders.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"

#include <cmath>

namespace {
// Caps on each collected list, so that a large tree stays readable. Once a list is full, further
// matches are dropped without notice.
constexpr int maxDiscordButtons = 90;
constexpr int maxTeamsButtons = 120;
constexpr int maxShareLines = 40;
constexpr int maxClocks = 15;
constexpr int maxShortTexts = 40;
// A joined Discord text longer than this is skipped entirely, not truncated.
constexpr qsizetype longestShareText = 120;
// Only static texts of at most 40 characters are kept as short texts, and only for compact Teams
// windows.
constexpr qsizetype longestShortText = 40;
constexpr qsizetype shownValueLength = 30;
constexpr qsizetype shownClassesLength = 80;
// A Teams window under 15% of its screen counts as compact. For example, 400×300 on a 1920×1080
// screen is 120000/2073600 ≈ 0.058, so it is compact; 800×600 is ≈ 0.23, so it is not.
constexpr double compactShare = 0.15;

// Matched as substrings of the lower-cased text, so stems such as "condivi" and "trasmett" also
// catch their inflected forms.
const char *const shareWords[] = {"stream", "schermo", "screen", "live", "diretta", "trasmett", "condivi", "share"};

// Truncates toward zero: 99.9 gives "99" and -0.5 gives "0".
QString integer(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

// A double as it is written by default: shortest form, and "1.0" rather than "1".
QString decimal(double value)
{
    // For example, 1.0 first prints as "1" and gets ".0" appended, while 0.25 and exponent or
    // infinity forms are left as printed.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

// No escaping: a quote inside the text is copied as is.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("sì") : QStringLiteral("no");
}

QString orNone(const QStringList &items, const QString &none)
{
    // Joins the items with a middle dot, or returns the placeholder when there are none.
    return items.isEmpty() ? none : items.join(QStringLiteral(" · "));
}

// The copy whose call is followed when it is one of them, else the first listed.
std::optional<RunningApplication> firstApplication(Workspace &workspace, const QString &prefix, qint32 followedPid)
{
    std::optional<RunningApplication> first;
    for (const RunningApplication &app : workspace.runningApplications()) {
        const QString id = app.bundleIdentifier.toLower();
        // The prefix is matched against the lower-cased identifier, and any identifier containing
        // "helper" is passed over.
        if (!id.startsWith(prefix) || id.contains(QLatin1String("helper")))
            continue;
        // With followedPid 0 (no call followed), no pid matches, so the first qualifying copy is
        // returned.
        if (followedPid > 0 && app.pid == followedPid)
            return app;
        if (!first)
            first = app;
    }
    return first;
}

QString titleOrDescription(const AXElement &element)
{
    // The title wins whenever it reads as text; otherwise the description is used, and an empty
    // string when neither reads.
    if (std::optional<QString> title = axText(element, QStringLiteral("AXTitle")))
        return *title;
    return axText(element, QStringLiteral("AXDescription")).value_or(QString());
}

QString numberValue(const AXElement &element)
{
    const std::optional<double> value = axNumber(element, QStringLiteral("AXValue"));
    // For example, an AXValue of 1.0 gives " =1". The empty result when there is no numeric value
    // is what lets walkTeamsTree fall back to a string value.
    return value ? QStringLiteral(" =") + integer(*value) : QString();
}

void appendTimerText(const AXElement &element, const QString &role, QStringList &clocks)
{
    const std::optional<QString> text = axTimerText(element);
    // Only texts that parseDuration accepts are kept, up to maxClocks, each as the role followed
    // by the quoted text.
    if (text && parseDuration(*text) && clocks.size() < maxClocks)
        clocks.append(role + QLatin1Char(' ') + quoted(*text));
}
} // namespace

// The order of the calls is the order of the sections in the report; a builder with nothing to
// say, such as an unreachable microphone server, adds no line.
QString MeetingDiagnostics::report()
{
    QStringList lines;
    microphoneLine(lines);
    callLine(lines);
    accessibilityLine(lines);
    diagnoseTeams(lines);
    diagnoseDiscord(lines);
    return lines.join(QLatin1Char('\n'));
}

void MeetingDiagnostics::microphoneLine(QStringList &lines)
{
    // When the microphone server cannot be reached, the whole line is left out rather than
    // reporting "nessuno".
    if (!m_monitor.m_platform.microphone.serverReachable())
        return;
    QStringList users;
    for (const MicrophoneUser &user : m_monitor.m_detection.microphoneUsers()) {
        // Each user appears as "identifier (pid)", with "?" when the bundle identifier is empty.
        users.append((user.bundleIdentifier.isEmpty() ? QStringLiteral("?") : user.bundleIdentifier)
                     + QStringLiteral(" (") + QString::number(user.pid) + QLatin1Char(')'));
    }
    lines.append(QStringLiteral("  microfono usato da: ")
                 + (users.isEmpty() ? QStringLiteral("nessuno") : users.join(QStringLiteral(", "))));
}

// The desktop's switch decides whether the applications publish their trees at all.
void MeetingDiagnostics::accessibilityLine(QStringList &lines)
{
    const AccessibilitySwitch *accessibility = m_monitor.m_platform.accessibilitySwitch;
    // Without a switch there is no line; the unknown state below also adds none.
    if (!accessibility)
        return;
    switch (accessibility->state()) {
    case AccessibilitySwitch::State::off:
        lines.append(QStringLiteral("  accessibilità del desktop: spenta (org.a11y.Status IsEnabled false): le app non "
                                    "pubblicano i pulsanti; Chromium ed Electron vogliono anche "
                                    "--force-renderer-accessibility"));
        break;
    case AccessibilitySwitch::State::absent:
        lines.append(QStringLiteral("  accessibilità del desktop: nessun org.a11y.Bus sul bus di sessione (at-spi2-core)"));
        break;
    case AccessibilitySwitch::State::on:
        lines.append(QStringLiteral("  accessibilità del desktop: accesa"));
        break;
    case AccessibilitySwitch::State::unknown:
        break;
    }
}

void MeetingDiagnostics::callLine(QStringList &lines)
{
    const std::optional<Meeting> &meeting = m_monitor.m_meeting;
    // With no followed meeting, one line says so and nothing else about the call is printed.
    if (!meeting) {
        lines.append(QStringLiteral("  chiamata: nessuna"));
        return;
    }
    // The elapsed time since the meeting start is truncated to whole seconds. The duration label
    // only shows whether a timer element from the app is held.
    lines.append(QStringLiteral("  chiamata: ") + rawValue(meeting->service) + QLatin1Char(' ') + meeting->bundleID
                 + QStringLiteral(" pid ") + QString::number(meeting->pid) + QStringLiteral(" · da ")
                 + integer(m_monitor.now().secondsSince(meeting->since)) + QStringLiteral(" s · durata ")
                 + (m_monitor.m_timerElement.isNull() ? QStringLiteral("da quando è partito il microfono")
                                                      : QStringLiteral("dal timer dell'app"))
                 + QStringLiteral(" · finestra ")
                 + (m_monitor.m_windowHidden ? QStringLiteral("nascosta") : QStringLiteral("visibile")));
}

QString MeetingDiagnostics::applicationLine(const QString &name, const RunningApplication &app, int windows,
                                            int manualResult) const
{
    // Any result other than AXError::success is printed as its numeric code.
    return QStringLiteral("  ") + name + QStringLiteral(": ")
        + (app.bundleIdentifier.isEmpty() ? QStringLiteral("?") : app.bundleIdentifier) + QStringLiteral(" pid ")
        + QString::number(app.pid) + QStringLiteral(" · finestre AX: ") + QString::number(windows)
        + QStringLiteral(" · AXManualAccessibility: ")
        + (manualResult == AXError::success ? QStringLiteral("ok")
                                            : QStringLiteral("errore ") + QString::number(manualResult))
        + QStringLiteral(" · nascosto: ") + yesNo(app.hidden);
}

void MeetingDiagnostics::diagnoseTeams(QStringList &lines)
{
    const MeetingPlatform &platform = m_monitor.m_platform;
    // Passing the followed meeting's pid makes the report describe the Teams copy that carries the
    // call, if there is one.
    const std::optional<RunningApplication> teams = firstApplication(
        platform.workspace, QStringLiteral("com.microsoft.teams"), m_monitor.m_meeting ? m_monitor.m_meeting->pid : 0);
    if (!teams) {
        lines.append(QStringLiteral("  Teams: non aperto"));
        return;
    }
    AccessibilityTree &tree = platform.accessibility;
    const AXElement app = tree.application(teams->pid);
    // The attribute is set before AXWindows is read, and its result code goes into the application
    // line.
    const int manual = tree.setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const QList<AXElement> windows = axElements(app, QStringLiteral("AXWindows")).value_or(QList<AXElement>());
    lines.append(applicationLine(QStringLiteral("Teams"), *teams, int(windows.size()), manual));

    QList<WindowEntry> onScreen;
    // A failed window-list read counts as no windows; only entries owned by the chosen Teams pid
    // are kept.
    for (const WindowEntry &entry : platform.windows.windows(true).value_or(QList<WindowEntry>())) {
        if (entry.ownerPid == teams->pid)
            onScreen.append(entry);
    }
    const std::optional<RunningApplication> front = platform.workspace.frontmostApplication();
    lines.append(QStringLiteral("  Teams, finestre sullo schermo: ") + QString::number(onScreen.size())
                 + QStringLiteral(" · davanti: ") + (front ? front->localizedName : QStringLiteral("?")));
    for (const WindowEntry &entry : std::as_const(onScreen)) {
        const QRectF bounds = entry.bounds.value_or(QRectF());
        // Percentage of the containing screen. For example, 960×540 on a screen of area 2073600
        // gives 518400/2073600*100 = 25.
        const double share =
            bounds.width() * bounds.height() / m_monitor.m_detection.screenAreaContaining(bounds) * 100;
        // An unknown layer prints as -1 and an unknown alpha as "1.0".
        lines.append(QStringLiteral("    livello ") + integer(entry.layer.value_or(-1)) + QStringLiteral(" · ")
                     + integer(bounds.width()) + QStringLiteral("×") + integer(bounds.height()) + QStringLiteral(" · ")
                     + integer(share) + QStringLiteral("% · alpha ") + decimal(entry.alpha.value_or(1.0))
                     + QStringLiteral(" · ") + quoted(entry.name.value_or(QString())));
    }
    // The share button is found by its DOM identifier prefixes, and the stop control by
    // isSharingControl, both through the same window search.
    const AXElement shareButton = MeetingElementFinders::findTeamsElement(
        tree, teams->pid, MeetingElementFinders::teamsPrefixes(MeetingControl::share));
    lines.append(QStringLiteral("  Teams, condivisione: pulsante ") + quoted(axLabel(shareButton))
                 + QStringLiteral(" · elemento stop ")
                 + yesNo(!MeetingElementFinders::findTeamsSharingControl(tree, teams->pid).isNull())
                 + QStringLiteral(" · bordo/overlay ")
                 + yesNo(m_monitor.m_detection.teamsShareOverlayVisible(teams->pid)));

    // One Walk serves every window; number gives the 1-based window index shown in the report.
    Walk walk;
    int number = 0;
    for (const AXElement &window : windows) {
        ++number;
        const std::optional<QPointF> position = axAttribute<QPointF>(window, QStringLiteral("AXPosition"));
        const std::optional<QSizeF> size = axAttribute<QSizeF>(window, QStringLiteral("AXSize"));
        // A window missing position or size gets an empty frame. With a nonzero screen area its
        // fraction is then 0, so it counts as compact.
        const QRectF frame = position && size ? QRectF(*position, *size) : QRectF();
        const double fraction = frame.width() * frame.height() / m_monitor.m_detection.screenAreaContaining(frame);
        const bool compact = fraction < compactShare;
        lines.append(QStringLiteral("  Teams, finestra ") + QString::number(number) + QStringLiteral(": ")
                     + quoted(axText(window, QStringLiteral("AXTitle")).value_or(QString())) + QLatin1Char(' ')
                     + integer(frame.width()) + QStringLiteral("×") + integer(frame.height()) + QStringLiteral(" · ")
                     + integer(fraction * 100) + QStringLiteral("% dello schermo")
                     + (compact ? QStringLiteral(" (compatta)") : QString()));
        // The counter covers all windows; the rest is per window.
        walk = Walk{walk.counter, 0, {}, {}, {}, {}, {}};
        // Because the counter is carried over, once elementLimit elements have been visited across
        // earlier windows, later windows collect nothing.
        walkTeamsTree(window, 0, compact, walk);
        // The truncation mark tests the cumulative counter, so a small window listed after a large
        // one can still show "(troncato)".
        lines.append(QStringLiteral("    profondità massima ") + QString::number(walk.deepest)
                     + (walk.counter > elementLimit ? QStringLiteral(" (troncato)") : QString())
                     + QStringLiteral(" · pulsanti (") + QString::number(walk.buttons.size()) + QStringLiteral("):"));
        for (const QString &button : std::as_const(walk.buttons))
            lines.append(QStringLiteral("      ") + button);
        lines.append(QStringLiteral("    testi tipo durata: ") + orNone(walk.clocks, QStringLiteral("nessuno")));
        // Short texts are only gathered for compact windows, so the line is printed only for them.
        if (compact)
            lines.append(QStringLiteral("    testi corti: ") + orNone(walk.shortTexts, QStringLiteral("nessuno")));
    }
}

void MeetingDiagnostics::walkTeamsTree(const AXElement &element, int depth, bool compact, Walk &walk)
{
    // The counter rises even on refused elements, so it can pass the limit by many; callers
    // therefore test with > rather than ==.
    if (++walk.counter > elementLimit)
        return;
    walk.deepest = std::max(walk.deepest, depth);
    const QString role = axText(element, QStringLiteral("AXRole")).value_or(QString());
    static const QStringList buttonRoles = {QStringLiteral("AXButton"), QStringLiteral("AXCheckBox"),
                                            QStringLiteral("AXToggle"), QStringLiteral("AXMenuButton"),
                                            QStringLiteral("AXPopUpButton")};
    if (buttonRoles.contains(role)) {
        const QString label = titleOrDescription(element);
        const QString identifier = axText(element, QStringLiteral("AXDOMIdentifier")).value_or(QString());
        QString value = numberValue(element);
        // A string value is shown only when there is no numeric one, cut to shownValueLength
        // characters.
        if (value.isEmpty()) {
            if (const std::optional<QString> text = axString(element, QStringLiteral("AXValue")))
                value = QStringLiteral(" =") + quoted(text->left(shownValueLength));
        }
        const QString classList = axAttribute<QStringList>(element, QStringLiteral("AXDOMClassList"))
                                      .value_or(QStringList())
                                      .join(QLatin1Char(' '));
        const QString classes =
            classList.isEmpty() ? QString() : QStringLiteral(" classi ") + quoted(classList.left(shownClassesLength));
        const std::optional<MeetingControl> control = MeetingElementFinders::teamsControlFor(element);
        // Every "AX" is removed from the role, so a line reads, for example, CheckBox "Microfono"
        // id "microphone-button" followed by the mapped control.
        const QString line = QString(role).remove(QStringLiteral("AX")) + QLatin1Char(' ') + quoted(label)
            + QStringLiteral(" id ") + quoted(identifier) + value + classes
            + (control ? QStringLiteral(" → ") + caseName(*control) : QString());
        // A button needs a label or an identifier. Exact duplicate lines are dropped through seen,
        // which diagnoseTeams resets for each window.
        if ((!label.isEmpty() || !identifier.isEmpty()) && walk.buttons.size() < maxTeamsButtons
            && !walk.seen.contains(line)) {
            walk.seen.insert(line);
            walk.buttons.append(line);
        }
    }
    // A duration-like text goes to clocks; otherwise a short static text in a compact window goes
    // to shortTexts. When clocks is full, a duration text can reach the second branch.
    if (const std::optional<QString> text = axTimerText(element)) {
        if (parseDuration(*text) && walk.clocks.size() < maxClocks)
            walk.clocks.append(role + QLatin1Char(' ') + quoted(*text));
        else if (compact && role == QLatin1String("AXStaticText") && text->size() <= longestShortText
                 && walk.shortTexts.size() < maxShortTexts)
            walk.shortTexts.append(quoted(*text));
    }
    // Elements down to depth 120 are examined, but children are read only below depth 119 or less.
    if (depth > deepestDescending)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>()))
        walkTeamsTree(child, depth + 1, compact, walk);
}

void MeetingDiagnostics::diagnoseDiscord(QStringList &lines)
{
    const MeetingPlatform &platform = m_monitor.m_platform;
    // Chooses the Discord copy the same way Teams is chosen, preferring the copy whose pid matches
    // the followed call.
    const std::optional<RunningApplication> discord = firstApplication(
        platform.workspace, QStringLiteral("com.hnc.discord"), m_monitor.m_meeting ? m_monitor.m_meeting->pid : 0);
    if (!discord) {
        lines.append(QStringLiteral("  Discord: non aperto"));
        return;
    }
    AccessibilityTree &tree = platform.accessibility;
    const AXElement app = tree.application(discord->pid);
    // The setAttribute result code is reported just as for Teams.
    const int manual = tree.setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const QList<AXElement> windows = axElements(app, QStringLiteral("AXWindows")).value_or(QList<AXElement>());
    lines.append(applicationLine(QStringLiteral("Discord"), *discord, int(windows.size()), manual));

    // Unlike Teams, a single Walk spans all windows, so deduplication, caps and clocks are shared
    // across them.
    Walk walk;
    for (const AXElement &window : windows)
        walkDiscordTree(window, 0, walk);
    // Past the limit, the count includes elements that were refused. The depth command limit is
    // printed for comparison with the deepest level reached.
    lines.append(QStringLiteral("  Discord, albero: ") + QString::number(walk.counter)
                 + QStringLiteral(" elementi, profondità massima ") + QString::number(walk.deepest)
                 + (walk.counter > elementLimit ? QStringLiteral(" (troncato)") : QString())
                 + QStringLiteral(" · limite usato dai comandi: ") + QString::number(DiscordButtons::scanDepth));
    lines.append(QStringLiteral("  Discord, pulsanti (") + QString::number(walk.buttons.size()) + QStringLiteral("):"));
    for (const QString &button : std::as_const(walk.buttons))
        lines.append(QStringLiteral("    ") + button);
    lines.append(QStringLiteral("  Discord, schermo/streaming (") + QString::number(walk.shares.size())
                 + QStringLiteral("):"));
    for (const QString &share : std::as_const(walk.shares))
        lines.append(QStringLiteral("    ") + share);

    QStringList entries;
    // Keeps windows owned by the Discord pid, or whose owner is named "Control Center" in English
    // or Italian, with layer 0 when unknown.
    for (const WindowEntry &entry : platform.windows.windows(false).value_or(QList<WindowEntry>())) {
        const QString owner = entry.ownerName.value_or(QString());
        if (entry.ownerPid != discord->pid && owner != QLatin1String("Control Center")
            && owner != QLatin1String("Centro di Controllo"))
            continue;
        // "?" marks an entry with no owner name; a matching pid alone admits it.
        entries.append((entry.ownerName ? owner : QStringLiteral("?")) + QStringLiteral(" liv. ")
                       + integer(entry.layer.value_or(0)) + QLatin1Char(' ') + quoted(entry.name.value_or(QString())));
    }
    lines.append(QStringLiteral("  Discord, finestre CG: ") + orNone(entries, QStringLiteral("nessuna")));
    lines.append(QStringLiteral("  Discord, testi tipo durata: ") + orNone(walk.clocks, QStringLiteral("nessuno")));
}

void MeetingDiagnostics::walkDiscordTree(const AXElement &element, int depth, Walk &walk)
{
    if (++walk.counter > elementLimit)
        return;
    walk.deepest = std::max(walk.deepest, depth);
    const QString role = axText(element, QStringLiteral("AXRole")).value_or(QString());
    const QString value = numberValue(element);
    // Only buttons and checkboxes are listed; a checkbox is printed as "interruttore".
    if (role == QLatin1String("AXButton") || role == QLatin1String("AXCheckBox")) {
        const QString label = titleOrDescription(element);
        const std::optional<MeetingControl> control = DiscordButtons::classifyDiscordButton(element);
        const QString line =
            (role == QLatin1String("AXCheckBox") ? QStringLiteral("interruttore") : QStringLiteral("pulsante"))
            + QLatin1Char(' ') + quoted(label) + value
            + (control ? QStringLiteral(" → ") + caseName(*control) : QString());
        // Unlike Teams, a non-empty label is required here, because no DOM identifier is read.
        if (!label.isEmpty() && walk.buttons.size() < maxDiscordButtons && !walk.seen.contains(line)) {
            walk.seen.insert(line);
            walk.buttons.append(line);
        }
    }
    QStringList texts;
    // Collects title-or-description, AXValue and AXHelp, skipping absent or empty ones, and joins
    // them with " | ".
    for (const std::optional<QString> &text :
         {std::optional<QString>(titleOrDescription(element)), axText(element, QStringLiteral("AXValue")),
          axText(element, QStringLiteral("AXHelp"))}) {
        if (text && !text->isEmpty())
            texts.append(*text);
    }
    const QString joined = texts.join(QStringLiteral(" | "));
    // Empty or over-long joined text is skipped, as is any text once maxShareLines lines are
    // collected.
    if (!joined.isEmpty() && joined.size() <= longestShareText && walk.shares.size() < maxShareLines) {
        const QString lower = joined.toLower();
        // For example, "Condividi lo schermo" lower-cases to a string containing "condivi", so it
        // counts.
        const bool speaksOfSharing =
            std::any_of(std::begin(shareWords), std::end(shareWords),
                        [&lower](const char *word) { return lower.contains(QLatin1String(word)); });
        if (speaksOfSharing) {
            const std::optional<QString> subrole = axText(element, QStringLiteral("AXSubrole"));
            // Adds the role with an optional subrole, the quoted texts, the value, the action
            // names and the depth. Because depth is part of the line, the same text at two depths
            // is kept twice.
            const QString line = role + (subrole ? QLatin1Char('/') + *subrole : QString()) + QLatin1Char(' ')
                + quoted(joined) + value + QStringLiteral(" [")
                + m_monitor.m_platform.accessibility.actionNames(element).join(QLatin1Char(','))
                + QStringLiteral("] prof. ") + QString::number(depth);
            if (!walk.seen.contains(line)) {
                walk.seen.insert(line);
                walk.shares.append(line);
            }
        }
    }
    // Duration-like texts are collected for every element, whatever its role.
    appendTimerText(element, role, walk.clocks);
    if (depth > deepestDescending)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>()))
        walkDiscordTree(child, depth + 1, walk);
}
