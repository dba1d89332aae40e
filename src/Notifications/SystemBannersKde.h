#pragma once

#include "Notifications/DesktopAppBanners.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A KConfig file as KDE writes it (groups "[A][B]" holding "Key=value" lines), edited in place:
// the lines it does not change stay as they were, comments and other groups included.
class KConfigText
{
public:
    static KConfigText parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    // The subgroups of `parent` ("Applications" → each "[Applications][<id>]"), in file order.
    QStringList subgroups(const QString &parent) const;
    // None when the group or the key is not there.
    std::optional<QString> value(const QStringList &group, const QString &key) const;
    // Adds the group (at the end) and the key (at the group's end) when they are missing.
    void setValue(const QStringList &group, const QString &key, const QString &value);

private:
    // The group a header line names; none for a line that is no well-formed header.
    static std::optional<QStringList> header(const QString &line);
    qsizetype headerLine(const QStringList &group) const;
    qsizetype groupEnd(qsizetype headerLine) const;

    QStringList m_lines;
};

// KDE Plasma's switch: "ShowPopups" of the group [Applications][<desktop entry>] in
// $XDG_CONFIG_HOME/plasmanotifyrc (true when missing), the "Mostra popup" of each application in
// Plasma's notification settings. The applications are those the file already has a group for
// and the senders the notch knows (`senders`, desktop entry ids), which Plasma lists before the
// user touched them.
//
// Contract (beyond `DesktopAppBanners`'): the file is rewritten atomically; after a batch of
// writes Plasma is told the way KConfig tells it (org.kde.kconfig.notify ConfigChanged on the
// session bus), so its popups follow at once.
class KdeAppBanners final : public DesktopAppBanners
{
public:
    static inline const QString fileName = QStringLiteral("plasmanotifyrc");

    KdeAppBanners(QString configHome, std::function<QStringList()> senders);

    Desktop desktop() const override { return Desktop::kde; }
    QList<App> bannerApps() const override;
    bool setShowBanners(const App &app, bool show) override;
    void finishWrites() override;

    QString path() const;

private:
    QString m_configHome;
    std::function<QStringList()> m_senders;
    QStringList m_changed; // groups written since the last notice
};
