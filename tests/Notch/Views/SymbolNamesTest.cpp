#include "Media/AudioOutput.h"
#include "Media/PulseAudio.h"
#include "Notch/Core/NotchHUD.h"
#include "Notch/Views/HUDGlyphs.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Platform/SymbolCatalog.h"
#include "Settings/PrivacyPaneRules.h"
#include "Settings/SettingsKit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <memory>
#include <set>

// Every symbol name the views ask for, gathered from the sources, must come out as a drawn
// picture: the QML literals that reach a symbol item (directly or through a component's
// property that forwards to one) and the names C++ hands the views.
namespace {

const QString sourceRoot = QStringLiteral(QUILL_FIXTURES_DIR "/../../src");

// The items that draw a symbol by its `name`. The glyph items draw some names themselves and
// ask the catalogue for the rest.
const QStringList symbolItems = {QStringLiteral("SymbolIconItem"), QStringLiteral("MediaGlyphItem"),
                                 QStringLiteral("MessagingGlyphItem"), QStringLiteral("MeetingGlyphItem")};

struct Binding
{
    QString owner; // the type of the object the binding is on; empty in a plain JS object
    QString property;
    QString expression;
};

struct QmlFile
{
    QString type;
    QString path;
    QSet<QString> declared; // the root object's own properties
    QList<Binding> bindings;
};

// Just enough of QML to see which property of which object type an expression is bound to.
class QmlReader
{
public:
    explicit QmlReader(QString text) : m_text(std::move(text)) {}

    void read(QmlFile &file)
    {
        m_file = &file;
        readBlock(QString(), 0);
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek(int ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar(); }

    void skipSpace()
    {
        while (!atEnd()) {
            if (peek().isSpace() || peek() == QLatin1Char(';') || peek() == QLatin1Char(',')) {
                ++m_at;
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                while (!atEnd() && peek() != QLatin1Char('\n'))
                    ++m_at;
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_at + 2);
                m_at = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    QString word()
    {
        const qsizetype start = m_at;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_') || peek() == QLatin1Char('.')))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    void skipInlineSpace()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t')))
            ++m_at;
    }

    // An expression up to the end of its line once every bracket it opened has closed.
    QString expression()
    {
        const qsizetype start = m_at;
        int depth = 0;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                ++m_at;
                while (!atEnd() && peek() != c) {
                    if (peek() == QLatin1Char('\\'))
                        ++m_at;
                    ++m_at;
                }
                ++m_at;
                continue;
            }
            if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                while (!atEnd() && peek() != QLatin1Char('\n'))
                    ++m_at;
                continue;
            }
            if (c == QLatin1Char('{') || c == QLatin1Char('(') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char('}') || c == QLatin1Char(')') || c == QLatin1Char(']')) {
                if (depth == 0)
                    break;
                --depth;
            } else if ((c == QLatin1Char('\n') || c == QLatin1Char(';')) && depth == 0) {
                break;
            }
            ++m_at;
        }
        return m_text.mid(start, m_at - start);
    }

    static bool isType(const QString &name)
    {
        const QString last = name.section(QLatin1Char('.'), -1);
        return !last.isEmpty() && last[0].isUpper();
    }

    void readBlock(const QString &owner, int level)
    {
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            if (peek() == QLatin1Char('}')) {
                ++m_at;
                return;
            }
            if (peek() == QLatin1Char('{')) { // a plain JS object in a list
                ++m_at;
                readBlock(QString(), level + 1);
                continue;
            }
            const qsizetype before = m_at;
            QString name = word();
            if (name.isEmpty()) {
                expression();
                if (m_at == before)
                    ++m_at;
                continue;
            }
            if (name == QLatin1String("import") || name == QLatin1String("pragma") || name == QLatin1String("signal")) {
                expression();
                continue;
            }
            if (name == QLatin1String("function")) {
                // Skip to the body and over it.
                while (!atEnd() && peek() != QLatin1Char('{'))
                    ++m_at;
                expression();
                continue;
            }
            bool declaration = false;
            while (name == QLatin1String("required") || name == QLatin1String("readonly")
                   || name == QLatin1String("default") || name == QLatin1String("property")) {
                declaration = declaration || name == QLatin1String("property");
                skipInlineSpace();
                name = word();
                if (declaration) {
                    skipInlineSpace();
                    if (peek() == QLatin1Char('<')) { // list<Type>
                        while (!atEnd() && peek() != QLatin1Char('>'))
                            ++m_at;
                        ++m_at;
                    }
                    skipInlineSpace();
                    name = word();
                    break;
                }
            }
            skipInlineSpace();
            if (!declaration && isType(name) && (peek() == QLatin1Char('{') || m_text.mid(m_at, 3) == QLatin1String("on "))) {
                if (peek() != QLatin1Char('{')) // "Behavior on x {"
                    while (!atEnd() && peek() != QLatin1Char('{'))
                        ++m_at;
                ++m_at;
                readBlock(name, level + 1);
                continue;
            }
            if (declaration && level == 1)
                m_file->declared.insert(name);
            if (peek() != QLatin1Char(':')) {
                expression();
                continue;
            }
            ++m_at;
            skipInlineSpace();
            // An object bound to a property ("layer.effect: OpacityMask {").
            const qsizetype valueStart = m_at;
            const QString valueWord = word();
            skipInlineSpace();
            if (isType(valueWord) && peek() == QLatin1Char('{')) {
                ++m_at;
                readBlock(valueWord, level + 1);
                continue;
            }
            m_at = valueStart;
            if (name == QLatin1String("id")) {
                expression();
                continue;
            }
            m_file->bindings.append({owner, name, expression()});
        }
    }

    QString m_text;
    qsizetype m_at = 0;
    QmlFile *m_file = nullptr;
};

