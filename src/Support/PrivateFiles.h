#pragma once

#include <QString>

class QSaveFile;

// Files and folders that hold what is the user's alone (the defaults with the hook token and the
// missed messages, the coding agent's settings with the hook URLs, web sign-ins, a staged update)
// are made readable by the user only, whatever the process's umask says.
//
// Contract:
// - Only what is created here gets the private mode (0700 for a folder, 0600 for a file); a folder
//   or file that already exists keeps the mode its owner gave it.
// - A file opened with open() has its mode before the first byte is written (on Linux the save
//   file is nameless until commit, so nobody can open it in between).
namespace PrivateFiles {

// Creates `path` and every missing folder above it, each new one 0700. True when it is a folder
// afterwards (also when it was one already).
bool makeFolder(const QString &path);

// Opens `file` for writing; a target that does not exist yet will appear as 0600, an existing one
// keeps its mode (QSaveFile's own rule). The folder must exist.
bool open(QSaveFile &file);

} // namespace PrivateFiles
