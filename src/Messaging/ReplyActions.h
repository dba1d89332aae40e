#pragma once

#include "Meetings/InviteAnswerMatch.h"
#include "Messaging/ReplyServices.h"
#include "Platform/Workspace.h"
#include "Records/ReplyState.h"
#include "Records/ReplyTarget.h"
#include "Support/Task.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The closures through which card views drive replies; the controller builds them. Main thread.
struct ReplyActions
{
    std::function<void()> start;
    std::function<void(const QString &text)> send;
    std::function<void()> cancel;
    std::function<void()> startReactions;
    std::function<void(const QString &emoji)> react;
    std::function<void()> join;
    std::function<void()> dismiss;
    std::function<void(InviteResponse)> respond;

    // The reply task: routes `text` by the target's service (and the WhatsApp web session's
    // readiness when it starts) to a sender. `failure` ends as the card's text, or none when sent.
    static Task sendReply(QString text, ReplyTarget target, std::optional<RunningApplication> returnTo,
                          ReplyServices services, std::shared_ptr<std::optional<QString>> failure);

    // The reaction task, always through the WhatsApp web session.
    struct ReactionResult
    {
        std::optional<QString> failure;
        bool uncertain = false;
    };
    static Task sendReaction(QString emoji, ReplyTarget target, ReplyServices services,
                             std::shared_ptr<ReactionResult> result);

    // A WhatsApp target goes through the desktop application (the web session is not ready), so
    // the previous application stays behind until the sender gives it the focus back.
    static bool goesThroughDesktopWhatsApp(const ReplyTarget &target, const ReplyServices &services);
};

// What one card's reply views need.
struct ReplyContext
{
    bool hovering = false;
    bool replying = false;
    ReplyActions actions;
    ReplyState state = ReplyState::editing();
    ReplyMode mode = ReplyMode::text;
    bool lock = false;

    // Not inside a card: nothing hovers or replies, every action does nothing. Built once.
    static const ReplyContext &defaultValue();
};
