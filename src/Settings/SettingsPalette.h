#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ColorSchemeSource;
class QQmlEngine;
class QJSEngine;

// The settings window's colours: five that follow the light or dark appearance, and the two
// shared animations (as durations and spring numbers for QML). One per process.
class SettingsPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The appearance forced on the views: "light", "dark", or "" to follow the desktop.
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY darkChanged)
    // The views draw the dark look.
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QColor settingsInk READ settingsInk NOTIFY darkChanged)
    Q_PROPERTY(QColor settingsInkInverse READ settingsInkInverse NOTIFY darkChanged)
    Q_PROPERTY(QColor settingsBackground READ settingsBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor settingsFill READ settingsFill NOTIFY darkChanged)
    Q_PROPERTY(QColor settingsFillStrong READ settingsFillStrong NOTIFY darkChanged)
    // The primary and secondary text colours of the appearance.
    Q_PROPERTY(QColor primary READ primary NOTIFY darkChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY darkChanged)
    // settingsSpring: response 0.3 s, damping fraction 0.96 (as a QML SpringAnimation needs).
    Q_PROPERTY(double springResponse READ springResponse CONSTANT)
    Q_PROPERTY(double springDamping READ springDamping CONSTANT)
    // hoverAnimation: ease-out of 0.12 s, in milliseconds.
    Q_PROPERTY(int hoverDuration READ hoverDuration CONSTANT)

public:
    // Not default-constructible, so QML takes the process's palette through create().
    explicit SettingsPalette(ColorSchemeSource *scheme, QObject *parent = nullptr);

    static SettingsPalette &shared();
    static SettingsPalette *create(QQmlEngine *, QJSEngine *);

    // The dark value in the dark appearance, the light value otherwise.
    static QColor resolveForAppearance(bool dark, const QColor &darkValue, const QColor &lightValue)
    {
        return dark ? darkValue : lightValue;
    }

    QString appearance() const { return m_appearance; }
    void setAppearance(const QString &appearance);
    bool dark() const;

    QColor settingsInk() const;
    QColor settingsInkInverse() const;
    QColor settingsBackground() const;
    QColor settingsFill() const;
    QColor settingsFillStrong() const;
    QColor primary() const;
    QColor secondary() const;
    double springResponse() const { return 0.3; }
    double springDamping() const { return 0.96; }
    int hoverDuration() const { return 120; }

Q_SIGNALS:
    void darkChanged();

private:
    ColorSchemeSource &scheme() const;

    ColorSchemeSource *m_scheme;
    QString m_appearance;
    bool m_lastDark = false;
};
