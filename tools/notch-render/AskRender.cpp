#include "AskRender.h"

#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIQuestionPanelModel.h"

#include <QUuid>

QSizeF askPanelCardSize(const NotchNotification &card, QSizeF size)
{
    if (!card.call || !card.call->ask)
        return size;
    const AIAskPending *pending = AIAskActions::shared().pending(card.call->id.toString(QUuid::WithoutBraces));
    if (!pending || !pending->isExpanded())
        return size;
    return AIQuestionPanelModel::panelSize(*pending);
}
