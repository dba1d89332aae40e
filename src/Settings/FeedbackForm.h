#pragma once

#include "Records/FeedbackKind.h"
#include "Support/Scheduler.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class FeedbackSubmitter;
class NotchNotification;

// The feedback form: category, reply address, message and consent, and the one submission.
// idle → sending on send() when canSend; sending → failed (every field kept) or idle (the window
// closed, the form cleared, and 0.4 s later the confirmation card posted).
class FeedbackForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window provides the feedback form")

    // "bug", "idea", "praise" or "other".
    Q_PROPERTY(QString kind READ kindName WRITE setKindName NOTIFY changed)
    Q_PROPERTY(QString kindTitle READ kindTitle NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(bool accepted READ accepted WRITE setAccepted NOTIFY changed)
    // "idle", "sending" or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    // "Invio…" while sending, else "Invia".
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)
    // The failure footer while failed, else "".
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    // The consent sentence around its link: before, link, after.
    Q_PROPERTY(QStringList consentParts READ consentParts CONSTANT)
    // The kinds as {value, title} pairs for the menu.
    Q_PROPERTY(QVariantList kindOptions READ kindOptions CONSTANT)
    Q_PROPERTY(QUrl privacyPolicyURL READ privacyPolicyURL CONSTANT)
    Q_PROPERTY(QUrl siteURL READ siteURL CONSTANT)
    Q_PROPERTY(QUrl termsURL READ termsURL CONSTANT)

public:
    enum class Phase { idle, sending, failed };

    // A null scheduler means the shared one at each use.
    FeedbackForm(FeedbackSubmitter &submitter, Scheduler *scheduler = nullptr, QObject *parent = nullptr);

    // Set once by the owner: the address to send to (read at each send), closing the settings
    // window, posting the confirmation card.
    std::function<QUrl()> endpoint;
    std::function<void()> closeWindow;
    std::function<void(const NotchNotification &)> postCard;
    // The interface language code in use ("it").
    QString languageCode = QStringLiteral("it");
    QString appVersion = QStringLiteral("?");

    static QString displayName(FeedbackKind kind);
    static QString rawValue(FeedbackKind kind);
    // Splits a consent sentence written with one Markdown link; a sentence without a link is all
    // in the first part.
    static QStringList consentParts(const QString &sentence);
    QStringList consentParts() const;
    // The seven fields that go out.
    QMap<QString, QString> payload() const;
    Q_INVOKABLE void send();

    FeedbackKind kind() const { return m_kind; }
    QString kindName() const { return rawValue(m_kind); }
    void setKindName(const QString &name);
    void setKind(FeedbackKind kind);
    QString kindTitle() const { return displayName(m_kind); }
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    bool accepted() const { return m_accepted; }
    void setAccepted(bool accepted);
    Phase phase() const { return m_phase; }
    QString phaseName() const;
    bool canSend() const;
    QString sendTitle() const;
    QString footer() const;
    QVariantList kindOptions() const;
    QUrl privacyPolicyURL() const { return QUrl(QStringLiteral("https://quillanthor.app/privacy")); }
    QUrl siteURL() const { return QUrl(QStringLiteral("https://quillanthor.app")); }
    QUrl termsURL() const { return QUrl(QStringLiteral("https://quillanthor.app/termini")); }

Q_SIGNALS:
    void changed();

private:
    void finished(bool ok);

    FeedbackSubmitter &m_submitter;
    Scheduler *m_scheduler;
    FeedbackKind m_kind = FeedbackKind::bug;
    QString m_email;
    QString m_message;
    bool m_accepted = false;
    Phase m_phase = Phase::idle;
};
