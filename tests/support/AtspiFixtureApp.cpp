// Another program's user interface as the accessibility bus shows it: an application that puts a
// tree of controls on the AT-SPI bus, registers with the registry, and records presses.
//
//   atspi-fixture-app --tree FILE     controls from a JSON file (below)
//   atspi-fixture-app --wide N        a window with N labels side by side
//   atspi-fixture-app --deep N        a chain of N nested panels, the last one a "Mute" button
//   atspi-fixture-app --grid N        N controls, ten children to a panel (a large chat client)
// The bus: AT_SPI_BUS_ADDRESS, else org.a11y.Bus on the session bus. A last argument "--record"
// makes the process itself record from the sound server (PULSE_SERVER), as a call does.
//
// A JSON node: {"key": "mute", "role": "push button", "name": "Mute", "description": "…",
//   "id": "mic-button", "states": ["checkable", "checked", "active", "focused"],
//   "actions": ["press"], "keys": "<Control><Shift>s" (the actions' key binding; with
//   "keysByIndex": true only GetKeyBinding gives it, as Qt does), "text": "…", "extents": [x, y, w, h],
//   "onPress": {"toggle": true} or {"names": ["Mute", "Unmute"]}, "children": [NODE…]}
// The top node is the application; its children are the windows.
//
// Prints "ready" once registered and "pressed KEY" for each press. Commands on standard input:
// "drop KEY" removes a control and everything in it, "hang" stops answering for good.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <pulse/simple.h>

#include <cstdio>
#include <thread>
#include <unistd.h>

// An AT-SPI object reference: the owning bus name and object path, marshalled as a struct of a
// string and an object path, the shape AT-SPI uses for parents and children.
struct FixtureReference
{
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(FixtureReference)

struct FixtureAction
{
    // One entry of GetActions: name, localized name and key binding, in that order on the wire.
    QString name;
    QString localized;
    QString keys;
};
Q_DECLARE_METATYPE(FixtureAction)

struct FixtureRect
{
    // Extents as four 32-bit integers, x, y, width, height, all 0 when a node gives none.
    qint32 x = 0, y = 0, width = 0, height = 0;
};
Q_DECLARE_METATYPE(FixtureRect)

QDBusArgument &operator<<(QDBusArgument &argument, const FixtureReference &value)
{
    // The field order inside each struct fixes the D-Bus signature; each >> must read in the same
    // order as its << writes.
    argument.beginStructure();
    argument << value.service << value.path;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, FixtureReference &value)
{
    argument.beginStructure();
    argument >> value.service >> value.path;
    argument.endStructure();
    return argument;
}
QDBusArgument &operator<<(QDBusArgument &argument, const FixtureAction &value)
{
    argument.beginStructure();
    argument << value.name << value.localized << value.keys;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, FixtureAction &value)
{
    argument.beginStructure();
    argument >> value.name >> value.localized >> value.keys;
    argument.endStructure();
    return argument;
}
QDBusArgument &operator<<(QDBusArgument &argument, const FixtureRect &value)
{
    argument.beginStructure();
    argument << value.x << value.y << value.width << value.height;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, FixtureRect &value)
{
    argument.beginStructure();
    argument >> value.x >> value.y >> value.width >> value.height;
    argument.endStructure();
    return argument;
}

namespace {
// Every object lives under this path; the tree is registered for it with SubPath, so one handler
// answers all of them.
const QString base = QStringLiteral("/org/a11y/atspi/accessible");
// The application's own object, the one handed to the registry.
const QString rootPath = base + QStringLiteral("/root");

// AT-SPI state numbers the fixtures use.
const QHash<QString, int> stateNumbers = {{QStringLiteral("active"), 1},     {QStringLiteral("checked"), 4},
                                          {QStringLiteral("enabled"), 8},    {QStringLiteral("focused"), 12},
                                          {QStringLiteral("pressed"), 20},   {QStringLiteral("sensitive"), 24},
                                          {QStringLiteral("showing"), 25},   {QStringLiteral("visible"), 30},
                                          {QStringLiteral("checkable"), 41}};

// One accessible as the handlers report it; JSON nodes are stored, generated ones are rebuilt on
// each request.
struct Node
{
    QString key;
    QString role = QStringLiteral("panel");
    QString name;
    QString description;
    QString id;
    QString text;
    QSet<QString> states;
    QStringList actions;
    QString keys;
    // When set, GetActions leaves the key empty and only GetKeyBinding reports keys.
    bool keysByIndex = false;
    FixtureRect extents;
    QJsonObject onPress;
    // Path of the parent; empty for the application, which then reports the null reference as its
    // parent.
    QString parent;
    QStringList children; // paths
    qint64 wideChildren = 0; // a generated row of this many labels instead of `children`
};

// Answers every D-Bus call under base, either from a JSON tree held in nodes or from a tree
// computed out of generated and size.
class FixtureTree final : public QDBusVirtualObject
{
public:
    QHash<QString, Node> nodes; // path → node
    QString generated;          // "wide", "deep", "grid" or empty
    // Count of generated objects including the window n0: N + 1 for the command-line N.
    qint64 size = 0;
    // Unique bus name put into every reference the tree hands out.
    QString service;
    // Next number for a JSON child path; starts at 1 because the application uses rootPath.
    int nextPath = 1;

