/*
 * Reads WhatsApp's front window through the accessibility tree and types into it. readWindow walks
 * the focused (else main) window once and keeps each button and text area that has a frame. It
 * takes the lowest text area as the message field and sorts buttons by geometry against it: wide
 * buttons ending at or left of the field are chat-list rows, and buttons near the window top at or
 * right of it form the header. paste swaps the clipboard around a posted Command-V and restores it
 * after a pause.
 */
#include "Messaging/WhatsAppChatDriver.h"

#include "Notifications/WhatsAppIdentifiers.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/KeyPoster.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace {

// walk visits depths 0 to 30 and only the first 400 children of each element; deeper or later
// elements are never seen.
constexpr int whatsAppWalkDepth = 30;
constexpr int whatsAppWalkChildren = 400;
// Geometry is in the units of AXPosition and AXSize. The field's top must lie below 60 % of the
// window height. A row needs a width of at least 200 and a right edge at most 20 past the field's
// left. A header button lies within 70 of the window top and at most 80 left of the field.
constexpr double whatsAppFieldLowerShare = 0.6;
constexpr double whatsAppRowMinimumWidth = 200;
constexpr double whatsAppRowFieldSlack = 20;
constexpr double whatsAppHeaderBand = 70;
constexpr double whatsAppHeaderFieldSlack = 80;
constexpr double whatsAppPasteRestoreDelay = 0.25;

// An element kept with the frame it had when walked, so the geometry tests need no further
// accessibility reads.
struct WhatsAppFramed
{
    AXElement element;
    QRectF frame;
};

// Copies every offered format with a non-null payload into new data. A null or format-less source
// gives null, which paste turns back into an empty clipboard. The copy is needed because the
// clipboard's own data is replaced once it is cleared.
std::unique_ptr<QMimeData> whatsAppCopyOf(const QMimeData *data)
{
    if (!data || data->formats().isEmpty())
        return nullptr;
    auto copy = std::make_unique<QMimeData>();
    for (const QString &format : data->formats()) {
        const QByteArray bytes = data->data(format);
        if (!bytes.isNull())
            copy->setData(format, bytes);
    }
    return copy;
}

} // namespace

