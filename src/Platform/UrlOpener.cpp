#include "Platform/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener *&installedOpener()
{
    static UrlOpener *opener = nullptr;
    return opener;
}

} // namespace

UrlOpener &UrlOpener::shared()
{
    static DesktopUrlOpener desktop;
    return installedOpener() ? *installedOpener() : desktop;
}

void UrlOpener::setShared(UrlOpener *opener)
{
    installedOpener() = opener;
}