// The string literals of an expression that are values, not the other side of a comparison.
QStringList literalValues(const QString &expression)
{
    static const QRegularExpression literal(QStringLiteral(R"re("([^"\\]*)"|'([^'\\]*)')re"));
    static const QRegularExpression comparedBefore(QStringLiteral(R"re((===|!==|==|!=)\s*$)re"));
    static const QRegularExpression comparedAfter(QStringLiteral(R"re(^\s*(===|!==|==|!=))re"));
    QStringList values;
    for (const QRegularExpressionMatch &match : literal.globalMatch(expression)) {
        const QString value = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        if (value.isEmpty())
            continue;
        if (comparedBefore.match(expression.left(match.capturedStart())).hasMatch()
            || comparedAfter.match(expression.mid(match.capturedEnd())).hasMatch())
            continue;
        values.append(value);
    }
    return values;
}

QList<QmlFile> readQmlSources()
{
    QList<QmlFile> files;
    QDirIterator it(sourceRoot, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QmlFile qml;
        qml.type = QFileInfo(path).completeBaseName();
        qml.path = QDir(sourceRoot).relativeFilePath(path);
        QmlReader(QString::fromUtf8(file.readAll())).read(qml);
        files.append(qml);
    }
    return files;
}

// A symbol name and the item that draws it, with where it was found.
struct SymbolUse
{
    QString item;
    QString name;
    QString where;
};

// The expression hands the property's value on as a symbol name: it reads it, and not as the
// argument of a call that maps something else to a name ("SettingsCatalog.symbol(section)");
// calls that turn a name into a name ("rowSymbol(symbol)") pass it on.
bool passesOn(const QString &expression, const QString &property)
{
    const QRegularExpression reads(QStringLiteral(R"((^|[^\w.]|\b\w+\.))") + property
                                   + QStringLiteral(R"(\b(?!\s*:))"));
    static const QRegularExpression callee(QStringLiteral(R"((\w+)\s*$)"));
    for (const QRegularExpressionMatch &match : reads.globalMatch(expression)) {
        bool mapped = false;
        int depth = 0;
        for (qsizetype i = match.capturedStart() - 1; i >= 0 && !mapped; --i) {
            if (expression[i] == QLatin1Char(')')) {
                ++depth;
            } else if (expression[i] == QLatin1Char('(')) {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                const QString name = callee.match(expression.left(i)).captured(1);
                mapped = !name.isEmpty() && !name.endsWith(QLatin1String("Symbol"));
            }
        }
        if (!mapped)
            return true;
    }
    return false;
}

// (type, property) → the symbol item it ends in: the items' `name` and, to a fixed point, every
// root property of a component that a symbol binding inside it reads.
QHash<QString, QString> symbolProperties(const QList<QmlFile> &files)
{
    QHash<QString, QString> sinks;
    for (const QString &item : symbolItems)
        sinks.insert(item + QStringLiteral(".name"), item);
    bool grew = true;
    while (grew) {
        grew = false;
        for (const QmlFile &file : files) {
            for (const QString &property : file.declared) {
                const QString key = file.type + QLatin1Char('.') + property;
                if (sinks.contains(key))
                    continue;
                for (const Binding &binding : file.bindings) {
                    const auto sink = sinks.constFind(binding.owner + QLatin1Char('.') + binding.property);
                    if (sink != sinks.constEnd() && passesOn(binding.expression, property)) {
                        sinks.insert(key, *sink);
                        grew = true;
                        break;
                    }
                }
            }
        }
    }
    return sinks;
}

QList<SymbolUse> qmlSymbolUses()
{
    const QList<QmlFile> files = readQmlSources();
    const QHash<QString, QString> sinks = symbolProperties(files);
    QList<SymbolUse> uses;
    for (const QmlFile &file : files) {
        for (const Binding &binding : file.bindings) {
            QString item = sinks.value(binding.owner + QLatin1Char('.') + binding.property);
            // The rows of a model list handed to a symbol ("{ symbol: "doc.on.doc", … }").
            if (item.isEmpty() && binding.owner.isEmpty() && binding.property == QLatin1String("symbol"))
                item = QStringLiteral("SymbolIconItem");
            if (item.isEmpty())
                continue;
            for (const QString &name : literalValues(binding.expression))
                uses.append({item, name, file.path + QStringLiteral(": ") + binding.owner + QLatin1Char('.') + binding.property});
        }
    }
    return uses;
}

// The names the C++ views draw through the catalogue by themselves: the HUD speaker's stack.
QList<SymbolUse> cppLiteralUses(const QString &relativePath)
{
    QFile file(sourceRoot + QLatin1Char('/') + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([a-z0-9]+(\.[a-z0-9]+)+)"\))re"));
    QList<SymbolUse> uses;
    for (const QRegularExpressionMatch &match : literal.globalMatch(QString::fromUtf8(file.readAll())))
        uses.append({QStringLiteral("SymbolIconItem"), match.captured(1), relativePath});
    return uses;
}

// The names C++ hands the views: each output device's symbol, each HUD glyph, each privacy row's.
QList<SymbolUse> cppSymbolUses()
{
    QList<SymbolUse> uses;
    const AudioOutput quiet(nullptr);
    uses.append({QStringLiteral("SymbolIconItem"), quiet.symbol(), QStringLiteral("AudioOutput default")});
    struct Device
    {
        const char *name;
        char transport[5];
    };
    static constexpr Device devices[] = {
        {"AirPods Max di Anna", "blue"}, {"AirPods Pro", "blue"},        {"AirPods", "blue"},
        {"HomePod", "airp"},             {"Soggiorno", "airp"},          {"LG UltraFine", "hdmi"},
        {"Dell U2720Q", "dprt"},         {"JBL Speaker", "blue"},        {"Sony WH-1000XM4", "blea"},
        {"USB Speaker", "usb "},         {"USB Headset", "usb "},        {"Cuffie", "bltn"},
        {"Altoparlanti MacBook Pro", "bltn"}, {"Qualcosa", "virt"},
    };
    for (const Device &device : devices)
        uses.append({QStringLiteral("SymbolIconItem"),
                     AudioOutput::symbolFor(QString::fromUtf8(device.name), PulseAudio::fourCC(device.transport)),
                     QStringLiteral("AudioOutput for ") + QString::fromUtf8(device.name)});

    const QMetaEnum kinds = QMetaEnum::fromType<NotchHUD::Kind>();
    for (int k = 0; k < kinds.keyCount(); ++k) {
        const auto kind = NotchHUD::Kind(kinds.value(k));
        for (bool muted : {false, true})
            for (double level : {0.0, 0.2, 0.5, 0.8, 1.0})
                uses.append({QStringLiteral("SymbolIconItem"), HUDGlyphs::symbolName(kind, muted, level),
                             QStringLiteral("HUD glyph of ") + QString::fromLatin1(kinds.key(k))});
    }
    // A settings row draws its symbol's outline form where there is one; the Bluetooth rune is its own item.
    for (const PrivacyPaneRules::Row &row : PrivacyPaneRules::rows(PermissionSnapshot()))
        if (row.symbol != QLatin1String("custom.bluetooth"))
            uses.append({QStringLiteral("SymbolIconItem"), SettingsKit::rowSymbol(row.symbol),
                         QStringLiteral("privacy row ") + row.title});
    uses += cppLiteralUses(QStringLiteral("Notch/Views/HUDSpeaker.cpp"));
    uses += cppLiteralUses(QStringLiteral("Notch/Views/HUDGlyphs.cpp"));
    return uses;
}

// How many pixels of the item drawing `name` are not transparent.
int drawnPixels(QQmlEngine &engine, const QString &item, const QString &name)
{
    const QString escaped = QString(name).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // The meeting glyph fills its box; the others draw at a point size.
    const QString size = item == QLatin1String("MeetingGlyphItem") ? QString() : QStringLiteral("pointSize: 26; ");
    const QString source = QStringLiteral("import Quillanthor\n%1 { width: 32; height: 32; %2name: \"%3\"; "
                                          "color: \"white\" }\n")
                               .arg(item, size, escaped);
    QQmlComponent component(&engine);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/symbol-check.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *quick = qobject_cast<QQuickItem *>(object.get());
    if (!quick) {
        ADD_FAILURE() << item.toStdString() << ": " << component.errorString().toStdString();
        return 0;
    }
    const QImage image = ViewSnapshot::render(quick, QSize(32, 32), 2).convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 40;
    return drawn;
}

} // namespace