namespace WhatsAppChatDriver {

QString clean(const QString &text)
{
    return chatNameKey(text);
}

std::optional<QRectF> frame(const AXElement &element)
{
    // Both position and size must be readable; an element missing either has no frame and
    // readWindow skips it.
    const std::optional<QPointF> origin = axAttribute<QPointF>(element, QStringLiteral("AXPosition"));
    const std::optional<QSizeF> size = axAttribute<QSizeF>(element, QStringLiteral("AXSize"));
    if (!origin || !size)
        return std::nullopt;
    return QRectF(*origin, *size);
}

QStringList labels(const AXElement &element)
{
    QStringList out;
    for (const char *name : {"AXTitle", "AXDescription", "AXValue", "AXLabel"}) {
        if (const std::optional<QString> text = axString(element, QLatin1String(name))) {
            const QString cleaned = clean(*text);
            if (!cleaned.isEmpty())
                out << cleaned;
        }
    }
    return out;
}

void walk(const AXElement &element, int depth, const std::function<void(const AXElement &, const QString &)> &visit)
{
    // Each element is visited before its children, in child order, with an empty role when AXRole
    // is unreadable; an element without readable children ends its branch.
    visit(element, axString(element, QStringLiteral("AXRole")).value_or(QString()));
    if (depth >= whatsAppWalkDepth)
        return;
    const std::optional<QList<AXElement>> children = axElementArray(element, QStringLiteral("AXChildren"));
    if (!children)
        return;
    const qsizetype count = std::min<qsizetype>(children->size(), whatsAppWalkChildren);
    for (qsizetype i = 0; i < count; ++i)
        walk(children->at(i), depth + 1, visit);
}

std::optional<WindowReading> readWindow(const AXElement &app)
{
    // Focused window first, the main window as fallback.
    AXElement window = axElement(app, QStringLiteral("AXFocusedWindow"));
    if (window.isNull())
        window = axElement(app, QStringLiteral("AXMainWindow"));
    if (window.isNull())
        return std::nullopt;
    const std::optional<QRectF> windowFrame = frame(window);
    if (!windowFrame)
        return std::nullopt;

    QList<WhatsAppFramed> buttons;
    QList<WhatsAppFramed> textAreas;
    walk(window, 0, [&](const AXElement &element, const QString &role) {
        const std::optional<QRectF> box = frame(element);
        if (!box)
            return;
        if (role == QLatin1String("AXButton"))
            buttons.append({element, *box});
        else if (role == QLatin1String("AXTextArea"))
            textAreas.append({element, *box});
    });
    if (textAreas.isEmpty())
        return std::nullopt;
    // The lowest text area by top edge becomes the field; because the comparison is strict, on a
    // tie the one walked first is kept.
    const WhatsAppFramed *field = &textAreas.first();
    for (const WhatsAppFramed &area : textAreas) {
        if (area.frame.top() > field->frame.top())
            field = &area;
    }
    // Example: a window at top 100 with height 800 needs the field's top below 100 + 0.6 × 800 =
    // 580, so a field at 560 gives no reading. The negated form also refuses NaN frames.
    if (!(windowFrame->top() + whatsAppFieldLowerShare * windowFrame->height() < field->frame.top()))
        return std::nullopt;

    WindowReading reading;
    reading.field = field->element;
    QList<WhatsAppFramed> headerButtons;
    // The row and header tests are independent, so one button can count as both.
    for (const WhatsAppFramed &button : buttons) {
        if (button.frame.width() >= whatsAppRowMinimumWidth
            && button.frame.right() <= field->frame.left() + whatsAppRowFieldSlack)
            reading.rows.append({button.element, labels(button.element)});
        if (button.frame.top() < windowFrame->top() + whatsAppHeaderBand
            && button.frame.left() >= field->frame.left() - whatsAppHeaderFieldSlack)
            headerButtons.append(button);
    }
    // A stable left-to-right order makes the header the leftmost header-band button with any
    // non-empty label, keeping walk order on equal lefts.
    std::stable_sort(headerButtons.begin(), headerButtons.end(),
                     [](const WhatsAppFramed &a, const WhatsAppFramed &b) { return a.frame.left() < b.frame.left(); });
    for (const WhatsAppFramed &button : headerButtons) {
        const QStringList texts = labels(button.element);
        if (!texts.isEmpty()) {
            reading.header = texts.first();
            break;
        }
    }
    return reading;
}

QString fieldText(const AXElement &field)
{
    const QString value = axString(field, QStringLiteral("AXValue")).value_or(QString());
    const QString hint = axString(field, QStringLiteral("AXPlaceholderValue")).value_or(QString());
    // The value counts as the hint when both clean to the same text, so an empty value with no
    // placeholder also gives empty; otherwise the raw, uncleaned value is returned.
    return clean(value) == clean(hint) ? QString() : value;
}

bool isFrontmost(Workspace &workspace)
{
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    return front && front->bundleIdentifier == bundleIdentifier;
}

void giveFocusBack(const std::optional<RunningApplication> &app, const ReplyServices &services)
{
    // Checked in turn: no application, WhatsApp itself, this program when its bundle identifier is
    // known, then whether the pid still runs.
    if (!app || app->bundleIdentifier == bundleIdentifier)
        return;
    if (app->bundleIdentifier == services.ownBundleIdentifier.value_or(QString()))
        return;
    if (!services.apps().runningApplication(app->pid))
        return;
    services.apps().activate(app->pid);
}

void postKey(quint16 keyCode, quint64 flags, const ReplyServices &services)
{
    services.keyPoster().postKeyPress(keyCode, flags);
}

Task paste(QString text, ReplyServices services)
{
    // Without a QGuiApplication there is no clipboard, but Command-V is still posted and the pause
    // still taken.
    QClipboard *clipboard = QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
    std::unique_ptr<QMimeData> saved = clipboard ? whatsAppCopyOf(clipboard->mimeData()) : nullptr;
    if (clipboard) {
        // Clearing before setText leaves plain text as the only format offered during the paste.
        clipboard->clear();
        clipboard->setText(text);
    }
    postKey(vKey, commandFlag, services);
    // The saved contents come back only after 0.25 s, and release hands ownership of the copy to
    // the clipboard.
    co_await sleepFor(whatsAppPasteRestoreDelay, nullptr, services.clock());
    if (clipboard) {
        clipboard->clear();
        if (saved)
            clipboard->setMimeData(saved.release());
    }
}

} // namespace WhatsAppChatDriver
