#include "Platform/CredentialStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "quillanthor.platform.credentials", QtWarningMsg)

namespace {
CredentialStore *installedStore = nullptr;

CredentialStore::Status statusOf(QKeychain::Error error, const QString &service, const QString &why)
{
    using Status = CredentialStore::Status;
    switch (error) {
    case QKeychain::NoError:
        return Status::success;
    case QKeychain::EntryNotFound:
        return Status::itemNotFound;
    case QKeychain::AccessDeniedByUser:
        return Status::userCanceled;
    case QKeychain::AccessDenied:
        return Status::authorizationFailed;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    // No keychain on this desktop, or none that answers: nothing there.
    qCWarning(lcCredentials) << "keychain unavailable for" << service << ":" << why;
    return Status::itemNotFound;
}

// Hands the answer over on the next turn of the event loop, unless `context` is gone by then.
template <typename Answer> void answerLater(QObject *context, std::function<void(Answer)> done, Answer answer)
{
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer = std::move(answer)] { done(answer); }, Qt::QueuedConnection);
}
} // namespace

CredentialStore &CredentialStore::shared()
{
    static SecretServiceCredentialStore real;
    return installedStore ? *installedStore : real;
}

void CredentialStore::setShared(CredentialStore *store)
{
    installedStore = store;
}

void SecretServiceCredentialStore::read(const QString &service, QObject *context, std::function<void(Item)> done)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(QString());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, context, [job, service, guard, done = std::move(done)] {
        if (!guard)
            return;
        Item item;
        item.status = statusOf(job->error(), service, job->errorString());
        if (item.status == Status::success)
            item.data = job->binaryData();
        done(item);
    });
    job->start();
}

void SecretServiceCredentialStore::find(const QString &service, QObject *context, std::function<void(Status)> done)
{
    read(service, context, [done = std::move(done)](const Item &item) { done(item.status); });
}

CredentialStore::Item ScriptedCredentialStore::lookup(const QString &service) const
{
    return m_items.value(service, Item{Status::itemNotFound, {}});
}

void ScriptedCredentialStore::find(const QString &service, QObject *context, std::function<void(Status)> done)
{
    ++m_findCalls;
    answerLater(context, std::move(done), lookup(service).status);
}

void ScriptedCredentialStore::read(const QString &service, QObject *context, std::function<void(Item)> done)
{
    ++m_readCalls;
    answerLater(context, std::move(done), lookup(service));
}
