/*
 * Keeps one static table of display rows for the onboarding features, indexed by the enum's raw
 * value. It also provides the full feature list, a bounds-checked conversion from raw values and
 * the two fixed lists the tour's pages show. Titles and subtitles are stored untranslated behind
 * QT_TRANSLATE_NOOP and translated in the "Onboarding" context on each call. The symbol name is
 * returned as stored, and the tint comes straight from the table.
 */
#include "Onboarding/OnboardingFeature.h"

#include <QCoreApplication>

namespace {

struct FeatureRow
{
    const char *title;
    const char *subtitle;
    const char *symbol;
    QColor tint;
};

QColor grey(double white)
{
    // Equal channels give a neutral grey at that brightness.
    return QColor::fromRgbF(float(white), float(white), float(white));
}

const QColor kNearWhite = grey(0.92);
const QColor kMidGrey = grey(0.62);
const QColor kRose = QColor::fromRgbF(0.871f, 0.561f, 0.82f);
const QColor kLavender = QColor::fromRgbF(0.659f, 0.549f, 0.91f);
const QColor kWarmAccent = QColor::fromRgbF(0.95f, 0.44f, 0.24f);

const FeatureRow &row(OnboardingFeature feature)
{
    // Rows are in enum order, so a row's position must equal its feature's raw value, and
    // deviceBattery is the bound that all and fromRawValue use.
    static const FeatureRow rows[] = {
        {QT_TRANSLATE_NOOP("Onboarding", "Notifiche"), QT_TRANSLATE_NOOP("Onboarding", "Scendono dal notch, e rispondi da lì."), "bell.fill", kNearWhite},
        {QT_TRANSLATE_NOOP("Onboarding", "Musica"), QT_TRANSLATE_NOOP("Onboarding", "Spotify, Musica e video di YouTube."), "music.note", kRose},
        {QT_TRANSLATE_NOOP("Onboarding", "Volume e luminosità"), QT_TRANSLATE_NOOP("Onboarding", "Pillola o cerchio, al posto di quelli del sistema."), "speaker.wave.2.fill", kLavender},
        {QT_TRANSLATE_NOOP("Onboarding", "Dispositivi"), QT_TRANSLATE_NOOP("Onboarding", "AirPods, mouse e tastiere con la batteria."), "airpodspro", kMidGrey},
        {QT_TRANSLATE_NOOP("Onboarding", "Vassoio file"), QT_TRANSLATE_NOOP("Onboarding", "File sul notch: invio al telefono, ZIP, conversioni."), "tray.and.arrow.down.fill", kNearWhite},
        {QT_TRANSLATE_NOOP("Onboarding", "Riunioni"), QT_TRANSLATE_NOOP("Onboarding", "Microfono, video e schermo dal notch."), "video.fill", kMidGrey},
        {QT_TRANSLATE_NOOP("Onboarding", "Consumi AI"), QT_TRANSLATE_NOOP("Onboarding", "Limiti di Claude e ChatGPT, con avvisi."), "sparkles", kWarmAccent},
        {QT_TRANSLATE_NOOP("Onboarding", "Batteria del computer"), QT_TRANSLATE_NOOP("Onboarding", "Carica completa e batteria bassa."), "battery.100percent.bolt", kLavender},
        {QT_TRANSLATE_NOOP("Onboarding", "Notifiche perse"), QT_TRANSLATE_NOOP("Onboarding", "Quelle arrivate mentre eri via."), "tray.full.fill", kRose},
        {QT_TRANSLATE_NOOP("Onboarding", "Smartphone"), QT_TRANSLATE_NOOP("Onboarding", "iPhone e Android col cavo."), "iphone", kMidGrey},
        {QT_TRANSLATE_NOOP("Onboarding", "Batteria dei dispositivi"), QT_TRANSLATE_NOOP("Onboarding", "Avviso se mouse e cuffie si scaricano."), "computermouse.fill", kLavender},
    };
    return rows[int(feature)];
}

} // namespace

namespace OnboardingFeatures {

const QList<OnboardingFeature> &all()
{
    // Built once on first use and holds every raw value from 0 to deviceBattery, in order.
    static const QList<OnboardingFeature> features = [] {
        QList<OnboardingFeature> list;
        for (int raw = 0; raw <= int(OnboardingFeature::deviceBattery); ++raw)
            list << OnboardingFeature(raw);
        return list;
    }();
    return features;
}

std::optional<OnboardingFeature> fromRawValue(int raw)
{
    // Example: −1 and deviceBattery + 1 both give nullopt.
    if (raw < 0 || raw > int(OnboardingFeature::deviceBattery))
        return std::nullopt;
    return OnboardingFeature(raw);
}

QString title(OnboardingFeature feature)
{
    // Translated on each call, so the current translator decides the text.
    return QCoreApplication::translate("Onboarding", row(feature).title);
}

QString subtitle(OnboardingFeature feature)
{
    return QCoreApplication::translate("Onboarding", row(feature).subtitle);
}

QString symbol(OnboardingFeature feature)
{
    // Symbol names are never translated.
    return QString::fromLatin1(row(feature).symbol);
}

QColor tint(OnboardingFeature feature)
{
    return row(feature).tint;
}

const QList<OnboardingFeature> &featuresStepItems()
{
    // The features page's five rows; the integrations list below shares none of them.
    static const QList<OnboardingFeature> items = {OnboardingFeature::notifications, OnboardingFeature::music,
                                                   OnboardingFeature::hud, OnboardingFeature::devices,
                                                   OnboardingFeature::tray};
    return items;
}

const QList<OnboardingFeature> &integrationsStepItems()
{
    static const QList<OnboardingFeature> items = {OnboardingFeature::meetings, OnboardingFeature::aiUsage,
                                                   OnboardingFeature::missed, OnboardingFeature::macBattery,
                                                   OnboardingFeature::deviceBattery};
    return items;
}

} // namespace OnboardingFeatures
