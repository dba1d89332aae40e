/*
 * Builds an in-memory accessibility tree from a JSON fixture and answers the AccessibilityTree
 * calls from it, counting reads, presses and writes. load() walks the fixture through addNode()
 * and valueFrom(), which call each other, so every nested node gets the next id, one above its
 * index in m_nodes. Queries resolve an element to its Node through node(), which turns dropped
 * nodes away, and attribute() also filters hidden children out of lists. A successful AXPress runs
 * the node's onPress effects through applyEffect(), which can set, flip, reveal, hide or drop
 * nodes, so the tree changes between reads as a real application's would.
 */
#include "Platform/FakeAccessibilityTree.h"

#include <QFile>
#include <QJsonDocument>

namespace {
// Elements of applications the fixture doesn't know: a real element, but nothing can be read.
constexpr quint64 unknownApplicationBit = quint64(1) << 63;

// Roles that get AXPress when a node lists no actions; addNode() asks this only when the "actions"
// key is absent, so an explicit empty list keeps a button unpressable.
bool pressableByDefault(const QString &role)
{
    return role == QLatin1String("AXButton") || role == QLatin1String("AXCheckBox")
        || role == QLatin1String("AXMenuItem") || role == QLatin1String("AXMenuBarItem");
}
} // namespace

// Keeps the reason for error() and returns false so callers can write return fail(...); callers
// returning an id or an optional use the comma operator to yield 0 or nullopt instead.
bool FakeAccessibilityTree::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool FakeAccessibilityTree::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1").arg(path));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An unparsable file gives a null document and valid JSON whose top level isn't an object both
    // stop here.
    if (!document.isObject())
        return fail(QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString()));
    return load(document.object());
}

// Nothing is cleared first, so a second load adds to the nodes, names and applications already
// held, and a repeated id name fails as used twice.
bool FakeAccessibilityTree::load(const QJsonObject &fixture)
{
    // toBool(true) gives true when "trusted" is absent or not a Boolean.
    m_trusted = fixture.value(QLatin1String("trusted")).toBool(true);
    const QJsonObject applications = fixture.value(QLatin1String("applications")).toObject();
    for (auto it = applications.begin(); it != applications.end(); ++it) {
        bool isNumber = false;
        // Keys of "applications" are pids as text: "501" becomes 501, while "abc" or a value that
        // isn't an object stops the load.
        const qint32 pid = it.key().toInt(&isNumber);
        if (!isNumber || !it.value().isObject())
            return fail(QStringLiteral("application \"%1\" needs a pid key and a node").arg(it.key()));
        // Loading stops at the first bad application; nodes added before it stay in the tree.
        if (!addApplication(pid, it.value().toObject()))
            return false;
    }
    return true;
}

bool FakeAccessibilityTree::addApplication(qint32 pid, const QJsonObject &node)
{
    // The path "app 501" prefixes every error message for nodes under this application.
    const quint64 id = addNode(node, QStringLiteral("app %1").arg(pid));
    if (id == 0)
        return false;
    // A pid loaded again points to its new node; the old nodes and their names stay in m_nodes and
    // m_named.
    m_applications.insert(pid, id);
    return true;
}

