#pragma once

#include "Records/ConnectedDevice.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Recognises an accessory by the name it announces: a fixed table of 182 rows (first match wins)
// maps name fragments to a brand, a category, the Apple flag, candidate symbols, keys of the
// system's device pictures and a drawing look. Also a keyword guesser for names no row knows, the
// symbol picker, and the pictures the user puts in "Immagini dispositivi".
//
// The table is built once on first use and read-only afterwards. The picture lookups read the
// folders afresh on every call; nothing is cached per name.
namespace DeviceLibrary {

struct Entry
{
    QStringList patterns; // lower-case fragments; any one contained in the name matches
    QString brand;
    std::optional<ConnectedDevice::Category> category; // absent in the brand-only rows
    bool isApple = false;
    QStringList systemKeys; // fragments of the system's device picture file names
    QStringList symbols;    // candidate system symbols, best first
    QStringList unless;     // fragments that veto the row
    ConnectedDevice::Look look = ConnectedDevice::Look::standard;
};

const QList<Entry> &entries();

// The first row that recognises `name` (lower-cased), skipping rows an `unless` fragment vetoes.
std::optional<Entry> match(const QString &name);
// The 1-based row number of match(name), for diagnostics and tests; 0 when none.
int matchRow(const QString &name);
// A category read from the words of the name (Italian and English), or none.
std::optional<ConnectedDevice::Category> guessCategory(const QString &name);
// The first name the symbol catalogue can draw; none for an empty list or when none exists.
std::optional<QString> firstAvailableSymbol(const QStringList &names);

// The picture key: lower-cased, letters and numbers only ("AirPods Pro" → "airpodspro").
QString imageKey(const QString &text);
// The user's picture folder: "Quillanthor/Immagini dispositivi" in the XDG data folder.
QString userFolder();
// Tests point it elsewhere; an empty text restores the default.
void setUserFolder(const QString &folder);
// Creates the user folder with its parents; failures are ignored.
void prepareUserFolder();
// The user's picture whose file key is contained in the name's key or contains it, the longest
// such key winning (the first listed on a tie); none when it cannot be loaded.
std::optional<QImage> userImage(const QString &name);

// The folders the system keeps device pictures in. Linux keeps none, so the list is empty unless a
// test gives one.
void setSystemImageFolders(const QStringList &folders);
// The picture files of those folders, listed once and kept.
const QStringList &systemImageFiles();
// The first system picture whose base name contains a key (keys in order), skipping toolbar,
// glyph and other small art and pictures narrower than 128 pixels.
std::optional<QImage> systemImage(const QStringList &keys);

} // namespace DeviceLibrary
