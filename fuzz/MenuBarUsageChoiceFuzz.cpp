// The menu-bar gauge's choice, "tool.window", as stored under "menuBarUsageChoice" in the user
// defaults (a file the user can edit).
#include "FuzzSupport.h"
#include "Settings/MenuBarUsage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QString key = QString::fromUtf8(Fuzz::bytes(data, size));
    const std::optional<MenuBarUsageChoice> choice = MenuBarUsageChoice::fromKey(key);
    if (choice) {
        // What is written back names the same choice.
        const std::optional<MenuBarUsageChoice> again = MenuBarUsageChoice::fromKey(choice->key());
        FUZZ_CHECK(again && *again == *choice, choice->key());
    }
    return 0;
}
