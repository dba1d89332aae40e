#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Defaults;
struct InstalledApp;

// One application that the system knows as a notification sender (`NotificationApps::App`).
struct NotificationApp
{
    Q_GADGET
    QML_VALUE_TYPE(notificationApp)
    // The lower-cased bundle identifier: the application's identity in the list.
    Q_PROPERTY(QString id READ id)
    // The bundle identifier as the preferences spell it; for a desktop entry its id, so two
    // entries that play one part (two mail clients) are two rows.
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    // The identifier the program's tables know it by (`InstalledApp::bundleIdentifier`).
    Q_PROPERTY(QString programID MEMBER programID)
    // Display name without ".app".
    Q_PROPERTY(QString name MEMBER name)
    // Null when the system has no icon for it.
    Q_PROPERTY(QImage icon MEMBER icon)
public:
    QString bundleID;
    QString name;
    QImage icon;
    QString programID;

    QString id() const { return bundleID.toLower(); }
    friend bool operator==(const NotificationApp &, const NotificationApp &) = default;
};

// One entry of the "apps" array of a notification preference file that names a sender.
struct NotificationPreferenceEntry
{
    QString bundleID;
    std::optional<QString> path; // the entry's "path", when it is a string
    bool operator==(const NotificationPreferenceEntry &) const = default;
};

// The sender entries of a notification preference file, in their order. None when the bytes are
// no property list, its top level is no dictionary, or "apps" is not a non-empty array of
// dictionaries: the file is then not the one to use. Entries without a string "bundle-id" are
// left out.
std::optional<QList<NotificationPreferenceEntry>> notificationPreferenceEntries(const QByteArray &bytes);

// The applications that the system lists as notification senders and the user's exclusions,
// whose notifications the notch does not show. The senders are those of the system's
// notification preferences and, on this desktop, the installed applications whose desktop entry
// says they send notifications (X-GNOME-UsesNotifications) or that were seen sending one on the
// session bus (remembered under "desktopNotificationSenders", lower-cased identifiers in the order
// they were first seen, at most `rememberedSenders`, the oldest forgotten first). The exclusions persist in the user defaults under
// "notificationExcludedApps" as a sorted array of lower-cased bundle identifiers.
//
// Main thread only. reload() reads the preference files and the application catalog
// synchronously; nothing is read at construction but the stored exclusions.
class NotificationApps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NotificationApps belongs to the notch controller")

    // The sender applications by name, in the file manager's order; empty until reload().
    Q_PROPERTY(QList<NotificationApp> apps READ apps WRITE setApps NOTIFY appsChanged)
    // The excluded applications' lower-cased bundle identifiers, sorted.
    Q_PROPERTY(QStringList excluded READ excludedList NOTIFY excludedChanged)
    // How many applications of `apps` are excluded (exclusions of other applications don't count).
    Q_PROPERTY(int excludedCount READ excludedCount NOTIFY excludedCountChanged)

public:
    using App = NotificationApp;

    // `defaults` null means the shared defaults at each use. `ownBundleIdentifier` is this
    // program's own identifier, never listed; none where the program has none.
    explicit NotificationApps(Defaults *defaults = nullptr, std::optional<QString> ownBundleIdentifier = std::nullopt,
                              QObject *parent = nullptr);

    static constexpr int rememberedSenders = 256;

    // The stored exclusions, lower-cased; empty when missing or not a string array.
    static QSet<QString> loadExcluded(Defaults *defaults = nullptr);
    // Remembers an installed application seen sending a notification (by `senderID`); writes only
    // when it is new.
    static void rememberSender(const QString &bundleID, Defaults *defaults = nullptr);
    // The desktop entries of the installed senders: those whose entry says they notify and those
    // seen notifying.
    static QStringList desktopSenderEntries(Defaults *defaults = nullptr);
    // What the list and the exclusions know an installed application by: its desktop entry's id,
    // else its identifier.
    static QString senderID(const InstalledApp &app);
    // Whether the user excluded the application `senderID` stands for, or (as settings stored
    // before each entry had a row of its own) the identifier `programID` it shares with others.
    static bool isExcludedSender(const QSet<QString> &excluded, const QString &senderID, const QString &programID);
    // The remembered senders, lower-cased.
    static QSet<QString> rememberedSenderIds(Defaults *defaults = nullptr);
    // The two candidate notification preference files under the user's home, in order of use.
    static QStringList preferenceFiles();

    // Rebuilds `apps` from the first usable preference file and the desktop's senders; an exclusion
    // stored by an identifier that several rows share becomes the exclusion of each of them.
    Q_INVOKABLE void reload();
    // Shows (removes from the exclusions) or hides an application, in any letter case, and
    // stores the whole set, even when it did not change.
    Q_INVOKABLE void setShown(const QString &bundleID, bool shown);

    QList<App> apps() const { return m_apps; }
    void setApps(const QList<App> &apps);
    QSet<QString> excluded() const { return m_excluded; }
    // Stores nothing; assigning the set it already holds tells no one.
    void setExcluded(const QSet<QString> &excluded);
    QStringList excludedList() const;
    int excludedCount() const;

Q_SIGNALS:
    void appsChanged();
    void excludedChanged();
    void excludedCountChanged();

private:
    Defaults &defaults() const;
    std::optional<App> locate(const NotificationPreferenceEntry &entry) const;
    QList<App> desktopSenders(QSet<QString> &taken) const;
    void splitSharedExclusions();

    Defaults *m_defaults;
    std::optional<QString> m_own;
    QList<App> m_apps;
    QSet<QString> m_excluded;
};