    // Builds one node and, recursively, its children, which are numbered before their own
    // descendants. Missing keys give empty strings, a missing role keeps panel, and extents need
    // exactly four numbers. The node is stored only after its children, under path, which is
    // returned so the parent can list it.
    QString addJson(const QJsonObject &json, const QString &parent, const QString &path)
    {
        Node node;
        node.key = json.value(QStringLiteral("key")).toString();
        node.role = json.value(QStringLiteral("role")).toString(node.role);
        node.name = json.value(QStringLiteral("name")).toString();
        node.description = json.value(QStringLiteral("description")).toString();
        node.id = json.value(QStringLiteral("id")).toString();
        node.text = json.value(QStringLiteral("text")).toString();
        for (const QJsonValue &state : json.value(QStringLiteral("states")).toArray())
            node.states.insert(state.toString());
        for (const QJsonValue &action : json.value(QStringLiteral("actions")).toArray())
            node.actions.append(action.toString());
        node.keys = json.value(QStringLiteral("keys")).toString();
        node.keysByIndex = json.value(QStringLiteral("keysByIndex")).toBool();
        const QJsonArray box = json.value(QStringLiteral("extents")).toArray();
        if (box.size() == 4)
            node.extents = FixtureRect{box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt()};
        node.onPress = json.value(QStringLiteral("onPress")).toObject();
        node.parent = parent;
        for (const QJsonValue &child : json.value(QStringLiteral("children")).toArray())
            node.children.append(addJson(child.toObject(), path, base + QLatin1Char('/') + QString::number(nextPath++)));
        nodes.insert(path, node);
        return path;
    }

    // In JSON mode only stored nodes exist; in generated mode every path, the root too, is
    // computed, because nodes stays empty there.
    std::optional<Node> nodeAt(const QString &path) const
    {
        if (generated.isEmpty() || path == rootPath) {
            if (const auto found = nodes.constFind(path); found != nodes.constEnd())
                return *found;
            if (generated.isEmpty())
                return std::nullopt;
        }
        return generatedNode(path);
    }

