/*
 * Finds Discord's voice controls by walking the accessibility tree of a process's windows and
 * classifying each button or check box by its lowercased label. classifyDiscordButton maps a label
 * to a MeetingControl, and discordShareState reads whether a share control shows a running share.
 * collectDiscordButtons recurses through children while one ScanState carries the budget, the
 * wanted controls and what has been found. scanDiscordButtons sets up that state for each call;
 * the background variant runs the same scan through the tree's reader and rebuilds the map on
 * return.
 */
#include "Meetings/DiscordButtons.h"

#include "Platform/AccessibilityHelpers.h"
#include "Support/UnicodeText.h"

namespace {
bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.startsWith(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

QString roleOf(const AXElement &element)
{
    return axText(element, QStringLiteral("AXRole")).value_or(QString());
}
} // namespace

namespace DiscordButtons {

std::optional<MeetingControl> classifyDiscordButton(const AXElement &element)
{
    const QString role = roleOf(element);
    if (role != QLatin1String("AXButton") && role != QLatin1String("AXCheckBox"))
        return std::nullopt;
    std::optional<QString> text = axText(element, QStringLiteral("AXTitle"));
    if (!text)
        text = axText(element, QStringLiteral("AXDescription"));
    // The title wins over the description. An empty label, or one longer than longestLabel (40),
    // is not a control.
    const QString label = text.value_or(QString()).toLower();
    if (label.isEmpty() || label.size() > longestLabel)
        return std::nullopt;
    // Channel, server and settings entries speak of the same things without being controls.
    if (containsAny(label, {"canale", "channel", "server", "categoria", "category", "notific", "opzioni", "options"}))
        return std::nullopt;
    // The tests run in order and the first match wins: hangup before deafen, deafen before mic. So
    // "silenzia l'audio" is deafen, while "silenzia microfono" is mic.
    if (containsAny(label, {"disconnect", "disconnetti", "leave call", "abbandona", "termina chiamata", "riaggancia"}))
        return MeetingControl::hangup;
    if (containsAny(label, {"deafen", "cuffie", "headphone"}))
        return MeetingControl::deafen;
    if (startsWithAny(label,
                      {"silenzia l", "silenzia audio", "riattiva l", "riattiva audio", "disattiva l", "disattiva audio",
                       "attiva l'audio", "attiva audio"}))
        return MeetingControl::deafen;
    if (containsAny(label, {"mute", "microfono", "microphone"}) || label.startsWith(QLatin1String("silenzia")))
        return MeetingControl::mic;
    // A label such as "video call" names a call, not the camera, and "full screen" is not a share.
    if (containsAny(label, {"camera", "webcam", "video"}) && !containsAny(label, {"call", "chiamata"}))
        return MeetingControl::camera;
    if (containsAny(label, {"screen", "schermo"}) && !containsAny(label, {"full", "intero"}))
        return MeetingControl::share;
    if (containsAny(label, {"stream", "go live", "trasmissione", "diretta"})
        && !containsAny(label,
                        {"guarda", "watch", "partecipa", "join", "impostazioni", "settings", "qualità", "quality",
                         "volume", "anteprima", "preview", "riquadro", "tile"}))
        return MeetingControl::share;
    return std::nullopt;
}

std::optional<bool> discordShareState(const AXElement &element)
{
    if (element.isNull())
        return std::nullopt;
    const QString label = axLabel(element).toLower();
    // Stop-like words are checked first, so "stop" reads as running whatever the value is. A check
    // box's value comes next, then start-like words, then any numeric value.
    if (containsAny(label, {"interrompi", "termina", "stop", "end stream", "ferma", "smetti", "stai trasmettendo"}))
        return true;
    const std::optional<double> value = axNumber(element, QStringLiteral("AXValue"));
    if (roleOf(element) == QLatin1String("AXCheckBox") && value)
        return *value != 0;
    if (containsAny(label, {"condividi", "share", "go live", "avvia", "start", "trasmetti"}))
        return false;
    if (value)
        return *value != 0;
    return std::nullopt;
}

void collectDiscordButtons(const AXElement &element, int depth, ScanState &scan)
{
    // Every visited element costs one unit, even one that ends the walk at once.
    scan.budget -= 1;
    if (scan.budget < 0)
        return;
    // Stops early once every wanted control is found, the share is settled (running or not
    // wanted), and no mic or deafen check box is still awaited.
    if (scan.found.size() >= scan.wanted.size() && scan.shareSettled && scan.checkboxWanted.isEmpty())
        return;
    const std::optional<MeetingControl> control = classifyDiscordButton(element);
    if (control && scan.wanted.contains(*control)) {
        // A share control replaces an earlier one only when it shows a running share, and that
        // settles the share.
        if (*control == MeetingControl::share) {
            const bool running = discordShareState(element).value_or(false);
            if (!scan.found.contains(*control) || running) {
                scan.found.insert(*control, element);
                if (running)
                    scan.shareSettled = true;
            }
            return;
        }
        const bool checkbox = roleOf(element) == QLatin1String("AXCheckBox");
        // A plain button is kept only as a first find. A check box may replace it while its
        // control is still in checkboxWanted, and after that the first check box stays.
        if (!scan.found.contains(*control) || (checkbox && scan.checkboxWanted.contains(*control)))
            scan.found.insert(*control, element);
        if (checkbox)
            scan.checkboxWanted.remove(*control);
        return;
    }
    // Recognised elements never reach this point, so their children are not visited. depth counts
    // down from scanDepth.
    if (depth < 1)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        collectDiscordButtons(child, depth - 1, scan);
        if (scan.budget < 0)
            return;
    }
}

DiscordButtonMap scanDiscordButtons(AccessibilityTree &tree, qint32 pid, const QSet<MeetingControl> &wanted)
{
    const AXElement app = tree.application(pid);
    tree.setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const std::optional<QList<AXElement>> windows = axElements(app, QStringLiteral("AXWindows"));
    if (!windows)
        return {};
    ScanState scan;
    scan.wanted = wanted;
    // Only mic and deafen wait for a check box, and the share starts out settled when it is not
    // wanted.
    scan.shareSettled = !wanted.contains(MeetingControl::share);
    for (MeetingControl control : {MeetingControl::mic, MeetingControl::deafen}) {
        if (wanted.contains(control))
            scan.checkboxWanted.insert(control);
    }
    for (const AXElement &window : *windows) {
        collectDiscordButtons(window, scanDepth, scan);
        if (scan.budget < 0)
            break;
    }
    return scan.found;
}

AXElement findDiscordButton(AccessibilityTree &tree, MeetingControl control, qint32 pid)
{
    // An absent control yields the map's default, a null AXElement.
    return scanDiscordButtons(tree, pid, {control}).value(control);
}

void scanDiscordButtonsInBackground(AccessibilityTree &tree, qint32 pid, const QSet<MeetingControl> &wanted,
                                    std::function<void(const DiscordButtonMap &found)> done)
{
    // The elements travel as a list, one place per wanted control.
    const QList<MeetingControl> order(wanted.cbegin(), wanted.cend());
    tree.readInBackground(
        [pid, wanted, order](AccessibilityTree &reader) {
            // Runs on the reader's side. The map is flattened into a list in the fixed order, with
            // a null element for each missing control.
            const DiscordButtonMap found = scanDiscordButtons(reader, pid, wanted);
            QList<AXElement> elements;
            for (MeetingControl control : order)
                elements.append(found.value(control));
            return elements;
        },
        [order, done = std::move(done)](const QList<AXElement> &elements) {
            DiscordButtonMap found;
            for (qsizetype i = 0; i < order.size(); ++i) {
                // Null places are skipped, so the map passed to done holds only controls that were
                // found.
                if (!elements.value(i).isNull())
                    found.insert(order.at(i), elements.at(i));
            }
            done(found);
        });
}

} // namespace DiscordButtons