quint64 FakeAccessibilityTree::addNode(const QJsonObject &object, const QString &path)
{
    // The node is appended before its keys are read, so its id is the size after the push: the
    // first node is 1 and nodes created while filling it get 2, 3 and so on, which leaves 0 free
    // to mean failure.
    m_nodes.push_back(Node());
    const quint64 id = m_nodes.size();
    // Children are added while this node is filled, so it's reached by index, never by a
    // reference that a growing vector would invalidate.
    auto at = [this, id]() -> Node & { return m_nodes[id - 1]; };
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // An attribute value may itself be a node; valueFrom() then calls back into addNode() with
        // a path such as "app 501.AXChildren[0]".
        if (key.startsWith(QLatin1String("AX"))) {
            std::optional<AXValue> value = valueFrom(it.value(), path + QLatin1Char('.') + key);
            // On failure the half-filled node stays in m_nodes; only the returned 0 reports it.
            if (!value)
                return 0;
            at().attributes.insert(key, std::move(*value));
        } else if (key == QLatin1String("id")) {
            at().name = it.value().toString();
            // m_named is one map for the whole tree, so a name must be unique across every
            // application.
            if (m_named.contains(at().name))
                return fail(QStringLiteral("%1: id \"%2\" used twice").arg(path, at().name)), 0;
            m_named.insert(at().name, id);
        } else if (key == QLatin1String("hidden")) {
            at().hidden = it.value().toBool();
        } else if (key == QLatin1String("actions")) {
            for (const QJsonValue &action : it.value().toArray())
                at().actions.append(action.toString());
        } else if (key == QLatin1String("pressResult")) {
            at().pressResult = it.value().toInt();
        } else if (key == QLatin1String("setResult")) {
            at().setResult = it.value().toInt();
        } else if (key == QLatin1String("onPress")) {
            // Effects are stored as raw JSON and parsed only when a press runs them, so mistakes
            // in them show up then, not at load.
            at().onPress = it.value().toArray();
        } else {
            return fail(QStringLiteral("%1: unknown key \"%2\"").arg(path, key)), 0;
        }
    }
    // The role must be a text attribute for the default action, so a numeric AXRole gives no
    // AXPress.
    if (!object.contains(QLatin1String("actions"))) {
        const auto role = at().attributes.constFind(QStringLiteral("AXRole"));
        if (role != at().attributes.constEnd() && std::holds_alternative<QString>(*role)
            && pressableByDefault(std::get<QString>(*role)))
            at().actions.append(QStringLiteral("AXPress"));
    }
    return id;
}

// Booleans become 1.0 or 0.0, so "AXEnabled": true reads back as the number 1. An object whose
// only key is "point" or "size" with two numbers is a point or size; any other object is parsed as
// a node, so {"point": [1]} fails there as an unknown key.
std::optional<AXValue> FakeAccessibilityTree::valueFrom(const QJsonValue &value, const QString &path)
{
    switch (value.type()) {
    case QJsonValue::String:
        return AXValue(value.toString());
    case QJsonValue::Double:
        return AXValue(value.toDouble());
    case QJsonValue::Bool:
        return AXValue(value.toBool() ? 1.0 : 0.0);
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        const QJsonArray point = object.value(QLatin1String("point")).toArray();
        const QJsonArray size = object.value(QLatin1String("size")).toArray();
        if (object.size() == 1 && point.size() == 2)
            return AXValue(QPointF(point.at(0).toDouble(), point.at(1).toDouble()));
        if (object.size() == 1 && size.size() == 2)
            return AXValue(QSizeF(size.at(0).toDouble(), size.at(1).toDouble()));
        const quint64 id = addNode(object, path);
        if (id == 0)
            return std::nullopt;
        return AXValue(AXElement(this, id));
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // A list is a list of texts when its first item is a string; an empty array falls through
        // and gives an empty element list.
        if (!array.isEmpty() && array.first().isString()) {
            QStringList texts;
            for (const QJsonValue &text : array)
                texts.append(text.toString());
            return AXValue(texts);
        }
        QList<AXElement> elements;
        int index = 0;
        for (const QJsonValue &child : array) {
            if (!child.isObject())
                return fail(QStringLiteral("%1[%2]: a list holds nodes or texts").arg(path).arg(index)), std::nullopt;
            const quint64 id = addNode(child.toObject(), QStringLiteral("%1[%2]").arg(path).arg(index++));
            if (id == 0)
                return std::nullopt;
            elements.append(AXElement(this, id));
        }
        return AXValue(elements);
    }
    // JSON null lands here, so an attribute can't be loaded as null; only an effect's null "value"
    // removes one.
    default:
        return fail(QStringLiteral("%1: unsupported value").arg(path)), std::nullopt;
    }
}

// Gives null for elements of another tree, id 0, ids past the end (such as unknown applications'
// high-bit ids) and dropped nodes. Hidden nodes are still returned, so a hidden element already
// held can still be read and pressed.
FakeAccessibilityTree::Node *FakeAccessibilityTree::node(const AXElement &element)
{
    if (element.tree() != this || element.id() == 0 || element.id() > m_nodes.size())
        return nullptr;
    Node &found = m_nodes[element.id() - 1];
    return found.dropped ? nullptr : &found;
}

AXElement FakeAccessibilityTree::element(const QString &id)
{
    const auto found = m_named.constFind(id);
    // Hidden elements are still found by name; only dropped ones give a null element.
    if (found == m_named.constEnd() || m_nodes[*found - 1].dropped)
        return {};
    return AXElement(this, *found);
}

