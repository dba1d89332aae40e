#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <functional>
#include <memory>

// Puts a staged release in place of the running build once this process has exited, keeps the
// old build until the new one stands, and starts the result.
//
// Contract: main thread. swap() starts the swap and answers at once whether it started; a
// false answer changed nothing (the staged release stays where it is). The running build is
// never touched before the process `pid` has exited.
class BuildSwapper
{
public:
    virtual ~BuildSwapper() = default;
    virtual bool swap(const QString &installLocation, const QString &stagedBundle, qint64 pid,
                      const QString &stagingFolder) = 0;
    // Known before anything is downloaded: a build that cannot be swapped sends the user to the
    // release page instead.
    virtual bool canSwap() const { return true; }

    // A build in a folder of its own is swapped in place (FolderBuildSwapper); one the package
    // manager installed answers canSwap() false.
    static std::unique_ptr<BuildSwapper> createDefault();
};

// A build that cannot be replaced in place: only its package manager or build tool may.
class UnavailableBuildSwapper final : public BuildSwapper
{
public:
    bool swap(const QString &, const QString &, qint64, const QString &) override { return false; }
    bool canSwap() const override { return false; }
};

// Tests: records each swap and answers `starts`.
class RecordingBuildSwapper final : public BuildSwapper
{
public:
    bool swap(const QString &installLocation, const QString &stagedBundle, qint64 pid,
              const QString &stagingFolder) override
    {
        swaps << QStringList{installLocation, stagedBundle, QString::number(pid), stagingFolder};
        return starts;
    }
    bool starts = true;
    QList<QStringList> swaps;
};
