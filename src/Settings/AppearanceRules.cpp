#include "Settings/AppearanceRules.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace AppearanceRules {

using Kind = AIUsageLimit::Kind;

QList<MenuBarUsageChoice> offeredChoices()
{
    return {{AITool::claude, Kind::session},
            {AITool::claude, Kind::weekly},
            {AITool::claude, Kind::model},
            {AITool::codex, Kind::session},
            {AITool::codex, Kind::weekly}};
}

QString choiceTitle(const MenuBarUsageChoice &choice)
{
    if (choice.tool == AITool::claude) {
        switch (choice.kind) {
        case Kind::session:
            return QCoreApplication::translate("AppearanceSettings", "Claude – Sessione corrente");
        case Kind::weekly:
            return QCoreApplication::translate("AppearanceSettings", "Claude – Sessione settimanale");
        case Kind::model:
            break;
        }
        return QCoreApplication::translate("AppearanceSettings", "Claude – Fable");
    }
    switch (choice.kind) {
    case Kind::session:
        return QCoreApplication::translate("AppearanceSettings", "ChatGPT – Sessione corrente");
    case Kind::weekly:
        return QCoreApplication::translate("AppearanceSettings", "ChatGPT – Sessione settimanale");
    case Kind::model:
        break;
    }
    return QCoreApplication::translate("AppearanceSettings", "ChatGPT – Modello");
}

QString menuTitle(const std::optional<MenuBarUsageChoice> &choice)
{
    return choice ? choiceTitle(*choice) : QCoreApplication::translate("AppearanceSettings", "Nessuno");
}

QVariantList menuOptions()
{
    QVariantList options;
    options << QVariantMap{{QStringLiteral("value"), QString()},
                           {QStringLiteral("title"), QCoreApplication::translate("AppearanceSettings", "Nessuno")}};
    for (const MenuBarUsageChoice &choice : offeredChoices())
        options << QVariantMap{{QStringLiteral("value"), choice.key()}, {QStringLiteral("title"), choiceTitle(choice)}};
    return options;
}

std::optional<MenuBarUsageChoice> choiceFromTag(const QString &tag)
{
    if (tag.isEmpty())
        return std::nullopt;
    return MenuBarUsageChoice::fromKey(tag);
}

bool connectHintShown(const std::optional<MenuBarUsageChoice> &choice, bool toolConnected)
{
    return choice && !toolConnected;
}

QString connectHintText(AITool tool)
{
    return QCoreApplication::translate("AppearanceSettings", "Collega %1 per vedere la percentuale.")
        .arg(aiToolDisplayName(tool));
}

double menusOpacity(const std::optional<MenuBarUsageChoice> &choice)
{
    return choice ? 1.0 : 0.45;
}

QString styleTitle(MenuBarUsageStyle style)
{
    return style == MenuBarUsageStyle::ring ? QCoreApplication::translate("AppearanceSettings", "Anello")
                                            : QCoreApplication::translate("AppearanceSettings", "Tacche");
}

QString backgroundTitle(MenuBarUsageBackground background)
{
    return background == MenuBarUsageBackground::dark
        ? QCoreApplication::translate("AppearanceSettings", "Fondo scuro")
        : QCoreApplication::translate("AppearanceSettings", "Fondo opacizzato");
}

QString motionFooter(bool systemReduce)
{
    if (!systemReduce)
        return {};
    return QCoreApplication::translate("AppearanceSettings",
                                       "Le animazioni sono spente nelle impostazioni del sistema: \"Riduci movimento\" resta acceso.");
}

} // namespace AppearanceRules