AXElement FakeAccessibilityTree::application(qint32 pid)
{
    const auto found = m_applications.constFind(pid);
    if (found != m_applications.constEnd())
        return AXElement(this, *found);
    // An unknown pid still yields an element, with bit 63 set over the pid (501 gives 2^63 + 501);
    // node() rejects that id, so every read on it comes back empty.
    return AXElement(this, unknownApplicationBit | quint32(pid));
}

std::optional<AXValue> FakeAccessibilityTree::attribute(const AXElement &element, const QString &name)
{
    // Counted before any check, so reads while untrusted or on invalid elements still show in the
    // budget tests see.
    ++m_reads;
    ++m_readsByName[name];
    Node *found = m_trusted ? node(element) : nullptr;
    if (!found)
        return std::nullopt;
    const auto value = found->attributes.constFind(name);
    if (value == found->attributes.constEnd())
        return std::nullopt;
    // Lists are filtered at read time, so revealing or hiding a child changes the next read
    // without touching the stored list.
    if (const auto *list = std::get_if<QList<AXElement>>(&*value)) {
        QList<AXElement> shown;
        shown.reserve(list->size());
        for (const AXElement &child : *list) {
            const Node &childNode = m_nodes[child.id() - 1];
            if (!childNode.hidden && !childNode.dropped)
                shown.append(child);
        }
        return AXValue(shown);
    }
    // A single element attribute whose node is hidden or dropped reads as absent, like a missing
    // attribute.
    if (const auto *single = std::get_if<AXElement>(&*value)) {
        const Node &target = m_nodes[single->id() - 1];
        if (target.hidden || target.dropped)
            return std::nullopt;
    }
    return *value;
}

int FakeAccessibilityTree::setAttribute(const AXElement &element, const QString &name, const AXValue &value)
{
    if (!m_trusted)
        return AXError::apiDisabled;
    Node *found = node(element);
    if (!found)
        return AXError::invalidElement;
    // The write is recorded only after the trust and element checks, as "micButton.AXValue" or
    // "#3.AXValue", even when setResult then refuses it and the stored value stays.
    m_writes.append(label(element.id()) + QLatin1Char('.') + name);
    if (found->setResult == AXError::success)
        found->attributes.insert(name, value);
    return found->setResult;
}

int FakeAccessibilityTree::performAction(const AXElement &element, const QString &action)
{
    if (!m_trusted)
        return AXError::apiDisabled;
    Node *found = node(element);
    if (!found)
        return AXError::invalidElement;
    // Errors come in the order trust, element, supported action; actions other than AXPress then
    // succeed with no record and no effects.
    if (!found->actions.contains(action))
        return AXError::actionUnsupported;
    if (action != QLatin1String("AXPress"))
        return AXError::success;
    // Recorded before pressResult is looked at, so a refused press still counts.
    m_presses.append(label(element.id()));
    const int result = found->pressResult;
    if (result != AXError::success)
        return result;
    const QJsonArray effects = found->onPress; // an effect may drop the pressed node itself
    // Each effect's result is dropped: a failing one leaves its message in error(), the rest still
    // run and the press answers success.
    for (const QJsonValue &effect : effects)
        applyEffect(effect.toObject(), element);
    return AXError::success;
}

// Untrusted trees and invalid or dropped elements list no actions; hidden elements still list
// theirs.
QStringList FakeAccessibilityTree::actionNames(const AXElement &element)
{
    Node *found = m_trusted ? node(element) : nullptr;
    return found ? found->actions : QStringList();
}

// A string "target" is looked up by name; otherwise the pressed element goes through node(), so an
// absent or dropped pressed element gives null.
FakeAccessibilityTree::Node *FakeAccessibilityTree::target(const QJsonObject &effect, const AXElement &pressed)
{
    const QJsonValue name = effect.value(QLatin1String("target"));
    if (name.isString()) {
        const auto found = m_named.constFind(name.toString());
        return found == m_named.constEnd() ? nullptr : &m_nodes[*found - 1];
    }
    return node(pressed);
}

