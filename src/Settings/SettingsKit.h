#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class Defaults;
class HapticFeedback;
class MotionPreference;
class SettingsHost;
class QQmlEngine;
class QJSEngine;

// The control kit's rules and the stored settings its bound switches read and write. The
// switches keep no copy: each read goes to the user defaults or the motion preference, so a
// change made elsewhere shows at the next redraw (`revision` moves on every stored change).
class SettingsKit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Moves on whenever a stored setting changes; bindings of bound switches depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The system's reduce-motion option is on (the switch then shows on and is disabled).
    Q_PROPERTY(bool systemReduceMotion READ systemReduceMotion NOTIFY motionChanged)
    // What the reduce-motion switch shows: on under the system option, else the in-app switch.
    Q_PROPERTY(bool reduceMotionShown READ reduceMotionShown NOTIFY motionChanged)
    // This computer can play a haptic tap; without one the haptic row is disabled and says so.
    Q_PROPERTY(bool hapticsAvailable READ hapticsAvailable NOTIFY revisionChanged)

public:
    // Not default-constructible, so QML takes the shared kit through create(). Null means shared.
    SettingsKit(Defaults *defaults, MotionPreference *motion, QObject *parent = nullptr);
    ~SettingsKit() override;

    static SettingsKit &shared();
    static SettingsKit *create(QQmlEngine *, QJSEngine *);
    // Tests install their own kit; nullptr restores the process's.
    static void setShared(SettingsKit *kit);

    // The glyph a row draws for `symbol`: "custom.bluetooth" stays (the drawn rune, nothing is
    // asked); a ".fill" name becomes its outline form when `exists` knows that; else unchanged.
    static QString rowSymbol(const QString &symbol, const std::function<bool(const QString &)> &exists);
    Q_INVOKABLE static QString rowSymbol(const QString &symbol);

    // DefaultsSwitch: the Bool under `key`, `fallback` while absent or not a Bool.
    Q_INVOKABLE bool storedBool(const QString &key, bool fallback) const;
    Q_INVOKABLE void storeBool(const QString &key, bool value);
    // MeetingSwitch: stores "meetingControls", then one meeting poll at once.
    Q_INVOKABLE void setMeetingControls(bool on, SettingsHost *host);
    // HapticSwitch: stores "hapticFeedback"; turning it on plays one alignment tap, behind the gate.
    Q_INVOKABLE void setHapticFeedback(bool on);
    // ReduceMotionSwitch: stores "reduceMotionInApp", then refreshes the motion preference.
    Q_INVOKABLE void setReduceMotion(bool on);
    // The gate of every haptic tap: "hapticFeedback", true while absent.
    bool hapticFeedbackEnabled() const;

    void setHaptics(std::unique_ptr<HapticFeedback> haptics);

    int revision() const { return m_revision; }
    bool systemReduceMotion() const;
    bool reduceMotionShown() const;
    bool hapticsAvailable() const;

Q_SIGNALS:
    void revisionChanged();
    void motionChanged();

private:
    Defaults &defaults() const;
    MotionPreference &motion() const;

    Defaults *m_defaults;
    MotionPreference *m_motion;
    std::unique_ptr<HapticFeedback> m_haptics;
    int m_revision = 0;
};
