#pragma once

#include "Records/MessageMedia.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ScenarioReader;

// A chat card's message media as a scenario writes it:
//   {"kind": "video", "pictures": 3}
//   {"kind": "voice", "duration": 65.4, "voice": true}
// Pictures are drawn here (a coloured gradient each), so a scenario needs no image files; a
// voice note is "there" as an empty file name the views only test for.
struct ScenarioMessageMedia
{
    QString kind = QStringLiteral("photo");
    int pictures = 0;                // loaded thumbnails, 0…3 (the others show as loading)
    int items = 0;                   // media items; at least `pictures`
    std::optional<double> duration;  // seconds
    bool voice = false;              // the voice note's file is complete
    bool gaveUp = false;

    // Reads the "messageMedia" object of a card; the reader fails on a fault.
    static void read(ScenarioReader &card, std::optional<ScenarioMessageMedia> &out);
    static const QStringList &kindNames();
    std::shared_ptr<MessageMedia> make() const;
};
