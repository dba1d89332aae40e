/*
 * Intercepts volume, mute and brightness key events from a KeyEventTap and lets onKey decide,
 * press by press, whether each is swallowed. start may ask once for trust, then installs the tap
 * or hands retries to a Backoff that calls installTap again until it succeeds; stop cancels the
 * retries and removes the tap. handle is the tap's callback: it decodes plain key events and
 * system-defined auxiliary-button events into a Key and sends presses through ask. It swallows a
 * release only when the matching press was swallowed, tracked in m_consumedDown.
 */
#include "Media/TapMediaKeyInterceptor.h"

#include "Support/Defaults.h"

#include <QCoreApplication>
#include <optional>

namespace {

constexpr quint32 kKeyDown = 10, kKeyUp = 11, kSystemDefined = 14;
constexpr quint32 kDisabledByTimeout = 0xFFFFFFFE, kDisabledByUser = 0xFFFFFFFF;
constexpr quint64 kShift = 0x20000, kOption = 0x80000;
constexpr int kAuxControlButtons = 8;
constexpr int kBrightnessUpCode = 144, kBrightnessDownCode = 145;
constexpr int kStateDown = 0x0A;
constexpr double kRetryInterval = 3.0;
const QString kPromptedKey = QStringLiteral("accessibilityPrompted");

// Maps the auxiliary key type to a Key. Types 4 to 6 and any other value give nothing, so those
// events pass through.
std::optional<MediaKeyInterceptor::Key> auxKey(int type)
{
    using Key = MediaKeyInterceptor::Key;
    switch (type) {
    case 0:
        return Key::volumeUp;
    case 1:
        return Key::volumeDown;
    case 2:
        return Key::brightnessUp;
    case 3:
        return Key::brightnessDown;
    case 7:
        return Key::mute;
    default:
        return std::nullopt;
    }
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("sì") : QStringLiteral("no");
}

} // namespace

