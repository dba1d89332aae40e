/*
 * Builds the system-settings link for a privacy pane from the anchor and hands it to the opener,
 * unless strict parsing rejects it.
 */
#include "Platform/PrivacySettings.h"

#include "Platform/UrlOpener.h"

#include <QUrl>

void openPrivacySettings(const QString &anchor, UrlOpener &opener)
{
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + anchor,
                   QUrl::StrictMode);
    if (!url.isValid())
        return;
    opener.open(url);
}
