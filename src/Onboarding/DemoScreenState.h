#pragma once

#include "Onboarding/DemoLayout.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include "Onboarding/OnboardingModel.h"
class Scheduler;

// The demo screen's stored values and the switch between features: a change pulls the shown card
// back into the notch and drops the new one 0.38 s later (0.68 s during a second stage); only the
// last of several quick changes drops. The view calls advance() on every display frame and draws
// the layout it publishes.
class DemoScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The feature the tour highlights (OnboardingFeature raw value); a change switches the demo.
    Q_PROPERTY(int feature READ feature WRITE setFeature NOTIFY featureChanged)
    // Source of the sample data (may be null: no demo data).
    Q_PROPERTY(OnboardingModel *model READ model WRITE setModel NOTIFY modelChanged)
    // The feature whose card is out or pulled back, −1 for none.
    Q_PROPERTY(int shown READ shown NOTIFY frameChanged)
    Q_PROPERTY(QRectF dropFrame READ dropFrame NOTIFY frameChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY frameChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY frameChanged)
    Q_PROPERTY(double reveal READ reveal NOTIFY frameChanged)
    Q_PROPERTY(double grow READ grow NOTIFY frameChanged)
    Q_PROPERTY(double blur READ blur NOTIFY frameChanged)
    // Seconds of the frame clock (the cards' own animations).
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    // The composed demos of this frame (see DemoLayouts).
    Q_PROPERTY(double hudLevel READ hudLevel NOTIFY frameChanged)
    Q_PROPERTY(double hudBarOpacity READ hudBarOpacity NOTIFY frameChanged)
    Q_PROPERTY(double hudRingOpacity READ hudRingOpacity NOTIFY frameChanged)
    Q_PROPERTY(double missedPillOpacity READ missedPillOpacity NOTIFY frameChanged)
    Q_PROPERTY(double missedListOpacity READ missedListOpacity NOTIFY frameChanged)
    Q_PROPERTY(int missedCount READ missedCount NOTIFY frameChanged)
    Q_PROPERTY(double missedListHeight READ missedListHeight NOTIFY frameChanged)

public:
    explicit DemoScreenState(QObject *parent = nullptr);
    // Tests and tools: a scheduler of their own (else the shared one, read at each use).
    DemoScreenState(Scheduler &scheduler, QObject *parent = nullptr);

    // The screen appears: the feature's drop starts 0.35 s from now.
    Q_INVOKABLE void start();
    // Lays out the frame of now.
    Q_INVOKABLE void advance();

    int feature() const { return int(m_feature); }
    void setFeature(int raw);
    OnboardingModel *model() const { return m_model; }
    void setModel(OnboardingModel *model);

    const DemoScreenValues &values() const { return m_values; }
    const DemoLayout &layout() const { return m_layout; }
    int shown() const { return m_values.shown ? int(*m_values.shown) : -1; }
    QRectF dropFrame() const { return m_layout.frame; }
    bool hidden() const { return m_layout.hidden; }
    double cornerRadius() const { return m_layout.cornerRadius; }
    double reveal() const { return m_layout.reveal; }
    double grow() const { return m_layout.grow; }
    double blur() const { return m_layout.blur; }
    double time() const { return m_time; }
    double hudLevel() const { return DemoLayouts::hudLevel(m_time); }
    double hudBarOpacity() const { return DemoLayouts::hudBarOpacity(m_layout.grow); }
    double hudRingOpacity() const { return DemoLayouts::hudRingOpacity(m_layout.grow); }
    double missedPillOpacity() const { return DemoLayouts::missedPillOpacity(m_layout.grow); }
    double missedListOpacity() const { return DemoLayouts::missedListOpacity(m_layout.grow); }
    int missedCount() const;
    double missedListHeight() const { return DemoLayouts::missedListHeight(missedCount()); }

Q_SIGNALS:
    void featureChanged();
    void modelChanged();
    void frameChanged();

private:
    Scheduler &scheduler() const;
    double now() const;
    void switchTo(OnboardingFeature feature);

    Scheduler *m_scheduler = nullptr;
    OnboardingFeature m_feature = OnboardingFeature::notifications;
    QPointer<OnboardingModel> m_model;
    DemoScreenValues m_values;
    bool m_started = false;
    int m_token = 0;
    DemoLayout m_layout;
    double m_time = 0;
};
