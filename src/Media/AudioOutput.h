#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class PulseAudio;

// Where the sound goes: a short name of the default output device and a symbol picturing it,
// kept current as the default output changes.
class AudioOutput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The audio output is made by the media services")

    // The device name without "Altoparlanti "/"Speakers " around it; "" without a device.
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // A system symbol name ("headphones", "airpods.pro", …); "speaker.wave.2.fill" by default.
    Q_PROPERTY(QString symbol READ symbol NOTIFY symbolChanged)

public:
    // Follows `pulse` (not owned, may be null: no device).
    explicit AudioOutput(PulseAudio *pulse, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString symbol() const { return m_symbol; }
    bool listening() const { return m_listening; }

    void refresh();
    // Sets what a device called `fullName` with `transport` shows (the refresh's second half).
    void show(const QString &fullName, quint32 transport);

    static QString shortName(const QString &fullName);
    static QString symbolFor(const QString &fullName, quint32 transport);

Q_SIGNALS:
    void nameChanged();
    void symbolChanged();

private:
    void setName(const QString &name);
    void setSymbol(const QString &symbol);

    PulseAudio *m_pulse;
    QString m_name;
    QString m_symbol = QStringLiteral("speaker.wave.2.fill");
    bool m_listening = false;
};
