#pragma once

#include "Messaging/ReplyServices.h"
#include "Platform/AccessibilityTree.h"
#include "Platform/Workspace.h"
#include "Support/Task.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Drives the WhatsApp desktop application ("net.whatsapp.WhatsApp") as a user would: reads its
// front window through the accessibility tree (message field, chat-list rows, conversation
// header), types through the field or the clipboard, posts keys, and gives the focus back.
// Stateless; every reading walks the window anew. Main thread.
namespace WhatsAppChatDriver {

inline const QString bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");

// One chat-list row: its button and its cleaned texts (possibly none).
struct Row
{
    AXElement element;
    QStringList labels;
};

// One reading of the front window.
struct WindowReading
{
    std::optional<QString> header;
    QList<Row> rows;
    AXElement field;
};

// normalizedChatText, then white-space runs folded to one blank, none at the ends.
QString clean(const QString &text);

// The focused (else main) window read whole; nothing when there is no window frame, no text
// area, or the lowest text area lies in the window's upper 60 %.
std::optional<WindowReading> readWindow(const AXElement &app);
// Visits `element` and its descendants down to depth 30, at most 400 children each.
void walk(const AXElement &element, int depth, const std::function<void(const AXElement &, const QString &)> &visit);
std::optional<QRectF> frame(const AXElement &element);
// Cleaned, non-empty "AXTitle", "AXDescription", "AXValue", "AXLabel" in that order.
QStringList labels(const AXElement &element);
// The typed text, or empty when the field shows only its hint.
QString fieldText(const AXElement &field);

bool isFrontmost(Workspace &workspace);
// Activates `app` unless it is WhatsApp, this program, or gone.
void giveFocusBack(const std::optional<RunningApplication> &app, const ReplyServices &services);
// Return: 36, no flags; Command-V: 9 with the Command flag.
constexpr quint16 returnKey = 36;
constexpr quint16 vKey = 9;
constexpr quint64 commandFlag = 0x100000;
void postKey(quint16 keyCode, quint64 flags, const ReplyServices &services);
// Puts `text` on the clipboard, posts Command-V and, 0.25 s later, puts back what the clipboard
// held (an empty clipboard stays empty).
Task paste(QString text, ReplyServices services);

// A reply typed into the chat named `chatName`: (failure text or none, detail for the note).
struct ReplyResult
{
    std::optional<QString> failure;
    QString detail;
};
Task reply(QString text, QString chatName, std::optional<RunningApplication> previous, ReplyServices services,
           std::shared_ptr<ReplyResult> result);

// Brings WhatsApp forward with the chat open when it can: false only when WhatsApp could not be
// brought to the front.
Task openChat(QString chatName, ReplyServices services, std::shared_ptr<bool> result);

} // namespace WhatsAppChatDriver
