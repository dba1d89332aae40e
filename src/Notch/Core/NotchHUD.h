#pragma once

#include "Support/Task.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NotchModel;

// The heads-up display that opens out of the notch: one at a time (volume, brightness, unlock,
// caps lock or Focus). It holds what the HUD shows and runs its open, bump and close sequences;
// the springs those sequences aim belong to the model that owns it, which the HUD reaches
// through its public operations.
//
// Sequences compare `generation()` after every wait and give up when it moved on. Observed
// fields notify only on a real change. Main thread only.
class NotchHUD : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The HUD belongs to the notch model")

    // Which HUD is up.
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)
    // The HUD shows the muted state.
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // Level the bar or ring moves to, 0 to 1.
    Q_PROPERTY(double targetLevel READ targetLevel NOTIFY targetLevelChanged)
    // Sign of the last level change: -1, 0 or 1.
    Q_PROPERTY(double direction READ direction NOTIFY directionChanged)
    // Volume and brightness HUDs are drawn as a ring rather than a bar.
    Q_PROPERTY(bool volumeRing READ volumeRing NOTIFY volumeRingChanged)
    // Name, symbol and state of the Focus mode on the Focus HUD.
    Q_PROPERTY(QString focusName READ focusName NOTIFY focusNameChanged)
    Q_PROPERTY(QString focusSymbol READ focusSymbol NOTIFY focusSymbolChanged)
    Q_PROPERTY(bool focusActive READ focusActive NOTIFY focusActiveChanged)

public:
    enum class Kind { volume, brightness, unlock, externalBrightness, capsLock, focus };
    Q_ENUM(Kind)
    enum class Phase { hidden, opening, open, closing };
    Q_ENUM(Phase)

    // A child of `model`, which must outlive nothing of the HUD's.
    explicit NotchHUD(NotchModel &model);

    Kind kind() const { return m_kind; }
    bool muted() const { return m_muted; }
    Phase phase() const { return m_phase; }
    // Opening or open: on screen and not on its way out.
    bool isUp() const { return m_phase == Phase::opening || m_phase == Phase::open; }
    double targetLevel() const { return m_targetLevel; }
    double direction() const { return m_direction; }
    bool volumeRing() const { return m_volumeRing; }
    void setVolumeRing(bool ring);
    QString focusName() const { return m_focusName; }
    QString focusSymbol() const { return m_focusSymbol; }
    bool focusActive() const { return m_focusActive; }
    int generation() const { return m_generation; }

    // The volume and brightness HUDs in ring style.
    Q_INVOKABLE bool usesRing() const;
    // Size and corner radius of the HUD of the current kind.
    Q_INVOKABLE QSizeF extent() const;
    Q_INVOKABLE double cornerRadius() const;
    // Vertical centre of the open HUD: below the notch by the gap of the layout.
    double openCentreY() const;

    // Shows the HUD or updates the one on screen, and restarts its hold (seconds; not finite:
    // no time limit). A level outside 0…1 is clamped, one that is not a number ignored with the
    // request; the direction counts only by its sign.
    Q_INVOKABLE void show(Kind kind, double level, bool muted, double direction, double hold);
    // Stores the Focus mode and shows the Focus HUD for 2.2 s.
    Q_INVOKABLE void showFocus(const QString &name, const QString &symbol, bool active);
    // Starts the open sequence: from a bead in the notch, or from the shape a close left.
    void open(bool fromHidden);
    // Replaces the pending hide with one after `hold` seconds (none when not finite).
    void scheduleHide(double hold);
    // The close sequence; ends when the HUD is hidden or a newer sequence took over.
    Task close();
    // The swell of a level pushed against its top.
    void bump();
    // Hidden at once: every sequence still running gives up at its next step. The model's
    // springs are snapped by the caller.
    void abandon();

Q_SIGNALS:
    void kindChanged();
    void mutedChanged();
    void phaseChanged();
    void targetLevelChanged();
    void directionChanged();
    void volumeRingChanged();
    void focusNameChanged();
    void focusSymbolChanged();
    void focusActiveChanged();

private:
    void setKind(Kind kind);
    void setMuted(bool muted);
    void setPhase(Phase phase);
    void setTargetLevel(double level);
    void setDirection(double direction);
    void setFocus(const QString &name, const QString &symbol, bool active);

    Task runOpen(int generation, QSizeF extent, QSizeF rest);
    Task runBump(int generation, QSizeF extent, double grow);
    Task runDeferredBump(int generation);
    Task runHide(double hold);

    NotchModel &m_model;
    Task m_hideTask;
    int m_generation = 0;
    Kind m_kind = Kind::volume;
    bool m_muted = false;
    Phase m_phase = Phase::hidden;
    double m_targetLevel = 0;
    double m_direction = 0;
    bool m_volumeRing = true;
    QString m_focusName;
    QString m_focusSymbol = QStringLiteral("moon.fill");
    bool m_focusActive = false;
};
