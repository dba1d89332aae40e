#include "Platform/WebEngineSandbox.h"

#include <gtest/gtest.h>

TEST(WebEngineSandbox, RefusedOnlyForRootThatKeepsTheSandbox)
{
    using Environment = WebEngineSandbox::Environment;
    const QStringList app{QStringLiteral("quillanthor")};
    struct Row
    {
        const char *name;
        Environment environment;
        bool refused;
    };
    const Row rows[] = {
        {"a user", {false, false, {}, app}, false},
        {"root", {true, false, {}, app}, true},
        {"root, sandbox switched off", {true, true, {}, app}, false},
        {"root, --no-sandbox among the engine's flags", {true, false, "--disable-gpu --no-sandbox", app}, false},
        {"root, --no-sandbox on the command line", {true, false, {}, app + QStringList{QStringLiteral("--no-sandbox")}},
         false},
        {"root, a flag that only contains the words", {true, false, "--no-sandboxing", app}, true},
        {"root, the program itself named like the switch", {true, false, {}, {QStringLiteral("--no-sandbox")}}, true},
    };
    for (const Row &row : rows) {
        const std::optional<QString> refusal = WebEngineSandbox::refusal(row.environment);
        EXPECT_EQ(refusal.has_value(), row.refused) << row.name;
        if (refusal)
            EXPECT_TRUE(refusal->contains(QStringLiteral("gira come root"))) << row.name;
    }
}

TEST(WebEngineSandbox, NothingIsRefusedInAProgramWithoutTheWebEngine)
{
    EXPECT_FALSE(WebEngineSandbox::refusal().has_value());
}
