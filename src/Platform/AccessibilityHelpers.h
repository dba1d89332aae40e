#pragma once

#include "Platform/AccessibilityTree.h"
#include "Platform/Workspace.h"

#include <functional>
#include <optional>

class KeyPoster;
class Scheduler;

// Small helpers over AccessibilityTree shared by every driver of another application's user
// interface (meeting monitor and controls, invitation answers, chat drivers): typed attribute
// readers, text cleaning and bounded depth-first searches. They keep no state and never report
// errors: a failed read is an absent result. Main thread only, like the tree.

// Typed readers: the attribute's value when the read works and the value has that type.
std::optional<QString> axString(const AXElement &element, const QString &attribute);
std::optional<QList<AXElement>> axElementArray(const AXElement &element, const QString &attribute);
std::optional<QList<AXElement>> axElements(const AXElement &element, const QString &attribute);
AXElement axElement(const AXElement &element, const QString &attribute); // null when none
std::optional<double> axNumber(const AXElement &element, const QString &attribute);

template <typename T> std::optional<T> axAttribute(const AXElement &element, const QString &attribute)
{
    if (element.isNull())
        return std::nullopt;
    std::optional<AXValue> value = element.tree()->attribute(element, attribute);
    if (!value)
        return std::nullopt;
    if (const T *typed = std::get_if<T>(&*value))
        return *typed;
    return std::nullopt;
}

// axString without format characters, trimmed; nothing when that leaves an empty text.
std::optional<QString> axText(const AXElement &element, const QString &attribute);
// A control's label: the cleaned "AXTitle", else the cleaned "AXDescription", else empty (also
// for a null element).
QString axLabel(const AXElement &element);
// The text of a call-duration element: cleaned "AXValue", else "AXTitle", else "AXDescription".
std::optional<QString> axTimerText(const AXElement &element);

using AXPredicate = std::function<bool(const AXElement &)>;
using AXSearchStep = std::function<AXElement(const AXElement &child, int depth, int &budget)>;

// Depth-first pre-order search. Each visited element costs one unit of `budget`, which the caller
// may share between searches (a budget of N visits at most N elements across all of them); a
// search started at depth d looks at d + 1 levels. The first element `matches` accepts, or null.
AXElement axFindFirst(const AXElement &element, int depth, int &budget, const AXPredicate &matches);
// The same walk with the search of each child given by `step` (a caller's own recursion).
AXElement axSearch(const AXElement &element, int depth, int &budget, const AXPredicate &matches,
                   const AXSearchStep &step);

// Posts a key press (down, then up) with `flags` to the process `pid`, only while it is the
// frontmost application; 0.2 s later gives the focus back to `previous` when that is another
// application. When `pid` is not frontmost nothing is posted and nothing re-activated.
void pressKey(qint32 pid, quint16 keyCode, quint64 flags, const std::optional<RunningApplication> &previous,
              Workspace &workspace, KeyPoster &keys, Scheduler &scheduler);
