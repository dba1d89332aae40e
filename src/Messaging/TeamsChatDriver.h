#pragma once

#include "Messaging/ReplyServices.h"
#include "Platform/AccessibilityTree.h"
#include "Support/Task.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Drives the Teams desktop application through the accessibility tree: opens the chat of a
// clicked Teams card (Teams to the front, the chat's row found in its window and pressed), and
// tells from the front window's title which Teams cards belong to the chat on screen.
// Stateless but for `lastNote`; every attempt reads the window afresh. Main thread.
namespace TeamsChatDriver {

struct Row
{
    AXElement element;
    QString label; // normalized, never empty
};

// The outcome of the last openChat, for the click-through diagnostics; "—" at first.
QString lastNote();

// Brings Teams forward and presses the chat's row; `result` is true when Teams came to the front
// (whether or not the chat was then found).
Task openChat(QString title, ReplyServices services, std::shared_ptr<bool> result);
// The title of Teams' front window while Teams is the frontmost application.
std::optional<QString> focusedWindowTitle(const ReplyServices &services);
// The chat keys of the cards (by title) whose chat the window title shows.
QSet<QString> windowKey(const QStringList &cardTitles, const QString &windowTitle);

// The building blocks, in the order openChat uses them.
QString normalized(const QString &text);
QStringList nameVariants(const QString &title);
bool canPress(const AXElement &element);
void collectRows(const AXElement &element, int depth, int &budget, QList<Row> &rows, QStringList &seen);
void collectTexts(const AXElement &element, int depth, QStringList &parts);
bool isChatButton(const AXElement &element);
AXElement largestWindow(const AXElement &application);
std::optional<Row> bestRow(const QList<Row> &rows, const QStringList &variants);
bool pressRow(const AXElement &element);
bool titleMatches(const QString &cardTitle, const QString &normalizedWindowTitle);

constexpr int rowBudget = 9000;
constexpr int rowDepth = 44;
constexpr int buttonBudget = 5999;
constexpr int buttonDepth = 39;
constexpr int attempts = 25;
constexpr double attemptGap = 0.12;
constexpr int frontChecks = 40;
constexpr double frontGap = 0.05;

} // namespace TeamsChatDriver
