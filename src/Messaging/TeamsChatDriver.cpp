/*
 * Opens a Teams chat through the accessibility tree and matches Teams window titles to card
 * titles. openChat brings Teams forward and takes its largest window. It collects candidate chat
 * rows with collectRows and picks one with bestRow against the variants from nameVariants, then
 * presses it, trying the chat button while retries remain. Each outcome overwrites one shared note
 * read by lastNote. focusedWindowTitle and windowKey form a separate read-only path that compares
 * the front window's title with card titles through titleMatches.
 */
#include "Messaging/TeamsChatDriver.h"

#include "Notch/Core/ChatIdentity.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/Workspace.h"
#include "Support/Scheduler.h"
#include "Support/UnicodeText.h"

namespace TeamsChatDriver {
namespace {

QString &teamsLastNote()
{
    // Shared by every call; each openChat outcome overwrites it.
    static QString note = QStringLiteral("—");
    return note;
}

// nameVariants walks these in this order, which sets the order of the variants it returns.
const QStringList teamsSeparators{QStringLiteral(" in "), QStringLiteral(" – "), QStringLiteral(" - "),
                                  QStringLiteral(" | ")};

bool teamsIsTeams(const QString &bundle)
{
    // A case-insensitive prefix test; identifiers containing helper are left out so a helper
    // process is not taken for the app.
    const QString lower = bundle.toLower();
    return lower.startsWith(QLatin1String("com.microsoft.teams")) && !lower.contains(QLatin1String("helper"));
}

std::optional<RunningApplication> teamsApplication(Workspace &workspace)
{
    for (const RunningApplication &app : workspace.runningApplications()) {
        if (teamsIsTeams(app.bundleIdentifier))
            return app;
    }
    return std::nullopt;
}

QString teamsAccessibleText(const AXElement &element)
{
    // The first attribute that axText yields wins, even when a later one holds more text.
    for (const char *name : {"AXDescription", "AXTitle", "AXValue"}) {
        if (const std::optional<QString> text = axText(element, QString::fromLatin1(name)))
            return *text;
    }
    return {};
}

bool teamsSucceeded(int code)
{
    return code == AXError::success;
}

bool teamsActivateButton(const AXElement &button)
{
    // Three ways in turn: press, then mark as selected, then press the first pressable descendant
    // within depth 4 and 60 visited elements.
    if (teamsSucceeded(button.tree()->performAction(button, QStringLiteral("AXPress"))))
        return true;
    if (teamsSucceeded(button.tree()->setAttribute(button, QStringLiteral("AXSelected"), AXValue(1.0))))
        return true;
    int budget = 60;
    const AXElement inner = axFindFirst(button, 4, budget, canPress);
    return !inner.isNull() && teamsSucceeded(inner.tree()->performAction(inner, QStringLiteral("AXPress")));
}

AXElement teamsChatButton(const AXElement &window)
{
    if (isChatButton(window))
        return window;
    // The same budget variable serves every child's search, and the loop stops once it drops below
    // zero, bounding the whole walk rather than each branch.
    int budget = buttonBudget;
    for (const AXElement &child : axElements(window, QStringLiteral("AXChildren")).value_or(QList<AXElement>{})) {
        const AXElement found = axFindFirst(child, buttonDepth, budget, isChatButton);
        if (!found.isNull())
            return found;
        if (budget < 0)
            break;
    }
    return {};
}

void teamsFinish(std::shared_ptr<bool> result, bool value, const QString &note)
{
    teamsLastNote() = note;
    *result = value;
}

} // namespace

QString lastNote()
{
    return teamsLastNote();
}

QString normalized(const QString &text)
{
    return normalizedChatName(text);
}

// Example with the already normalized title design review in ops: the list is the whole title,
// then ops, then design review, since pieces are added last first. Each separator present adds its
// own pieces. Entries under three characters and repeats are dropped.
QStringList nameVariants(const QString &title)
{
    const QString whole = normalized(title);
    QStringList list{whole};
    for (const QString &separator : teamsSeparators) {
        if (!whole.contains(separator))
            continue;
        const QStringList pieces = whole.split(separator);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            list << it->trimmed();
    }
    QStringList kept;
    for (const QString &entry : std::as_const(list)) {
        if (entry.size() >= 3 && !kept.contains(entry))
            kept << entry;
    }
    return kept;
}

bool canPress(const AXElement &element)
{
    return !element.isNull() && element.tree()->actionNames(element).contains(QStringLiteral("AXPress"));
}

void collectTexts(const AXElement &element, int depth, QStringList &parts)
{
    // The limit is tested when a call begins, so the children of one element can still push the
    // list past six.
    if (depth > 3 || parts.size() > 5)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>{})) {
        QString text;
        for (const char *name : {"AXDescription", "AXTitle", "AXValue"}) {
            // Format characters are stripped before normalizing. The first non-empty attribute
            // stands for the child; only a child with no text is searched deeper.
            const QString read = normalized(stripFormatCharacters(axString(child, QString::fromLatin1(name)).value_or(QString())));
            if (!read.isEmpty()) {
                text = read;
                break;
            }
        }
        if (!text.isEmpty())
            parts << text;
        else
            collectTexts(child, depth + 1, parts);
    }
}

