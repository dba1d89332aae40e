#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

// A parsed property list (binary or XML) read through libplist, with the few typed readers that
// decoding other programs' records needs. Nodes are borrowed from the document and valid while
// it lives; every reader answers none for a node of another type, so bad input never crashes.
class PropertyList
{
public:
    using Node = void *; // a libplist node (plist_t)

    // None when the bytes are no property list libplist can read.
    static std::optional<PropertyList> parse(const QByteArray &bytes);

    Node root() const { return m_root.get(); }

    static bool isDictionary(Node node);
    static bool isArray(Node node);
    // Entries of a dictionary in their stored order; empty for any other node.
    static QList<std::pair<QString, Node>> dictionaryItems(Node node);
    static QList<Node> arrayItems(Node node);
    static Node value(Node dictionary, const QString &key); // nullptr when missing
    static std::optional<QString> string(Node node);
    // Seconds since 1 January 2001 UTC, the property-list date reference.
    static std::optional<double> date(Node node);
    // A real or integer value as a double.
    static std::optional<double> number(Node node);

private:
    struct Free
    {
        void operator()(void *node) const;
    };
    explicit PropertyList(Node root) : m_root(root, Free{}) {}
    std::shared_ptr<void> m_root;
};
