#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A notification preference file of the system, as the banner switch reads and edits it: a
// dictionary whose "apps" array holds one dictionary per application, with its "bundle-id" and
// its "flags" (bits 3-4 are the alert style) among keys that stay untouched.
//
// Parsing takes any bytes (the file belongs to the system and may be anything); every reader
// answers an empty or neutral value for a part of another type. Move-only: it owns the parsed
// tree. Editing changes only "flags" values and the "apps" array as a whole.
class NotificationPreferences
{
public:
    // One application entry with a string "bundle-id" and a numeric, integral "flags".
    struct App
    {
        qsizetype index = 0; // its place in "apps"
        QString bundleID;    // as written in the file
        qint64 flags = 0;
        bool operator==(const App &) const = default;
    };

    static constexpr qint64 styleMask = 0x18;

    // None unless the bytes are a property list whose top level is a dictionary and whose strings
    // are all UTF-8 (others could not be written back unchanged).
    static std::optional<NotificationPreferences> parse(const QByteArray &bytes);

    // Whether "apps" is an array of dictionaries at least one of which has a numeric "flags":
    // the mark of the file the system uses.
    bool hasStyledApps() const;
    // The number of items of "apps" (0 when it is no array).
    qsizetype appCount() const;
    // The entries with a string "bundle-id" and a numeric "flags", in order; others are skipped.
    QList<App> apps() const;
    // The keys of the first item of "apps", sorted; empty when it is no dictionary.
    QStringList firstAppKeys() const;
    // The top-level keys, sorted.
    QStringList keys() const;

    // Sets the "flags" of the entry at `index` (an entry of apps()).
    void setFlags(qsizetype index, qint64 flags);
    // Replaces "apps" with a copy of `other`'s.
    void setApps(const NotificationPreferences &other);

    // The whole dictionary, or the "apps" array alone, as a binary property list; none when the
    // library cannot write it.
    std::optional<QByteArray> toBinary() const;
    std::optional<QByteArray> appsToBinary() const;

    // Bundle identifier → flags of `apps` (a later entry of the same identifier wins).
    static QMap<QString, qint64> flagsByBundle(const QList<App> &apps);

private:
    struct Free
    {
        void operator()(void *node) const;
    };
    using Tree = std::unique_ptr<void, Free>;
    explicit NotificationPreferences(Tree root) : m_root(std::move(root)) {}
    void *appsNode() const;

    Tree m_root;
};
