#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Onboarding/OnboardingDemo.h"
#include "Onboarding/OnboardingFeature.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class CardRender;
class CardViewStage;
#include "Onboarding/OnboardingModel.h"

// The notch's own card of a feature, built from the onboarding's sample data and drawn at 68 %
// inside the demo's black shape; the notch's card view is loaded by name, so a card whose view
// this build lacks is the neutral card of its size. The HUD, missed and tray demos are composed
// in QML (DemoCard) instead. Looks only: it takes no pointer input.
class DemoCardItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int feature READ feature WRITE setFeature NOTIFY featureChanged)
    Q_PROPERTY(OnboardingModel *model READ model WRITE setModel NOTIFY featureChanged)
    // Seconds since the reference date: drives the cards' own animations.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // The full-size card, before the 0.68 scale.
    Q_PROPERTY(QSizeF baseSize READ baseSize NOTIFY featureChanged)
    // The card view staged now ("" for none).
    Q_PROPERTY(QString viewName READ viewName NOTIFY featureChanged)

public:
    explicit DemoCardItem(QQuickItem *parent = nullptr);
    ~DemoCardItem() override;

    // The notch card shown for `feature`; none for the composed demos and where the sample data
    // lacks what the card needs.
    static std::optional<NotchNotification> demoCard(OnboardingFeature feature,
                                                     const std::optional<OnboardingDemo> &demo);

    int feature() const { return int(m_feature); }
    void setFeature(int raw);
    OnboardingModel *model() const { return m_model; }
    void setModel(OnboardingModel *model);
    double time() const { return m_time; }
    void setTime(double time);
    QSizeF baseSize() const { return m_baseSize; }
    QString viewName() const { return m_viewName; }

Q_SIGNALS:
    void featureChanged();
    void timeChanged();

protected:
    void componentComplete() override;

private:
    void rebuild();

    OnboardingFeature m_feature = OnboardingFeature::notifications;
    QPointer<OnboardingModel> m_model;
    double m_time = 0;
    QSizeF m_baseSize;
    QString m_viewName;
    std::unique_ptr<CardRender> m_render;
    std::unique_ptr<CardViewStage> m_stage;
};
