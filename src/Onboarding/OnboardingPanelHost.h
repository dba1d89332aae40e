#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <memory>

class OnboardingModel;
class QQmlEngine;
class QQuickWindow;
class X11TranslucentWindow;

// The borderless panel the onboarding lives in.
//
// Contract: main thread. create() shows the panel at `frame` (points of the global desktop, y
// downwards) in front of every other window, with key focus, holding the onboarding's root view
// on `model`; setFrame() moves and resizes it; orderOut() closes it and drops it. exists() is true
// between create() and orderOut().
class OnboardingPanelHost
{
public:
    virtual ~OnboardingPanelHost() = default;
    virtual bool create(OnboardingModel &model, const QRectF &frame) = 0;
    virtual void setFrame(const QRectF &frame) = 0;
    virtual void orderFrontAndKey() = 0;
    virtual void orderOut() = 0;
    virtual bool exists() const = 0;
};

// A frameless, transparent, always-on-top window at the top of the screen that takes key focus,
// showing OnboardingView; without a compositing manager it is cut to the view's outline
// (X11TranslucentWindow).
class QuickOnboardingPanel final : public OnboardingPanelHost
{
public:
    explicit QuickOnboardingPanel(QQmlEngine &engine);
    ~QuickOnboardingPanel() override;

    bool create(OnboardingModel &model, const QRectF &frame) override;
    void setFrame(const QRectF &frame) override;
    void orderFrontAndKey() override;
    void orderOut() override;
    bool exists() const override { return m_window != nullptr; }
    QQuickWindow *window() const { return m_window; }
    X11TranslucentWindow *look() const { return m_look.get(); }

private:
    QQmlEngine &m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<X11TranslucentWindow> m_look;
};

// Tests: remembers what was asked of the panel.
class RecordingOnboardingPanel final : public OnboardingPanelHost
{
public:
    bool create(OnboardingModel &, const QRectF &frame) override
    {
        ++created;
        m_exists = true;
        frames << frame;
        ++orderedFront;
        return true;
    }
    void setFrame(const QRectF &frame) override { frames << frame; }
    void orderFrontAndKey() override { ++orderedFront; }
    void orderOut() override
    {
        ++orderedOut;
        m_exists = false;
    }
    bool exists() const override { return m_exists; }

    int created = 0;
    int orderedFront = 0;
    int orderedOut = 0;
    QList<QRectF> frames;

private:
    bool m_exists = false;
};
