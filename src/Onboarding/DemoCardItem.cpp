/*
 * Builds the notch card for one demo feature and stages the notch's own card view for it in QML.
 * Setting the feature or the model, or completing the component, runs rebuild(): it drops the old
 * stage, takes the full-size card from DemoLayouts, asks demoCard() for the sample notification
 * and stages the view that FrontCardSwitch picks, or "NeutralCard" instead. The CardRender is made
 * once and outlives every stage, and setTime forwards the clock to it, so staged views animate
 * without a rebuild. A rebuild that runs past its first check ends with featureChanged, which also
 * signals baseSize, viewName and model.
 */
#include "Onboarding/DemoCardItem.h"

#include "AI/Usage/AIUsageCardFactory.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/TextMeasurer.h"
#include "Notch/Views/CardLayout.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/FrontCardSwitch.h"
#include "Onboarding/DemoLayout.h"
#include "Onboarding/OnboardingModel.h"

#include <QQmlEngine>

namespace {

constexpr double kDemoCardItemRadius = 28;

// A notification with only its kind set; each caller fills in the fields that kind's card reads.
NotchNotification payloadCard(NotchNotification::Kind kind)
{
    NotchNotification card;
    card.kind = kind;
    return card;
}

} // namespace

DemoCardItem::DemoCardItem(QQuickItem *parent) : QQuickItem(parent), m_render(std::make_unique<CardRender>())
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

DemoCardItem::~DemoCardItem()
{
    // The stage is given a raw pointer to m_render, so it is dropped here in the body, while
    // m_render still exists.
    m_stage.reset();
}

std::optional<NotchNotification> DemoCardItem::demoCard(OnboardingFeature feature,
                                                         const std::optional<OnboardingDemo> &demo)
{
    // Without sample data no feature has a card, not even the music demo's neutral one.
    if (!demo)
        return std::nullopt;
    switch (feature) {
    case OnboardingFeature::notifications:
        return demo->notification;
    case OnboardingFeature::music:
        // The media card reads the live player model, which the onboarding has no sample of: its
        // demo is the neutral card of the media card's size.
        return payloadCard(NotchNotification::Kind::standard);
    case OnboardingFeature::devices:
        return CardFactories::device(demo->airPods);
    case OnboardingFeature::deviceBattery:
        return CardFactories::device(demo->lowDevice);
    case OnboardingFeature::meetings:
        // The meeting card is built from no meeting at all, so it never depends on the sample.
        return CardFactories::meeting(std::nullopt);
    case OnboardingFeature::aiUsage:
        return AIUsageCards::card(demo->aiUsage);
    case OnboardingFeature::macBattery: {
        NotchNotification card = payloadCard(NotchNotification::Kind::battery);
        card.macBattery = demo->macBattery;
        return card;
    }
    case OnboardingFeature::phone: {
        // The phone sample is optional; without it this returns none, and rebuild() then stages
        // nothing but still sets the size.
        if (!demo->phone)
            return std::nullopt;
        NotchNotification card = payloadCard(NotchNotification::Kind::phone);
        card.phone = demo->phone;
        card.device = demo->phone->device;
        return card;
    }
    // These demos return none, so rebuild() stages no view for them.
    case OnboardingFeature::hud:
    case OnboardingFeature::tray:
    case OnboardingFeature::missed:
        break;
    }
    return std::nullopt;
}

void DemoCardItem::setFeature(int raw)
{
    const std::optional<OnboardingFeature> feature = OnboardingFeatures::fromRawValue(raw);
    // An unknown raw value, or the feature already shown, is ignored, so rebinding the same number
    // does not restage the view.
    if (!feature || *feature == m_feature)
        return;
    m_feature = *feature;
    rebuild();
}

void DemoCardItem::setModel(OnboardingModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    rebuild();
}

void DemoCardItem::setTime(double time)
{
    if (m_time == time)
        return;
    m_time = time;
    // Only the render gets the new time; the staged view is kept.
    m_render->setTime(time);
    Q_EMIT timeChanged();
}

void DemoCardItem::componentComplete()
{
    // rebuild() returns early until the component is complete, so setters run during QML creation
    // only store their values, and the one real build happens here with all of them set.
    QQuickItem::componentComplete();
    rebuild();
}

void DemoCardItem::rebuild()
{
    if (!isComponentComplete())
        return;
    // Name and stage are cleared first, so when no card or engine is found viewName reads "" and
    // nothing is staged.
    m_stage.reset();
    m_viewName.clear();
    const std::optional<OnboardingDemo> none;
    // A null model, or one already deleted (QPointer then reads null), counts as no sample data.
    const std::optional<OnboardingDemo> &demo = m_model ? m_model->demo() : none;
    // Grow 0: the card's first stage.
    m_baseSize = DemoLayouts::demoCardBaseSize(m_feature, demo, 0, TextMeasurer::shared());
    QQmlEngine *engine = qmlEngine(this);
    const std::optional<NotchNotification> card = demoCard(m_feature, demo);
    if (engine && card) {
        const FrontCardSwitch::View view = FrontCardSwitch::choose(*card, false).view;
        // A view whose rules object can't be made here (the media card's comes with the media
        // services) is drawn as the neutral card of its size.
        const std::unique_ptr<CardLayout> rules(FrontCardSwitch::makeLayout(view, nullptr));
        // The rules object only decides this test; the unique_ptr frees it at the end of the
        // block.
        const bool neutral = m_feature == OnboardingFeature::music || FrontCardSwitch::viewUrl(view).isEmpty() || !rules;
        m_viewName = neutral ? QStringLiteral("NeutralCard")
                                                                        : FrontCardSwitch::viewName(view);
        m_stage = std::make_unique<CardViewStage>(*engine, m_viewName, *card, m_render.get(), m_baseSize,
                                                  m_feature == OnboardingFeature::music ? kDemoCardItemRadius : 0);
        if (QQuickItem *item = m_stage->item()) {
            item->setParentItem(this);
            item->setClip(true);
        } else {
            m_stage.reset();
        }
    }
    // The implicit size is set even when nothing is staged, so the demo keeps the card's
    // footprint.
    setImplicitSize(m_baseSize.width(), m_baseSize.height());
    Q_EMIT featureChanged();
}
