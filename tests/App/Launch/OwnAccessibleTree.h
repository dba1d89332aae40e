#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The running application's own controls as a screen reader meets them: its tree on the
// accessibility bus, read and driven through AT-SPI's Accessible, Action and Value interfaces.
class OwnAccessibleTree
{
public:
    struct Node
    {
        QString service;
        QString path;
        QString role;        // AT-SPI's role name: "push button", "check box"…
        QString name;
        QString description;
        quint64 states = 0;  // AT-SPI state bits
        int depth = 0;
    };
    // AT-SPI state bits used here.
    static constexpr int checked = 4;
    static constexpr int focusable = 11;
    static constexpr int focused = 12;
    static constexpr int showing = 25;
    static constexpr int visible = 30;

    // Connects to the accessibility bus at `address`; the application is the one with `pid`.
    OwnAccessibleTree(const QString &address, qint64 pid);
    ~OwnAccessibleTree();

    bool isConnected() const { return m_bus.isConnected(); }
    // The application's root once it has registered (empty path before).
    Node application();
    // Every node under the application, depth first, to `maxDepth` levels.
    QList<Node> nodes(int maxDepth = 40);
    // The first node that `match` accepts, waiting up to `timeoutMs` for it to appear.
    std::optional<Node> find(const std::function<bool(const Node &)> &match, int timeoutMs = 20000);
    // Node refreshed (its states and name now).
    Node reread(const Node &node);

    QStringList actionNames(const Node &node);
    // Runs the action of that name; false when the node has none or refuses.
    bool doAction(const Node &node, const QString &action);

    // One line per node, indented by depth: role "name" [description] {states}.
    static QString dump(const QList<Node> &nodes);
    static bool has(const Node &node, int state) { return node.states & (quint64(1) << state); }

private:
    Node read(const QString &service, const QString &path, int depth);
    QList<std::pair<QString, QString>> children(const QString &service, const QString &path);
    void walk(const QString &service, const QString &path, int depth, int maxDepth, QList<Node> &out);

    QString m_connectionName;
    QDBusConnection m_bus;
    qint64 m_pid;
    QString m_service;
};
