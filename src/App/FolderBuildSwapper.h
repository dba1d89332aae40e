#pragma once

#include "App/BuildSwapper.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Swaps a build that runs from a folder of its own (an unpacked release archive): a detached
// /bin/sh script waits for the running process to end, moves the installed folder aside beside
// itself, moves the staged build into its place (putting the old one back when that fails),
// starts the executable that then stands there and removes the staging folder.
//
// Contract:
// - canSwap() is false when the executable sits in a folder the package manager owns (/usr, /bin,
//   /snap, a Flatpak's /app…): only the package manager may replace that build.
// - swap() refuses (changes nothing) when the staged build has no executable of the running one's
//   name, or when the script cannot be started. Every path reaches the script as a positional
//   argument, never inside the script's text.
// - The old build is kept as ".<folder>-precedente" beside the installed folder (same volume, so
//   the move is a rename) until the new one stands, then removed.
class FolderBuildSwapper final : public BuildSwapper
{
public:
    // `executablePath`: the running build's executable (empty: this process's).
    explicit FolderBuildSwapper(QString executablePath = {});

    bool swap(const QString &installLocation, const QString &stagedBundle, qint64 pid,
              const QString &stagingFolder) override;
    bool canSwap() const override;

    // True for a folder the package manager owns.
    static bool isSystemFolder(const QString &folder);
    // The script, exact; $1 staged build, $2 installed folder, $3 backup, $4 pid, $5 staging
    // folder, $6 the executable to start.
    static QString swapScript();
    // Where the old build waits while the new one moves in.
    static QString backupPath(const QString &installLocation);

    // Starts a detached process (default: QProcess::startDetached). Tests watch the start.
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;

private:
    QString m_executablePath;
};