    // Derives a node from its path alone, so even a very large N costs nothing until a node is
    // asked for.
    std::optional<Node> generatedNode(const QString &path) const
    {
        auto pathOf = [](qint64 index) { return base + QStringLiteral("/n") + QString::number(index); };
        Node node;
        qint64 index = -1;
        if (path == rootPath) {
            node.role = QStringLiteral("application");
            node.name = QStringLiteral("Fixture");
            node.children = {pathOf(0)};
            return node;
        }
        if (!path.startsWith(base + QStringLiteral("/n")))
            return std::nullopt;
        bool ok = false;
        // Skips base plus the two characters of /n; a path with trailing text, or an index at or
        // past size, gives no node.
        index = path.mid(base.size() + 2).toLongLong(&ok);
        if (!ok || index < 0 || index >= size)
            return std::nullopt;
        // Window n0 hangs off the root; every other node defaults to a child of the window, which
        // the deep and grid branches then override.
        node.parent = index == 0 ? rootPath : pathOf(0);
        if (index == 0) {
            node.role = QStringLiteral("frame");
            node.name = QStringLiteral("Fixture window");
            node.states = {QStringLiteral("active")};
        }
        if (generated == QLatin1String("wide")) {
            if (index == 0) {
                // The window reports size − 1 labels, n1 onward, through wideChildren instead of a
                // stored list.
                node.wideChildren = size - 1;
            } else {
                node.role = QStringLiteral("label");
                node.name = QStringLiteral("item ") + QString::number(index);
            }
        } else if (generated == QLatin1String("deep")) {
            // Each panel's parent is the one before; the last, unless it is the window itself,
            // becomes the Mute button with a press action.
            node.parent = index == 0 ? rootPath : pathOf(index - 1);
            if (index + 1 < size)
                node.children = {pathOf(index + 1)};
            else if (index > 0) {
                node.role = QStringLiteral("push button");
                node.name = QStringLiteral("Mute");
                node.actions = {QStringLiteral("press")};
            }
        } else {
            // Node i holds 10i + 1 to 10i + 10, and (i − 1) / 10 finds its parent. With N = 25
            // (size 26) the window holds n1 to n10, n1 holds n11 to n20, n2 holds n21 to n25, and
            // n21's parent is (21 − 1) / 10 = 2.
            node.parent = index == 0 ? rootPath : pathOf((index - 1) / 10);
            for (qint64 child = index * 10 + 1; child <= index * 10 + 10 && child < size; ++child)
                node.children.append(pathOf(child));
            // Leaves other than the window become controls: every third index a Reaction button,
            // the rest message labels.
            if (index > 0 && node.children.isEmpty()) {
                node.role = index % 3 == 0 ? QStringLiteral("push button") : QStringLiteral("label");
                node.name = index % 3 == 0 ? QStringLiteral("Reaction ") + QString::number(index)
                                           : QStringLiteral("message ") + QString::number(index);
            }
        }
        return node;
    }

    // No introspection data is offered for any path.
    QString introspect(const QString &) const override { return QString(); }

