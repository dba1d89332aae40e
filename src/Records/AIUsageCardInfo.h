#pragma once

#include "Records/AIUsageAlert.h"
#include "Records/AIUsageSnapshot.h"
#include "Records/AITool.h"

#include <QCoreApplication>
#include <optional>

// Payload of an AI usage card.
struct AIUsageCardInfo
{
    AITool tool = AITool::claude;
    std::optional<AIUsageSnapshot> snapshot;     // alert's or demo snapshot; none when built without one
    std::optional<AIUsageAlert::Event> event;    // none when the user opened the card
    std::optional<AIUsageLimit::Kind> resetKind; // reset cards only: the window that started again

    // The card's title after a reset; none on any other card.
    std::optional<QString> resetTitle() const
    {
        if (!resetKind)
            return std::nullopt;
        switch (*resetKind) {
        case AIUsageLimit::Kind::session:
            return QCoreApplication::translate("AIUsageCardInfo", "Limite sessione ripristinato");
        case AIUsageLimit::Kind::weekly:
            return QCoreApplication::translate("AIUsageCardInfo", "Limite settimanale ripristinato");
        case AIUsageLimit::Kind::model: {
            const QString name = snapshot && snapshot->model
                ? snapshot->model->name
                : QCoreApplication::translate("AIUsageCardInfo", "del modello");
            return QCoreApplication::translate("AIUsageCardInfo", "Limite %1 ripristinato").arg(name);
        }
        }
        return std::nullopt;
    }

    bool operator==(const AIUsageCardInfo &) const = default;
};
