#pragma once

// Category of a feedback message; the feedback-sent card carries it.
enum class FeedbackKind { bug, idea, praise, other };
