/*
 * Maps lower-cased browser identifiers to a browser family, so that any identifier in the table
 * counts as a known browser. `knowsBrowser()` only tests membership and never reads the family.
 * `focus()` ignores the tab title and passes the identifier, unchanged, to the activation callback
 * given at construction.
 */
#include "Media/DesktopBrowserTabLocator.h"

DesktopBrowserTabLocator::DesktopBrowserTabLocator(std::function<void(const QString &)> activate)
    : m_activate(std::move(activate))
{
}

const QHash<QString, DesktopBrowserTabLocator::Family> &DesktopBrowserTabLocator::families()
{
    // Built once, on first use; later calls return the same table.
    static const QHash<QString, Family> table{
        {"com.apple.safari", Family::safari},
        {"com.apple.safaritechnologypreview", Family::safari},
        {"com.google.chrome", Family::chromium},
        {"com.google.chrome.beta", Family::chromium},
        {"com.google.chrome.canary", Family::chromium},
        {"com.brave.browser", Family::chromium},
        {"com.microsoft.edgemac", Family::chromium},
        {"com.vivaldi.vivaldi", Family::chromium},
        {"com.operasoftware.opera", Family::chromium},
        {"company.thebrowser.browser", Family::arc},
        {"org.mozilla.firefox", Family::unscriptable},
        {"org.mozilla.firefoxdeveloperedition", Family::unscriptable},
        {"app.zen-browser.zen", Family::unscriptable},
        // The same browsers as MPRIS names them here (their desktop entries).
        {"firefox", Family::unscriptable},
        {"firefox-esr", Family::unscriptable},
        {"chromium", Family::unscriptable},
        {"google-chrome", Family::unscriptable},
        {"brave-browser", Family::unscriptable},
        {"microsoft-edge", Family::unscriptable},
        {"vivaldi-stable", Family::unscriptable},
        {"org.gnome.epiphany", Family::unscriptable},
    };
    return table;
}

bool DesktopBrowserTabLocator::knowsBrowser(const QString &bundleIdentifier) const
{
    // Lower-casing here is what lets mixed-case identifiers such as "com.Google.Chrome" match the
    // lower-case keys.
    return families().contains(bundleIdentifier.toLower());
}

void DesktopBrowserTabLocator::focus(const QString &bundleIdentifier, const QString &)
{
    // With an empty callback, focus does nothing.
    if (m_activate)
        m_activate(bundleIdentifier);
}