    // Always returns true after sending its own reply, so each call gets exactly one answer. A
    // path with no node, such as one removed by drop, gets UnknownObject; a method answer() does
    // not handle gets UnknownMethod.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const std::optional<Node> node = nodeAt(message.path());
        if (!node) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                                     QStringLiteral("gone")));
            return true;
        }
        const QVariantList reply = answer(*node, message);
        // answer() marks an unhandled method with a one-element list holding its sentinel string.
        if (reply.size() == 1 && reply.first().toString() == QLatin1String("\x01unknown")) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                     message.member()));
            return true;
        }
        connection.send(message.createReply(reply));
        return true;
    }

    FixtureReference reference(const QString &path) const { return FixtureReference{service, QDBusObjectPath(path)}; }

    // Serves properties read through Get; the interface argument is not checked, so the same names
    // answer for any interface. Unknown names give an invalid QVariant.
    QVariant property(const Node &node, const QString &name) const
    {
        if (name == QLatin1String("Name"))
            return node.name;
        if (name == QLatin1String("Description"))
            return node.description;
        if (name == QLatin1String("ChildCount"))
            return qint32(node.wideChildren > 0 ? node.wideChildren : node.children.size());
        if (name == QLatin1String("AccessibleId"))
            return node.key;
        // An empty parent is reported as the null path.
        if (name == QLatin1String("Parent"))
            return QVariant::fromValue(reference(node.parent.isEmpty() ? QStringLiteral("/org/a11y/atspi/null") : node.parent));
        if (name == QLatin1String("CharacterCount"))
            return qint32(node.text.size());
        // The caret is reported at the end of the text.
        if (name == QLatin1String("CaretOffset"))
            return qint32(node.text.size());
        return {};
    }

    // Dispatches on the member name alone; an unhandled member returns the sentinel that
    // handleMessage turns into UnknownMethod.
    QVariantList answer(const Node &node, const QDBusMessage &message)
    {
        const QString member = message.member();
        const QVariantList in = message.arguments();
        if (member == QLatin1String("Get") && in.size() == 2)
            return {QVariant::fromValue(QDBusVariant(property(node, in[1].toString())))};
        if (member == QLatin1String("GetRoleName"))
            return {node.role};
        if (member == QLatin1String("GetState")) {
            // The state set is two 32-bit words: number / 32 picks the word and number % 32 the
            // bit, so checkable (41) sets bit 9 of the second word. Names missing from
            // stateNumbers are skipped.
            QList<quint32> words{0, 0};
            for (const QString &state : node.states) {
                const int number = stateNumbers.value(state, -1);
                if (number >= 0)
                    words[number / 32] |= 1u << (number % 32);
            }
            return {QVariant::fromValue(words)};
        }
        if (member == QLatin1String("GetChildren")) {
            QList<FixtureReference> children;
            // Generated wide labels come first, then any stored children.
            for (qint64 child = 1; child <= node.wideChildren; ++child)
                children.append(reference(base + QStringLiteral("/n") + QString::number(child)));
            for (const QString &child : node.children)
                children.append(reference(child));
            return {QVariant::fromValue(children)};
        }
        if (member == QLatin1String("GetChildAtIndex")) {
            const qint32 index = in.value(0).toInt();
            // For the wide window, index i maps to n(i + 1); otherwise an index outside the stored
            // list yields the null reference.
            if (node.wideChildren > 0 && index >= 0 && index < node.wideChildren)
                return {QVariant::fromValue(reference(base + QStringLiteral("/n") + QString::number(index + 1)))};
            return {QVariant::fromValue(reference(node.children.value(index, QStringLiteral("/org/a11y/atspi/null"))))};
        }
        if (member == QLatin1String("GetAttributes")) {
            QMap<QString, QString> attributes;
            if (!node.id.isEmpty())
                attributes.insert(QStringLiteral("id"), node.id);
            return {QVariant::fromValue(attributes)};
        }
        if (member == QLatin1String("GetExtents"))
            return {QVariant::fromValue(node.extents)};
        if (member == QLatin1String("GetText"))
            return {node.text};
        if (member == QLatin1String("GetActions")) {
            QList<FixtureAction> actions;
            for (const QString &action : node.actions)
                actions.append(FixtureAction{action, action, node.keysByIndex ? QString() : node.keys});
            return {QVariant::fromValue(actions)};
        }
        // The index argument is not read; every action reports the same keys.
        if (member == QLatin1String("GetKeyBinding"))
            return {node.keys};
        if (member == QLatin1String("DoAction")) {
            // The action index is not read; any DoAction presses the node at the message's path.
            press(message.path());
            return {true};
        }
        return {QStringLiteral("\x01unknown")};
    }

    void press(const QString &path)
    {
        // Only stored JSON nodes are looked up, so a DoAction on a generated node prints nothing
        // and still replies true.
        auto found = nodes.find(path);
        if (found == nodes.end())
            return;
        Node &node = *found;
        // Flushed at once so a process reading the pipe sees each press as it happens.
        std::printf("pressed %s\n", qPrintable(node.key));
        std::fflush(stdout);
        if (node.onPress.value(QStringLiteral("toggle")).toBool()) {
            if (node.states.contains(QStringLiteral("checked")))
                node.states.remove(QStringLiteral("checked"));
            else
                node.states.insert(QStringLiteral("checked"));
        }
        // names moves the node's name to the next entry, wrapping: with Mute and Unmute, Mute
        // becomes Unmute and Unmute becomes Mute. A name not in the list stays.
        const QJsonArray names = node.onPress.value(QStringLiteral("names")).toArray();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].toString() == node.name) {
                node.name = names[(i + 1) % names.size()].toString();
                break;
            }
        }
    }

    // Removes every node whose key matches, then each one's descendants, working through a stack
    // of paths. Each removed node is also taken out of its parent's children, so GetChildren and
    // ChildCount stop listing it and later calls to its path get UnknownObject.
    void drop(const QString &key)
    {
        QStringList doomed;
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            if (it->key == key)
                doomed.append(it.key());
        }
        while (!doomed.isEmpty()) {
            const QString path = doomed.takeLast();
            const Node node = nodes.take(path);
            doomed.append(node.children);
            if (auto parent = nodes.find(node.parent); parent != nodes.end())
                parent->children.removeAll(path);
        }
    }
};