bool FakeAccessibilityTree::applyEffect(const QJsonObject &effect, const AXElement &pressed)
{
    auto named = [this](const QJsonValue &name) -> Node * {
        const auto found = m_named.constFind(name.toString());
        return found == m_named.constEnd() ? nullptr : &m_nodes[*found - 1];
    };
    // Keys are tried in a fixed order, reveal, hide, drop, then set and flip on the target, so an
    // effect holding both "reveal" and "set" only reveals.
    if (effect.contains(QLatin1String("reveal")) || effect.contains(QLatin1String("hide"))) {
        const bool reveal = effect.contains(QLatin1String("reveal"));
        Node *found = named(effect.value(reveal ? QLatin1String("reveal") : QLatin1String("hide")));
        if (!found)
            return fail(QStringLiteral("effect names no element"));
        found->hidden = !reveal;
        return true;
    }
    if (effect.contains(QLatin1String("drop"))) {
        const auto found = m_named.constFind(effect.value(QLatin1String("drop")).toString());
        if (found == m_named.constEnd())
            return fail(QStringLiteral("effect names no element"));
        // Dropping is permanent: nothing clears the flag, and revealing a dropped node only clears
        // hidden.
        dropSubtree(*found);
        return true;
    }
    Node *found = target(effect, pressed);
    if (!found)
        return fail(QStringLiteral("effect names no element"));
    if (effect.contains(QLatin1String("set"))) {
        const QString attribute = effect.value(QLatin1String("set")).toString();
        const QJsonValue value = effect.value(QLatin1String("value"));
        // A null or missing "value" removes the attribute, so {"set": "AXTitle"} deletes it too.
        if (value.isNull() || value.isUndefined()) {
            found->attributes.remove(attribute);
            return true;
        }
        // A node object as the value adds new nodes to m_nodes, as at load time.
        std::optional<AXValue> parsed = valueFrom(value, attribute);
        if (!parsed)
            return false;
        found->attributes.insert(attribute, *parsed);
        return true;
    }
    if (effect.contains(QLatin1String("flip"))) {
        const QString attribute = effect.value(QLatin1String("flip")).toString();
        const QJsonArray values = effect.value(QLatin1String("values")).toArray();
        if (values.isEmpty())
            return fail(QStringLiteral("flip needs values"));
        // The next value follows the first entry equal to the current one and wraps: with ["Mute",
        // "Unmute"], "Mute" becomes "Unmute" and "Unmute" becomes "Mute". A missing attribute or
        // one matching no entry takes the first value.
        int next = 0;
        const auto current = found->attributes.constFind(attribute);
        for (int i = 0; current != found->attributes.constEnd() && i < values.size(); ++i) {
            std::optional<AXValue> candidate = valueFrom(values.at(i), attribute);
            if (candidate && *candidate == *current) {
                next = (i + 1) % values.size();
                break;
            }
        }
        std::optional<AXValue> parsed = valueFrom(values.at(next), attribute);
        if (!parsed)
            return false;
        found->attributes.insert(attribute, *parsed);
        return true;
    }
    return fail(QStringLiteral("unknown effect"));
}

// Marks the node and every node reached through its element and element-list attributes as
// dropped; the early return stops a node that two attributes lead to from being walked twice.
void FakeAccessibilityTree::dropSubtree(quint64 id)
{
    Node &dropped = m_nodes[id - 1];
    if (dropped.dropped)
        return;
    dropped.dropped = true;
    for (const AXValue &value : std::as_const(dropped.attributes)) {
        if (const auto *list = std::get_if<QList<AXElement>>(&value)) {
            for (const AXElement &child : *list)
                dropSubtree(child.id());
        } else if (const auto *single = std::get_if<AXElement>(&value)) {
            if (single->tree() == this && single->id() > 0 && single->id() <= m_nodes.size())
                dropSubtree(single->id());
        }
    }
}

// Unnamed nodes are labelled by id, so the third node created reads "#3".
QString FakeAccessibilityTree::label(quint64 id) const
{
    const QString &name = m_nodes[id - 1].name;
    return name.isEmpty() ? QStringLiteral("#%1").arg(id) : name;
}

// Only counters and logs are cleared; nodes, their hidden and dropped state and trust stay as they
// are.
void FakeAccessibilityTree::resetCounts()
{
    m_reads = 0;
    m_readsByName.clear();
    m_presses.clear();
    m_writes.clear();
}
