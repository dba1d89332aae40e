/*
 * Maps a privacy anchor to a desktop settings page and opens that page through its entry in the
 * application catalog. hasPage() and open() both translate the anchor with DesktopSettingsPanes
 * first, so an anchor without a page answers false at once. shared() returns a test-installed
 * opener when one is set, else a static opener over the shared catalog.
 */
#include "Platform/PrivacySettingsOpener.h"

#include "Platform/AppCatalog.h"
#include "Platform/DesktopSettingsPanes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrivacyOpener, "quillanthor.platform.privacyopener", QtWarningMsg)

namespace {
PrivacySettingsOpener *installedOpener = nullptr;
}

PrivacySettingsOpener::PrivacySettingsOpener(const AppCatalog *catalog) : m_catalog(catalog)
{
}

const AppCatalog &PrivacySettingsOpener::catalog() const
{
    return m_catalog ? *m_catalog : AppCatalog::shared();
}

bool PrivacySettingsOpener::hasPage(const QString &anchor) const
{
    const std::optional<QString> page = DesktopSettingsPanes::pageOfAnchor(anchor);
    // Both a page and an installed entry for it are needed; a known page on a desktop without that
    // settings application gives false.
    return page && DesktopSettingsPanes::entryFor(*page, catalog());
}

bool PrivacySettingsOpener::open(const QString &anchor)
{
    const std::optional<QString> page = DesktopSettingsPanes::pageOfAnchor(anchor);
    if (!page) {
        qCDebug(lcPrivacyOpener) << "no settings page for" << anchor << "on this desktop";
        return false;
    }
    return DesktopSettingsPanes::open(*page, catalog());
}

PrivacySettingsOpener &PrivacySettingsOpener::shared()
{
    static PrivacySettingsOpener desktop;
    return installedOpener ? *installedOpener : desktop;
}

void PrivacySettingsOpener::setShared(PrivacySettingsOpener *opener)
{
    installedOpener = opener;
}