void collectRows(const AXElement &element, int depth, int &budget, QList<Row> &rows, QStringList &seen)
{
    // Each visited element costs one unit of the caller's budget, so the walk ends after about
    // rowBudget elements however the tree is shaped.
    --budget;
    if (budget < 1)
        return;
    const QString role = axText(element, QStringLiteral("AXRole")).value_or(QString());
    const QString dom = axText(element, QStringLiteral("AXDOMIdentifier")).value_or(QString()).toLower();
    // A candidate is an element whose DOM id mentions chat-list-item or whose role is row or cell.
    const bool candidate = dom.contains(QLatin1String("chat-list-item")) || role == QLatin1String("AXRow")
        || role == QLatin1String("AXCell");
    if (candidate) {
        QString label = normalized(teamsAccessibleText(element));
        if (label.isEmpty()) {
            QStringList parts;
            collectTexts(element, 0, parts);
            label = parts.join(QLatin1Char(' '));
        }
        // A labelled candidate is recorded and not descended into; a candidate without a label
        // falls through and its children are searched.
        if (!label.isEmpty()) {
            rows.append(Row{element, label});
            // seen keeps at most 12 labels of up to 30 characters, for the diagnostic note.
            if (seen.size() < 12)
                seen << label.left(30);
            return;
        }
    }
    if (depth > rowDepth)
        return;
    for (const AXElement &child : axElements(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>{})) {
        collectRows(child, depth + 1, budget, rows, seen);
        if (budget < 1)
            return;
    }
}

bool isChatButton(const AXElement &element)
{
    static const QStringList roles{QStringLiteral("AXButton"), QStringLiteral("AXRadioButton"), QStringLiteral("AXTab"),
                                   QStringLiteral("AXMenuItem")};
    if (!roles.contains(axText(element, QStringLiteral("AXRole")).value_or(QString())))
        return false;
    const QString dom = axText(element, QStringLiteral("AXDOMIdentifier")).value_or(QString()).toLower();
    // A DOM id naming both the app bar and chat is enough. Otherwise the text must be chat itself,
    // or begin with chat ( or chat, as in chat (3).
    if (dom.contains(QLatin1String("app-bar")) && dom.contains(QLatin1String("chat")))
        return true;
    const QString text = normalized(teamsAccessibleText(element));
    return text == QLatin1String("chat") || text.startsWith(QLatin1String("chat (")) || text.startsWith(QLatin1String("chat,"));
}

AXElement largestWindow(const AXElement &application)
{
    const QList<AXElement> windows = axElements(application, QStringLiteral("AXWindows")).value_or(QList<AXElement>{});
    AXElement best;
    double bestArea = -1;
    for (const AXElement &window : windows) {
        const std::optional<QSizeF> size = axAttribute<QSizeF>(window, QStringLiteral("AXSize"));
        // A window without a readable size counts as area 0, which still beats the initial -1, so
        // the first window is returned when none has a size; equal areas keep the earlier window.
        const double area = size ? size->width() * size->height() : 0;
        if (area > bestArea) {
            best = window;
            bestArea = area;
        }
    }
    return best;
}

std::optional<Row> bestRow(const QList<Row> &rows, const QStringList &variants)
{
    // For each variant in order, a single row starting with it (or with chat and it) wins. Several
    // such rows make the variant ambiguous, and it is skipped with no contains test. When no row
    // starts with it, a single row merely containing it wins.
    for (const QString &variant : variants) {
        QList<Row> starting;
        for (const Row &row : rows) {
            if (row.label.startsWith(variant) || row.label.startsWith(QStringLiteral("chat ") + variant))
                starting << row;
        }
        if (starting.size() == 1)
            return starting.first();
        if (starting.size() > 1)
            continue;
        QList<Row> containing;
        for (const Row &row : rows) {
            if (row.label.contains(variant))
                containing << row;
        }
        if (containing.size() == 1)
            return containing.first();
    }
    return std::nullopt;
}

bool pressRow(const AXElement &element)
{
    return teamsActivateButton(element);
}

bool titleMatches(const QString &cardTitle, const QString &normalizedWindowTitle)
{
    // The whole card title and each piece around a separator are tried. Any piece of at least
    // three characters found inside the already normalized window title is a match.
    const QString whole = normalized(cardTitle);
    QStringList candidates{whole};
    for (const QString &separator : {QStringLiteral(" in "), QStringLiteral(" - "), QStringLiteral(" – "),
                                     QStringLiteral(" | ")})
        candidates += whole.split(separator);
    for (const QString &candidate : std::as_const(candidates)) {
        const QString piece = candidate.trimmed();
        if (piece.size() >= 3 && normalizedWindowTitle.contains(piece))
            return true;
    }
    return false;
}

