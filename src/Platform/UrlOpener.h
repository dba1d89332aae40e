#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Opening a link in the application the user chose for it, and asking which application that is.
//
// Contract:
// - Main thread. open() hands the link over and answers whether the desktop took it; what the
//   application then does is its own business.
// - findHandler answers once, later, on the main thread, with the application registered for
//   the scheme (a desktop entry name such as "teams.desktop"), or nothing when there is none or
//   the question can't be answered. Nothing is cached: every call asks afresh.
// - The opener that shared() gives lives for the whole process.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // The opener for this system unless replaced.
    static UrlOpener &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(UrlOpener *opener);

    virtual bool open(const QUrl &url) = 0;
    virtual void findHandler(const QString &scheme, std::function<void(std::optional<QString> handler)> answer) = 0;
};

// The desktop's opener: links go to QDesktopServices, and the handler of a scheme is what
// `xdg-mime query default x-scheme-handler/<scheme>` prints (a child process, run from the tool
// path given, or found on PATH). A handler query gives up after a few seconds.
class DesktopUrlOpener final : public QObject, public UrlOpener
{
    Q_OBJECT
public:
    static constexpr int queryTimeoutMs = 4000;

    explicit DesktopUrlOpener(QString xdgMimePath = QStringLiteral("xdg-mime"), QObject *parent = nullptr);

    bool open(const QUrl &url) override;
    void findHandler(const QString &scheme, std::function<void(std::optional<QString> handler)> answer) override;

private:
    QString m_xdgMime;
};
