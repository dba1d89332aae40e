/*
 * Starts a desktop entry through GIO with a GAppLaunchContext subclass whose hooks begin an X11
 * startup notification and end it if the launch fails. launchEntry loads a GDesktopAppInfo from
 * the file and creates a fresh context for each launch. It applies every variable recorded by
 * setLaunchVariable to that context, setting or unsetting it, then launches with no URIs. GIO
 * calls launchStartupId while launching and launchFailed when the child could not be started. The
 * variable map is a function-local static shared by all calls.
 */
#include "Platform/DesktopLaunch.h"

#include "Platform/X11/X11StartupNotification.h"

#include <QFile>
#include <QMap>
#include <QLoggingCategory>
#include <gio/gdesktopappinfo.h>

Q_LOGGING_CATEGORY(lcDesktopLaunch, "quillanthor.platform.launch", QtWarningMsg)

// A launch context that announces each launch with an X11 startup notification; elsewhere it is
// GIO's plain context.
struct QuillLaunchContext
{
    // The parent instance must be the first member so a pointer to this struct can be used as a
    // GAppLaunchContext pointer.
    GAppLaunchContext parent;
};

struct QuillLaunchContextClass
{
    GAppLaunchContextClass parent;
};

// Generates quill_launch_context_get_type and relies on the class_init and init functions defined
// below.
G_DEFINE_TYPE(QuillLaunchContext, quill_launch_context, G_TYPE_APP_LAUNCH_CONTEXT)

namespace {

// Variable → the value launches get; none: launches go without it.
QMap<QByteArray, std::optional<QByteArray>> &launchVariables()
{
    // Set and unset entries are both kept. A later call for the same name replaces the earlier
    // one.
    static QMap<QByteArray, std::optional<QByteArray>> variables;
    return variables;
}

QString launchText(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

char *launchStartupId(GAppLaunchContext *, GAppInfo *info, GList *)
{
    // Without a notifier for this session, null tells GIO to launch without a startup id.
    const std::optional<X11StartupNotification> notifier = X11StartupNotification::forSession();
    if (!notifier)
        return nullptr;
    X11StartupNotification::Launch launch;
    launch.name = launchText(g_app_info_get_name(info));
    launch.binary = launchText(g_app_info_get_executable(info));
    if (G_IS_DESKTOP_APP_INFO(info)) {
        GDesktopAppInfo *entry = G_DESKTOP_APP_INFO(info);
        launch.applicationId = QFile::decodeName(g_desktop_app_info_get_filename(entry));
        launch.windowClass = launchText(g_desktop_app_info_get_startup_wm_class(entry));
        gchar *icon = g_desktop_app_info_get_string(entry, "Icon");
        launch.icon = launchText(icon);
        g_free(icon);
    }
    const std::optional<QString> id = notifier->begin(launch);
    // GIO takes ownership of the returned id, so it is copied with g_strdup.
    return id ? g_strdup(id->toUtf8().constData()) : nullptr;
}

void launchFailed(GAppLaunchContext *, const char *startupId)
{
    // Ends the notification begun under this id so the desktop stops showing the launch as
    // pending.
    if (const std::optional<X11StartupNotification> notifier = X11StartupNotification::forSession(); notifier && startupId)
        notifier->end(QString::fromUtf8(startupId));
}

} // namespace

static void quill_launch_context_class_init(QuillLaunchContextClass *klass)
{
    GAppLaunchContextClass *base = G_APP_LAUNCH_CONTEXT_CLASS(klass);
    base->get_startup_notify_id = launchStartupId;
    base->launch_failed = launchFailed;
}

static void quill_launch_context_init(QuillLaunchContext *)
{
}

namespace DesktopLaunch {

bool launchEntry(const QString &entryPath, QString *error)
{
    // Logs the reason, reports it through `error` when one is given, and returns false, so each
    // failure path is one return.
    auto fail = [error, &entryPath](const QString &why) {
        qCWarning(lcDesktopLaunch).noquote() << "could not start" << entryPath << ":" << why;
        if (error)
            *error = why;
        return false;
    };
    GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(QFile::encodeName(entryPath).constData());
    // Null when GIO cannot load the file as an application entry.
    if (!info)
        return fail(QStringLiteral("not an application that can start here"));
    if (g_desktop_app_info_get_boolean(info, "DBusActivatable")) {
        // GIO activates it on its own connection to the session bus, which by default ends the
        // whole process when the bus goes away.
        if (GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(bus, false);
            // Only the reference g_bus_get_sync added is dropped; the shared session connection
            // stays open.
            g_object_unref(bus);
        }
    }
    // Built per launch, so the variables apply as they stand at this call.
    auto *context = G_APP_LAUNCH_CONTEXT(g_object_new(quill_launch_context_get_type(), nullptr));
    for (auto variable = launchVariables().cbegin(); variable != launchVariables().cend(); ++variable) {
        if (variable.value())
            g_app_launch_context_setenv(context, variable.key().constData(), variable.value()->constData());
        else
            g_app_launch_context_unsetenv(context, variable.key().constData());
    }
    GError *launchError = nullptr;
    // No files or links: the entry's own command line, its field codes expanded to nothing.
    const bool started = g_app_info_launch_uris(G_APP_INFO(info), nullptr, context, &launchError);
    // Both references are dropped before the result is checked, so neither path keeps them.
    g_object_unref(context);
    g_object_unref(info);
    if (!started) {
        // A failure without a GError gives an empty reason.
        const QString why = launchError ? QString::fromUtf8(launchError->message) : QString();
        g_clear_error(&launchError);
        return fail(why);
    }
    qCDebug(lcDesktopLaunch) << "started" << entryPath;
    // Clears a reason left from an earlier call.
    if (error)
        error->clear();
    return true;
}

void setLaunchVariable(const QByteArray &name, const std::optional<QByteArray> &value)
{
    // Affects only launches made after this call, since each launch builds its own context.
    launchVariables().insert(name, value);
}

} // namespace DesktopLaunch