std::optional<QString> focusedWindowTitle(const ReplyServices &services)
{
    const std::optional<RunningApplication> front = services.apps().frontmostApplication();
    if (!front || !teamsIsTeams(front->bundleIdentifier))
        return std::nullopt;
    const AXElement app = services.tree().application(front->pid);
    // The focused window is read first; the main window is read only when the focused one yields
    // no non-empty title.
    for (const char *name : {"AXFocusedWindow", "AXMainWindow"}) {
        const AXElement window = axElement(app, QString::fromLatin1(name));
        const std::optional<QString> title = axString(window, QStringLiteral("AXTitle"));
        if (title && !title->isEmpty())
            return title;
    }
    return std::nullopt;
}

QSet<QString> windowKey(const QStringList &cardTitles, const QString &windowTitle)
{
    const QString window = normalized(windowTitle);
    QSet<QString> keys;
    if (window.isEmpty())
        return keys;
    // Each matching card title adds its key, so one window title can claim several cards; a title
    // with no chatKey adds nothing.
    for (const QString &title : cardTitles) {
        if (!titleMatches(title, window))
            continue;
        if (const std::optional<QString> key = chatKey(QStringLiteral("teams"), title))
            keys.insert(*key);
    }
    return keys;
}

Task openChat(QString title, ReplyServices services, std::shared_ptr<bool> result)
{
    // Each early exit records its note and result through teamsFinish; result is false only for
    // the exits before Teams is confirmed in front.
    if (!services.tree().isTrusted())
        co_return teamsFinish(result, false, QStringLiteral("manca l'Accessibilità"));
    const QStringList variants = nameVariants(title);
    if (variants.isEmpty())
        co_return teamsFinish(result, false, QStringLiteral("titolo vuoto"));
    const std::optional<RunningApplication> teams = teamsApplication(services.apps());
    if (!teams)
        co_return teamsFinish(result, false, QStringLiteral("Teams non in esecuzione"));
    services.apps().activate(teams->pid);
    auto inFront = [&] {
        const std::optional<RunningApplication> front = services.apps().frontmostApplication();
        return front && front->pid == teams->pid;
    };
    // Checks up to frontChecks times, sleeping frontGap between checks, until Teams is the
    // frontmost application.
    for (int check = 0; check < frontChecks && !inFront(); ++check)
        co_await sleepFor(frontGap, nullptr, services.clock());
    if (!inFront())
        co_return teamsFinish(result, false, QStringLiteral("Teams non è venuto davanti"));
    const AXElement app = services.tree().application(teams->pid);
    services.tree().setAttribute(app, QStringLiteral("AXManualAccessibility"), AXValue(1.0));
    const AXElement window = largestWindow(app);
    // Teams did come forward, so a missing window still reports true.
    if (window.isNull())
        co_return teamsFinish(result, true, QStringLiteral("nessuna finestra di Teams"));
    services.tree().performAction(window, QStringLiteral("AXRaise"));
    services.tree().setAttribute(window, QStringLiteral("AXMain"), AXValue(1.0));
    const QString windowTitle = normalized(axText(window, QStringLiteral("AXTitle")).value_or(QString()));
    // When the window title already holds a variant, the chat counts as open and no row is
    // pressed.
    for (const QString &variant : variants) {
        if (!windowTitle.isEmpty() && windowTitle.contains(variant))
            co_return teamsFinish(result, true, QStringLiteral("Teams: chat già aperta"));
    }
    bool chatButtonActivated = false;
    QStringList seen;
    // Each attempt rereads the window with a fresh budget, so rows that appear after the chat
    // button is pressed are seen by a later attempt.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            co_await sleepFor(attemptGap, nullptr, services.clock());
        QList<Row> rows;
        seen.clear();
        int budget = rowBudget;
        collectRows(window, 0, budget, rows, seen);
        if (const std::optional<Row> row = bestRow(rows, variants)) {
            const bool pressed = pressRow(row->element);
            // A found row ends the task with true whether or not the press worked; the note says
            // which.
            co_return teamsFinish(result, true,
                                  QStringLiteral("Teams: riga «%1» %2")
                                      .arg(row->label.left(40), pressed ? QStringLiteral("premuta")
                                                                        : QStringLiteral("non premibile")));
        }
        if (!chatButtonActivated) {
            const AXElement button = teamsChatButton(window);
            if (!button.isNull())
                chatButtonActivated = teamsActivateButton(button);
        }
    }
    // After all attempts the result is still true; the note names the first variant and up to six
    // labels from the last attempt.
    teamsFinish(result, true,
                QStringLiteral("Teams: chat «%1» non trovata · righe viste: %2")
                    .arg(variants.first(), seen.isEmpty() ? QStringLiteral("nessuna") : seen.mid(0, 6).join(QStringLiteral(" | "))));
}

} // namespace TeamsChatDriver
