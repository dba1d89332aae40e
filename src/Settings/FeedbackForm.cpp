#include "Settings/FeedbackForm.h"

#include "Notch/Views/FeedbackSentLayout.h"
#include "Settings/AIToolCardRules.h"
#include "Settings/FeedbackSubmitter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariantMap>
#include <array>

namespace {
constexpr std::array<FeedbackKind, 4> kFeedbackKinds = {FeedbackKind::bug, FeedbackKind::idea, FeedbackKind::praise,
                                                        FeedbackKind::other};
}

FeedbackForm::FeedbackForm(FeedbackSubmitter &submitter, Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_submitter(submitter), m_scheduler(scheduler)
{
}

QString FeedbackForm::displayName(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::bug:
        return QCoreApplication::translate("FeedbackSettings", "Bug");
    case FeedbackKind::idea:
        return QCoreApplication::translate("FeedbackSettings", "Idee");
    case FeedbackKind::praise:
        return QCoreApplication::translate("FeedbackSettings", "Apprezzamenti");
    case FeedbackKind::other:
        break;
    }
    return QCoreApplication::translate("FeedbackSettings", "Altro");
}

QString FeedbackForm::rawValue(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::bug:
        return QStringLiteral("bug");
    case FeedbackKind::idea:
        return QStringLiteral("idea");
    case FeedbackKind::praise:
        return QStringLiteral("praise");
    case FeedbackKind::other:
        break;
    }
    return QStringLiteral("other");
}

QStringList FeedbackForm::consentParts(const QString &sentence)
{
    QTextDocument document;
    document.setMarkdown(sentence);
    QString before;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            if (fragment.charFormat().isAnchor()) {
                QString after;
                for (auto rest = ++it; !rest.atEnd(); ++rest)
                    after += rest.fragment().text();
                return {before, fragment.text(), after};
            }
            before += fragment.text();
        }
    }
    return {document.toPlainText(), QString(), QString()};
}

QStringList FeedbackForm::consentParts() const
{
    return consentParts(QCoreApplication::translate("FeedbackSettings", "Accetto l'[informativa sulla privacy](privacy)"));
}

QMap<QString, QString> FeedbackForm::payload() const
{
    return {{QStringLiteral("categoria"), displayName(m_kind)},
            {QStringLiteral("email"), m_email.trimmed()},
            {QStringLiteral("message"), m_message.trimmed()},
            {QStringLiteral("privacyAccettata"), QStringLiteral("sì")},
            {QStringLiteral("versione"), appVersion},
            {QStringLiteral("macOS"), AIToolCardRules::systemDescription()},
            {QStringLiteral("lingua"), languageCode}};
}

void FeedbackForm::send()
{
    if (!canSend())
        return;
    m_phase = Phase::sending;
    Q_EMIT changed();
    QPointer<FeedbackForm> self(this);
    m_submitter.submit(endpoint ? endpoint() : FeedbackSubmitter::defaultEndpoint(), payload(), [self](bool ok) {
        if (self)
            self->finished(ok);
    });
}

void FeedbackForm::finished(bool ok)
{
    if (!ok) {
        m_phase = Phase::failed;
        Q_EMIT changed();
        return;
    }
    const FeedbackKind sent = m_kind;
    if (closeWindow)
        closeWindow();
    m_message.clear();
    m_email.clear();
    m_accepted = false;
    m_kind = FeedbackKind::bug;
    m_phase = Phase::idle;
    Q_EMIT changed();
    // The card still goes out when the form is gone meanwhile: the message was sent.
    auto post = postCard;
    (m_scheduler ? *m_scheduler : Scheduler::shared()).after(0.4, [post, sent] {
        if (post)
            post(FeedbackSentLayout::makeCard(sent));
    });
}

void FeedbackForm::setKindName(const QString &name)
{
    for (FeedbackKind kind : kFeedbackKinds)
        if (rawValue(kind) == name)
            setKind(kind);
}

void FeedbackForm::setKind(FeedbackKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT changed();
}

void FeedbackForm::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    Q_EMIT changed();
}

void FeedbackForm::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT changed();
}

void FeedbackForm::setAccepted(bool accepted)
{
    if (accepted == m_accepted)
        return;
    m_accepted = accepted;
    Q_EMIT changed();
}

QString FeedbackForm::phaseName() const
{
    switch (m_phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::sending:
        return QStringLiteral("sending");
    case Phase::failed:
        break;
    }
    return QStringLiteral("failed");
}

bool FeedbackForm::canSend() const
{
    return !m_message.trimmed().isEmpty() && m_accepted && m_phase != Phase::sending;
}

QString FeedbackForm::sendTitle() const
{
    return m_phase == Phase::sending ? QCoreApplication::translate("FeedbackSettings", "Invio…")
                                     : QCoreApplication::translate("FeedbackSettings", "Invia");
}

QString FeedbackForm::footer() const
{
    if (m_phase != Phase::failed)
        return {};
    return QCoreApplication::translate("FeedbackSettings",
                                       "Non sono riuscito a inviare: controlla la connessione e riprova.");
}

QVariantList FeedbackForm::kindOptions() const
{
    QVariantList options;
    for (FeedbackKind kind : kFeedbackKinds)
        options << QVariantMap{{QStringLiteral("value"), rawValue(kind)}, {QStringLiteral("title"), displayName(kind)}};
    return options;
}
