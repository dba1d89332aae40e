#include "Platform/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener *&installed()
{
    static UrlOpener *opener = nullptr;
    return opener;
}

} // namespace

UrlOpener &UrlOpener::shared()
{
    static DesktopUrlOpener desktop;
    return installed() ? *installed() : desktop;
}

void UrlOpener::setShared(UrlOpener *opener)
{
    installed() = opener;
}
