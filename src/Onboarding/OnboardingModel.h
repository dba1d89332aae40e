#pragma once

#include "Onboarding/OnboardingDemo.h"
#include "Records/PermissionSnapshot.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Scheduler;

// The observable state of the onboarding panel, owned by the onboarding controller and read by
// every onboarding view. Views never call the controller: they send an action through send(),
// which reaches the controller's `onAction`. A write of an equal value does not notify.
//
// On this desktop only some permissions are asked (PermissionSnapshot's *Asked flags): the
// progress, the count and allGranted cover the asked ones; an unasked card reads "Non serve su
// Linux" and has no button.
class OnboardingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the onboarding controller")

    // Shape of the panel (Phase).
    Q_PROPERTY(int phase READ phaseValue NOTIFY phaseChanged)
    // Current step of the open panel (Step).
    Q_PROPERTY(int step READ stepValue WRITE setStepValue NOTIFY stepChanged)
    // The notch the panel grows out of, in points; 190 × 32 until the controller measures it.
    Q_PROPERTY(QSizeF notch READ notch NOTIFY notchChanged)
    // Outline sizes of the open and compact phases (they follow the notch).
    Q_PROPERTY(QSizeF openSize READ openSize NOTIFY notchChanged)
    Q_PROPERTY(QSizeF compactSize READ compactSize NOTIFY notchChanged)
    // Permission whose guide the compact phase shows, −1 for none.
    Q_PROPERTY(int guide READ guideValue NOTIFY guideChanged)
    // Permission whose system prompt is awaited (only Bluetooth), −1 for none.
    Q_PROPERTY(int waiting READ waitingValue NOTIFY waitingChanged)
    // Per permission, in Permission order: granted, and asked on this system.
    Q_PROPERTY(QList<bool> granted READ granted NOTIFY permissionsChanged)
    Q_PROPERTY(QList<bool> asked READ asked NOTIFY permissionsChanged)
    // Every asked permission is granted.
    Q_PROPERTY(bool allGranted READ allGranted NOTIFY permissionsChanged)
    // "2 di 3": granted of the asked ones.
    Q_PROPERTY(QString countText READ countText NOTIFY permissionsChanged)
    // The step's line under its title, with the number of permissions this system asks for.
    Q_PROPERTY(QString permissionsIntro READ permissionsIntro NOTIFY permissionsChanged)
    // The phase before the last change and when (scheduler uptime) it changed: the outline
    // springs from one to the other.
    Q_PROPERTY(int previousPhase READ previousPhase NOTIFY phaseChanged)
    Q_PROPERTY(double phaseSince READ phaseSince NOTIFY phaseChanged)
    // When the step last changed (uptime): the new step slides in from then.
    Q_PROPERTY(double stepSince READ stepSince NOTIFY stepChanged)
    // The application's own file, which the guide's icon offers for dragging.
    Q_PROPERTY(QUrl applicationUrl READ applicationUrl CONSTANT)
    // The footer of the current step.
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stepChanged)
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY footerChanged)
    Q_PROPERTY(bool continueProminent READ continueProminent NOTIFY footerChanged)

