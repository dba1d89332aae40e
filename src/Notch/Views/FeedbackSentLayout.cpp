/*
 * Supplies the feedback-sent card's texts. makeCard builds a `message` notification that carries
 * the feedback kind, which is what sends it to this layout. readCard keeps the kind, and the
 * thank-you line and text delay follow from it. The base is given FeedbackScene's final scene
 * time.
 */
#include "Notch/Views/FeedbackSentLayout.h"

#include "Notch/Views/FeedbackScene.h"

#include <QCoreApplication>

FeedbackSentLayout::FeedbackSentLayout(QObject *parent) : SceneCardLayout(FeedbackScene::finalTime, parent)
{
}

NotchNotification FeedbackSentLayout::makeCard(FeedbackKind kind)
{
    // The card draws its own thank-you line from the kind; the body stays empty.
    NotchNotification n(QStringLiteral("Quillanthor"), QCoreApplication::translate("FeedbackSentCard", "Messaggio inviato"),
                        QString(), NotchNotification::Icon::symbol(QStringLiteral("paperplane.fill"), Qt::white));
    n.kind = NotchNotification::Kind::message;
    n.feedbackSent = kind;
    return n;
}

// Kinds with no case of their own, including `other`, get the general closing line after the
// switch.
QString FeedbackSentLayout::thankYou(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::bug:
        return QCoreApplication::translate("FeedbackSentCard", "(Ora li sistemiamo noi)");
    case FeedbackKind::idea:
        return QCoreApplication::translate("FeedbackSentCard", "Grazie per l'idea!");
    case FeedbackKind::praise:
        return QCoreApplication::translate("FeedbackSentCard", "Grazie, ci fa molto piacere!");
    case FeedbackKind::other:
        break;
    }
    return QCoreApplication::translate("FeedbackSentCard", "Grazie, ti leggiamo presto.");
}

QString FeedbackSentLayout::title() const
{
    return QCoreApplication::translate("FeedbackSentCard", "Messaggio inviato");
}

void FeedbackSentLayout::readCard(const NotchNotification &card)
{
    // A card without a feedback kind is treated as `other`: the general thank-you line and the 0.8
    // s delay.
    m_kind = card.feedbackSent.value_or(FeedbackKind::other);
}