// Reads the default source for as long as the process runs; the stream is what makes this
// process a microphone user.
void recordForever()
{
    // The thread is detached and owns its stream; if the sound server cannot be reached it returns
    // and the process does not record. At 16 kHz mono 16-bit, each 3200-byte read is 0.1 s of
    // sound.
    std::thread([] {
        const pa_sample_spec format{PA_SAMPLE_S16LE, 16000, 1};
        int error = 0;
        pa_simple *stream =
            pa_simple_new(nullptr, "fixture call", PA_STREAM_RECORD, nullptr, "call", &format, nullptr, nullptr, &error);
        if (!stream)
            return;
        char buffer[3200];
        // Reads go on until one fails; the samples are discarded.
        while (pa_simple_read(stream, buffer, sizeof buffer, &error) >= 0) {
        }
        pa_simple_free(stream);
    }).detach();
}

QString accessibilityBus()
{
    // An explicit AT_SPI_BUS_ADDRESS wins; otherwise org.a11y.Bus on the session bus is asked,
    // waiting at most 5 s. A failed call gives an empty address, and main then exits with 3.
    const QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 5000);
    return reply.arguments().value(0).toString();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The custom types, with the list and map forms the methods return, must be registered before
    // any reply is marshalled.
    qDBusRegisterMetaType<FixtureReference>();
    qDBusRegisterMetaType<QList<FixtureReference>>();
    qDBusRegisterMetaType<FixtureAction>();
    qDBusRegisterMetaType<QList<FixtureAction>>();
    qDBusRegisterMetaType<FixtureRect>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    qDBusRegisterMetaType<QList<quint32>>();

    const QStringList arguments = app.arguments();
    FixtureTree tree;
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("--tree")) {
        QFile file(arguments.value(2));
        // Exit 2 covers an unreadable tree file and, below, an unknown mode. A file that is not a
        // JSON object parses to an empty object, so the application becomes an unnamed panel.
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        tree.addJson(QJsonDocument::fromJson(file.readAll()).object(), QString(), rootPath);
    } else if (mode == QLatin1String("--wide") || mode == QLatin1String("--deep") || mode == QLatin1String("--grid")) {
        // mid(2) strips the two dashes, leaving wide, deep or grid.
        tree.generated = mode.mid(2);
        // One more than N for the window n0; a non-numeric N reads as 0, giving size 1, the window
        // alone.
        tree.size = arguments.value(2).toLongLong() + 1;
    } else {
        return 2;
    }

    QDBusConnection bus = QDBusConnection::connectToBus(accessibilityBus(), QStringLiteral("a11y"));
    if (!bus.isConnected())
        return 3;
    // The unique name is taken after connecting, before any reference is built.
    tree.service = bus.baseService();
    // SubPath routes every path under base, root included, to tree.handleMessage.
    bus.registerVirtualObject(base, &tree, QDBusConnection::SubPath);
    // Embed hands the root reference to the registry's socket; a failed or timed-out call ends the
    // process with 4.
    QDBusMessage embed =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"), rootPath,
                                       QStringLiteral("org.a11y.atspi.Socket"), QStringLiteral("Embed"));
    embed.setArguments({QVariant::fromValue(tree.reference(rootPath))});
    if (bus.call(embed, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage)
        return 4;
    // --record counts only as the very last argument.
    if (arguments.constLast() == QLatin1String("--record"))
        recordForever();
    // ready is printed only after embedding, so a waiting test can begin querying.
    std::printf("ready\n");
    std::fflush(stdout);

    // Commands arrive on standard input through the event loop, so D-Bus calls keep being answered
    // between them.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&tree, &input]() {
        char line[512];
        // End of input quits; the notifier is disabled first so it does not fire again on the
        // closed input.
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QString command = QString::fromUtf8(line).trimmed();
        if (command.startsWith(QLatin1String("drop ")))
            tree.drop(command.mid(5));
        else if (command == QLatin1String("hang"))
            ::pause(); // a hung application: nothing more is answered until it is ended
        // Every line, recognised or not, is acknowledged with done, so a caller can wait for its
        // command to take effect; after hang nothing more is printed.
        std::printf("done %s\n", qPrintable(command));
        std::fflush(stdout);
    });
    return app.exec();
}
