/*
 * Maps each SettingsSection to its raw name, symbol, translatable title and pane view names
 * through one static table, and answers lookups by section or by raw name. The table's rows must
 * follow the enum's declaration order, because info() indexes the table by the enum's integer
 * value. Titles are marked with QT_TRANSLATE_NOOP and translated at call time in the
 * "SettingsSection" context. sidebarGroups lists the sections split into three groups.
 */
#include "Settings/SettingsSection.h"

#include <QCoreApplication>

namespace SettingsSections {

namespace {

// One row per section; panes lists the section's QML views in display order, and feedback shows
// two.
struct SectionInfo
{
    SettingsSection section;
    const char *raw;
    const char *symbol;
    const char *title;
    QStringList panes;
};

const QList<SectionInfo> &table()
{
    // A function-local static, so it is built once on first call, with initialisation that C++
    // makes thread-safe.
    static const QList<SectionInfo> sections = {
        {SettingsSection::general,
         "general",
         "gearshape.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Generali"),
         {QStringLiteral("GeneralSettings")}},
        {SettingsSection::appearance,
         "appearance",
         "paintpalette.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Personalizza"),
         {QStringLiteral("AppearanceSettings")}},
        {SettingsSection::notifications,
         "notifications",
         "bell.badge.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Notifiche"),
         {QStringLiteral("NotificationSettings")}},
        {SettingsSection::hud, "hud", "speaker.wave.2.fill", "HUD", {QStringLiteral("HUDSettings")}},
        {SettingsSection::devices,
         "devices",
         "headphones",
         QT_TRANSLATE_NOOP("SettingsSection", "Dispositivi"),
         {QStringLiteral("DeviceSettings")}},
        {SettingsSection::tray,
         "tray",
         "tray.and.arrow.down.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Vassoio file"),
         {QStringLiteral("TraySettings")}},
        {SettingsSection::aiTools,
         "aiTools",
         "sparkles",
         QT_TRANSLATE_NOOP("SettingsSection", "Strumenti AI"),
         {QStringLiteral("AIToolsSettings")}},
        {SettingsSection::privacy,
         "privacy",
         "hand.raised.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Permessi"),
         {QStringLiteral("PrivacySettings")}},
        {SettingsSection::feedback,
         "feedback",
         "bubble.left.and.bubble.right.fill",
         QT_TRANSLATE_NOOP("SettingsSection", "Feedback & Informazioni"),
         {QStringLiteral("UpdateSettings"), QStringLiteral("FeedbackSettings")}},
    };
    return sections;
}

const SectionInfo &info(SettingsSection section)
{
    // Position lookup: SettingsSection::tray is 5 and reads the sixth row, so an enumerator added
    // without a matching row shifts every later lookup.
    return table().at(int(section));
}

} // namespace

QList<SettingsSection> all()
{
    QList<SettingsSection> sections;
    for (const SectionInfo &entry : table())
        sections << entry.section;
    return sections;
}

QString rawValue(SettingsSection section)
{
    return QString::fromLatin1(info(section).raw);
}

std::optional<SettingsSection> fromRawValue(const QString &raw)
{
    // Linear, case-sensitive search over the rows: "General" finds nothing and yields nullopt.
    for (const SectionInfo &entry : table())
        if (raw == QLatin1String(entry.raw))
            return entry.section;
    return std::nullopt;
}

QString symbol(SettingsSection section)
{
    return QString::fromLatin1(info(section).symbol);
}

QString title(SettingsSection section)
{
    // HUD skips translation; its row holds a plain literal not marked for translation.
    if (section == SettingsSection::hud)
        return QStringLiteral("HUD");
    return QCoreApplication::translate("SettingsSection", info(section).title);
}

QList<QList<SettingsSection>> sidebarGroups()
{
    using S = SettingsSection;
    // Built fresh at each call and independent of the table, so a section added there shows in
    // these groups only if it is listed here too.
    return {{S::general, S::appearance},
            {S::notifications, S::hud, S::devices, S::tray, S::aiTools},
            {S::privacy, S::feedback}};
}

QStringList paneViews(SettingsSection section)
{
    return info(section).panes;
}

} // namespace SettingsSections
