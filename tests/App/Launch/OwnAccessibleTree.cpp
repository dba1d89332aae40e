/*
 * Reads one application's accessibility tree over a private, named D-Bus connection to an
 * accessibility bus, with every call blocking for at most three seconds. application() finds the
 * application's bus name by matching each registered root's process id against the given pid, and
 * caches it in m_service. nodes() walks depth first from that root: read() fetches name,
 * description, role and state bits per node, and children() lists the (service, path) pairs below
 * it. find() repeats the whole walk until a node matches or time runs out. Actions are asked for
 * by name and turned into the index DoAction takes.
 */
#include "OwnAccessibleTree.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>
#include <QUuid>

namespace {
const QString ownAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ownActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString ownRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString ownRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr int ownCallTimeoutMs = 3000;
} // namespace

// A fresh UUID in the connection name gives each instance its own connection, since connectToBus
// hands back the existing connection for a name already in use and the destructor would then close
// it under another instance.
OwnAccessibleTree::OwnAccessibleTree(const QString &address, qint64 pid)
    : m_connectionName(QStringLiteral("own-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_bus(QDBusConnection::connectToBus(address, m_connectionName)), m_pid(pid)
{
}

OwnAccessibleTree::~OwnAccessibleTree()
{
    // A named connection stays open until its name is released, so this is what closes the bus.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QList<std::pair<QString, QString>> OwnAccessibleTree::children(const QString &service, const QString &path)
{
    QList<std::pair<QString, QString>> list;
    const QDBusMessage reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, ownAccessibleInterface, QStringLiteral("GetChildren")), QDBus::Block,
        ownCallTimeoutMs);
    // An error reply or timeout gives an empty list, so a node that cannot be asked reads as a
    // leaf instead of stopping the walk.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    // Each array element is a (bus name, object path) structure; a child's bus name can differ
    // from its parent's, and walk() follows it.
    argument.beginArray();
    while (!argument.atEnd()) {
        QString child;
        QDBusObjectPath childPath;
        argument.beginStructure();
        argument >> child >> childPath;
        argument.endStructure();
        list.append({child, childPath.path()});
    }
    argument.endArray();
    return list;
}

OwnAccessibleTree::Node OwnAccessibleTree::read(const QString &service, const QString &path, int depth)
{
    // Fields not filled below keep empty strings and zero states when a call fails; depth is
    // carried so dump() can indent.
    Node node{service, path, {}, {}, {}, 0, depth};
    auto property = [&](const QString &name) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        // Properties.Get takes the interface, then the property name; the answer is a variant
        // inside a QDBusVariant, unwrapped to a string.
        get << ownAccessibleInterface << name;
        const QDBusMessage reply = m_bus.call(get, QDBus::Block, ownCallTimeoutMs);
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().first().value<QDBusVariant>().variant().toString();
    };
    node.name = property(QStringLiteral("Name"));
    node.description = property(QStringLiteral("Description"));
    const QDBusMessage role = m_bus.call(
        QDBusMessage::createMethodCall(service, path, ownAccessibleInterface, QStringLiteral("GetRoleName")), QDBus::Block,
        ownCallTimeoutMs);
    // value(0) on an empty reply gives an invalid QVariant, so the role becomes an empty string.
    node.role = role.arguments().value(0).toString();
    const QDBusMessage states = m_bus.call(
        QDBusMessage::createMethodCall(service, path, ownAccessibleInterface, QStringLiteral("GetState")), QDBus::Block,
        ownCallTimeoutMs);
    if (!states.arguments().isEmpty()) {
        const QDBusArgument argument = states.arguments().first().value<QDBusArgument>();
        QList<uint> words;
        argument >> words;
        // The state set arrives as two 32-bit words, low word first, joined so has() tests bit n
        // directly: focused (12) comes from words[0] as 0x1000, while a bit 33 would be bit 1 of
        // words[1]. Any other length leaves states at zero.
        if (words.size() == 2)
            node.states = quint64(words[0]) | (quint64(words[1]) << 32);
    }
    return node;
}

