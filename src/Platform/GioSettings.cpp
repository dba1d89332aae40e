#include "Platform/GioSettings.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <vector>

// GLib's headers use Qt's keyword names (a struct member called "signals").
#pragma push_macro("signals")
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

Q_LOGGING_CATEGORY(lcGSettings, "quillanthor.platform.gsettings", QtWarningMsg)

struct GioSettingsPlace::Data
{
    bool defaultSchemas = true;
    GSettingsSchemaSource *source = nullptr; // owned; a named folder's schemas (null: it has none)
    GSettingsBackend *backend = nullptr;     // owned; null: the default back end

    ~Data()
    {
        if (source)
            g_settings_schema_source_unref(source);
        if (backend)
            g_object_unref(backend);
    }
    GSettingsSchemaSource *schemas() const { return defaultSchemas ? g_settings_schema_source_get_default() : source; }
};

namespace {

GSettingsSchemaSource *schemaFolder(const QString &directory)
{
    GError *error = nullptr;
    GSettingsSchemaSource *source =
        g_settings_schema_source_new_from_directory(directory.toUtf8().constData(), nullptr, FALSE, &error);
    if (!source) {
        qCWarning(lcGSettings) << "no compiled schemas in" << directory << ":" << (error ? error->message : "");
        g_clear_error(&error);
    }
    return source;
}

// Changes reach a GSettings through GLib's main context, which only Qt's GLib event loop runs.
bool glibLoopRuns()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

} // namespace

GioSettingsPlace GioSettingsPlace::desktop()
{
    static const std::shared_ptr<Data> data = std::make_shared<Data>();
    return GioSettingsPlace(data);
}

GioSettingsPlace GioSettingsPlace::withSchemas(const QString &schemaDirectory)
{
    auto data = std::make_shared<Data>();
    data->defaultSchemas = false;
    data->source = schemaFolder(schemaDirectory);
    return GioSettingsPlace(data);
}

GioSettingsPlace GioSettingsPlace::inMemory(const QString &schemaDirectory)
{
    GioSettingsPlace place = withSchemas(schemaDirectory);
    place.d->backend = g_memory_settings_backend_new();
    return place;
}

bool GioSettingsPlace::hasSchema(const QString &schemaId) const
{
    GSettingsSchemaSource *source = d->schemas();
    if (!source)
        return false;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, schemaId.toUtf8().constData(), TRUE);
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

struct GioSettings::Handle
{
    ::GSettings *settings = nullptr;
    GSettingsSchema *schema = nullptr;
    gulong changedHandler = 0;
    std::shared_ptr<GioSettingsPlace::Data> place; // keeps the memory back end alive

    ~Handle()
    {
        if (settings) {
            if (changedHandler)
                g_signal_handler_disconnect(settings, changedHandler);
            g_object_unref(settings);
        }
        if (schema)
            g_settings_schema_unref(schema);
    }

    // The key exists and holds a value of `type`.
    bool holds(const QString &key, const GVariantType *type) const
    {
        const QByteArray name = key.toUtf8();
        if (!g_settings_schema_has_key(schema, name.constData()))
            return false;
        GSettingsSchemaKey *schemaKey = g_settings_schema_get_key(schema, name.constData());
        const bool matches = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), type);
        g_settings_schema_key_unref(schemaKey);
        return matches;
    }
};

std::unique_ptr<GioSettings> GioSettings::open(const QString &schemaId, const QString &path, const GioSettingsPlace &place)
{
    GSettingsSchemaSource *source = place.d->schemas();
    GSettingsSchema *schema =
        source ? g_settings_schema_source_lookup(source, schemaId.toUtf8().constData(), TRUE) : nullptr;
    if (!schema)
        return nullptr;
    const QByteArray settingsPath = path.toUtf8();
    const bool relocatable = g_settings_schema_get_path(schema) == nullptr;
    // GLib aborts on a relocatable schema without a path or a path of the wrong form.
    if (relocatable != !path.isEmpty()
        || (!path.isEmpty() && (!path.startsWith(QLatin1Char('/')) || !path.endsWith(QLatin1Char('/'))
                                || path.contains(QStringLiteral("//"))))) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->schema = schema;
    handle->place = place.d;
    handle->settings = g_settings_new_full(schema, place.d->backend, path.isEmpty() ? nullptr : settingsPath.constData());
    if (!glibLoopRuns()) {
        static bool told = false;
        if (!std::exchange(told, true))
            qCWarning(lcGSettings) << "desktop settings are read but their changes not followed: the event loop"
                                      " does not run GLib's";
    }
    return std::unique_ptr<GioSettings>(new GioSettings(std::move(handle)));
}

GioSettings::GioSettings(std::unique_ptr<Handle> handle, QObject *parent) : QObject(parent), m_handle(std::move(handle))
{
    m_handle->changedHandler = g_signal_connect(
        m_handle->settings, "changed",
        G_CALLBACK(+[](::GSettings *, const gchar *key, gpointer self) {
            Q_EMIT static_cast<GioSettings *>(self)->changed(QString::fromUtf8(key));
        }),
        this);
}

GioSettings::~GioSettings() = default;

bool GioSettings::hasKey(const QString &key) const
{
    return g_settings_schema_has_key(m_handle->schema, key.toUtf8().constData());
}

std::optional<bool> GioSettings::boolean(const QString &key) const
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_BOOLEAN))
        return std::nullopt;
    return g_settings_get_boolean(m_handle->settings, key.toUtf8().constData());
}

bool GioSettings::setBoolean(const QString &key, bool value)
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_BOOLEAN))
        return false;
    return g_settings_set_boolean(m_handle->settings, key.toUtf8().constData(), value);
}

QString GioSettings::string(const QString &key) const
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_STRING))
        return {};
    gchar *value = g_settings_get_string(m_handle->settings, key.toUtf8().constData());
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

bool GioSettings::setString(const QString &key, const QString &value)
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_STRING))
        return false;
    return g_settings_set_string(m_handle->settings, key.toUtf8().constData(), value.toUtf8().constData());
}

bool GioSettings::setStrings(const QString &key, const QStringList &values)
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_STRING_ARRAY))
        return false;
    QList<QByteArray> utf8;
    for (const QString &value : values)
        utf8 << value.toUtf8();
    std::vector<const gchar *> pointers;
    for (const QByteArray &value : std::as_const(utf8))
        pointers.push_back(value.constData());
    pointers.push_back(nullptr);
    return g_settings_set_strv(m_handle->settings, key.toUtf8().constData(), pointers.data());
}

QStringList GioSettings::strings(const QString &key) const
{
    if (!m_handle->holds(key, G_VARIANT_TYPE_STRING_ARRAY))
        return {};
    gchar **values = g_settings_get_strv(m_handle->settings, key.toUtf8().constData());
    QStringList list;
    for (gchar **value = values; value && *value; ++value)
        list << QString::fromUtf8(*value);
    g_strfreev(values);
    return list;
}

void GioSettings::sync()
{
    g_settings_sync();
}
