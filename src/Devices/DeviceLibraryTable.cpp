/*
 * Holds the ordered recognition table that match and matchRow scan. Each row pairs lower-case name
 * fragments with a brand, an optional category, the isApple flag, system picture keys, symbol
 * names, veto fragments and a look. Specific rows sit above the broader rows whose fragments they
 * contain, and brand-only rows with no category close the list. The table is a function-local
 * static, built on the first call to entries() and returned by reference afterwards.
 */
#include "Devices/DeviceLibrary.h"

namespace DeviceLibrary {

namespace {

using namespace Qt::StringLiterals;
using C = ConnectedDevice::Category;
using L = ConnectedDevice::Look;

// Builds an Entry positionally in field order, so every row must list all eight values in that
// order; the lists are moved into place.
Entry row(QStringList patterns, QString brand, std::optional<C> category, bool isApple, QStringList systemKeys,
          QStringList symbols, QStringList unless, L look)
{
    return Entry{std::move(patterns), std::move(brand),  category,         isApple,
                 std::move(systemKeys), std::move(symbols), std::move(unless), look};
}

} // namespace

// Order matters: the first matching row wins, so models come before families and brands last.
const QList<Entry> &entries()
{
    // The trailing number on each row equals the value matchRow returns for it (index + 1), so
    // inserting or moving a row shifts every later number. Patterns must be lower case, because
    // only the name is lower-cased before comparing. Matching is by substring, so a fragment also
    // matches inside a longer word, and a fragment ending in a space needs some character after it
    // in the name. A row must sit above any row whose fragment is contained in its own: row 3's
    // fragment is part of those of rows 1 and 2, so those rows come first.
    static const QList<Entry> table = {
        row({u"airpods pro"_s}, u"Apple"_s, C::earbuds, true, {u"airpodspro"_s, u"airpods-pro"_s, u"airpods_pro"_s}, {u"airpodspro"_s}, {}, L::standard), // 1
        row({u"airpods max"_s}, u"Apple"_s, C::headphones, true, {u"airpodsmax"_s, u"airpods-max"_s, u"airpods_max"_s}, {u"airpodsmax"_s}, {}, L::standard), // 2
        row({u"airpods"_s}, u"Apple"_s, C::earbuds, true, {u"airpods"_s}, {u"airpods.gen4"_s, u"airpods.gen3"_s, u"airpods"_s}, {}, L::standard), // 3
        row({u"magic mouse"_s}, u"Apple"_s, C::mouse, true, {u"magicmouse"_s, u"magic-mouse"_s, u"magic_mouse"_s}, {u"magicmouse.fill"_s, u"magicmouse"_s}, {}, L::standard), // 4
        row({u"magic trackpad"_s}, u"Apple"_s, C::trackpad, true, {u"magictrackpad"_s, u"magic-trackpad"_s, u"trackpad"_s}, {}, {}, L::standard), // 5
        row({u"magic keyboard"_s}, u"Apple"_s, C::keyboard, true, {u"magickeyboard"_s, u"magic-keyboard"_s, u"magic_keyboard"_s}, {}, {}, L::standard), // 6
        row({u"apple pencil"_s}, u"Apple"_s, C::pen, true, {}, {u"applepencil"_s}, {}, L::standard), // 7
        row({u"iphone"_s}, u"Apple"_s, C::phone, true, {}, {u"iphone"_s}, {}, L::standard), // 8
        row({u"ipad"_s}, u"Apple"_s, C::tablet, true, {}, {u"ipad"_s}, {}, L::standard), // 9
        row({u"siri remote"_s, u"apple tv remote"_s}, u"Apple"_s, C::controller, true, {}, {u"appletvremote.gen4.fill"_s, u"appletvremote.gen4"_s}, {}, L::standard), // 10
        row({u"beats pill"_s}, u"Beats"_s, C::speaker, true, {}, {u"beats.pill.fill"_s, u"beats.pill"_s, u"hifispeaker.fill"_s}, {}, L::standard), // 11
        row({u"powerbeats pro"_s}, u"Beats"_s, C::earbuds, true, {}, {u"beats.powerbeats.pro"_s, u"beats.earphones"_s, u"earbuds"_s}, {}, L::standard), // 12
        row({u"beats fit pro"_s}, u"Beats"_s, C::earbuds, true, {}, {u"beats.fitpro"_s, u"beats.earphones"_s, u"earbuds"_s}, {}, L::standard), // 13
        row({u"beats studio buds"_s}, u"Beats"_s, C::earbuds, true, {}, {u"beats.studiobuds"_s, u"beats.earphones"_s, u"earbuds"_s}, {}, L::standard), // 14
        row({u"powerbeats"_s, u"beats flex"_s, u"beats solo buds"_s, u"beatsx"_s, u"beats x"_s}, u"Beats"_s, C::earbuds, true, {}, {u"beats.powerbeats"_s, u"beats.earphones"_s, u"earbuds"_s}, {}, L::standard), // 15
        row({u"beats"_s}, u"Beats"_s, C::headphones, true, {}, {u"beats.headphones"_s, u"headphones"_s}, {}, L::standard), // 16
        row({u"cmf buds"_s, u"cmf neckband"_s}, u"CMF by Nothing"_s, C::earbuds, false, {}, {}, {}, L::standard), // 17
        row({u"cmf headphone"_s}, u"CMF by Nothing"_s, C::headphones, false, {}, {}, {}, L::standard), // 18
        row({u"cmf phone"_s}, u"CMF by Nothing"_s, C::phone, false, {}, {}, {}, L::standard), // 19
        row({u"nothing headphone"_s, u"headphone (1)"_s, u"headphone (a)"_s, u"headphone(1)"_s}, u"Nothing"_s, C::headphones, false, {}, {}, {}, L::standard), // 20
        row({u"nothing ear"_s, u"ear (1)"_s, u"ear (2)"_s, u"ear (3)"_s, u"ear (a)"_s, u"ear (open)"_s, u"ear (stick)"_s, u"ear(1)"_s, u"ear(2)"_s, u"ear(3)"_s, u"ear(a)"_s, u"ear(open)"_s, u"ear(stick)"_s}, u"Nothing"_s, C::earbuds, false, {}, {}, {}, L::standard), // 21
        row({u"nothing phone"_s, u"phone (1)"_s, u"phone (2)"_s, u"phone (3)"_s, u"phone (2a)"_s, u"phone (3a)"_s, u"phone (4a)"_s}, u"Nothing"_s, C::phone, false, {}, {}, {}, L::standard), // 22
        row({u"mx keys"_s, u"mx mechanical"_s, u"k380"_s, u"k780"_s, u"k860"_s, u"k400"_s, u"k120"_s, u"k270"_s, u"k480"_s, u"k580"_s, u"k585"_s, u"k650"_s, u"k855"_s, u"k950"_s, u"pop keys"_s, u"craft"_s, u"ergo k"_s, u"wave keys"_s, u"signature slim"_s, u"casa keys"_s, u"g915"_s, u"g913"_s, u"g715"_s, u"g815"_s, u"g513"_s, u"g515"_s, u"g213"_s, u"g413"_s, u"g613"_s, u"g pro keyboard"_s, u"g pro x tkl"_s, u"g pro tkl"_s}, u"Logitech"_s, C::keyboard, false, {}, {}, {}, L::standard), // 23
        row({u"superlight"_s}, u"Logitech"_s, C::mouse, false, {}, {}, {}, L::standard), // 24
        row({u"g fits"_s}, u"Logitech"_s, C::earbuds, false, {}, {}, {}, L::standard), // 25
        row({u"zone vibe"_s, u"zone wireless"_s, u"zone 9"_s, u"zone 3"_s, u"zone 300"_s, u"zone 950"_s, u"h390"_s, u"h540"_s, u"h800"_s, u"g435"_s, u"g535"_s, u"g733"_s, u"g935"_s, u"g pro x"_s, u"astro a"_s}, u"Logitech"_s, C::headphones, false, {}, {}, {}, L::standard), // 26
        row({u"mx master"_s}, u"Logitech"_s, C::mouse, false, {}, {}, {}, L::ergonomicMouse), // 27
        row({u"mx anywhere"_s, u"mx vertical"_s, u"mx ergo"_s, u"m720"_s, u"m590"_s, u"m650"_s, u"m750"_s, u"m240"_s, u"m185"_s, u"m190"_s, u"m330"_s, u"m510"_s, u"m705"_s, u"m350"_s, u"pebble"_s, u"lift"_s, u"signature m"_s, u"pop mouse"_s, u"g305"_s, u"g304"_s, u"g309"_s, u"g502"_s, u"g703"_s, u"g705"_s, u"g903"_s, u"g203"_s, u"g403"_s, u"g pro"_s}, u"Logitech"_s, C::mouse, false, {}, {}, {}, L::standard), // 28
        row({u"brio"_s, u"c920"_s, u"c922"_s, u"c925"_s, u"c930"_s, u"c270"_s, u"c310"_s, u"c505"_s, u"c615"_s, u"streamcam"_s}, u"Logitech"_s, C::camera, false, {}, {}, {}, L::standard), // 29
        row({u"unifying receiver"_s, u"bolt receiver"_s, u"usb receiver"_s, u"logi bolt"_s, u"lightspeed receiver"_s}, u"Logitech"_s, C::receiver, false, {}, {}, {}, L::standard), // 30
        row({u"yeti"_s, u"snowball"_s, u"blue sona"_s}, u"Blue"_s, C::microphone, false, {}, {}, {}, L::standard), // 31
        row({u"blackwidow"_s, u"huntsman"_s, u"pro type"_s, u"deathstalker"_s, u"ornata"_s, u"cynosa"_s}, u"Razer"_s, C::keyboard, false, {}, {}, {}, L::standard), // 32
        row({u"deathadder"_s, u"basilisk"_s, u"viper"_s, u"naga"_s, u"orochi"_s, u"pro click"_s, u"cobra"_s, u"mamba"_s}, u"Razer"_s, C::mouse, false, {}, {}, {}, L::standard), // 33
        row({u"hammerhead"_s}, u"Razer"_s, C::earbuds, false, {}, {}, {}, L::standard), // 34
        row({u"barracuda"_s, u"kraken"_s, u"blackshark"_s, u"nari"_s}, u"Razer"_s, C::headphones, false, {}, {}, {}, L::standard), // 35
        row({u"kishi"_s, u"wolverine"_s, u"raiju"_s}, u"Razer"_s, C::controller, false, {}, {}, {}, L::standard), // 36
        row({u"kiyo"_s}, u"Razer"_s, C::camera, false, {}, {}, {}, L::standard), // 37
        row({u"seiren"_s}, u"Razer"_s, C::microphone, false, {}, {}, {}, L::standard), // 38
        row({u"xbox wireless headset"_s, u"xbox stereo headset"_s}, u"Microsoft"_s, C::headphones, false, {}, {}, {}, L::standard), // 39
        row({u"xbox adaptive"_s, u"xbox wireless controller"_s, u"xbox elite"_s, u"xbox"_s}, u"Microsoft"_s, C::controller, false, {}, {}, {}, L::standard), // 40
        row({u"surface earbuds"_s}, u"Microsoft"_s, C::earbuds, false, {}, {}, {}, L::standard), // 41
        row({u"surface headphones"_s}, u"Microsoft"_s, C::headphones, false, {}, {}, {}, L::standard), // 42
        row({u"surface pen"_s, u"surface slim pen"_s}, u"Microsoft"_s, C::pen, false, {}, {}, {}, L::standard), // 43
        row({u"surface keyboard"_s, u"designer keyboard"_s, u"sculpt"_s}, u"Microsoft"_s, C::keyboard, false, {}, {}, {}, L::standard), // 44
        row({u"surface mouse"_s, u"arc mouse"_s, u"designer mouse"_s, u"surface precision"_s, u"modern mobile mouse"_s}, u"Microsoft"_s, C::mouse, false, {}, {}, {}, L::standard), // 45
        row({u"dualsense"_s, u"dualshock"_s, u"wireless controller"_s, u"access controller"_s}, u"Sony"_s, C::controller, false, {}, {}, {}, L::standard), // 46
        row({u"wf-1000xm"_s, u"wf-c"_s, u"wf-"_s, u"wi-c"_s, u"wi-1000"_s, u"wi-sp"_s, u"linkbuds"_s}, u"Sony"_s, C::earbuds, false, {}, {}, {}, L::standard), // 47
        row({u"wh-1000xm"_s, u"wh-ch"_s, u"wh-xb"_s, u"wh-"_s, u"ult wear"_s}, u"Sony"_s, C::headphones, false, {}, {}, {}, L::standard), // 48
        row({u"srs-"_s, u"ult field"_s}, u"Sony"_s, C::speaker, false, {}, {}, {}, L::standard), // 49
        row({u"xperia"_s}, u"Sony"_s, C::phone, false, {}, {}, {}, L::standard), // 50
        row({u"qc ultra earbuds"_s, u"qc earbuds"_s, u"quietcomfort earbuds"_s, u"ultra open"_s, u"sport earbuds"_s}, u"Bose"_s, C::earbuds, false, {}, {}, {}, L::standard), // 51
        row({u"soundlink"_s, u"bose home speaker"_s, u"bose portable"_s}, u"Bose"_s, C::speaker, false, {}, {}, {}, L::standard), // 52
        row({u"quietcomfort"_s, u"qc35"_s, u"qc45"_s, u"qc ultra"_s, u"bose 700"_s, u"nc 700"_s, u"bose"_s}, u"Bose"_s, C::headphones, false, {}, {}, {}, L::standard), // 53
        row({u"galaxy buds"_s}, u"Samsung"_s, C::earbuds, false, {}, {}, {}, L::standard), // 54
        row({u"galaxy tab"_s}, u"Samsung"_s, C::tablet, false, {}, {}, {}, L::standard), // 55
        row({u"galaxy s"_s, u"galaxy z"_s, u"galaxy a"_s, u"galaxy m"_s, u"galaxy note"_s, u"samsung_android"_s, u"samsung android"_s}, u"Samsung"_s, C::phone, false, {}, {}, {}, L::standard), // 56
        row({u"pixel buds"_s}, u"Google"_s, C::earbuds, false, {}, {}, {}, L::standard), // 57
        row({u"pixel tablet"_s}, u"Google"_s, C::tablet, false, {}, {}, {}, L::standard), // 58
        row({u"stadia controller"_s}, u"Google"_s, C::controller, false, {}, {}, {}, L::standard), // 59
        row({u"pixel"_s}, u"Google"_s, C::phone, false, {}, {}, {}, L::standard), // 60
        row({u"freebuds"_s, u"freelace"_s}, u"Huawei"_s, C::earbuds, false, {}, {}, {}, L::standard), // 61
        row({u"matepad"_s}, u"Huawei"_s, C::tablet, false, {}, {}, {}, L::standard), // 62
        row({u"oneplus buds"_s, u"nord buds"_s}, u"OnePlus"_s, C::earbuds, false, {}, {}, {}, L::standard), // 63
        row({u"oneplus"_s}, u"OnePlus"_s, C::phone, false, {}, {}, {}, L::standard), // 64
        row({u"redmi buds"_s, u"xiaomi buds"_s, u"mi true wireless"_s, u"airdots"_s}, u"Xiaomi"_s, C::earbuds, false, {}, {}, {}, L::standard), // 65
        row({u"redmi"_s, u"poco"_s, u"xiaomi 1"_s}, u"Xiaomi"_s, C::phone, false, {}, {}, {}, L::standard), // 66
        row({u"enco air"_s, u"enco buds"_s, u"enco x"_s, u"enco free"_s}, u"OPPO"_s, C::earbuds, false, {}, {}, {}, L::standard), // 67
        row({u"realme buds"_s}, u"realme"_s, C::earbuds, false, {}, {}, {}, L::standard), // 68
        row({u"honor earbuds"_s, u"honor choice"_s}, u"Honor"_s, C::earbuds, false, {}, {}, {}, L::standard), // 69
        row({u"moto buds"_s}, u"Motorola"_s, C::earbuds, false, {}, {}, {}, L::standard), // 70
        row({u"moto g"_s, u"moto e"_s, u"motorola edge"_s, u"razr"_s}, u"Motorola"_s, C::phone, false, {}, {}, {}, L::standard), // 71
        row({u"kindle"_s}, u"Amazon"_s, C::tablet, false, {}, {}, {}, L::standard), // 72
        row({u"jabra elite 85h"_s, u"elite 45h"_s, u"jabra evolve"_s, u"evolve2"_s}, u"Jabra"_s, C::headphones, false, {}, {}, {}, L::standard), // 73
        row({u"jabra elite"_s, u"jabra talk"_s}, u"Jabra"_s, C::earbuds, false, {}, {}, {}, L::standard), // 74
        row({u"jabra speak"_s}, u"Jabra"_s, C::speaker, false, {}, {}, {}, L::standard), // 75
        row({u"momentum true wireless"_s, u"momentum sport"_s, u"cx true wireless"_s, u"cx plus"_s, u"cx 400"_s, u"cx 200"_s}, u"Sennheiser"_s, C::earbuds, false, {}, {}, {}, L::standard), // 76
        row({u"momentum"_s, u"hd 4"_s, u"hd 350"_s, u"hd 450"_s, u"accentum"_s, u"pxc"_s}, u"Sennheiser"_s, C::headphones, false, {}, {}, {}, L::standard), // 77
        row({u"free byrd"_s}, u"beyerdynamic"_s, C::earbuds, false, {}, {}, {}, L::standard), // 78
        row({u"amiron"_s, u"aventho"_s, u"dt 700 pro x"_s, u"beyerdynamic"_s}, u"beyerdynamic"_s, C::headphones, false, {}, {}, {}, L::standard), // 79
        row({u"ath-cks"_s, u"ath-sq"_s, u"ath-twx"_s, u"ath-cm"_s}, u"Audio-Technica"_s, C::earbuds, false, {}, {}, {}, L::standard), // 80
        row({u"at2020usb"_s, u"at2020 usb"_s, u"atr2100"_s, u"at2005"_s}, u"Audio-Technica"_s, C::microphone, false, {}, {}, {}, L::standard), // 81
        row({u"ath-"_s}, u"Audio-Technica"_s, C::headphones, false, {}, {}, {}, L::standard), // 82
        row({u"akg n"_s, u"akg y"_s, u"akg k"_s}, u"AKG"_s, C::headphones, false, {}, {}, {}, L::standard), // 83
        row({u"aonic free"_s, u"aonic 215"_s, u"aonic 3"_s, u"aonic 4"_s}, u"Shure"_s, C::earbuds, false, {}, {}, {}, L::standard), // 84
        row({u"aonic"_s}, u"Shure"_s, C::headphones, false, {}, {}, {}, L::standard), // 85
        row({u"mv7"_s, u"mv6"_s, u"mv5"_s, u"mv88"_s, u"mvx2u"_s, u"shure mv"_s}, u"Shure"_s, C::microphone, false, {}, {}, {}, L::standard), // 86
        row({u"marshall major"_s, u"marshall monitor"_s, u"major iv"_s, u"major v"_s, u"monitor ii"_s, u"monitor iii"_s}, u"Marshall"_s, C::headphones, false, {}, {}, {}, L::standard), // 87
        row({u"marshall minor"_s, u"marshall motif"_s, u"marshall mode"_s, u"minor iii"_s, u"minor iv"_s, u"motif a.n.c"_s, u"motif ii"_s}, u"Marshall"_s, C::earbuds, false, {}, {}, {}, L::standard), // 88
        row({u"emberton"_s, u"stanmore"_s, u"acton"_s, u"woburn"_s, u"willen"_s, u"middleton"_s, u"tufton"_s, u"kilburn"_s, u"marshall"_s}, u"Marshall"_s, C::speaker, false, {}, {}, {}, L::standard), // 89
        row({u"beoplay ex"_s, u"beoplay eq"_s, u"beoplay e8"_s, u"beoplay e6"_s, u"beocom"_s}, u"Bang & Olufsen"_s, C::earbuds, false, {}, {}, {}, L::standard), // 90
        row({u"beoplay h"_s, u"beoplay portal"_s}, u"Bang & Olufsen"_s, C::headphones, false, {}, {}, {}, L::standard), // 91
        row({u"beosound"_s, u"beolit"_s, u"beoplay a"_s, u"beoplay p"_s, u"beoplay m"_s}, u"Bang & Olufsen"_s, C::speaker, false, {}, {}, {}, L::standard), // 92
        row({u"openfit"_s, u"opendots"_s}, u"Shokz"_s, C::earbuds, false, {}, {}, {}, L::standard), // 93
        row({u"openrun"_s, u"openmove"_s, u"opencomm"_s, u"openswim"_s, u"aeropex"_s, u"aftershokz"_s, u"shokz"_s}, u"Shokz"_s, C::headphones, false, {}, {}, {}, L::standard), // 94
        row({u"jbl tune buds"_s, u"jbl tune beam"_s, u"jbl tune flex"_s, u"jbl live pro"_s, u"jbl live beam"_s, u"jbl live flex"_s, u"jbl live buds"_s, u"jbl tour pro"_s, u"jbl wave"_s, u"jbl vibe"_s, u"jbl endurance"_s, u"jbl reflect"_s}, u"JBL"_s, C::earbuds, false, {}, {}, {}, L::standard), // 95
        row({u"jbl flip"_s, u"jbl charge"_s, u"jbl go"_s, u"jbl clip"_s, u"jbl xtreme"_s, u"jbl boombox"_s, u"jbl pulse"_s, u"jbl partybox"_s, u"jbl authentics"_s, u"jbl bar"_s}, u"JBL"_s, C::speaker, false, {}, {}, {}, L::standard), // 96
        row({u"jbl tune"_s, u"jbl live"_s, u"jbl tour"_s, u"jbl quantum"_s}, u"JBL"_s, C::headphones, false, {}, {}, {u"tws"_s, u"buds"_s}, L::standard), // 97
        row({u"soundcore liberty"_s, u"soundcore life p"_s, u"soundcore life a"_s, u"soundcore life note"_s, u"soundcore space a"_s, u"soundcore p"_s, u"soundcore a"_s, u"soundcore r"_s, u"aerofit"_s, u"soundcore sleep"_s, u"liberty 4"_s, u"liberty air"_s}, u"Soundcore"_s, C::earbuds, false, {}, {}, {}, L::standard), // 98
        row({u"soundcore space"_s, u"soundcore life q"_s, u"soundcore q"_s, u"space one"_s, u"space q45"_s, u"life q"_s}, u"Soundcore"_s, C::headphones, false, {}, {}, {}, L::standard), // 99
        row({u"soundcore motion"_s, u"soundcore boom"_s, u"soundcore flare"_s, u"soundcore mini"_s, u"soundcore select"_s, u"soundcore 2"_s, u"soundcore 3"_s}, u"Soundcore"_s, C::speaker, false, {}, {}, {}, L::standard), // 100
        row({u"ue boom"_s, u"wonderboom"_s, u"megaboom"_s, u"hyperboom"_s, u"everboom"_s, u"epicboom"_s, u"ue roll"_s}, u"Ultimate Ears"_s, C::speaker, false, {}, {}, {}, L::standard), // 101
        row({u"sonos ace"_s}, u"Sonos"_s, C::headphones, false, {}, {}, {}, L::standard), // 102
        row({u"sonos"_s}, u"Sonos"_s, C::speaker, false, {}, {}, {}, L::standard), // 103
        row({u"onyx studio"_s, u"aura studio"_s, u"harman kardon"_s}, u"Harman Kardon"_s, C::speaker, false, {}, {}, {}, L::standard), // 104
        row({u"stormbox"_s, u"xsound"_s, u"tribit"_s}, u"Tribit"_s, C::speaker, false, {}, {}, {}, L::standard), // 105
        row({u"neobuds"_s, u"edifier x"_s}, u"Edifier"_s, C::earbuds, false, {}, {}, {}, L::standard), // 106
        row({u"w820nb"_s, u"w830nb"_s, u"wh950nb"_s, u"stax spirit"_s}, u"Edifier"_s, C::headphones, false, {}, {}, {}, L::standard), // 107
        row({u"eah-az"_s, u"technics az"_s}, u"Technics"_s, C::earbuds, false, {}, {}, {}, L::standard), // 108
        row({u"eah-a"_s}, u"Technics"_s, C::headphones, false, {}, {}, {}, L::standard), // 109
        row({u"perl pro"_s, u"denon perl"_s}, u"Denon"_s, C::earbuds, false, {}, {}, {}, L::standard), // 110
        row({u"philips tat"_s}, u"Philips"_s, C::earbuds, false, {}, {}, {}, L::standard), // 111
        row({u"philips tah"_s}, u"Philips"_s, C::headphones, false, {}, {}, {}, L::standard), // 112
        row({u"indy evo"_s, u"indy anc"_s, u"sesh evo"_s, u"sesh anc"_s, u"dime 2"_s, u"dime 3"_s, u"jib true"_s, u"push active"_s, u"rail anc"_s}, u"Skullcandy"_s, C::earbuds, false, {}, {}, {}, L::standard), // 113
        row({u"crusher"_s, u"hesh"_s, u"riff wireless"_s}, u"Skullcandy"_s, C::headphones, false, {}, {}, {}, L::standard), // 114
        row({u"tozo"_s}, u"TOZO"_s, C::earbuds, false, {}, {}, {}, L::standard), // 115
        row({u"soundpeats"_s}, u"SoundPEATS"_s, C::earbuds, false, {}, {}, {}, L::standard), // 116
        row({u"voyager free"_s}, u"Poly"_s, C::earbuds, false, {}, {}, {}, L::standard), // 117
        row({u"poly sync"_s}, u"Poly"_s, C::speaker, false, {}, {}, {}, L::standard), // 118
        row({u"voyager"_s, u"blackwire"_s, u"backbeat"_s, u"plantronics"_s}, u"Poly"_s, C::headphones, false, {}, {}, {}, L::standard), // 119
        row({u"arctis"_s}, u"SteelSeries"_s, C::headphones, false, {}, {}, {}, L::standard), // 120
        row({u"aerox"_s, u"rival 3"_s, u"rival 5"_s, u"rival 6"_s, u"rival 7"_s, u"sensei"_s, u"prime wireless"_s, u"prime mini"_s}, u"SteelSeries"_s, C::mouse, false, {}, {}, {}, L::standard), // 121
        row({u"apex pro"_s, u"apex 3"_s, u"apex 5"_s, u"apex 7"_s, u"apex 9"_s}, u"SteelSeries"_s, C::keyboard, false, {}, {}, {}, L::standard), // 122
        row({u"nimbus"_s, u"stratus"_s}, u"SteelSeries"_s, C::controller, false, {}, {}, {}, L::standard), // 123
        row({u"cloud ii"_s, u"cloud iii"_s, u"cloud alpha"_s, u"cloud flight"_s, u"cloud stinger"_s, u"cloud mix"_s, u"hyperx cloud"_s}, u"HyperX"_s, C::headphones, false, {}, {}, {}, L::standard), // 124
        row({u"pulsefire"_s}, u"HyperX"_s, C::mouse, false, {}, {}, {}, L::standard), // 125
        row({u"alloy origins"_s, u"hyperx alloy"_s}, u"HyperX"_s, C::keyboard, false, {}, {}, {}, L::standard), // 126
        row({u"quadcast"_s, u"solocast"_s, u"duocast"_s}, u"HyperX"_s, C::microphone, false, {}, {}, {}, L::standard), // 127
        row({u"virtuoso"_s, u"hs80"_s, u"hs65"_s, u"hs55"_s, u"void rgb"_s, u"void elite"_s}, u"Corsair"_s, C::headphones, false, {}, {}, {}, L::standard), // 128
        row({u"dark core"_s, u"m65"_s, u"scimitar"_s, u"harpoon"_s, u"katar"_s, u"sabre"_s, u"ironclaw"_s}, u"Corsair"_s, C::mouse, false, {}, {}, {}, L::standard), // 129
        row({u"k55"_s, u"k57"_s, u"k63"_s, u"k65"_s, u"k70"_s, u"k95"_s, u"k100"_s}, u"Corsair"_s, C::keyboard, false, {}, {}, {}, L::standard), // 130
        row({u"stealth 600"_s, u"stealth 700"_s, u"stealth pro"_s, u"turtle beach"_s}, u"Turtle Beach"_s, C::headphones, false, {}, {}, {}, L::standard), // 131
        row({u"8bitdo"_s}, u"8BitDo"_s, C::controller, false, {}, {}, {}, L::standard), // 132
        row({u"pro controller"_s, u"joy-con"_s, u"nso "_s}, u"Nintendo"_s, C::controller, false, {}, {}, {}, L::standard), // 133
        row({u"zowie"_s}, u"ZOWIE"_s, C::mouse, false, {}, {}, {}, L::standard), // 134
        row({u"glorious"_s, u"gmmk"_s}, u"Glorious"_s, std::nullopt, false, {}, {}, {}, L::standard), // 135
        row({u"keychron m"_s}, u"Keychron"_s, C::mouse, false, {}, {}, {}, L::standard), // 136
        row({u"keychron"_s}, u"Keychron"_s, C::keyboard, false, {}, {}, {}, L::standard), // 137
        row({u"nuphy"_s, u"air75"_s, u"air60"_s, u"air96"_s, u"halo75"_s, u"halo65"_s, u"halo96"_s}, u"NuPhy"_s, C::keyboard, false, {}, {}, {}, L::standard), // 138
        row({u"lofree"_s}, u"Lofree"_s, C::keyboard, false, {}, {}, {}, L::standard), // 139
        row({u"hhkb"_s}, u"HHKB"_s, C::keyboard, false, {}, {}, {}, L::standard), // 140
        row({u"kinesis"_s, u"advantage360"_s}, u"Kinesis"_s, C::keyboard, false, {}, {}, {}, L::standard), // 141
        row({u"ducky"_s}, u"Ducky"_s, C::keyboard, false, {}, {}, {}, L::standard), // 142
        row({u"wooting"_s}, u"Wooting"_s, C::keyboard, false, {}, {}, {}, L::standard), // 143
        row({u"trackpoint keyboard"_s, u"thinkpad compact"_s, u"thinkpad trackpoint"_s}, u"Lenovo"_s, C::keyboard, false, {}, {}, {}, L::standard), // 144
        row({u"lenovo tab"_s}, u"Lenovo"_s, C::tablet, false, {}, {}, {}, L::standard), // 145
        row({u"stream deck"_s}, u"Elgato"_s, C::keyboard, false, {}, {}, {}, L::standard), // 146
        row({u"wacom"_s, u"intuos"_s, u"cintiq"_s}, u"Wacom"_s, C::pen, false, {}, {}, {}, L::standard), // 147
        row({u"huion"_s, u"kamvas"_s, u"inspiroy"_s}, u"Huion"_s, C::pen, false, {}, {}, {}, L::standard), // 148
        row({u"xp-pen"_s, u"xppen"_s}, u"XP-Pen"_s, C::pen, false, {}, {}, {}, L::standard), // 149
        row({u"facecam"_s}, u"Elgato"_s, C::camera, false, {}, {}, {}, L::standard), // 150
        row({u"wave:1"_s, u"wave:3"_s, u"wave neo"_s, u"elgato wave"_s}, u"Elgato"_s, C::microphone, false, {}, {}, {}, L::standard), // 151
        row({u"insta360"_s}, u"Insta360"_s, C::camera, false, {}, {}, {}, L::standard), // 152
        row({u"obsbot"_s}, u"OBSBOT"_s, C::camera, false, {}, {}, {}, L::standard), // 153
        row({u"gopro"_s}, u"GoPro"_s, C::camera, false, {}, {}, {}, L::standard), // 154
        row({u"dji mic"_s}, u"DJI"_s, C::microphone, false, {}, {}, {}, L::standard), // 155
        row({u"osmo pocket"_s, u"osmo action"_s, u"osmo 360"_s}, u"DJI"_s, C::camera, false, {}, {}, {}, L::standard), // 156
        row({u"røde"_s, u"rode nt"_s, u"nt-usb"_s, u"podmic"_s, u"wireless go"_s, u"videomic"_s, u"rodecaster"_s, u"rode wireless"_s}, u"RØDE"_s, C::microphone, false, {}, {}, {}, L::standard), // 157
        row({u"fifine"_s}, u"FIFINE"_s, C::microphone, false, {}, {}, {}, L::standard), // 158
        row({u"maono"_s}, u"MAONO"_s, C::microphone, false, {}, {}, {}, L::standard), // 159
        row({u"samson q2u"_s, u"samson"_s}, u"Samson"_s, C::microphone, false, {}, {}, {}, L::standard), // 160
        row({u"nothing"_s}, u"Nothing"_s, std::nullopt, false, {}, {}, {}, L::standard), // 161
        row({u"logitech"_s, u"logi "_s}, u"Logitech"_s, std::nullopt, false, {}, {}, {}, L::standard), // 162
        row({u"razer"_s}, u"Razer"_s, std::nullopt, false, {}, {}, {}, L::standard), // 163
        row({u"steelseries"_s}, u"SteelSeries"_s, std::nullopt, false, {}, {}, {}, L::standard), // 164
        row({u"corsair"_s}, u"Corsair"_s, std::nullopt, false, {}, {}, {}, L::standard), // 165
        row({u"hyperx"_s}, u"HyperX"_s, std::nullopt, false, {}, {}, {}, L::standard), // 166
        row({u"jbl"_s}, u"JBL"_s, std::nullopt, false, {}, {}, {}, L::standard), // 167
        row({u"sony"_s}, u"Sony"_s, std::nullopt, false, {}, {}, {}, L::standard), // 168
        row({u"samsung"_s, u"galaxy"_s}, u"Samsung"_s, std::nullopt, false, {}, {}, {}, L::standard), // 169
        row({u"huawei"_s}, u"Huawei"_s, std::nullopt, false, {}, {}, {}, L::standard), // 170
        row({u"xiaomi"_s}, u"Xiaomi"_s, std::nullopt, false, {}, {}, {}, L::standard), // 171
        row({u"soundcore"_s, u"anker"_s}, u"Anker"_s, std::nullopt, false, {}, {}, {}, L::standard), // 172
        row({u"jabra"_s}, u"Jabra"_s, std::nullopt, false, {}, {}, {}, L::standard), // 173
        row({u"sennheiser"_s}, u"Sennheiser"_s, std::nullopt, false, {}, {}, {}, L::standard), // 174
        row({u"skullcandy"_s}, u"Skullcandy"_s, std::nullopt, false, {}, {}, {}, L::standard), // 175
        row({u"edifier"_s}, u"Edifier"_s, std::nullopt, false, {}, {}, {}, L::standard), // 176
        row({u"microsoft"_s}, u"Microsoft"_s, std::nullopt, false, {}, {}, {}, L::standard), // 177
        row({u"lenovo"_s}, u"Lenovo"_s, std::nullopt, false, {}, {}, {}, L::standard), // 178
        row({u"dell "_s}, u"Dell"_s, std::nullopt, false, {}, {}, {}, L::standard), // 179
        row({u"satechi"_s}, u"Satechi"_s, std::nullopt, false, {}, {}, {}, L::standard), // 180
        row({u"elgato"_s}, u"Elgato"_s, std::nullopt, false, {}, {}, {}, L::standard), // 181
        row({u"motorola"_s}, u"Motorola"_s, std::nullopt, false, {}, {}, {}, L::standard), // 182
    };
    // Rows with no category, mostly the brand-only rows at the end, set only the brand;
    // describeDevice then takes the category from the device class, the name guess or the profile.
    // Empty symbol lists leave describeDevice to the model's symbols, and systemKeys are read only
    // for isApple devices that have no earlier picture. A veto list sends a name on to later rows:
    // a name containing "tws" or "buds" passes over the row that vetoes them and can then reach a
    // later brand-only row.
    return table;
}

} // namespace DeviceLibrary
