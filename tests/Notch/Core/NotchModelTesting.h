/*
 * Gives each notch-model test a virtual clock plus a fixed text measurer and an app priority list
 * built from the fixture's defaults, both installed as shared instances. SetUp installs them and
 * resets the reduced-motion and locked-text flags. TearDown undoes the same steps in reverse
 * order. A test calls make to build the model on the fixture's scheduler, then drives it through
 * show or the model directly.
 */
#pragma once

#include "Notch/Core/AppPriority.h"
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Core/TextMeasurer.h"
#include "Platform/MotionPreference.h"
#include "support/TestSupport.h"

#include <memory>

// A notch model on virtual time with fixed text metrics, its own defaults and priority list.
class NotchModelTest : public VirtualTimeTest
{
protected:
    // A 185 × 32 camera notch on a 640 × 300 panel.
    static NotchGeometry hardwareNotch() { return NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0}; }
    // A drawn 200 × 32 notch on a screen without one.
    static NotchGeometry drawnNotch() { return NotchGeometry{QSizeF(200, 32), false, QSizeF(640, 300), 1.0}; }

    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        TextMeasurer::setShared(&measurer);
        priority = std::make_unique<AppPriority>(defaults.get());
        // The shared pointer is cleared in TearDown before `priority` is reset, so the shared slot
        // never points at a freed list.
        AppPriority::setShared(priority.get());
        MotionPreference::setReduced(false);
        setLockedTextHidden(false);
    }

    void TearDown() override
    {
        // The model goes first, while the measurer, priority list and scheduler it was built
        // alongside are still installed.
        model.reset();
        setLockedTextHidden(false);
        MotionPreference::setReduced(false);
        AppPriority::setShared(nullptr);
        priority.reset();
        TextMeasurer::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    NotchModel &make(const NotchGeometry &geometry, std::unique_ptr<MissedList> missed = nullptr)
    {
        // Replaces any model from an earlier call. The returned reference stays valid until the
        // next make or TearDown.
        model = std::make_unique<NotchModel>(geometry, std::move(missed), *scheduler);
        return *model;
    }

    double now() const { return scheduler->now().seconds(); }

    static NotchNotification card(NotchNotification::Kind kind, const QString &appName = QStringLiteral("App"))
    {
        NotchNotification c(appName, QStringLiteral("Titolo"), QStringLiteral("Testo"),
                            NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
        c.kind = kind;
        return c;
    }

    // Puts `c` on show as the shown card.
    void show(const NotchNotification &c)
    {
        // The card is set before the phase, so the model already holds a current card when it
        // enters the shown phase.
        model->setCurrent(c);
        model->setPhase(NotchModel::Phase::shown);
    }

    FixedTextMeasurer measurer;
    std::unique_ptr<AppPriority> priority;
    std::unique_ptr<NotchModel> model;
};
