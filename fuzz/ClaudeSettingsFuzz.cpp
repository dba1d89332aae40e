// The coding agent's settings file as the hook installer reads it, adds its hooks to it and
// takes them out again. Whatever the file holds, a user's entry that the installer could parse
// is never lost or changed, and what it writes reads back as what it meant to write.
#include "AI/Ask/HookInstaller.h"
#include "FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString token = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

bool isArrayOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject())
            return false;
    }
    return true;
}

bool isTableEvent(const QString &event)
{
    for (const HookTableRow &row : HookInstaller::hookTable()) {
        if (row.event == event)
            return true;
    }
    return false;
}

// The user's part of an event's groups, in order: each entry of theirs with its group's other
// members, a group whose "hooks" is no list as it is, and a group with an empty list as such.
QJsonArray userItems(const QJsonValue &groups)
{
    QJsonArray items;
    for (const QJsonValue &groupValue : groups.toArray()) {
        QJsonObject group = groupValue.toObject();
        const QJsonValue entries = group.value(QStringLiteral("hooks"));
        if (!entries.isArray()) {
            items.append(QJsonObject{{QStringLiteral("whole"), group}});
            continue;
        }
        group.remove(QStringLiteral("hooks"));
        if (entries.toArray().isEmpty())
            items.append(QJsonObject{{QStringLiteral("empty"), group}});
        for (const QJsonValue &entry : entries.toArray()) {
            if (!HookInstaller::isOwnHook(entry))
                items.append(QJsonObject{{QStringLiteral("group"), group}, {QStringLiteral("entry"), entry}});
        }
    }
    return items;
}

void checkKept(const QJsonObject &original, const QJsonObject &result, bool installed)
{
    for (auto it = original.begin(); it != original.end(); ++it) {
        if (it.key() != QLatin1String("hooks"))
            FUZZ_CHECK(result.value(it.key()) == it.value(), it.key());
    }
    const QJsonValue hooksValue = original.value(QStringLiteral("hooks"));
    if (!hooksValue.isObject())
        return;
    const QJsonObject hooks = hooksValue.toObject();
    const QJsonObject resultHooks = result.value(QStringLiteral("hooks")).toObject();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (isArrayOfObjects(it.value())) {
            FUZZ_CHECK(userItems(it.value()) == userItems(resultHooks.value(it.key())), it.key());
        } else if (!installed || !isTableEvent(it.key())) {
            // Only installing replaces a value of another shape, and only under one of its events.
            FUZZ_CHECK(resultHooks.value(it.key()) == it.value(), it.key());
        }
    }
}

bool hasOwnEntries(const QJsonObject &settings)
{
    const QJsonObject hooks = settings.value(QStringLiteral("hooks")).toObject();
    for (const QJsonValue &groups : hooks) {
        for (const QJsonValue &group : groups.toArray()) {
            for (const QJsonValue &entry : group.toObject().value(QStringLiteral("hooks")).toArray()) {
                if (HookInstaller::isOwnHook(entry))
                    return true;
            }
        }
    }
    return false;
}

void checkWrittenBytes(const QJsonObject &settings)
{
    const std::optional<QJsonObject> reread = HookInstaller::parseSettings(HookInstaller::settingsBytes(settings));
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == settings, QString::fromUtf8(HookInstaller::settingsBytes(settings)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const std::optional<QJsonObject> settings = HookInstaller::parseSettings(Fuzz::bytes(data, size));
    if (!settings)
        return 0; // the installer leaves such a file as it is

    const QJsonObject installed = HookInstaller::withOwnHooks(*settings, HookInstaller::hookUrl(47653, token));
    checkWrittenBytes(installed);
    checkKept(*settings, installed, true);
    const QJsonObject hooks = installed.value(QStringLiteral("hooks")).toObject();
    for (const HookTableRow &row : HookInstaller::hookTable()) {
        const QJsonArray groups = hooks.value(row.event).toArray();
        FUZZ_CHECK(!groups.isEmpty() && HookInstaller::isOwnHook(groups.last()[QStringLiteral("hooks")][0]));
    }

    const std::optional<QJsonObject> removed = HookInstaller::withoutOwnHooks(installed);
    FUZZ_CHECK(removed.has_value());
    checkWrittenBytes(*removed);
    checkKept(*settings, *removed, true);
    FUZZ_CHECK(!hasOwnEntries(*removed));
    return 0;
}