OwnAccessibleTree::Node OwnAccessibleTree::application()
{
    // The registry is asked again on every call until the application's root appears; after that
    // the cached name is used.
    if (m_service.isEmpty()) {
        for (const auto &[service, path] : children(ownRegistry, ownRootPath)) {
            if (m_bus.interface()->servicePid(service).value() == m_pid) {
                m_service = service;
                break;
            }
        }
    }
    // A Node with an empty path marks "not registered yet"; nodes() tests exactly that.
    if (m_service.isEmpty())
        return {};
    return read(m_service, ownRootPath, 0);
}

void OwnAccessibleTree::walk(const QString &service, const QString &path, int depth, int maxDepth, QList<Node> &out)
{
    out.append(read(service, path, depth));
    // The node at maxDepth is kept but its children are not asked for, so nodes(1) gives the root
    // and its direct children.
    if (depth >= maxDepth)
        return;
    for (const auto &[childService, childPath] : children(service, path))
        walk(childService, childPath, depth + 1, maxDepth, out);
}

QList<OwnAccessibleTree::Node> OwnAccessibleTree::nodes(int maxDepth)
{
    QList<Node> out;
    // application() also fills m_service, which the walk below starts from.
    if (application().path.isEmpty())
        return out;
    walk(m_service, ownRootPath, 0, maxDepth, out);
    return out;
}

std::optional<OwnAccessibleTree::Node> OwnAccessibleTree::find(const std::function<bool(const Node &)> &match,
                                                               int timeoutMs)
{
    std::optional<Node> found;
    (void)QTest::qWaitFor(
        [&] {
            // Each poll repeats the full walk, so controls that appear or change state later are
            // seen; the first match in depth-first order wins, and on timeout found stays empty.
            for (const Node &node : nodes()) {
                if (match(node)) {
                    found = node;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

OwnAccessibleTree::Node OwnAccessibleTree::reread(const Node &node)
{
    return read(node.service, node.path, node.depth);
}

QStringList OwnAccessibleTree::actionNames(const Node &node)
{
    QStringList names;
    const QDBusMessage reply = m_bus.call(
        QDBusMessage::createMethodCall(node.service, node.path, ownActionInterface, QStringLiteral("GetActions")),
        QDBus::Block, ownCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return names;
    // Only the names are kept, in reply order, so a name's position is the index DoAction expects.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name, description, keyBinding;
        argument.beginStructure();
        argument >> name >> description >> keyBinding;
        argument.endStructure();
        names << name;
    }
    argument.endArray();
    return names;
}

bool OwnAccessibleTree::doAction(const Node &node, const QString &action)
{
    // indexOf gives -1 when the name is absent; for ["Press", "Toggle"], asking for "Toggle" sends
    // 1.
    const int index = int(actionNames(node).indexOf(action));
    if (index < 0)
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(node.service, node.path, ownActionInterface, QStringLiteral("DoAction"));
    call << index;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, ownCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

QString OwnAccessibleTree::dump(const QList<Node> &nodes)
{
    QString text;
    for (const Node &node : nodes) {
        QStringList states;
        if (has(node, checked))
            states << QStringLiteral("checked");
        if (has(node, focusable))
            states << QStringLiteral("focusable");
        if (has(node, focused))
            states << QStringLiteral("focused");
        // "hidden" is written when the showing bit is missing, so a line with no braces means
        // showing with none of the three other states.
        if (!has(node, showing))
            states << QStringLiteral("hidden");
        text += QString(node.depth * 2, QLatin1Char(' ')) + node.role + QStringLiteral(" \"") + node.name
            + QLatin1Char('"') + (node.description.isEmpty() ? QString() : QStringLiteral(" [") + node.description + ']')
            + (states.isEmpty() ? QString() : QStringLiteral(" {") + states.join(QLatin1Char(',')) + '}')
            + QLatin1Char('\n');
    }
    return text;
}
