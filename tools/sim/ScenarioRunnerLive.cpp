#include "sim/ScenarioRunner.h"

#include "Notch/Core/CardFactories.h"
#include "Notch/Core/NotchModel.h"
#include "Pomodoro/PomodoroCards.h"
#include "sim/ScenarioMissedList.h"

void ScenarioRunner::installLiveCards()
{
    m_model->makeLiveCard = [](const LiveTab &tab) -> std::optional<NotchNotification> {
        switch (tab.which()) {
        case LiveTab::Case::media:
            return CardFactories::media(false);
        case LiveTab::Case::meeting:
            return CardFactories::meeting(std::nullopt);
        case LiveTab::Case::pomodoro:
            return PomodoroCards::pomodoro(false);
        case LiveTab::Case::ai:
            return std::nullopt; // no usage to show in a simulation
        }
        return std::nullopt;
    };
}

void ScenarioRunner::applyStacksAndLive(const ScenarioStep &step)
{
    using A = ScenarioStep::Action;
    NotchModel &m = *m_model;
    switch (step.action) {
    case A::LockGlyph:
        m.showLockGlyph();
        break;
    case A::Unlock:
        if (step.flag)
            m.showUnlock();
        else
            m.endLocked();
        break;
    case A::Withdraw: {
        const NotchNotification card = makeCard(step.card);
        m.withdraw({NotchNotification::SourceKey::normalized(card.bundleIdentifier, card.title, card.body)});
        break;
    }
    case A::WithdrawChat:
        m.withdrawChats({step.text});
        break;
    case A::LiveTab:
        m.switchLiveTab(step.text);
        break;
    case A::Pending: {
        NotchNotification card = makeCard(step.card);
        if (!card.pendingKey && card.bundleIdentifier) {
            card.pendingKey = card.bundleIdentifier->toLower();
            card.pendingCount = std::max(1, card.pendingCount);
            card.title = NotchModel::pendingTitle(card.pendingCount);
        }
        m.postPending(std::move(card));
        break;
    }
    case A::Fulfil: {
        NotchNotification card = makeCard(step.card);
        if (!m.fulfilPending(card))
            m.post(std::move(card));
        break;
    }
    case A::MissedList:
        m.toggleMissedList();
        break;
    case A::ClearMissed:
        m.clearMissed();
        break;
    case A::MissedRecord:
        m_missed->record(makeCard(step.card));
        break;
    case A::MissedExpand:
    case A::MissedRemove:
        if (int(step.number) < m_missed->itemCount()) {
            const QUuid id = m_missed->items()[int(step.number)].id;
            if (step.action == A::MissedExpand)
                m_missed->toggleExpanded(id);
            else
                m_missed->remove(id);
        }
        break;
    case A::Pomodoro:
        applyPomodoro(step.text);
        break;
    case A::Meeting:
    case A::MeetingSoon:
    case A::AnswerInvite:
        applyMeetings(step);
        break;
    default:
        break;
    }
}
