// A menu item's key binding as another application hands it over AT-SPI's Action interface,
// read for "AXMenuItemCmdChar" and "AXMenuItemCmdModifiers".
#include "FuzzSupport.h"
#include "Platform/AtspiKeyBinding.h"

#include <QList>

namespace {
// The combination in Qt's spelling as GTK's accelerator field (where Alt+P is no mnemonic), which
// parse must read back as itself.
QString qtText(const AtspiKeyCombination &keys)
{
    QString text;
    if (!(keys.modifiers & AtspiKeyBinding::noCommand))
        text += QStringLiteral("Ctrl+");
    if (keys.modifiers & AtspiKeyBinding::shift)
        text += QStringLiteral("Shift+");
    if (keys.modifiers & AtspiKeyBinding::option)
        text += QStringLiteral("Alt+");
    if (keys.modifiers & AtspiKeyBinding::control)
        text += QStringLiteral("Meta+");
    return QStringLiteral(";;") + text + keys.key;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    // D-Bus strings are UTF-8.
    const QString binding = QString::fromUtf8(Fuzz::bytes(data, size));
    const std::optional<AtspiKeyCombination> keys = AtspiKeyBinding::parse(binding);
    if (!keys)
        return 0;
    FUZZ_CHECK(binding.size() <= AtspiKeyBinding::longestBinding);
    FUZZ_CHECK(keys->modifiers >= 0 && keys->modifiers <= 15, QString::number(keys->modifiers));
    FUZZ_CHECK(!keys->key.isEmpty() && keys->key.size() <= AtspiKeyBinding::longestKeyName, keys->key);
    const QList<uint> codePoints = keys->key.toUcs4();
    for (const char32_t c : codePoints)
        FUZZ_CHECK(QChar::isPrint(c) && !QChar::isSpace(c), keys->key);
    if (codePoints.size() == 1)
        FUZZ_CHECK(QChar::toUpper(char32_t(codePoints.constFirst())) == codePoints.constFirst(), keys->key);
    // A lone ';' is the separator, not a key, in every spelling.
    const QString again = qtText(*keys);
    if (again != QLatin1String(";;;"))
        FUZZ_CHECK(AtspiKeyBinding::parse(again) == keys, again);
    return 0;
}