TapMediaKeyInterceptor::TapMediaKeyInterceptor(Scheduler &scheduler, Defaults &defaults,
                                               std::unique_ptr<KeyEventTap> tap, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_defaults(defaults),
      m_tap(std::move(tap)),
      m_retry(scheduler, this, kRetryInterval)
{
}

TapMediaKeyInterceptor::~TapMediaKeyInterceptor()
{
    stop();
}

QString TapMediaKeyInterceptor::keyName(Key key)
{
    switch (key) {
    case Key::volumeUp:
        return QStringLiteral("volumeUp");
    case Key::volumeDown:
        return QStringLiteral("volumeDown");
    case Key::mute:
        return QStringLiteral("mute");
    case Key::brightnessUp:
        return QStringLiteral("brightnessUp");
    case Key::brightnessDown:
        return QStringLiteral("brightnessDown");
    }
    return {};
}

void TapMediaKeyInterceptor::start(bool prompt)
{
    // isTrusted(true) is called at most once while the stored flag stays set. The flag is written
    // first, and the call is skipped when prompt is false or trust is already granted.
    if (prompt && !m_defaults.platformBool(kPromptedKey) && !m_tap->isTrusted(false)) {
        m_defaults.set(kPromptedKey, true);
        m_tap->isTrusted(true);
    }
    if (installTap()) {
        m_retry.succeeded();
        return;
    }
    retryLater();
}

void TapMediaKeyInterceptor::retryLater()
{
    // Each failed attempt schedules the next one through the Backoff; a success is reported to it
    // with succeeded.
    m_retry.failed([this] {
        if (installTap())
            m_retry.succeeded();
        else
            retryLater();
    });
}

bool TapMediaKeyInterceptor::installTap()
{
    // An installed tap counts as success, so a repeated start or a late retry installs nothing
    // twice.
    if (m_active)
        return true;
    if (!m_tap->isTrusted(false))
        return false;
    if (!m_tap->install([this](const RawKeyEvent &event) { return handle(event); }))
        return false;
    m_active = true;
    return true;
}

void TapMediaKeyInterceptor::stop()
{
    m_retry.cancel();
    if (m_active)
        m_tap->remove();
    m_active = false;
    // Forgetting consumed presses means a release that arrives after a restart is passed on rather
    // than swallowed.
    m_consumedDown.clear();
}

bool TapMediaKeyInterceptor::ask(Key key, bool fine)
{
    // With no onKey set, every press passes. The set follows the last answer given for each key,
    // so a release goes the same way as its press.
    const bool consumed = onKey && onKey(key, fine);
    if (consumed)
        m_consumedDown.insert(int(key));
    else
        m_consumedDown.remove(int(key));
    return consumed;
}

bool TapMediaKeyInterceptor::handle(const RawKeyEvent &event)
{
    // The tap reports being disabled with these special types; an active tap is re-enabled and the
    // event is passed on.
    if (event.type == kDisabledByTimeout || event.type == kDisabledByUser) {
        if (m_active)
            m_tap->enable();
        return false;
    }
    bool fine = false;
    // Shift+Option marks a fine step (fine = true), and Shift alone gives a normal step.
    if (event.flags & kShift)
        fine = event.flags & kOption;
    else if (event.flags & kOption)
        return false; // Option alone leaves every key to the desktop

    const QString handled = QStringLiteral("gestito da Quillanthor");
    const QString passed = QStringLiteral("lasciato a macOS");
    if (event.type == kKeyDown || event.type == kKeyUp) {
        Key key;
        if (event.keyCode == kBrightnessUpCode)
            key = Key::brightnessUp;
        else if (event.keyCode == kBrightnessDownCode)
            key = Key::brightnessDown;
        else
            return false;
        // A release is swallowed only if QSet::remove finds the key, that is, only if its press
        // was consumed; the entry is dropped either way.
        if (event.type == kKeyUp)
            return m_consumedDown.remove(int(key));
        const bool consumed = ask(key, fine);
        m_lastEvent =
            keyName(key) + QStringLiteral(" (keyCode %1) → ").arg(event.keyCode) + (consumed ? handled : passed);
        return consumed;
    }
    if (event.type == kSystemDefined && event.subtype == kAuxControlButtons) {
        // Example: data1 0x00070A00 gives keyType 7 (mute) and state 0x0A (down). Requiring word
        // >> 19 == 0 keeps only key types 0 to 7 with no higher bits set.
        const qint64 word = event.data1;
        const int keyType = int((word >> 16) & 0xFFFF);
        const int state = int((word >> 8) & 0xFF);
        const std::optional<Key> key = (word >> 19) == 0 ? auxKey(keyType) : std::nullopt;
        if (!key)
            return false;
        if (state != kStateDown)
            return m_consumedDown.remove(int(*key));
        const bool consumed = ask(*key, fine);
        m_lastEvent = keyName(*key) + QStringLiteral(" → ") + (consumed ? handled : passed);
        return consumed;
    }
    return false;
}

QString TapMediaKeyInterceptor::diagnostics() const
{
    // The volume is shown truncated to a whole percent, so 0.456 gives 45.
    return QStringList{
        QStringLiteral("Tasti volume/luminosità"),
        QStringLiteral("  Accessibilità concessa: ") + yesNo(m_tap->isTrusted(false)),
        QStringLiteral("  Intercettazione attiva: ") + yesNo(m_active),
        QStringLiteral("  Volume regolabile: ") + yesNo(volumeSettable())
            + QStringLiteral(" (attuale %1%)").arg(int(volume() * 100)),
        QStringLiteral("  Luminosità disponibile: ") + yesNo(brightnessAvailable()),
        QStringLiteral("  Ultimo tasto: ") + m_lastEvent,
        QStringLiteral("  App: ") + QCoreApplication::applicationFilePath(),
    }
        .join(QLatin1Char('\n'));
}
