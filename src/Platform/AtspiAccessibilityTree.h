#pragma once

#include "Platform/AccessibilityTree.h"
#include "Platform/AtspiBus.h"
#include "Platform/AtspiElementTable.h"
#include "Platform/AtspiKeyBinding.h"

#include <QHash>
#include <functional>
#include <memory>

class AtspiTreeWorker;
class Clock;

// Other applications' user interfaces through AT-SPI 2, the desktop's accessibility bus, read
// and driven in the attribute, role and action names of AccessibilityTree (mapped in AtspiRoles).
//
// Contract (beyond AccessibilityTree's):
// - application(pid) is the application the registry lists whose bus connection is that process;
//   it is looked up at each read, so an application that registers later is found. This program's
//   own process is never read (its bridge answers on the thread that would be waiting).
// - Every call to another application takes at most AtspiBus::callTimeoutMs; an application that
//   lets one time out is skipped for a while (AtspiBus).
// - "AXChildren" gives at most `maxChildren` children: callers bound depth and visits, this bounds
//   breadth, so a list of a million rows costs no more than its first ones.
// - Texts have their control characters removed at this boundary.
// - A menu item's "AXMenuItemCmdChar" and "AXMenuItemCmdModifiers" are the first of its first
//   `keyBindingActions` actions' key bindings that reads as a combination (AtspiKeyBinding);
//   other roles have none.
// - Reads of one element within `snapshotSeconds` of each other share their answers; any write or
//   action starts afresh. Reading an element's children also asks, all at once, for what a walk
//   reads of each child next (role, state, name, child count): one wait for the lot instead of a
//   round trip per question.
// - readInBackground runs its reads on a thread of its own (AtspiTreeWorker) with another tree
//   on its own connection to the same bus, and carries the elements found over as their object
//   references; the main thread goes on meanwhile. Without a bus it reads at once, as the base.
// - Without an accessibility bus it answers as UnavailableAccessibilityTree does.
class AtspiAccessibilityTree final : public AccessibilityTree
{
public:
    static constexpr qsizetype maxChildren = 1000;
    static constexpr double snapshotSeconds = 0.5;
    static constexpr qsizetype maxSnapshots = 20000;
    // Children asked about at once (four questions each).
    static constexpr qsizetype prefetchBatch = 32;
    // Visits allowed to the searches behind "AXMenuBar" and "AXFocusedUIElement".
    static constexpr int searchBudget = 2000;
    static constexpr int searchDepth = 40;
    // Actions whose key binding is read (a menu item has one or two).
    static constexpr qsizetype keyBindingActions = 4;

    AtspiAccessibilityTree(Clock &clock, QDBusConnection sessionBus);
    // A tree for a thread of its own, on the accessibility bus at `busAddress`; its reads in
    // background run at once, on that thread.
    static std::unique_ptr<AtspiAccessibilityTree> forWorkerThread(Clock &clock, const QString &busAddress);
    ~AtspiAccessibilityTree() override;

    bool isTrusted() const override;
    AXElement application(qint32 pid) override;
    std::optional<AXValue> attribute(const AXElement &element, const QString &name) override;
    int setAttribute(const AXElement &element, const QString &name, const AXValue &value) override;
    int performAction(const AXElement &element, const QString &action) override;
    QStringList actionNames(const AXElement &element) override;
    void readInBackground(const ElementsRead &read, const ElementsReadDone &done) override;

    // The AT-SPI object behind an element of this tree, for another tree on the same bus to take
    // up with elementForReference (an application is the key of its process); nothing for an
    // element of another tree or a forgotten one.
    std::optional<AtspiObject> objectReference(const AXElement &element);
    AXElement elementForReference(const AtspiObject &object) { return elementFor(object); }

    qsizetype knownElements() const { return m_elements.size(); }

private:
    AtspiAccessibilityTree(Clock &clock, std::unique_ptr<AtspiBus> bus, bool readsHere);

    struct Snapshot
    {
        quint64 id = 0;
        double takenAt = -1;
        std::optional<QString> roleName;
        std::optional<QList<quint32>> states;
        QHash<QString, std::optional<QVariant>> properties;
        std::optional<std::optional<QHash<QString, QString>>> attributes;
        std::optional<std::optional<QList<qint32>>> extents;
        std::optional<std::optional<AtspiKeyCombination>> keys;
    };
    struct Target
    {
        AtspiObject object;
        bool application = false;
    };

    std::optional<Target> resolve(const AXElement &element);
    AtspiObject applicationObject(qint32 pid);
    AXElement elementFor(const AtspiObject &object);
    Snapshot &snapshot(quint64 id);
    void forgetSnapshot() { m_snapshots.clear(); }
    void prefetch(const QList<AXElement> &elements, const QList<AtspiObject> &objects);

    std::optional<QString> roleName(const AXElement &element, const AtspiObject &object);
    std::optional<QList<quint32>> states(const AXElement &element, const AtspiObject &object);
    std::optional<QVariant> accessibleProperty(const AXElement &element, const AtspiObject &object,
                                               const QString &name);
    std::optional<QHash<QString, QString>> objectAttributes(const AXElement &element, const AtspiObject &object);
    std::optional<QList<qint32>> extents(const AXElement &element, const AtspiObject &object);
    std::optional<QString> text(const AXElement &element, const AtspiObject &object, const QString &property);

    std::optional<AXValue> elementAttribute(const AXElement &element, const AtspiObject &object, const QString &name);
    std::optional<AXValue> applicationAttribute(const AXElement &element, const AtspiObject &object,
                                                const QString &name);
    std::optional<AXValue> role(const AXElement &element, const AtspiObject &object, bool subrole);
    std::optional<AXValue> value(const AXElement &element, const AtspiObject &object);
    std::optional<AtspiKeyCombination> keyCombination(const AXElement &element, const AtspiObject &object);
    std::optional<AXValue> domIdentifier(const AXElement &element, const AtspiObject &object);
    std::optional<QList<AXElement>> children(const AXElement &element, const AtspiObject &object);
    std::optional<bool> stateValue(const AXElement &element, const AtspiObject &object, int state);
    AXElement windowWithState(const AXElement &application, const AtspiObject &object, bool orFirst);
    AXElement findBelow(const AXElement &start, const std::function<bool(const AXElement &)> &matches);
    std::optional<QList<QStringList>> actions(const AtspiObject &object);
    int answer(const std::optional<QDBusMessage> &reply);

    Clock &m_clock;
    std::unique_ptr<AtspiBus> m_bus;
    UnavailableAccessibilityTree m_unavailable;
    AtspiElementTable m_elements;
    QHash<quint64, Snapshot> m_snapshots;
    bool m_toldManualAccessibility = false;
    bool m_readsHere = false;
    std::unique_ptr<AtspiTreeWorker> m_worker;
};
