#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Where GSettings finds its schemas and keeps its values. The desktop's place is the system's
// schemas (GSETTINGS_SCHEMA_DIR and XDG_DATA_DIRS) with the configured back end (dconf on GNOME);
// tests name a folder of compiled schemas, with the desktop's back end (a private dconf) or with
// values kept in memory, shared by every GSettings opened in that place while it lives.
class GioSettingsPlace
{
public:
    static GioSettingsPlace desktop();
    static GioSettingsPlace withSchemas(const QString &schemaDirectory);
    static GioSettingsPlace inMemory(const QString &schemaDirectory);

    // The schema is installed here.
    bool hasSchema(const QString &schemaId) const;

private:
    struct Data;
    explicit GioSettingsPlace(std::shared_ptr<Data> data) : d(std::move(data)) {}
    std::shared_ptr<Data> d;
    friend class GioSettings;
};

// One schema's settings (at a path, for a relocatable schema), read, written and followed.
//
// Contract: main thread. changed(key) comes on the main thread after any writer (this process, a
// settings tool, the desktop) changed a key; that needs Qt's event loop to run GLib's main
// context, which Qt's own does unless QT_NO_GLIB is set (then changes are not followed, which is
// logged once). Reads of a missing key or a key of another type answer none or empty.
class GioSettings : public QObject
{
    Q_OBJECT
public:
    // None when the schema is not installed in `place`, or `path` is not a valid settings path.
    static std::unique_ptr<GioSettings> open(const QString &schemaId, const QString &path = {},
                                           const GioSettingsPlace &place = GioSettingsPlace::desktop());
    ~GioSettings() override;

    bool hasKey(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    // False when the key is missing, not a Boolean or not writable.
    bool setBoolean(const QString &key, bool value);
    QString string(const QString &key) const;
    bool setString(const QString &key, const QString &value);
    QStringList strings(const QString &key) const;
    bool setStrings(const QString &key, const QStringList &values);

    // Hands every pending write to the back end's store now (dconf otherwise writes a moment
    // later).
    static void sync();

Q_SIGNALS:
    void changed(const QString &key);

private:
    struct Handle;
    GioSettings(std::unique_ptr<Handle> handle, QObject *parent = nullptr);
    std::unique_ptr<Handle> m_handle;
};
