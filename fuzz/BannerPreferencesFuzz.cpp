// The system's notification preference file as the banner switch edits it: any bytes are parsed,
// the styles are hidden and restored, the file is written back and read again.
#include "Notifications/NotificationPreferences.h"
#include "Notifications/SystemBanners.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// The flags of `apps` with `plan` applied, by index.
QMap<qsizetype, qint64> flagsAfter(const QList<NotificationPreferences::App> &apps, const BannerStylePlan &plan)
{
    QMap<qsizetype, qint64> flags;
    for (const NotificationPreferences::App &app : apps)
        flags.insert(app.index, app.flags);
    for (const auto &[index, value] : plan.newFlags)
        flags.insert(index, value);
    return flags;
}

QMap<qsizetype, qint64> flagsByIndex(const QList<NotificationPreferences::App> &apps)
{
    QMap<qsizetype, qint64> flags;
    for (const NotificationPreferences::App &app : apps)
        flags.insert(app.index, app.flags);
    return flags;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(bytes);
    if (!preferences)
        return 0;
    (void)preferences->keys();
    (void)preferences->firstAppKeys();
    if (!preferences->hasStyledApps())
        return 0;

    // A file can mark styled apps (a numeric "flags") with no entry that also names its bundle.
    const QList<NotificationPreferences::App> apps = preferences->apps();
    if (apps.isEmpty())
        return 0;
    const BannerStylePlan hidden = planBannerStyles(apps, true, {}, {});
    for (const auto &[index, flags] : hidden.newFlags)
        preferences->setFlags(index, flags);
    const std::optional<QByteArray> written = preferences->toBinary();
    if (!written)
        return 0;

    // What is written reads back as written: the same entries, only the style bits changed.
    const std::optional<NotificationPreferences> reread = NotificationPreferences::parse(*written);
    check(reread && reread->hasStyledApps() && reread->appCount() == preferences->appCount());
    const QList<NotificationPreferences::App> after = reread->apps();
    check(flagsByIndex(after) == flagsAfter(apps, hidden));
    for (qsizetype i = 0; i < apps.size(); ++i) {
        check(after[i].bundleID == apps[i].bundleID);
        check((after[i].flags & ~SystemBanners::styleMask) == (apps[i].flags & ~SystemBanners::styleMask));
        check((after[i].flags & SystemBanners::styleMask) == 0);
    }

    // Restoring what hiding saved gives every application its style back.
    QSet<QString> ids;
    for (const NotificationPreferences::App &app : apps)
        ids.insert(app.bundleID);
    const BannerStylePlan restored = planBannerStyles(after, false, hidden.savedStyles, {});
    if (ids.size() == apps.size())
        check(flagsAfter(after, restored) == flagsByIndex(apps));
    return 0;
}
