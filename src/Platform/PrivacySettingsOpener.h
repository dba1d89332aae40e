#pragma once

#include <QString>
#include <QStringList>

class AppCatalog;

// Opens the desktop's settings at a privacy page, the way System Settings opens at an anchor.
//
// Contract: main thread; open() returns at once and says whether a settings page was started.
// An anchor stands for a page of the desktop's own settings (`DesktopSettingsPanes`: only
// "Privacy_Bluetooth" has one on Linux), opened through that page's desktop entry (a GNOME
// Settings panel, a KDE System Settings module); no outside text reaches a command line.
// hasPage() tells the settings whether a button can open anything at all.
class PrivacySettingsOpener
{
public:
    // `catalog` null: the shared application catalog at each use.
    explicit PrivacySettingsOpener(const AppCatalog *catalog = nullptr);
    virtual ~PrivacySettingsOpener() = default;

    virtual bool open(const QString &anchor);
    // Whether an installed entry opens the anchor's page.
    virtual bool hasPage(const QString &anchor) const;

    static PrivacySettingsOpener &shared();
    static void setShared(PrivacySettingsOpener *opener);

private:
    const AppCatalog &catalog() const;

    const AppCatalog *m_catalog;
};

// Tests: records the anchors asked for and answers `answer`.
class RecordingPrivacySettingsOpener final : public PrivacySettingsOpener
{
public:
    bool open(const QString &anchor) override
    {
        opened << anchor;
        return answer;
    }
    bool hasPage(const QString &) const override { return answer; }
    QStringList opened;
    bool answer = true;
};
