#include "Platform/AccessibilityHelpers.h"

#include "Platform/KeyPoster.h"
#include "Support/Scheduler.h"
#include "Support/UnicodeText.h"

namespace {
constexpr double focusReturnDelay = 0.2;

std::optional<QString> cleaned(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString result = trimmedText(stripFormatCharacters(*text));
    if (result.isEmpty())
        return std::nullopt;
    return result;
}
} // namespace

std::optional<QString> axString(const AXElement &element, const QString &attribute)
{
    return axAttribute<QString>(element, attribute);
}

std::optional<QList<AXElement>> axElementArray(const AXElement &element, const QString &attribute)
{
    return axAttribute<QList<AXElement>>(element, attribute);
}

std::optional<QList<AXElement>> axElements(const AXElement &element, const QString &attribute)
{
    return axAttribute<QList<AXElement>>(element, attribute);
}

AXElement axElement(const AXElement &element, const QString &attribute)
{
    return axAttribute<AXElement>(element, attribute).value_or(AXElement());
}

std::optional<double> axNumber(const AXElement &element, const QString &attribute)
{
    return axAttribute<double>(element, attribute);
}

std::optional<QString> axText(const AXElement &element, const QString &attribute)
{
    return cleaned(axString(element, attribute));
}

QString axLabel(const AXElement &element)
{
    if (element.isNull())
        return QString();
    if (std::optional<QString> title = axText(element, QStringLiteral("AXTitle")))
        return *title;
    return axText(element, QStringLiteral("AXDescription")).value_or(QString());
}

std::optional<QString> axTimerText(const AXElement &element)
{
    if (std::optional<QString> value = axText(element, QStringLiteral("AXValue")))
        return value;
    if (std::optional<QString> title = axText(element, QStringLiteral("AXTitle")))
        return title;
    return axText(element, QStringLiteral("AXDescription"));
}

AXElement axSearch(const AXElement &element, int depth, int &budget, const AXPredicate &matches,
                   const AXSearchStep &step)
{
    budget -= 1;
    if (budget < 0)
        return {};
    if (matches(element))
        return element;
    if (depth < 1)
        return {};
    const std::optional<QList<AXElement>> children = axElements(element, QStringLiteral("AXChildren"));
    if (!children)
        return {};
    for (const AXElement &child : *children) {
        AXElement found = step(child, depth - 1, budget);
        if (!found.isNull())
            return found;
    }
    return {};
}

AXElement axFindFirst(const AXElement &element, int depth, int &budget, const AXPredicate &matches)
{
    const AXSearchStep step = [&matches, &step](const AXElement &child, int childDepth, int &shared) {
        return axSearch(child, childDepth, shared, matches, step);
    };
    return axSearch(element, depth, budget, matches, step);
}

void pressKey(qint32 pid, quint16 keyCode, quint64 flags, const std::optional<RunningApplication> &previous,
              Workspace &workspace, KeyPoster &keys, Scheduler &scheduler)
{
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    if (!front || front->pid != pid)
        return;
    keys.postKeyPress(keyCode, flags);
    scheduler.after(focusReturnDelay, [previous, pid, &workspace]() {
        if (previous && previous->pid != pid)
            workspace.activate(previous->pid);
    });
}
