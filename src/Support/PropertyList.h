#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

struct PropertyListItem;

// A parsed property list (binary "bplist00" or XML), with the few typed readers that decoding
// other programs' records needs. Nodes are borrowed from the document and valid while it lives;
// every reader answers none for a node of another type, so bad input never crashes.
//
// The bytes come from other programs, so the decoder is our own and bounded: strings keep their
// length (a U+0000 inside is just a character), containers nest at most maxDepth deep, and a
// document expands to at most maxItems values, counting every use of a shared object (a binary
// list can point at one object from many places; a record holds a few dozen values). Past a
// bound the bytes are no property list.
class PropertyList
{
public:
    using Node = const PropertyListItem *;

    static constexpr int maxDepth = 64;
    static constexpr int maxItems = 10'000;

    // None when the bytes are no property list we can read within the bounds.
    static std::optional<PropertyList> parse(const QByteArray &bytes);

    Node root() const { return m_root.get(); }

    static bool isDictionary(Node node);
    static bool isArray(Node node);
    // Entries of a dictionary in their stored order; empty for any other node.
    static QList<std::pair<QString, Node>> dictionaryItems(Node node);
    static QList<Node> arrayItems(Node node);
    // The first entry of that key; nullptr when missing.
    static Node value(Node dictionary, const QString &key);
    static std::optional<QString> string(Node node);
    // Seconds since 1 January 2001 UTC, the property-list date reference; none unless finite.
    static std::optional<double> date(Node node);
    // A real or integer value as a double; none unless finite.
    static std::optional<double> number(Node node);

private:
    explicit PropertyList(std::shared_ptr<const PropertyListItem> root) : m_root(std::move(root)) {}
    std::shared_ptr<const PropertyListItem> m_root;
};
