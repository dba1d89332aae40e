#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Secrets that other programs keep in the system keychain, found by their service name alone
// (any account). The usage readers look a coding tool's sign-in up here before its own files.
//
// Contract:
// - Lookups are asynchronous and start on the main thread; `done` runs later on that thread,
//   never inside the call, and never once `context` is destroyed.
// - Statuses are the keychain's own codes, so callers keep one table of what each means. Codes
//   other than the named ones may appear.
// - A system without a reachable keychain answers `itemNotFound`.
// - The data is the caller's to keep or drop; the store never logs it.
// The implementation is chosen once: SecretServiceCredentialStore unless a test installs another.
class CredentialStore
{
public:
    enum class Status : int {
        success = 0,
        itemNotFound = -25300,
        interactionNotAllowed = -25308,
        authorizationFailed = -25293,
        userCanceled = -128,
    };
    struct Item
    {
        Status status = Status::itemNotFound;
        QByteArray data; // set only with `success`
    };

    virtual ~CredentialStore() = default;

    // Whether an item of the service exists (its data is not handed out).
    virtual void find(const QString &service, QObject *context, std::function<void(Status)> done) = 0;
    // The item's data.
    virtual void read(const QString &service, QObject *context, std::function<void(Item)> done) = 0;

    static CredentialStore &shared();
    // Tests install a scripted store; nullptr restores the default.
    static void setShared(CredentialStore *store);
};

// The desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC…) through QtKeychain. Items
// are looked up with the service name and an empty account. The Secret Service has no
// attributes-only query, so `find` reads the item and drops its data at once.
class SecretServiceCredentialStore final : public CredentialStore
{
public:
    void find(const QString &service, QObject *context, std::function<void(Status)> done) override;
    void read(const QString &service, QObject *context, std::function<void(Item)> done) override;
};

// Tests: answers from a table (services not listed are `itemNotFound`) and counts the lookups.
class ScriptedCredentialStore final : public CredentialStore
{
public:
    void setItem(const QString &service, Item item) { m_items.insert(service, std::move(item)); }
    void setStatus(const QString &service, Status status) { m_items.insert(service, Item{status, {}}); }
    void setData(const QString &service, const QByteArray &data)
    {
        m_items.insert(service, Item{Status::success, data});
    }
    void remove(const QString &service) { m_items.remove(service); }
    int findCalls() const { return m_findCalls; }
    int readCalls() const { return m_readCalls; }

    void find(const QString &service, QObject *context, std::function<void(Status)> done) override;
    void read(const QString &service, QObject *context, std::function<void(Item)> done) override;

private:
    Item lookup(const QString &service) const;

    QHash<QString, Item> m_items;
    int m_findCalls = 0;
    int m_readCalls = 0;
};
