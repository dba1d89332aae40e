/*
 * Maps a device's display name, or an Apple product ID, to a photo asset, and loads that asset as
 * an image from a folder that can be changed at run time. assetName normalises the name with
 * photoKey (lower case, no whitespace) and walks the entries table from the top, returning the
 * asset of the first row whose key matches: by equality on exact rows, by substring on all others.
 * Because the first match wins, the order of rows and of keys within a row decides the result.
 * appleModel works apart from the table, mapping numeric product IDs to fixed model records. A
 * single function-local folder string is shared by setAssetFolder, assetFolder and image, so
 * setting it changes where every later image() call looks.
 */
#include "Devices/DevicePhotos.h"

#include <QFile>
#include <QHash>

namespace DevicePhotos {

namespace {

using namespace Qt::StringLiterals;

// Keeps the one mutable folder string as a function-local static, built on first use and returned
// by reference, so setAssetFolder can overwrite it in place and the getter and image() read the
// same object.
QString &assetFolderPath()
{
    // The ":/" prefix is a Qt resource path, so images come from resources compiled into the
    // program until setAssetFolder points somewhere else.
    static QString folder = QStringLiteral(":/Quillanthor/Resources/images/devices");
    return folder;
}

} // namespace

// Specific models before their families; only "nothingear" is exact, so it doesn't catch the other
// Nothing Ear models further down.
const QList<Entry> &entries()
{
    // Built once on first call and shared by every lookup. Keys are compared against photoKey
    // output, so each key must be lower case and free of whitespace, or it can never match. Most
    // keys are substrings, so broad keys such as "beats", "pixel" or "wh-" catch any name
    // containing them. A new, more specific entry must therefore go above every row whose key it
    // contains. For example, "airpodsmax2" (row 4) sits above "airpodsmax" (row 9), which sits
    // above "airpods" (row 12). Likewise "WF-1000XM5" stops at row 84, other "WF-1000XM" names at
    // row 85, and any other "wf-" name at row 86.
    static const QList<Entry> table = {
        {{u"mxmaster"_s}, false, u"DeviceMXMaster"_s}, // 1
        {{u"ear(open)"_s, u"earopen"_s}, false, u"DeviceNothingEarOpen"_s}, // 2
        {{u"nothingear"_s}, true, u"DeviceNothingEar"_s}, // 3
        {{u"airpodsmax2"_s}, false, u"DeviceAirPodsMax2"_s}, // 4
        {{u"airpods5"_s}, false, u"DeviceAirPods5"_s}, // 5
        {{u"airpodspro3"_s}, false, u"DeviceAirPodsPro3"_s}, // 6
        {{u"airpodspro1"_s}, false, u"DeviceAirPodsPro1"_s}, // 7
        {{u"airpodspro2"_s, u"airpodspro"_s}, false, u"DeviceAirPodsPro2"_s}, // 8
        {{u"airpodsmax"_s}, false, u"DeviceAirPodsMax"_s}, // 9
        {{u"airpods4"_s}, false, u"DeviceAirPods4"_s}, // 10
        {{u"airpods3"_s}, false, u"DeviceAirPods3"_s}, // 11
        {{u"airpods"_s}, false, u"DeviceAirPods2"_s}, // 12
        {{u"magicmouse"_s}, false, u"DeviceMagicMouse"_s}, // 13
        {{u"magictrackpad"_s}, false, u"DeviceMagicTrackpad"_s}, // 14
        {{u"magickeyboard"_s}, false, u"DeviceMagicKeyboard"_s}, // 15
        {{u"applepencil"_s}, false, u"DeviceApplePencil"_s}, // 16
        {{u"iphone"_s}, false, u"DeviceiPhone"_s}, // 17
        {{u"ipad"_s}, false, u"DeviceiPad"_s}, // 18
        {{u"siriremote"_s, u"appletvremote"_s}, false, u"DeviceSiriRemote"_s}, // 19
        {{u"beatspill"_s}, false, u"DeviceBeatsPill"_s}, // 20
        {{u"powerbeatspro2"_s}, false, u"DevicePowerbeatsPro2"_s}, // 21
        {{u"powerbeatspro"_s}, false, u"DevicePowerbeatsPro"_s}, // 22
        {{u"beatsfitpro"_s}, false, u"DeviceBeatsFitPro"_s}, // 23
        {{u"beatsstudiobuds"_s}, false, u"DeviceBeatsStudioBuds"_s}, // 24
        {{u"beatssolobuds"_s}, false, u"DeviceBeatsSoloBuds"_s}, // 25
        {{u"beatsflex"_s, u"beatsx"_s, u"powerbeats"_s}, false, u"DeviceBeatsFlex"_s}, // 26
        {{u"beatssolo"_s}, false, u"DeviceBeatsSolo4"_s}, // 27
        {{u"beatsstudio"_s, u"beats"_s}, false, u"DeviceBeatsStudioPro"_s}, // 28
        {{u"nothingear(3)"_s, u"ear(3)"_s, u"nothingear3"_s}, false, u"DeviceNothingEar3"_s}, // 29
        {{u"nothingear(2)"_s, u"ear(2)"_s, u"nothingear2"_s}, false, u"DeviceNothingEar2"_s}, // 30
        {{u"nothingear(1)"_s, u"ear(1)"_s, u"nothingear1"_s}, false, u"DeviceNothingEar1"_s}, // 31
        {{u"nothingear(a)"_s, u"ear(a)"_s}, false, u"DeviceNothingEarA"_s}, // 32
        {{u"ear(stick)"_s, u"earstick"_s}, false, u"DeviceNothingEarStick"_s}, // 33
        {{u"headphone(1)"_s, u"nothingheadphone"_s, u"headphone(a)"_s}, false, u"DeviceNothingHeadphone1"_s}, // 34
        {{u"nothingphone"_s, u"phone(1)"_s, u"phone(2)"_s, u"phone(3)"_s, u"phone(2a)"_s, u"phone(3a)"_s, u"phone(4a)"_s}, false, u"DeviceNothingPhone"_s}, // 35
        {{u"cmfbuds"_s, u"cmfneckband"_s}, false, u"DeviceCMFBuds"_s}, // 36
        {{u"cmfheadphone"_s}, false, u"DeviceCMFHeadphone"_s}, // 37
        {{u"cmfphone"_s}, false, u"DeviceCMFPhone"_s}, // 38
        {{u"mxkeys"_s, u"craft"_s, u"k860"_s, u"ergok"_s, u"wavekeys"_s, u"signatureslim"_s, u"casakeys"_s, u"k950"_s, u"k855"_s}, false, u"DeviceMXKeys"_s}, // 39
        {{u"mxmechanical"_s}, false, u"DeviceMXMechanical"_s}, // 40
        {{u"k380"_s, u"k480"_s, u"k585"_s, u"k580"_s, u"k780"_s, u"k400"_s, u"k120"_s, u"k270"_s, u"k650"_s}, false, u"DeviceLogiK380"_s}, // 41
        {{u"popkeys"_s}, false, u"DeviceLogiPopKeys"_s}, // 42
        {{u"g915"_s, u"g913"_s, u"g815"_s, u"g715"_s, u"g513"_s, u"g515"_s, u"g213"_s, u"g413"_s, u"g613"_s, u"gprokeyboard"_s, u"gproxtkl"_s, u"gprotkl"_s}, false, u"DeviceLogiG915"_s}, // 43
        {{u"superlight"_s}, false, u"DeviceLogiSuperlight"_s}, // 44
        {{u"gfits"_s}, false, u"DeviceLogiGFits"_s}, // 45
        {{u"zonevibe"_s, u"zonewireless"_s, u"zone9"_s, u"zone3"_s, u"h390"_s, u"h540"_s, u"h800"_s}, false, u"DeviceLogiZoneVibe"_s}, // 46
        {{u"g435"_s}, false, u"DeviceLogiG435"_s}, // 47
        {{u"g535"_s, u"g733"_s, u"g935"_s, u"gprox"_s, u"astroa"_s}, false, u"DeviceLogiGProX"_s}, // 48
        {{u"mxanywhere"_s}, false, u"DeviceMXAnywhere"_s}, // 49
        {{u"mxvertical"_s}, false, u"DeviceMXVertical"_s}, // 50
        {{u"mxergo"_s}, false, u"DeviceMXErgo"_s}, // 51
        {{u"lift"_s}, false, u"DeviceLogiLift"_s}, // 52
        {{u"pebble"_s, u"m350"_s, u"popmouse"_s}, false, u"DeviceLogiPebble"_s}, // 53
        {{u"g502"_s}, false, u"DeviceLogiG502"_s}, // 54
        {{u"gpro"_s, u"g703"_s, u"g705"_s, u"g903"_s, u"g403"_s, u"g203"_s, u"g305"_s, u"g304"_s, u"g309"_s}, false, u"DeviceLogiGProMouse"_s}, // 55
        {{u"m720"_s, u"m590"_s, u"m650"_s, u"m750"_s, u"m240"_s, u"m185"_s, u"m190"_s, u"m330"_s, u"m510"_s, u"m705"_s, u"signaturem"_s}, false, u"DeviceLogiM720"_s}, // 56
        {{u"brio"_s}, false, u"DeviceLogiBrio"_s}, // 57
        {{u"c920"_s, u"c922"_s, u"c925"_s, u"c930"_s, u"c270"_s, u"c310"_s, u"c505"_s, u"c615"_s}, false, u"DeviceLogiC920"_s}, // 58
        {{u"streamcam"_s}, false, u"DeviceLogiStreamCam"_s}, // 59
        {{u"unifyingreceiver"_s, u"boltreceiver"_s, u"usbreceiver"_s, u"logibolt"_s, u"lightspeedreceiver"_s}, false, u"DeviceLogiReceiver"_s}, // 60
        {{u"yeti"_s, u"bluesona"_s}, false, u"DeviceBlueYeti"_s}, // 61
        {{u"snowball"_s}, false, u"DeviceBlueSnowball"_s}, // 62
        {{u"blackwidow"_s, u"huntsman"_s, u"protype"_s, u"deathstalker"_s, u"ornata"_s, u"cynosa"_s}, false, u"DeviceRazerBlackWidow"_s}, // 63
        {{u"deathadder"_s, u"cobra"_s, u"mamba"_s, u"proclick"_s}, false, u"DeviceRazerDeathAdder"_s}, // 64
        {{u"basilisk"_s, u"naga"_s}, false, u"DeviceRazerBasilisk"_s}, // 65
        {{u"viper"_s, u"orochi"_s}, false, u"DeviceRazerViper"_s}, // 66
        {{u"hammerhead"_s}, false, u"DeviceRazerHammerhead"_s}, // 67
        {{u"blackshark"_s, u"nari"_s}, false, u"DeviceRazerBlackShark"_s}, // 68
        {{u"kraken"_s}, false, u"DeviceRazerKraken"_s}, // 69
        {{u"barracuda"_s}, false, u"DeviceRazerBarracuda"_s}, // 70
        {{u"kishi"_s}, false, u"DeviceRazerKishi"_s}, // 71
        {{u"wolverine"_s, u"raiju"_s}, false, u"DeviceRazerWolverine"_s}, // 72
        {{u"kiyo"_s}, false, u"DeviceRazerKiyo"_s}, // 73
        {{u"seiren"_s}, false, u"DeviceRazerSeiren"_s}, // 74
        {{u"xboxwirelessheadset"_s, u"xboxstereoheadset"_s}, false, u"DeviceXboxHeadset"_s}, // 75
        {{u"xbox"_s}, false, u"DeviceXboxController"_s}, // 76
        {{u"surfaceearbuds"_s}, false, u"DeviceSurfaceEarbuds"_s}, // 77
        {{u"surfaceheadphones"_s}, false, u"DeviceSurfaceHeadphones"_s}, // 78
        {{u"surfacepen"_s, u"surfaceslimpen"_s}, false, u"DeviceSurfacePen"_s}, // 79
        {{u"surfacekeyboard"_s, u"designerkeyboard"_s, u"sculpt"_s}, false, u"DeviceSurfaceKeyboard"_s}, // 80
        {{u"arcmouse"_s, u"surfacemouse"_s, u"designermouse"_s, u"surfaceprecision"_s, u"modernmobilemouse"_s}, false, u"DeviceArcMouse"_s}, // 81
        {{u"dualsense"_s, u"accesscontroller"_s}, false, u"DeviceDualSense"_s}, // 82
        {{u"dualshock"_s, u"wirelesscontroller"_s}, false, u"DeviceDualShock4"_s}, // 83
        {{u"wf-1000xm5"_s}, false, u"DeviceSonyWF1000XM5"_s}, // 84
        {{u"wf-1000xm"_s}, false, u"DeviceSonyWF1000XM4"_s}, // 85
        {{u"linkbuds"_s, u"wf-"_s, u"wi-c"_s, u"wi-1000"_s, u"wi-sp"_s}, false, u"DeviceSonyLinkBuds"_s}, // 86
        {{u"wh-1000xm6"_s}, false, u"DeviceSonyWH1000XM6"_s}, // 87
        {{u"wh-1000xm5"_s}, false, u"DeviceSonyWH1000XM5"_s}, // 88
        {{u"wh-1000xm"_s}, false, u"DeviceSonyWH1000XM4"_s}, // 89
        {{u"wh-ch"_s, u"wh-xb"_s, u"ultwear"_s, u"wh-"_s}, false, u"DeviceSonyWHCH720N"_s}, // 90
        {{u"srs-"_s, u"ultfield"_s}, false, u"DeviceSonySRS"_s}, // 91
        {{u"xperia"_s}, false, u"DeviceSonyXperia"_s}, // 92
        {{u"qcultraearbuds"_s, u"qcearbuds"_s, u"quietcomfortearbuds"_s, u"sportearbuds"_s}, false, u"DeviceBoseQCUltraEarbuds"_s}, // 93
        {{u"ultraopen"_s}, false, u"DeviceBoseUltraOpen"_s}, // 94
        {{u"soundlink"_s, u"bosehomespeaker"_s, u"boseportable"_s}, false, u"DeviceBoseSoundLink"_s}, // 95
        {{u"bose700"_s, u"nc700"_s}, false, u"DeviceBose700"_s}, // 96
        {{u"quietcomfort"_s, u"qc35"_s, u"qc45"_s, u"qcultra"_s}, false, u"DeviceBoseQCUltra"_s}, // 97
        {{u"galaxybuds"_s}, false, u"DeviceGalaxyBuds"_s}, // 98
        {{u"galaxytab"_s}, false, u"DeviceGalaxyTab"_s}, // 99
        {{u"galaxyz"_s}, false, u"DeviceGalaxyZ"_s}, // 100
        {{u"galaxys"_s, u"galaxya"_s, u"galaxym"_s, u"galaxynote"_s, u"samsungandroid"_s, u"samsung_android"_s}, false, u"DeviceGalaxyS"_s}, // 101
        {{u"pixelbuds"_s}, false, u"DevicePixelBuds"_s}, // 102
        {{u"pixeltablet"_s}, false, u"DevicePixelTablet"_s}, // 103
        {{u"stadiacontroller"_s}, false, u"DeviceStadiaController"_s}, // 104
        {{u"pixel"_s}, false, u"DevicePixel"_s}, // 105
        {{u"freebuds"_s, u"freelace"_s}, false, u"DeviceHuaweiFreeBuds"_s}, // 106
        {{u"matepad"_s}, false, u"DeviceHuaweiMatePad"_s}, // 107
        {{u"oneplusbuds"_s, u"nordbuds"_s}, false, u"DeviceOnePlusBuds"_s}, // 108
        {{u"oneplus"_s}, false, u"DeviceOnePlus"_s}, // 109
        {{u"redmibuds"_s, u"xiaomibuds"_s, u"mitruewireless"_s, u"airdots"_s}, false, u"DeviceRedmiBuds"_s}, // 110
        {{u"redmi"_s, u"poco"_s, u"xiaomi1"_s}, false, u"DeviceXiaomi"_s}, // 111
        {{u"encoair"_s, u"encobuds"_s, u"encox"_s, u"encofree"_s}, false, u"DeviceOppoEnco"_s}, // 112
        {{u"realmebuds"_s}, false, u"DeviceRealmeBuds"_s}, // 113
        {{u"honorearbuds"_s, u"honorchoice"_s}, false, u"DeviceHonorEarbuds"_s}, // 114
        {{u"motobuds"_s}, false, u"DeviceMotoBuds"_s}, // 115
        {{u"motog"_s, u"motoe"_s, u"motorolaedge"_s, u"razr"_s}, false, u"DeviceMotorola"_s}, // 116
        {{u"kindle"_s}, false, u"DeviceKindle"_s}, // 117
        {{u"jabraelite85h"_s, u"elite45h"_s, u"jabraevolve"_s, u"evolve2"_s}, false, u"DeviceJabraEvolve2"_s}, // 118
        {{u"jabraelite"_s, u"jabratalk"_s}, false, u"DeviceJabraElite"_s}, // 119
        {{u"jabraspeak"_s}, false, u"DeviceJabraSpeak"_s}, // 120
        {{u"momentumtruewireless"_s, u"momentumsport"_s, u"cxtruewireless"_s, u"cxplus"_s, u"cx400"_s, u"cx200"_s}, false, u"DeviceSennheiserMTW"_s}, // 121
        {{u"momentum"_s, u"hd4"_s, u"hd350"_s, u"hd450"_s, u"accentum"_s, u"pxc"_s}, false, u"DeviceSennheiserMomentum"_s}, // 122
        {{u"freebyrd"_s}, false, u"DeviceBeyerFreeByrd"_s}, // 123
        {{u"amiron"_s, u"aventho"_s, u"dt700prox"_s}, false, u"DeviceBeyerAventho"_s}, // 124
        {{u"ath-cks"_s, u"ath-sq"_s, u"ath-twx"_s, u"ath-cm"_s}, false, u"DeviceATHCKS"_s}, // 125
        {{u"at2020usb"_s, u"atr2100"_s, u"at2005"_s}, false, u"DeviceAT2020USB"_s}, // 126
        {{u"ath-"_s}, false, u"DeviceATHM50xBT"_s}, // 127
        {{u"akgn"_s, u"akgy"_s, u"akgk"_s}, false, u"DeviceAKG"_s}, // 128
        {{u"aonicfree"_s, u"aonic215"_s, u"aonic3"_s, u"aonic4"_s}, false, u"DeviceShureAonicFree"_s}, // 129
        {{u"aonic"_s}, false, u"DeviceShureAonic50"_s}, // 130
        {{u"mv7"_s, u"mv6"_s, u"mv5"_s, u"mv88"_s, u"mvx2u"_s, u"shuremv"_s}, false, u"DeviceShureMV7"_s}, // 131
        {{u"marshallmajor"_s, u"majoriv"_s, u"majorv"_s}, false, u"DeviceMarshallMajor"_s}, // 132
        {{u"marshallmonitor"_s, u"monitorii"_s, u"monitoriii"_s}, false, u"DeviceMarshallMonitor"_s}, // 133
        {{u"marshallminor"_s, u"minoriii"_s, u"minoriv"_s, u"marshallmode"_s}, false, u"DeviceMarshallMinor"_s}, // 134
        {{u"marshallmotif"_s, u"motifanc"_s, u"motifii"_s}, false, u"DeviceMarshallMotif"_s}, // 135
        {{u"emberton"_s, u"willen"_s, u"middleton"_s, u"tufton"_s, u"kilburn"_s}, false, u"DeviceMarshallEmberton"_s}, // 136
        {{u"stanmore"_s, u"acton"_s, u"woburn"_s}, false, u"DeviceMarshallStanmore"_s}, // 137
        {{u"beoplayex"_s, u"beoplayeq"_s, u"beoplaye8"_s, u"beoplaye6"_s, u"beocom"_s}, false, u"DeviceBeoplayEX"_s}, // 138
        {{u"beoplayh"_s, u"beoplayportal"_s}, false, u"DeviceBeoplayH95"_s}, // 139
        {{u"beosound"_s, u"beolit"_s, u"beoplaya"_s, u"beoplayp"_s, u"beoplaym"_s}, false, u"DeviceBeosoundA1"_s}, // 140
        {{u"openfit"_s, u"opendots"_s}, false, u"DeviceShokzOpenFit"_s}, // 141
        {{u"openrun"_s, u"openmove"_s, u"opencomm"_s, u"openswim"_s, u"aeropex"_s, u"aftershokz"_s, u"shokz"_s}, false, u"DeviceShokzOpenRun"_s}, // 142
        {{u"jbltunebuds"_s, u"jbltunebeam"_s, u"jbltuneflex"_s, u"jblwave"_s, u"jblvibe"_s, u"jblendurance"_s, u"jblreflect"_s}, false, u"DeviceJBLTuneBuds"_s}, // 143
        {{u"jbllivepro"_s, u"jbllivebeam"_s, u"jblliveflex"_s, u"jbllivebuds"_s, u"jbltourpro"_s}, false, u"DeviceJBLLiveBuds"_s}, // 144
        {{u"jblflip"_s}, false, u"DeviceJBLFlip"_s}, // 145
        {{u"jblcharge"_s, u"jblxtreme"_s, u"jblboombox"_s, u"jblpartybox"_s, u"jblpulse"_s}, false, u"DeviceJBLCharge"_s}, // 146
        {{u"jblgo"_s}, false, u"DeviceJBLGo"_s}, // 147
        {{u"jblclip"_s}, false, u"DeviceJBLClip"_s}, // 148
        {{u"jblauthentics"_s, u"jblbar"_s}, false, u"DeviceJBLAuthentics"_s}, // 149
        {{u"jblquantum"_s}, false, u"DeviceJBLQuantum"_s}, // 150
        {{u"jbltune"_s, u"jbllive"_s, u"jbltour"_s}, false, u"DeviceJBLTune"_s}, // 151
        {{u"soundcoreliberty"_s, u"liberty4"_s, u"libertyair"_s, u"soundcorelifep"_s, u"soundcorelifea"_s, u"soundcorelifenote"_s, u"soundcorespacea"_s, u"soundcorep"_s, u"soundcorea"_s, u"soundcorer"_s, u"aerofit"_s, u"soundcoresleep"_s}, false, u"DeviceSoundcoreLiberty"_s}, // 152
        {{u"soundcorespace"_s, u"soundcorelifeq"_s, u"soundcoreq"_s, u"spaceone"_s, u"spaceq45"_s, u"lifeq"_s}, false, u"DeviceSoundcoreSpace"_s}, // 153
        {{u"soundcoremotion"_s, u"soundcoreboom"_s, u"soundcoreflare"_s, u"soundcoremini"_s, u"soundcoreselect"_s, u"soundcore2"_s, u"soundcore3"_s}, false, u"DeviceSoundcoreMotion"_s}, // 154
        {{u"wonderboom"_s}, false, u"DeviceUEWonderboom"_s}, // 155
        {{u"ueboom"_s, u"megaboom"_s, u"hyperboom"_s, u"everboom"_s, u"epicboom"_s, u"ueroll"_s}, false, u"DeviceUEBoom"_s}, // 156
        {{u"sonosace"_s}, false, u"DeviceSonosAce"_s}, // 157
        {{u"sonos"_s}, false, u"DeviceSonosRoam"_s}, // 158
        {{u"onyxstudio"_s, u"aurastudio"_s, u"harmankardon"_s}, false, u"DeviceHKOnyx"_s}, // 159
        {{u"stormbox"_s, u"xsound"_s, u"tribit"_s}, false, u"DeviceTribit"_s}, // 160
        {{u"neobuds"_s, u"edifierx"_s}, false, u"DeviceEdifierNeoBuds"_s}, // 161
        {{u"w820nb"_s, u"w830nb"_s, u"wh950nb"_s, u"staxspirit"_s}, false, u"DeviceEdifierW820NB"_s}, // 162
        {{u"eah-az"_s, u"technicsaz"_s}, false, u"DeviceTechnicsAZ"_s}, // 163
        {{u"eah-a"_s}, false, u"DeviceTechnicsA800"_s}, // 164
        {{u"perlpro"_s, u"denonperl"_s}, false, u"DeviceDenonPerL"_s}, // 165
        {{u"philipstat"_s}, false, u"DevicePhilipsTAT"_s}, // 166
        {{u"philipstah"_s}, false, u"DevicePhilipsTAH"_s}, // 167
        {{u"indyevo"_s, u"indyanc"_s, u"seshevo"_s, u"seshanc"_s, u"dime2"_s, u"dime3"_s, u"jibtrue"_s, u"pushactive"_s, u"railanc"_s}, false, u"DeviceSkullcandyIndy"_s}, // 168
        {{u"crusher"_s, u"hesh"_s, u"riffwireless"_s}, false, u"DeviceSkullcandyCrusher"_s}, // 169
        {{u"tozo"_s}, false, u"DeviceTOZO"_s}, // 170
        {{u"soundpeats"_s}, false, u"DeviceSoundPEATS"_s}, // 171
        {{u"voyagerfree"_s}, false, u"DevicePolyVoyagerFree"_s}, // 172
        {{u"polysync"_s}, false, u"DevicePolySync"_s}, // 173
        {{u"voyager"_s, u"blackwire"_s, u"backbeat"_s, u"plantronics"_s}, false, u"DevicePolyVoyager"_s}, // 174
        {{u"arctis"_s}, false, u"DeviceSteelSeriesArctis"_s}, // 175
        {{u"aerox"_s, u"rival3"_s, u"rival5"_s, u"rival6"_s, u"rival7"_s, u"sensei"_s, u"primewireless"_s, u"primemini"_s}, false, u"DeviceSteelSeriesAerox"_s}, // 176
        {{u"apexpro"_s, u"apex3"_s, u"apex5"_s, u"apex7"_s, u"apex9"_s}, false, u"DeviceSteelSeriesApex"_s}, // 177
        {{u"nimbus"_s, u"stratus"_s}, false, u"DeviceSteelSeriesStratus"_s}, // 178
        {{u"cloudii"_s, u"cloudiii"_s, u"cloudalpha"_s, u"cloudflight"_s, u"cloudstinger"_s, u"cloudmix"_s, u"hyperxcloud"_s}, false, u"DeviceHyperXCloud"_s}, // 179
        {{u"pulsefire"_s}, false, u"DeviceHyperXPulsefire"_s}, // 180
        {{u"alloyorigins"_s, u"hyperxalloy"_s}, false, u"DeviceHyperXAlloy"_s}, // 181
        {{u"quadcast"_s, u"solocast"_s, u"duocast"_s}, false, u"DeviceHyperXQuadCast"_s}, // 182
        {{u"virtuoso"_s, u"hs80"_s, u"hs65"_s, u"hs55"_s, u"voidrgb"_s, u"voidelite"_s}, false, u"DeviceCorsairVirtuoso"_s}, // 183
        {{u"darkcore"_s, u"m65"_s, u"scimitar"_s, u"harpoon"_s, u"katar"_s, u"sabre"_s, u"ironclaw"_s}, false, u"DeviceCorsairDarkCore"_s}, // 184
        {{u"k55"_s, u"k57"_s, u"k63"_s, u"k65"_s, u"k70"_s, u"k95"_s, u"k100"_s}, false, u"DeviceCorsairK70"_s}, // 185
        {{u"stealth600"_s, u"stealth700"_s, u"stealthpro"_s, u"turtlebeach"_s}, false, u"DeviceTurtleBeach"_s}, // 186
        {{u"8bitdo"_s}, false, u"Device8BitDo"_s}, // 187
        {{u"joy-con"_s, u"joycon"_s}, false, u"DeviceJoyCon"_s}, // 188
        {{u"procontroller"_s}, false, u"DeviceSwitchPro"_s}, // 189
        {{u"zowie"_s}, false, u"DeviceZowie"_s}, // 190
        {{u"glorious"_s, u"gmmk"_s}, false, u"DeviceGlorious"_s}, // 191
        {{u"keychronm"_s}, false, u"DeviceKeychronMouse"_s}, // 192
        {{u"keychron"_s}, false, u"DeviceKeychron"_s}, // 193
        {{u"nuphy"_s, u"air75"_s, u"air60"_s, u"air96"_s, u"halo75"_s, u"halo65"_s, u"halo96"_s}, false, u"DeviceNuPhy"_s}, // 194
        {{u"lofree"_s}, false, u"DeviceLofree"_s}, // 195
        {{u"hhkb"_s}, false, u"DeviceHHKB"_s}, // 196
        {{u"kinesis"_s, u"advantage360"_s}, false, u"DeviceKinesis"_s}, // 197
        {{u"ducky"_s}, false, u"DeviceDucky"_s}, // 198
        {{u"wooting"_s}, false, u"DeviceWooting"_s}, // 199
        {{u"trackpointkeyboard"_s, u"thinkpadcompact"_s, u"thinkpadtrackpoint"_s}, false, u"DeviceThinkPadKeyboard"_s}, // 200
        {{u"lenovotab"_s}, false, u"DeviceLenovoTab"_s}, // 201
        {{u"streamdeck"_s}, false, u"DeviceStreamDeck"_s}, // 202
        {{u"wacom"_s, u"intuos"_s, u"cintiq"_s}, false, u"DeviceWacom"_s}, // 203
        {{u"huion"_s, u"kamvas"_s, u"inspiroy"_s}, false, u"DeviceHuion"_s}, // 204
        {{u"xp-pen"_s, u"xppen"_s}, false, u"DeviceXPPen"_s}, // 205
        {{u"facecam"_s}, false, u"DeviceElgatoFacecam"_s}, // 206
        {{u"wave:1"_s, u"wave:3"_s, u"waveneo"_s, u"elgatowave"_s}, false, u"DeviceElgatoWave"_s}, // 207
        {{u"insta360"_s}, false, u"DeviceInsta360"_s}, // 208
        {{u"obsbot"_s}, false, u"DeviceOBSBOT"_s}, // 209
        {{u"gopro"_s}, false, u"DeviceGoPro"_s}, // 210
        {{u"djimic"_s}, false, u"DeviceDJIMic"_s}, // 211
        {{u"osmopocket"_s}, false, u"DeviceOsmoPocket"_s}, // 212
        {{u"osmoaction"_s, u"osmo360"_s}, false, u"DeviceOsmoAction"_s}, // 213
        {{u"wirelessgo"_s, u"rodewireless"_s}, false, u"DeviceRodeWirelessGo"_s}, // 214
        {{u"podmic"_s}, false, u"DeviceRodePodMic"_s}, // 215
        {{u"røde"_s, u"nt-usb"_s, u"videomic"_s, u"rodecaster"_s}, false, u"DeviceRodeNTUSB"_s}, // 216
        {{u"fifine"_s}, false, u"DeviceFifine"_s}, // 217
        {{u"maono"_s}, false, u"DeviceMaono"_s}, // 218
        {{u"samson"_s}, false, u"DeviceSamsonQ2U"_s}, // 219
    };
    // The same table object is returned on every call; C++ guarantees that the static is
    // initialised only once, even when first reached from several threads.
    return table;
}

// Normalises a display name into the form the table keys use. The whole string is lower-cased,
// then every character that QChar::isSpace accepts is dropped, including tabs and newlines.
// Punctuation is kept, so "Nothing Ear (2)" becomes "nothingear(2)" and "WH-1000XM5" becomes
// "wh-1000xm5". An empty or all-whitespace name gives an empty key.
QString photoKey(const QString &name)
{
    QString key;
    // Lower-casing the whole string first means each kept character is already in the case the
    // table keys use.
    for (const QChar c : name.toLower()) {
        if (!c.isSpace())
            key.append(c);
    }
    return key;
}

// Returns the asset of the first table row that matches the normalised name, or none. For example,
// "AirPods Pro 2" becomes "airpodspro2". Rows 1 to 7 do not match: "airpodsmax2", "airpods5",
// "airpodspro3" and "airpodspro1" are not contained in it, and row 3 needs exact equality. Row 8
// contains it, so the result is DeviceAirPodsPro2. A plain "AirPods Pro" reaches the same row
// through its second key.
std::optional<QString> assetName(const QString &name)
{
    const QString key = photoKey(name);
    // A blank or whitespace-only name yields none without scanning the table.
    if (key.isEmpty())
        return std::nullopt;
    // Rows are scanned in declaration order, and within a row the keys are tried left to right;
    // the function returns on the first hit.
    for (const Entry &row : entries()) {
        for (const QString &fragment : row.keys) {
            // Exact rows match only the whole key, so "nothingear" alone hits row 3.
            // "nothingear(2)" fails that equality and continues down the table to row 30.
            if (row.exact ? key == fragment : key.contains(fragment))
                return row.asset;
        }
    }
    // No key matched, so callers get none for unrecognised names rather than some default asset.
    return std::nullopt;
}

// Maps an Apple product ID, given as a plain decimal number, to a fixed model record. Some models
// answer to two IDs. Any ID not listed, or a missing one, gives none. The name table is not
// consulted, so a device whose name is generic can still be recognised by its ID.
std::optional<AppleModel> appleModel(std::optional<int> productID)
{
    using C = ConnectedDevice::Category;
    // A missing ID returns none straight away, so an optional parsed from a report can be passed
    // in without checking it first.
    if (!productID)
        return std::nullopt;
    // Each model is built as a local value on every call, and the chosen one is copied into the
    // returned optional. Declaration order has no effect; only the switch decides which record is
    // returned. The first-generation model shares the DeviceAirPods2 asset with airPods2.
    const AppleModel airPods1{u"AirPods (1ª gen.)"_s, u"Apple"_s, u"DeviceAirPods2"_s, C::earbuds, {u"airpods"_s}, false};
    // The string lists in these records run from the most specific name to the most general, for
    // example "beats.earphones" before "earbuds".
    const AppleModel flex{u"Beats Flex"_s, u"Beats"_s, u"DeviceBeatsFlex"_s, C::earbuds,
                          {u"beats.earphones"_s, u"earbuds"_s}, false};
    const AppleModel solo{u"Beats Solo"_s, u"Beats"_s, u"DeviceBeatsSolo4"_s, C::headphones,
                          {u"beats.headphones"_s, u"headphones"_s}, false};
    const AppleModel studio{u"Beats Studio"_s, u"Beats"_s, u"DeviceBeatsStudioPro"_s, C::headphones,
                            {u"beats.headphones"_s, u"headphones"_s}, false};
    const AppleModel max{u"AirPods Max"_s, u"Apple"_s, u"DeviceAirPodsMax"_s, C::headphones, {u"airpodsmax"_s}, false};
    const AppleModel powerbeatsPro{u"Powerbeats Pro"_s, u"Beats"_s, u"DevicePowerbeatsPro"_s, C::earbuds,
                                   {u"beats.powerbeats.pro"_s, u"beats.earphones"_s, u"earbuds"_s}, false};
    // The final flag is true only for pro1, pro2 and pro3; every other record here sets it false.
    const AppleModel pro1{u"AirPods Pro"_s, u"Apple"_s, u"DeviceAirPodsPro1"_s, C::earbuds, {u"airpodspro"_s}, true};
    const AppleModel airPods2{u"AirPods (2ª gen.)"_s, u"Apple"_s, u"DeviceAirPods2"_s, C::earbuds, {u"airpods"_s}, false};
    const AppleModel studioBuds{u"Beats Studio Buds"_s, u"Beats"_s, u"DeviceBeatsStudioBuds"_s, C::earbuds,
                                {u"beats.studiobuds"_s, u"earbuds"_s}, false};
    const AppleModel fitPro{u"Beats Fit Pro"_s, u"Beats"_s, u"DeviceBeatsFitPro"_s, C::earbuds,
                            {u"beats.fitpro"_s, u"earbuds"_s}, false};
    const AppleModel airPods3{u"AirPods (3ª gen.)"_s, u"Apple"_s, u"DeviceAirPods3"_s, C::earbuds,
                              {u"airpods.gen3"_s, u"airpods"_s}, false};
    const AppleModel pro2{u"AirPods Pro 2"_s, u"Apple"_s, u"DeviceAirPodsPro2"_s, C::earbuds, {u"airpodspro"_s}, true};
    // airPods4 lists three names that narrow from "airpods.gen4" down to plain "airpods". airPods5
    // lists only "airpods.gen4" and "airpods".
    const AppleModel airPods4{u"AirPods 4"_s, u"Apple"_s, u"DeviceAirPods4"_s, C::earbuds,
                              {u"airpods.gen4"_s, u"airpods.gen3"_s, u"airpods"_s}, false};
    // "DeviceAirPodsMaxC" appears in no row of the entries table, so this asset is reached only
    // through a product ID, never through assetName.
    const AppleModel maxC{u"AirPods Max (USB-C)"_s, u"Apple"_s, u"DeviceAirPodsMaxC"_s, C::headphones,
                          {u"airpodsmax"_s}, false};
    const AppleModel pro3{u"AirPods Pro 3"_s, u"Apple"_s, u"DeviceAirPodsPro3"_s, C::earbuds, {u"airpodspro"_s}, true};
    const AppleModel airPods5{u"AirPods 5"_s, u"Apple"_s, u"DeviceAirPods5"_s, C::earbuds,
                              {u"airpods.gen4"_s, u"airpods"_s}, false};
    // Paired case labels share one record, so 8212 and 8228 both return pro2, and 8240 and 8246
    // both return airPods5. An unlisted ID such as 8195 falls to the default and returns none.
    switch (*productID) {
    case 8194: return airPods1;
    case 8197: case 8208: return flex;
    case 8198: case 8204: return solo;
    case 8201: case 8215: return studio;
    case 8202: return max;
    case 8203: return powerbeatsPro;
    case 8206: return pro1;
    case 8207: return airPods2;
    case 8209: case 8214: return studioBuds;
    case 8210: return fitPro;
    case 8211: return airPods3;
    case 8212: case 8228: return pro2;
    case 8217: case 8219: return airPods4;
    case 8223: return maxC;
    case 8231: return pro3;
    case 8240: case 8246: return airPods5;
    // Unknown IDs give none, so callers can fall back on the name table or other sources.
    default: return std::nullopt;
    }
}

// Replaces the shared folder for all later image() calls. image() appends "/" itself, so the
// folder is expected without a trailing slash.
void setAssetFolder(const QString &folder)
{
    assetFolderPath() = folder;
}

// Reports the folder currently in use: the resource default, or whatever setAssetFolder last
// stored.
QString assetFolder()
{
    return assetFolderPath();
}

// Loads the PNG for an asset name, given without extension, from the current folder. With the
// default folder, "DeviceAirPodsPro2" resolves to
// ":/Quillanthor/Resources/images/devices/DeviceAirPodsPro2.png". The result is none when that
// file is missing or cannot be decoded.
std::optional<QImage> image(const QString &asset)
{
    // The path is rebuilt on every call from the current folder, so a folder change takes effect
    // on the next call without any cache to clear.
    const QString path = assetFolderPath() + QLatin1Char('/') + asset + QStringLiteral(".png");
    // QFile::exists understands both resource and filesystem paths. A missing file returns none
    // before any decoding is attempted.
    if (!QFile::exists(path))
        return std::nullopt;
    // QImage picks the decoder from the file's contents and extension. If decoding fails, it
    // yields a null image rather than throwing.
    QImage picture(path);
    // A file that exists but does not decode leaves a null QImage, which is turned into none.
    // Callers therefore get either a usable image or nothing.
    return picture.isNull() ? std::nullopt : std::optional<QImage>(picture);
}

} // namespace DevicePhotos
