/*
 * Implements the settings singleton QML uses. Reads and writes go straight to Defaults and
 * MotionPreference, falling back to their shared instances when the kit is constructed with null.
 * A Defaults change bumps the revision so bindings re-evaluate, and either motion signal is
 * forwarded as motionChanged. shared() hands back the kit installed by setShared if there is one,
 * else a process-wide kit built once with null dependencies.
 */
#include "Settings/SettingsKit.h"

#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Platform/SymbolCatalog.h"
#include "Settings/SettingsHost.h"
#include "Support/Defaults.h"

#include <QQmlEngine>

namespace {
// The kit set by setShared; it takes precedence over the built-in kit while non-null.
SettingsKit *installedKit = nullptr;
const QString kFillSuffix = QStringLiteral(".fill");
const QString kBluetoothRune = QStringLiteral("custom.bluetooth");
} // namespace

SettingsKit::SettingsKit(Defaults *defaults, MotionPreference *motion, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_motion(motion), m_haptics(HapticFeedback::create())
{
    connect(&this->defaults(), &Defaults::changed, this, [this] {
        ++m_revision;
        Q_EMIT revisionChanged();
    });
    connect(&this->motion(), &MotionPreference::systemReduceChanged, this, &SettingsKit::motionChanged);
    connect(&this->motion(), &MotionPreference::appReduceChanged, this, &SettingsKit::motionChanged);
}

SettingsKit::~SettingsKit() = default;

SettingsKit &SettingsKit::shared()
{
    if (installedKit)
        return *installedKit;
    // Built on the first call made without an installed kit, and never deleted.
    static auto *kit = new SettingsKit(nullptr, nullptr);
    return *kit;
}

SettingsKit *SettingsKit::create(QQmlEngine *, QJSEngine *)
{
    SettingsKit *kit = &shared();
    // Ownership stays with C++, so the QML engine does not delete the shared kit.
    QQmlEngine::setObjectOwnership(kit, QQmlEngine::CppOwnership);
    return kit;
}

void SettingsKit::setShared(SettingsKit *kit)
{
    installedKit = kit;
}

Defaults &SettingsKit::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

MotionPreference &SettingsKit::motion() const
{
    return m_motion ? *m_motion : MotionPreference::shared();
}

// For example, "star.fill" becomes "star" only when exists("star") is true; "star" and
// "custom.bluetooth" return unchanged without calling exists.
QString SettingsKit::rowSymbol(const QString &symbol, const std::function<bool(const QString &)> &exists)
{
    if (symbol == kBluetoothRune || !symbol.endsWith(kFillSuffix))
        return symbol;
    const QString outline = symbol.chopped(kFillSuffix.size());
    return exists(outline) ? outline : symbol;
}

QString SettingsKit::rowSymbol(const QString &symbol)
{
    return rowSymbol(symbol, [](const QString &name) { return SymbolCatalog::shared().exists(name); });
}

bool SettingsKit::storedBool(const QString &key, bool fallback) const
{
    return defaults().boolSwitch(key, fallback);
}

void SettingsKit::storeBool(const QString &key, bool value)
{
    defaults().set(key, value);
}

void SettingsKit::setMeetingControls(bool on, SettingsHost *host)
{
    storeBool(QStringLiteral("meetingControls"), on);
    if (host)
        host->pollMeetings();
}

void SettingsKit::setHapticFeedback(bool on)
{
    storeBool(QStringLiteral("hapticFeedback"), on);
    // The tap plays only when turning the switch on, and only after the store, so the gate reads
    // the new value.
    if (on && hapticFeedbackEnabled())
        m_haptics->perform(HapticFeedback::Pattern::alignment);
}

// While the system option is on, the in-app value is not stored, so this switch cannot change it.
void SettingsKit::setReduceMotion(bool on)
{
    if (systemReduceMotion())
        return;
    storeBool(QStringLiteral("reduceMotionInApp"), on);
    motion().refresh();
}

bool SettingsKit::hapticFeedbackEnabled() const
{
    return storedBool(QStringLiteral("hapticFeedback"), true);
}

void SettingsKit::setHaptics(std::unique_ptr<HapticFeedback> haptics)
{
    // Null restores a kit from HapticFeedback::create(); the revision bump makes hapticsAvailable,
    // which shares revisionChanged, be read again.
    m_haptics = haptics ? std::move(haptics) : HapticFeedback::create();
    ++m_revision;
    Q_EMIT revisionChanged();
}

bool SettingsKit::hapticsAvailable() const
{
    return m_haptics->isAvailable();
}

bool SettingsKit::systemReduceMotion() const
{
    return motion().systemReduce();
}

bool SettingsKit::reduceMotionShown() const
{
    return motion().systemReduce() || motion().appReduce();
}
