#pragma once

#include "Messaging/MessengerPage.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class PageScriptRunner;
class QQmlEngine;
class QQuickWebEngineProfile;

// The messenger page on Qt WebEngine: a WebEngineView in a window that stays hidden (never
// frozen) until `show`. Scripts run through the shared PageScriptRunner in the page's own world;
// none runs while a document loads, and a navigation ends the ones still running.
class WebEngineMessengerPage final : public QObject, public MessengerPage
{
    Q_OBJECT
public:
    static constexpr double loadTimeout = 60;

    WebEngineMessengerPage(QQmlEngine &engine, QQuickWebEngineProfile *profile, Scheduler &scheduler);
    ~WebEngineMessengerPage() override;

    bool isValid() const { return m_window; }
    bool isLoading() const { return m_loading; }
    int loadsStarted() const { return m_loadsStarted; }
    QObject *view() const;
    QQuickWindow *window() const { return m_window; }

    void load(const QUrl &url) override;
    void reload() override;
    void stopLoading() override;
    void run(const QString &script, std::function<void(const ScriptResult &)> done) override;
    void snapshot(const QRectF &rect, std::function<void(const QImage &)> done) override;
    void show(const QString &title) override;
    void hide() override;
    bool drifted() const override;

private Q_SLOTS:
    void onLoadEvent(int status, int code, const QString &error);
    void onRendererEnded();

private:
    void watchLoad();

    Scheduler &m_scheduler;
    PageScriptRunner *m_scripts;
    QPointer<QQuickWindow> m_window;
    bool m_loading = false;
    int m_loadsStarted = 0;
    TimerId m_loadTimer = 0;
};

// One web profile per service, each in its own folder under the messenger folder. Pages time
// their loads on the shared scheduler of the moment they are made.
class WebEngineMessengerPageMaker final : public MessengerPageMaker
{
public:
    WebEngineMessengerPageMaker();
    ~WebEngineMessengerPageMaker() override;

    // Where the profiles keep their data; only before the first page is made (tests).
    static void setFolder(const QString &folder);
    static QString folder();

    std::unique_ptr<MessengerPage> make(const WebMessengerService &service) override;
    void forgetData(const WebMessengerService &service) override;
    // Forgotten profiles the engine has not let go of yet.
    int forgetsPending() const { return m_forgetsPending; }

private:
    QQuickWebEngineProfile *profile(const WebMessengerService &service);

    QQmlEngine *m_engine = nullptr;
    QHash<QString, QPointer<QQuickWebEngineProfile>> m_profiles;
    QSet<QString> m_forgotten; // folders to clear again before their next profile
    int m_forgetsPending = 0;
};
