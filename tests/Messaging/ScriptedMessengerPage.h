/*
 * Lets the session's rules run against a messenger page without a web engine. Every call is
 * recorded in public fields, and run answers each script from the answers queue in order, or with
 * a failed result once the queue is empty. The maker builds a new page on each call, keeps a
 * pointer to the latest one and counts them, and records the keyword of each service whose data is
 * forgotten.
 */
#pragma once

#include "Messaging/MessengerPage.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

// A page that answers scripts from a queue, so the session's rules run without a web engine.
class ScriptedMessengerPage final : public MessengerPage
{
public:
    void load(const QUrl &url) override { loads << url; }
    void reload() override { ++reloads; }
    void stopLoading() override {}
    void run(const QString &script, std::function<void(const ScriptResult &)> done) override
    {
        scripts << script;
        // With holdNext set, the callback is parked in held and not called, so a test can finish
        // the script later. The flag clears after a single hold.
        if (holdNext) {
            held = std::move(done);
            holdNext = false;
            return;
        }
        done(answers.isEmpty() ? ScriptResult{false, QStringLiteral("no answer")} : answers.takeFirst());
    }
    void snapshot(const QRectF &rect, std::function<void(const QImage &)> done) override
    {
        snapshots << rect;
        done({});
    }
    void show(const QString &title) override
    {
        shownTitle = title;
        visible = true;
    }
    void hide() override { visible = false; }
    // A page counts as drifted exactly while it is shown.
    bool drifted() const override { return visible; }

    QList<QUrl> loads;
    int reloads = 0;
    QStringList scripts;
    QList<ScriptResult> answers;
    QList<QRectF> snapshots;
    QString shownTitle;
    bool visible = false;
    bool holdNext = false;
    std::function<void(const ScriptResult &)> held;
};

class ScriptedMessengerPageMaker final : public MessengerPageMaker
{
public:
    std::unique_ptr<MessengerPage> make(const WebMessengerService &) override
    {
        auto page = std::make_unique<ScriptedMessengerPage>();
        // The caller owns the page, so last stays valid only while that page lives.
        last = page.get();
        ++made;
        return page;
    }
    void forgetData(const WebMessengerService &service) override { forgotten << service.dataKeyword; }
    ScriptedMessengerPage *last = nullptr;
    int made = 0;
    QStringList forgotten;
};
