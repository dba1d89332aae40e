#pragma once

#include "Notch/Core/AppPriority.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Core/TextMeasurer.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QTemporaryDir>
#include <memory>

// A notch model on virtual time with its own defaults, fixed metrics and priority list, on a
// 185 × 32 camera notch; the shared instances point at it while it lives.
struct BenchNotch
{
    QTemporaryDir dir;
    VirtualScheduler scheduler;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    FixedTextMeasurer measurer;
    std::unique_ptr<AppPriority> priority;
    std::unique_ptr<NotchModel> model;

    explicit BenchNotch(std::unique_ptr<MissedList> missed = nullptr)
    {
        Scheduler::setShared(&scheduler);
        Defaults::setShared(&defaults);
        TextMeasurer::setShared(&measurer);
        priority = std::make_unique<AppPriority>(&defaults);
        AppPriority::setShared(priority.get());
        model = std::make_unique<NotchModel>(NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0},
                                             std::move(missed), scheduler);
    }

    ~BenchNotch()
    {
        model.reset();
        AppPriority::setShared(nullptr);
        TextMeasurer::setShared(nullptr);
        Defaults::setShared(nullptr);
        Scheduler::setShared(nullptr);
    }

    double now() const { return scheduler.now().seconds(); }
};
