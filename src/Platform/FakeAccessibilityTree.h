#pragma once

#include "Platform/AccessibilityTree.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <vector>

// For tests and tools: other applications' trees from a JSON fixture, with scripted effects of a
// press and counts of every read, so search budgets and depths are exercised for real.
//
// Fixture format:
//   {"trusted": true,
//    "applications": {"501": NODE, …}}            pid → the application element
// A NODE is an object whose keys starting with "AX" are attributes:
//   "AXTitle": "Mute"                             text
//   "AXValue": 1, "AXEnabled": true               number (a Boolean counts as 0 or 1)
//   "AXPosition": {"point": [x, y]}               point;  "AXSize": {"size": [w, h]} size
//   "AXMenuBar": NODE                              one element
//   "AXChildren": [NODE, …], "AXWindows": [NODE, …] list of elements
//   "AXDOMClassList": ["a", "b"]                  list of texts
// and these other keys:
//   "id": "micButton"           name for effects and for tests to find the element
//   "hidden": true              left out of every list until an effect reveals it
//   "actions": ["AXPress"]      the actions it has; buttons, check boxes and menu items have
//                               "AXPress" unless they say otherwise
//   "pressResult": -25200       what AXPress answers (default 0 when it has the action)
//   "setResult": -25205         what a write answers (default 0)
//   "onPress": [EFFECT, …]      run in order after a successful AXPress
// An EFFECT names its target by "id" ("target"; the pressed element when absent):
//   {"set": "AXTitle", "value": "Unmute", "target": "micButton"}   null removes the attribute
//   {"flip": "AXTitle", "values": ["Mute", "Unmute"]}              moves to the next value
//   {"reveal": "panel"}   {"hide": "panel"}   {"drop": "panel"}     drop removes it for good
//
// A malformed fixture is a test error: load() returns false and error() says where.
class FakeAccessibilityTree final : public AccessibilityTree
{
public:
    FakeAccessibilityTree() = default;

    bool load(const QJsonObject &fixture);
    bool loadFile(const QString &path);
    QString error() const { return m_error; }

    // Adds (or replaces) the application element of `pid`.
    bool addApplication(qint32 pid, const QJsonObject &node);
    void setTrusted(bool trusted) { m_trusted = trusted; }

    // The element a fixture named with "id" (null when there is none).
    AXElement element(const QString &id);
    // Runs one effect as if a press had triggered it (tests that script changes in between).
    bool applyEffect(const QJsonObject &effect, const AXElement &pressed = {});

    int readCount() const { return m_reads; }
    int readCount(const QString &attribute) const { return m_readsByName.value(attribute); }
    int pressCount() const { return m_presses.size(); }
    // Ids (or "#<number>" for unnamed elements) of the pressed elements, in order.
    QStringList presses() const { return m_presses; }
    // "<id>.<attribute>" of every write, in order.
    QStringList writes() const { return m_writes; }
    void resetCounts();

    bool isTrusted() const override { return m_trusted; }
    AXElement application(qint32 pid) override;
    std::optional<AXValue> attribute(const AXElement &element, const QString &name) override;
    int setAttribute(const AXElement &element, const QString &name, const AXValue &value) override;
    int performAction(const AXElement &element, const QString &action) override;
    QStringList actionNames(const AXElement &element) override;

private:
    struct Node
    {
        QString name;
        QHash<QString, AXValue> attributes;
        QStringList actions;
        int pressResult = 0;
        int setResult = 0;
        QJsonArray onPress;
        bool hidden = false;
        bool dropped = false;
    };

    quint64 addNode(const QJsonObject &object, const QString &path);
    std::optional<AXValue> valueFrom(const QJsonValue &value, const QString &path);
    Node *node(const AXElement &element);
    Node *target(const QJsonObject &effect, const AXElement &pressed);
    void dropSubtree(quint64 id);
    bool fail(const QString &why);
    QString label(quint64 id) const;

    bool m_trusted = true;
    std::vector<Node> m_nodes; // element id n is m_nodes[n - 1]
    QHash<QString, quint64> m_named;
    QHash<qint32, quint64> m_applications;
    QString m_error;
    int m_reads = 0;
    QHash<QString, int> m_readsByName;
    QStringList m_presses;
    QStringList m_writes;
};