TEST(SymbolNames, TheSourcesNameSymbolsThroughEveryRoad)
{
    // The reader sees each road by which views ask for symbols; losing one would shrink the check.
    const QList<SymbolUse> uses = qmlSymbolUses();
    std::set<std::pair<QString, QString>> seen;
    for (const SymbolUse &use : uses)
        seen.insert({use.item, use.name});
    EXPECT_GT(seen.size(), 60u);
    for (const auto &[item, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"SymbolIconItem", "music.note"},                // an item's own name
             {"MediaGlyphItem", "forward.end"},               // through MediaGlyphButton's symbol
             {"MessagingGlyphItem", "checkmark"},             // one side of a choice
             {"MeetingGlyphItem", "video.fill"},              // a meeting glyph
             {"SymbolIconItem", "gearshape.fill"},            // through TileSymbol's symbolName
             {"SymbolIconItem", "moon.fill"},                 // the HUD's Focus symbol
             {"SymbolIconItem", "gauge.with.dots.needle.67percent"}, // a settings row's icon
             {"SymbolIconItem", "doc.on.doc"},                // a row of a model list
         })
        EXPECT_TRUE(seen.count({QString::fromLatin1(item), QString::fromLatin1(name)})) << item << " " << name;
    // Compared, not drawn: the live tabs' "media" picks the glyph.
    EXPECT_FALSE(seen.count({QStringLiteral("SymbolIconItem"), QStringLiteral("media")}));
}

TEST(SymbolNames, EveryNameTheViewsUseIsDrawn)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QList<SymbolUse> uses = qmlSymbolUses();
    uses += cppSymbolUses();
    std::map<std::pair<QString, QString>, QString> unique;
    for (const SymbolUse &use : uses)
        unique.emplace(std::make_pair(use.item, use.name), use.where);
    for (const auto &[key, where] : unique) {
        const auto &[item, name] = key;
        const int drawn = drawnPixels(engine, item, name);
        EXPECT_GT(drawn, 12) << item.toStdString() << " draws nothing for \"" << name.toStdString() << "\" ("
                             << where.toStdString() << ")";
        EXPECT_LT(drawn, 64 * 64 * 3 / 4) << name.toStdString() << ": a symbol, not a filled square";
    }
}
