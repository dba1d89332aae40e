#pragma once

#include "Media/BrowserTabLocator.h"

#include <QHash>
#include <functional>

// Knows the web browsers (by their identifiers on macOS and their desktop entries here) so the
// media card can picture a browser's media as video. No browser here lets another program pick
// its tab, so focus() brings the browser itself forward.
class DesktopBrowserTabLocator final : public BrowserTabLocator
{
public:
    enum class Family { safari, chromium, arc, unscriptable };

    explicit DesktopBrowserTabLocator(std::function<void(const QString &bundleIdentifier)> activate);

    bool knowsBrowser(const QString &bundleIdentifier) const override;
    void focus(const QString &bundleIdentifier, const QString &title) override;

    // Lower-cased identifier → family.
    static const QHash<QString, Family> &families();

private:
    std::function<void(const QString &)> m_activate;
};
