#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

class AccessibilityTree;

// One element of another application's user-interface tree (an application, a window, a
// control), as the accessibility service hands it out. A null element stands for "none".
// It is a plain handle: it stays valid as a value when the control goes away, but every read
// of a vanished element fails. Elements must not outlive the tree that made them.
class AXElement
{
public:
    AXElement() = default;
    AXElement(AccessibilityTree *tree, quint64 id) : m_tree(tree), m_id(id) {}

    bool isNull() const { return m_tree == nullptr; }
    AccessibilityTree *tree() const { return m_tree; }
    quint64 id() const { return m_id; }

    bool operator==(const AXElement &) const = default;

private:
    AccessibilityTree *m_tree = nullptr;
    quint64 m_id = 0;
};

inline size_t qHash(const AXElement &element, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(element.tree()), element.id());
}

// The value of one attribute. Numbers (Booleans included) are doubles; a point and a size are
// the values of "AXPosition" and "AXSize"; a list of texts is what "AXDOMClassList" holds.
using AXValue = std::variant<QString, double, AXElement, QList<AXElement>, QPointF, QSizeF, QStringList>;

// Result codes of the accessibility service, as its callers see them.
namespace AXError {
constexpr int success = 0;
constexpr int failure = -25200;
constexpr int cannotComplete = -25204;
constexpr int attributeUnsupported = -25205;
constexpr int actionUnsupported = -25206;
constexpr int invalidElement = -25202;
constexpr int apiDisabled = -25211;
} // namespace AXError

// Reading and driving the user interface of other applications through the system's
// accessibility service: the trees of Teams, Zoom, Discord, browsers and chat applications.
//
// Contract:
// - Everything is synchronous and runs on the main thread; each call may block for as long as
//   the other application takes to answer, so callers bound their searches (see
//   AccessibilityHelpers.h). Only readInBackground may run its read elsewhere.
// - application(pid) always gives an element; whether it can be read is another matter.
// - A failed read (no permission, the element went away, the attribute is missing) gives
//   nothing; writes and actions give an AXError code, success being 0.
// - isTrusted() tells whether this program may use the service at all.
// - The tree that shared() gives lives for the whole process.
class AccessibilityTree
{
public:
    virtual ~AccessibilityTree() = default;

    // The tree for this system unless replaced: the desktop's accessibility bus (AT-SPI).
    static AccessibilityTree &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(AccessibilityTree *tree);

    virtual bool isTrusted() const = 0;
    virtual AXElement application(qint32 pid) = 0;
    virtual std::optional<AXValue> attribute(const AXElement &element, const QString &name) = 0;
    virtual int setAttribute(const AXElement &element, const QString &name, const AXValue &value) = 0;
    virtual int performAction(const AXElement &element, const QString &action) = 0;
    virtual QStringList actionNames(const AXElement &element) = 0;

    // A read of many elements (a walk through a large tree) that the tree may run off the calling
    // thread. `read` walks the tree it is given, which may be another instance on another thread:
    // it uses nothing but that tree and what it captured by value, and returns elements of that
    // tree. `done` gets them on the calling thread, in the same order, as elements of this tree
    // (a null one stays null, one that can't be carried over becomes null). Here both run at
    // once, before this returns; a tree that reads elsewhere calls `done` later from the event
    // loop, and never once it is destroyed.
    using ElementsRead = std::function<QList<AXElement>(AccessibilityTree &tree)>;
    using ElementsReadDone = std::function<void(const QList<AXElement> &elements)>;
    virtual void readInBackground(const ElementsRead &read, const ElementsReadDone &done);
};

// No way into other applications' trees (no accessibility bus): not trusted, every read empty,
// every write and action refused as the service does when access is off.
class UnavailableAccessibilityTree final : public AccessibilityTree
{
public:
    bool isTrusted() const override { return false; }
    AXElement application(qint32 pid) override { return AXElement(this, quint64(quint32(pid))); }
    std::optional<AXValue> attribute(const AXElement &, const QString &) override { return std::nullopt; }
    int setAttribute(const AXElement &, const QString &, const AXValue &) override { return AXError::apiDisabled; }
    int performAction(const AXElement &, const QString &) override { return AXError::apiDisabled; }
    QStringList actionNames(const AXElement &) override { return {}; }
};
