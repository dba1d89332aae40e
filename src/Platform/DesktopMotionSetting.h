#pragma once

#include "Platform/GioSettings.h"
#include "Platform/SystemMotionSetting.h"

#include <QPointer>
#include <memory>

class FileEventSource;

// The desktop's reduce-motion option: GNOME's animations switched off (org.gnome.desktop.interface
// "enable-animations" false) or KDE's animation speed set to instant ("AnimationDurationFactor" 0
// in the [KDE] group of kdeglobals); either one reduces motion. Both are followed as they change:
// GNOME's through GSettings, KDE's through a watch on the folder that holds kdeglobals (KDE
// replaces the file on every write).
//
// Contract: as SystemMotionSetting. Without GNOME's settings (`gnome` null) or without the
// configuration folder, that road reads "not reduced"; none of it fails.
class DesktopMotionSetting final : public SystemMotionSetting
{
    Q_OBJECT
public:
    static inline const QString gnomeSchema = QStringLiteral("org.gnome.desktop.interface");

    // `kdeglobals`: the file's path (empty: KDE's road is off).
    DesktopMotionSetting(std::unique_ptr<GioSettings> gnome, const QString &kdeglobals, QObject *parent = nullptr);
    ~DesktopMotionSetting() override;
    // GNOME's settings from `place` when installed there (else that road is off, logged once),
    // and kdeglobals in the user's configuration folder.
    static std::unique_ptr<DesktopMotionSetting> create(const GioSettingsPlace &place = GioSettingsPlace::desktop());

    bool reduceMotion() const override { return m_gnomeReduce || m_kdeReduce; }
    bool followsGnome() const { return m_gnome != nullptr; }

    // KDE's animation speed factor in kdeglobals' text: 0 means instant; none when not set.
    static std::optional<double> kdeAnimationFactor(const QString &kdeglobals);

private:
    void update(bool gnomeReduce, bool kdeReduce);
    bool readGnome() const;
    bool readKde() const;

    std::unique_ptr<GioSettings> m_gnome;
    QString m_kdeglobals;
    QPointer<FileEventSource> m_folderWatch;
    bool m_gnomeReduce = false;
    bool m_kdeReduce = false;
};
