// The simulated notch size, "WIDTHxHEIGHT", read from QUILLANTHOR_SIMULATED_NOTCH at start.
#include "FuzzSupport.h"
#include "Platform/ScreenProvider.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    // The environment reaches the program as local 8-bit text.
    const QString text = QString::fromLocal8Bit(Fuzz::bytes(data, size));
    const std::optional<QSizeF> notch = QtScreenProvider::parseNotchSize(text);
    if (notch) {
        FUZZ_CHECK(std::isfinite(notch->width()) && std::isfinite(notch->height()),
                   QStringLiteral("%1x%2").arg(notch->width()).arg(notch->height()));
        FUZZ_CHECK(notch->width() > 0 && notch->height() > 0);
    }
    return 0;
}