public:
    enum Phase { hidden, open, compact };
    Q_ENUM(Phase)
    enum Step { welcome, features, integrations, permissions, done };
    Q_ENUM(Step)
    enum Permission { fullDiskAccess, accessibility, bluetooth };
    Q_ENUM(Permission)
    enum ActionKind { grant, cancelGuide, finish, close };
    Q_ENUM(ActionKind)

    struct Action
    {
        ActionKind kind = close;
        Permission permission = fullDiskAccess; // for grant only
        bool operator==(const Action &) const = default;
    };

    static constexpr QSizeF defaultNotch{190, 32};
    static const QList<Permission> &allPermissions();
    static const QList<Step> &allSteps();

    explicit OnboardingModel(QObject *parent = nullptr);

    // The permission texts, looked up in the current language.
    Q_INVOKABLE static QString title(int permission);
    Q_INVOKABLE static QString subtitle(int permission);
    Q_INVOKABLE static QString guideText(int permission);
    // The permission's settings list takes the application's icon by drag (the Accessibility list,
    // where a system asks for it; no Linux list does): only then does the guide offer the icon.
    Q_INVOKABLE bool takesDrag(int permission) const;
    // "Un permesso…", "Due permessi…", "Tre permessi…" by `asked`.
    static QString permissionsIntro(int asked);
    // Outline of the panel in `phase`: the notch; 720 × (h + 476); 452 × (h + 86).
    Q_INVOKABLE QSizeF panelSize(int phase) const;
    // Passes an action to `onAction`; nothing without one. `permission` counts for grant only.
    Q_INVOKABLE void send(int action, int permission = 0);
    // The footer's moves: the continue button of the step (done sends finish), and back.
    Q_INVOKABLE void goTo(int step);
    Q_INVOKABLE void back();
    Q_INVOKABLE void continueFromStep();

    Phase phase() const { return m_phase; }
    int phaseValue() const { return m_phase; }
    void setPhase(Phase phase);
    Step step() const { return m_step; }
    int stepValue() const { return m_step; }
    void setStep(Step step);
    void setStepValue(int step);
    QSizeF notch() const { return m_notch; }
    QSizeF openSize() const { return panelSize(open); }
    QSizeF compactSize() const { return panelSize(compact); }
    std::optional<Permission> guide() const { return m_guide; }
    int guideValue() const { return m_guide ? int(*m_guide) : -1; }
    void setGuide(std::optional<Permission> guide);
    std::optional<Permission> waiting() const { return m_waiting; }
    int waitingValue() const { return m_waiting ? int(*m_waiting) : -1; }
    void setWaiting(std::optional<Permission> waiting);
    const PermissionSnapshot &permissionSnapshot() const { return m_permissions; }
    void setPermissions(const PermissionSnapshot &snapshot);

    static bool isGranted(const PermissionSnapshot &snapshot, Permission permission);
    static bool isAsked(const PermissionSnapshot &snapshot, Permission permission);
    QList<bool> granted() const;
    QList<bool> asked() const;
    bool allGranted() const;
    int grantedCount() const;
    int askedCount() const;
    QString countText() const;
    QString permissionsIntro() const { return permissionsIntro(askedCount()); }
    static QUrl applicationUrl();
    int previousPhase() const { return m_previousPhase; }
    double phaseSince() const { return m_phaseSince; }
    double stepSince() const { return m_stepSince; }
    bool canGoBack() const { return m_step != welcome && m_step != done; }
    QString continueLabel() const;
    bool continueProminent() const;

    // Clock of the change stamps (tests); null: the shared scheduler.
    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    // Sample data of the demos (not observed).
    const std::optional<OnboardingDemo> &demo() const { return m_demo; }
    void setDemo(std::optional<OnboardingDemo> demo) { m_demo = std::move(demo); }

    // Notch ← size; hidden, welcome, no guide, nothing waited for.
    void reset(QSizeF notch);

    std::function<void(Action)> onAction;

Q_SIGNALS:
    void phaseChanged();
    void stepChanged();
    void notchChanged();
    void guideChanged();
    void waitingChanged();
    void permissionsChanged();
    void footerChanged();

private:
    double uptime() const;

    Scheduler *m_scheduler = nullptr;
    Phase m_phase = hidden;
    Phase m_previousPhase = hidden;
    double m_phaseSince = -1000;
    double m_stepSince = -1000;
    Step m_step = welcome;
    QSizeF m_notch = defaultNotch;
    PermissionSnapshot m_permissions;
    std::optional<Permission> m_guide;
    std::optional<Permission> m_waiting;
    std::optional<OnboardingDemo> m_demo;
};

using OnboardingPermission = OnboardingModel::Permission;
using OnboardingAction = OnboardingModel::Action;
