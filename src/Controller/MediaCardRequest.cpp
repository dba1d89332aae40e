#include "Controller/MediaCardRequest.h"

#include "Notch/Core/NotchModel.h"

#include <algorithm>

void MediaCardRequest::show(NotchModel &model, const NotchNotification &card)
{
    const auto isMedia = [](const NotchNotification &n) { return n.kind == NotchNotification::Kind::media; };
    switch (model.phase()) {
    case NotchModel::Phase::idle:
        if (std::any_of(model.queue.cbegin(), model.queue.cend(), isMedia))
            return;
        model.mediaByHover = false;
        model.hoverAICardID.reset();
        model.post(card);
        return;
    case NotchModel::Phase::shown: {
        const std::optional<NotchNotification> &current = model.current();
        if (!current)
            return;
        if (current->kind == NotchNotification::Kind::missedPill) {
            model.mediaByHover = false;
            model.swapCard(card);
        } else if (isMedia(*current)) {
            NotchNotification replacement = card;
            replacement.liveTabs = current->liveTabs;
            model.mediaByHover = false;
            model.swapCard(replacement);
        }
        return;
    }
    case NotchModel::Phase::dropping:
    case NotchModel::Phase::retracting:
        return;
    }
}
