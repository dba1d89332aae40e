#include "Platform/UrlOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlOpener, "quillanthor.platform.urlopener", QtWarningMsg)

void DesktopUrlOpener::open(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcUrlOpener) << "no handler opened a link with the scheme" << url.scheme();
}

std::unique_ptr<UrlOpener> UrlOpener::create()
{
    return std::make_unique<DesktopUrlOpener>();
}
