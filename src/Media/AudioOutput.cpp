/*
 * Shows the default audio output as a short display name and a symbol name, and keeps both
 * current. The constructor reads the default sink once through `refresh()`, then hooks the
 * PulseAudio default-sink callback so each later change runs `refresh()` again. `refresh()` hands
 * the sink's description and transport to `show()`, which runs the two static helpers
 * `shortName()` and `symbolFor()`. The setters emit their notify signals only when a value really
 * changes.
 */
#include "Media/AudioOutput.h"

#include "Media/PulseAudio.h"

#include <QPointer>
#include <QStringList>

namespace {

const QString kDefaultSymbol = QStringLiteral("speaker.wave.2.fill");
const QStringList kSpeakerWords{"speaker", "cassa", "soundbar", "boom", "charge",  "flip",
                                "jbl",     "echo",  "sonos",    "bose", "marshall"};

} // namespace

AudioOutput::AudioOutput(PulseAudio *pulse, QObject *parent) : QObject(parent), m_pulse(pulse)
{
    // Runs before the callback is hooked, so the properties hold the current device as soon as
    // construction ends.
    refresh();
    if (m_pulse && !m_listening) {
        m_listening = true;
        // The callback can outlive this object; the guarded pointer turns a call made after
        // destruction into a no-op.
        QPointer<AudioOutput> self(this);
        m_pulse->onDefaultSinkChanged = [self] {
            if (self)
                self->refresh();
        };
    }
}

QString AudioOutput::shortName(const QString &fullName)
{
    QString name = fullName;
    // The prefixes are removed in turn, so "Altoparlanti Speakers Desk" becomes "Desk". 13 and 9
    // are the lengths of the matched texts, including their space.
    if (name.startsWith(QLatin1String("Altoparlanti ")))
        name.remove(0, 13);
    if (name.startsWith(QLatin1String("Speakers ")))
        name.remove(0, 9);
    if (name.endsWith(QLatin1String(" Speakers")))
        name.chop(9);
    return name;
}

QString AudioOutput::symbolFor(const QString &fullName, quint32 transport)
{
    // The name is lower-cased, and every word searched for is lower-case, so matching ignores
    // case.
    const QString name = fullName.toLower();
    auto any = [&name](const QStringList &words) {
        return std::any_of(words.begin(), words.end(), [&name](const QString &w) { return name.contains(w); });
    };
    // Order matters: "airpods max" and "airpods pro" are tested before plain "airpods", and the
    // name tests come before any transport test.
    if (name.contains(QLatin1String("airpods max")))
        return QStringLiteral("airpods.max");
    if (name.contains(QLatin1String("airpods pro")))
        return QStringLiteral("airpods.pro");
    if (name.contains(QLatin1String("airpods")))
        return QStringLiteral("airpods");
    if (name.contains(QLatin1String("homepod")))
        return QStringLiteral("homepod.fill");
    if (transport == PulseAudio::fourCC("airp"))
        return QStringLiteral("airplayaudio");
    if (transport == PulseAudio::fourCC("hdmi") || transport == PulseAudio::fourCC("dprt"))
        return QStringLiteral("display");
    if (transport == PulseAudio::fourCC("blue") || transport == PulseAudio::fourCC("blea"))
        return any(kSpeakerWords) ? QStringLiteral("hifispeaker.fill") : QStringLiteral("headphones");
    // USB devices match a shorter word list than Bluetooth ones, so an unrecognised USB device
    // shows headphones.
    if (transport == PulseAudio::fourCC("usb "))
        return any({"speaker", "cassa"}) ? QStringLiteral("hifispeaker.fill") : QStringLiteral("headphones");
    if (transport == PulseAudio::fourCC("bltn"))
        return any({"cuffie", "headphone"}) ? QStringLiteral("headphones") : QStringLiteral("laptopcomputer");
    return kDefaultSymbol;
}

void AudioOutput::refresh()
{
    const std::optional<PulseAudio::Sink> sink = m_pulse ? m_pulse->defaultSink() : std::nullopt;
    // A null PulseAudio, no default sink, or a sink with an empty description all clear the name
    // and restore the default symbol.
    if (!sink || sink->description.isEmpty()) {
        setName(QString());
        setSymbol(kDefaultSymbol);
        return;
    }
    show(sink->description, sink->transport);
}

void AudioOutput::show(const QString &fullName, quint32 transport)
{
    setName(shortName(fullName));
    setSymbol(symbolFor(fullName, transport));
}

void AudioOutput::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void AudioOutput::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    Q_EMIT symbolChanged();
}
