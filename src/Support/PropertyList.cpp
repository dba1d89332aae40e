#include "Support/PropertyList.h"

#include "Support/Date.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct PropertyListItem
{
    enum class Type { dictionary, array, string, integer, real, date, data, boolean, other };

    Type type = Type::other;
    QString text;        // string
    double number = 0;   // integer, real, date
    QByteArray data;     // data
    bool flag = false;   // boolean
    QList<QString> keys; // dictionary, one per child
    // Array items, dictionary values. A binary list may name one object from many places; it is
    // then shared here too, never copied.
    std::vector<std::shared_ptr<const PropertyListItem>> children;
};

namespace {

using Item = PropertyListItem;
using ItemPointer = std::shared_ptr<const Item>;
using Type = PropertyListItem::Type;

const QByteArray binaryMagic = QByteArrayLiteral("bplist00");
constexpr qsizetype trailerSize = 32;

// Counts the values an XML list makes (a binary one is measured before it is built).
struct Budget
{
    int left = PropertyList::maxItems;
    bool take() { return --left >= 0; }
};

// The "bplist00" format: objects, then a table of their offsets, then a trailer that says how
// wide offsets and object references are, how many objects there are and which one is the top.
class BinaryDecoder
{
public:
    explicit BinaryDecoder(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(bytes.size())
    {
    }

    ItemPointer decode()
    {
        if (m_size < binaryMagic.size() + 1 + trailerSize)
            return nullptr;
        const uchar *trailer = m_data + m_size - trailerSize;
        m_offsetWidth = trailer[6];
        m_refWidth = trailer[7];
        const quint64 objectCount = bigEndian(trailer + 8, 8);
        const quint64 top = bigEndian(trailer + 16, 8);
        const quint64 tableOffset = bigEndian(trailer + 24, 8);
        if (m_offsetWidth < 1 || m_offsetWidth > 8 || m_refWidth < 1 || m_refWidth > 8)
            return nullptr;
        const quint64 tableRoom = quint64(m_size - trailerSize);
        if (tableOffset < quint64(binaryMagic.size()) || tableOffset > tableRoom)
            return nullptr;
        if (objectCount == 0 || objectCount > (tableRoom - tableOffset) / quint64(m_offsetWidth) || top >= objectCount)
            return nullptr;
        m_objectCount = objectCount;
        m_tableOffset = qsizetype(tableOffset);
        // Measured first: past this, objects nest within the bound and never contain themselves.
        Extent extent;
        if (!measure(top, 0, extent))
            return nullptr;
        return decodeObject(top);
    }

private:
    static quint64 bigEndian(const uchar *p, int width)
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    // Whether `count` units of `width` bytes starting at `pos` lie inside the object area.
    bool fits(qsizetype pos, quint64 count, quint64 width) const
    {
        if (pos > m_tableOffset)
            return false;
        return count <= quint64(m_tableOffset - pos) / width;
    }

    bool objectOffset(quint64 index, qsizetype &offset) const
    {
        if (index >= m_objectCount)
            return false;
        const quint64 value = bigEndian(m_data + m_tableOffset + qsizetype(index) * m_offsetWidth, m_offsetWidth);
        if (value < quint64(binaryMagic.size()) || value >= quint64(m_tableOffset))
            return false;
        offset = qsizetype(value);
        return true;
    }

    // The element count of a marker whose low nibble is 15: an integer object follows.
    bool readCount(quint8 marker, qsizetype &pos, quint64 &count) const
    {
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (!fits(pos, 1, 1))
            return false;
        const quint8 intMarker = m_data[pos++];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            return false;
        const int width = 1 << (intMarker & 0x0F);
        if (!fits(pos, 1, quint64(width)))
            return false;
        count = bigEndian(m_data + pos, width);
        pos += width;
        return true;
    }

    quint64 refAt(qsizetype pos, quint64 i) const
    {
        return bigEndian(m_data + pos + qsizetype(i) * m_refWidth, m_refWidth);
    }

    // Size and nesting of an object as a tree, every use of a shared object counted. Each object
    // is measured once, so a blob of shared references is turned down before anything is built.
    struct Extent
    {
        qint64 items = 1;
        int height = 0; // containers nested inside each other, this one included
    };

    bool measure(quint64 index, int depth, Extent &out)
    {
        if (const auto known = m_extents.find(index); known != m_extents.end()) {
            out = known->second;
            return depth + out.height <= PropertyList::maxDepth;
        }
        if (m_onPath.count(index))
            return false; // contains itself
        qsizetype pos = 0;
        if (!objectOffset(index, pos))
            return false;
        const quint8 marker = m_data[pos++];
        const int kind = marker >> 4;
        Extent extent;
        if (kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD) {
            quint64 count = 0;
            if (depth >= PropertyList::maxDepth || !readCount(marker, pos, count) || count > quint64(m_size))
                return false;
            const quint64 refs = kind == 0xD ? 2 * count : count; // a dictionary's keys count as items too
            if (!fits(pos, refs, quint64(m_refWidth)))
                return false;
            m_onPath.insert(index);
            for (quint64 i = 0; i < refs; ++i) {
                Extent child;
                if (!measure(refAt(pos, i), depth + 1, child))
                    return false;
                extent.items += child.items;
                if (extent.items > PropertyList::maxItems)
                    return false;
                extent.height = std::max(extent.height, child.height);
            }
            m_onPath.erase(index);
            extent.height += 1;
        }
        m_extents.emplace(index, extent);
        out = extent;
        return true;
    }

    // Each object is built once; every further reference shares it.
    ItemPointer decodeObject(quint64 index)
    {
        if (const auto built = m_objects.find(index); built != m_objects.end())
            return built->second;
        qsizetype pos = 0;
        auto item = std::make_shared<Item>();
        if (!objectOffset(index, pos) || !decodeAt(pos, *item))
            return nullptr;
        m_objects.emplace(index, item);
        return item;
    }

    bool decodeAt(qsizetype pos, Item &out)
    {
        const quint8 marker = m_data[pos++];
        const int low = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out.type = Type::boolean;
                out.flag = marker == 0x09;
                return true;
            }
            out.type = Type::other; // null or fill
            return marker == 0x00 || marker == 0x0F;
        case 0x1: {
            if (low > 4)
                return false;
            const int width = 1 << low;
            if (!fits(pos, 1, quint64(width)))
                return false;
            // Sixteen-byte integers keep their low eight bytes; eight-byte ones are signed.
            const int used = std::min(width, 8);
            const quint64 bits = bigEndian(m_data + pos + (width - used), used);
            out.type = Type::integer;
            out.number = width >= 8 ? double(qint64(bits)) : double(bits);
            return true;
        }
        case 0x2:
        case 0x3: {
            const bool isDate = (marker >> 4) == 0x3;
            if (isDate ? marker != 0x33 : (low != 2 && low != 3))
                return false;
            const int width = 1 << low;
            if (!fits(pos, 1, quint64(width)))
                return false;
            const quint64 bits = bigEndian(m_data + pos, width);
            if (width == 4) {
                float value;
                const quint32 narrow = quint32(bits);
                std::memcpy(&value, &narrow, sizeof value);
                out.number = value;
            } else {
                std::memcpy(&out.number, &bits, sizeof out.number);
            }
            out.type = isDate ? Type::date : Type::real;
            return true;
        }
        case 0x4:
        case 0x5:
        case 0x7: {
            quint64 count = 0;
            if (!readCount(marker, pos, count) || !fits(pos, count, 1))
                return false;
            const auto *chars = reinterpret_cast<const char *>(m_data + pos);
            if ((marker >> 4) == 0x4) {
                out.type = Type::data;
                out.data = QByteArray(chars, qsizetype(count));
            } else {
                out.type = Type::string;
                out.text = QString::fromUtf8(chars, qsizetype(count));
            }
            return true;
        }
        case 0x6: {
            quint64 count = 0;
            if (!readCount(marker, pos, count) || !fits(pos, count, 2))
                return false;
            QString text(qsizetype(count), Qt::Uninitialized);
            for (quint64 i = 0; i < count; ++i)
                text[qsizetype(i)] = QChar(char16_t(bigEndian(m_data + pos + qsizetype(i) * 2, 2)));
            out.type = Type::string;
            out.text = std::move(text);
            return true;
        }
        case 0x8:
            out.type = Type::other; // a keyed archiver's object reference
            return fits(pos, 1, quint64(low + 1));
        case 0xA:
        case 0xB:
        case 0xC: { // array, ordered set, set: all read as arrays
            quint64 count = 0;
            if (!readCount(marker, pos, count) || !fits(pos, count, quint64(m_refWidth)))
                return false;
            out.type = Type::array;
            out.children.reserve(count);
            for (quint64 i = 0; i < count; ++i) {
                ItemPointer child = decodeObject(refAt(pos, i));
                if (!child)
                    return false;
                out.children.push_back(std::move(child));
            }
            return true;
        }
        case 0xD: {
            quint64 count = 0;
            if (!readCount(marker, pos, count) || count > quint64(m_size) || !fits(pos, 2 * count, quint64(m_refWidth)))
                return false;
            out.type = Type::dictionary;
            out.keys.reserve(qsizetype(count));
            out.children.reserve(count);
            for (quint64 i = 0; i < count; ++i) {
                const ItemPointer key = decodeObject(refAt(pos, i));
                ItemPointer value = decodeObject(refAt(pos, count + i));
                if (!key || key->type != Type::string || !value)
                    return false;
                out.keys.append(key->text);
                out.children.push_back(std::move(value));
            }
            return true;
        }
        default:
            return false;
        }
    }

    const uchar *m_data;
    qsizetype m_size;
    int m_offsetWidth = 0;
    int m_refWidth = 0;
    quint64 m_objectCount = 0;
    qsizetype m_tableOffset = 0;
    std::unordered_map<quint64, ItemPointer> m_objects;
    std::unordered_map<quint64, Extent> m_extents;
    std::unordered_set<quint64> m_onPath;
};

// The XML form: <plist><dict><key>…</key><string>…</string>…</dict></plist>. A value whose text
// can't be read (an integer that is no number, a malformed date) stays a value of no type, as a
// lenient reader would keep it; a structure that is not a property list fails the whole parse.
class XmlDecoder
{
public:
    explicit XmlDecoder(const QByteArray &bytes) : m_xml(withoutNulTails(bytes)) {}

    ItemPointer decode()
    {
        auto root = std::make_shared<Item>();
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("plist"))
            return nullptr;
        if (!m_xml.readNextStartElement() || !decodeValue(0, *root))
            return nullptr;
        // Only the closing </plist> may follow the value.
        if (m_xml.readNextStartElement() || m_xml.hasError())
            return nullptr;
        return root;
    }

private:
    bool decodeValue(int depth, Item &out)
    {
        if (!m_budget.take())
            return false;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict") || name == QLatin1String("array")) {
            if (depth >= PropertyList::maxDepth)
                return false;
            const bool isDictionary = name == QLatin1String("dict");
            out.type = isDictionary ? Type::dictionary : Type::array;
            while (m_xml.readNextStartElement()) {
                if (isDictionary) {
                    if (m_xml.name() != QLatin1String("key"))
                        return false;
                    out.keys.append(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
                    if (m_xml.hasError() || !m_xml.readNextStartElement())
                        return false;
                }
                auto child = std::make_shared<Item>();
                if (!decodeValue(depth + 1, *child))
                    return false;
                out.children.push_back(std::move(child));
            }
            return !m_xml.hasError();
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            out.type = Type::boolean;
            out.flag = name == QLatin1String("true");
            m_xml.skipCurrentElement();
            return !m_xml.hasError();
        }

        enum class Scalar { string, integer, real, date, data };
        Scalar scalar;
        if (name == QLatin1String("string"))
            scalar = Scalar::string;
        else if (name == QLatin1String("integer"))
            scalar = Scalar::integer;
        else if (name == QLatin1String("real"))
            scalar = Scalar::real;
        else if (name == QLatin1String("date"))
            scalar = Scalar::date;
        else if (name == QLatin1String("data"))
            scalar = Scalar::data;
        else
            return false;
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return false;
        switch (scalar) {
        case Scalar::string:
            out.type = Type::string;
            out.text = text;
            break;
        case Scalar::integer:
            readInteger(text.trimmed(), out);
            break;
        case Scalar::real: {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (ok) {
                out.type = Type::real;
                out.number = value;
            }
            break;
        }
        case Scalar::date: {
            const QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (moment.isValid()) {
                out.type = Type::date;
                out.number = Date::fromDateTime(moment).seconds();
            }
            break;
        }
        case Scalar::data:
            out.type = Type::data;
            out.data = QByteArray::fromBase64(text.toLatin1());
            break;
        }
        return true;
    }

    static void readInteger(const QString &text, Item &out)
    {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok, 0);
        if (ok) {
            out.type = Type::integer;
            out.number = double(value);
            return;
        }
        // Values past the signed range are stored as their bit pattern, as the binary form does.
        const quint64 bits = text.toULongLong(&ok, 0);
        if (ok) {
            out.type = Type::integer;
            out.number = double(qint64(bits));
        }
    }

    // XML has no NUL character, yet the preference files other programs write can hold a NUL
    // byte inside a string. The text ends there, as those programs read it back, rather than the
    // whole file being refused: the bytes from the NUL to the next markup are dropped.
    static QByteArray withoutNulTails(const QByteArray &bytes)
    {
        if (!bytes.contains('\0'))
            return bytes;
        QByteArray kept;
        kept.reserve(bytes.size());
        for (qsizetype i = 0; i < bytes.size();) {
            if (bytes[i] == '\0') {
                const qsizetype markup = bytes.indexOf('<', i);
                i = markup < 0 ? bytes.size() : markup;
            } else {
                kept.append(bytes[i++]);
            }
        }
        return kept;
    }

    QXmlStreamReader m_xml;
    Budget m_budget;
};

} // namespace

std::optional<PropertyList> PropertyList::parse(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    ItemPointer root = bytes.startsWith(binaryMagic) ? BinaryDecoder(bytes).decode() : XmlDecoder(bytes).decode();
    if (!root)
        return std::nullopt;
    return PropertyList(std::move(root));
}

bool PropertyList::isDictionary(Node node)
{
    return node && node->type == Type::dictionary;
}

bool PropertyList::isArray(Node node)
{
    return node && node->type == Type::array;
}

QList<std::pair<QString, PropertyList::Node>> PropertyList::dictionaryItems(Node node)
{
    QList<std::pair<QString, Node>> items;
    if (!isDictionary(node))
        return items;
    items.reserve(node->keys.size());
    for (qsizetype i = 0; i < node->keys.size(); ++i)
        items.append({node->keys[i], node->children[size_t(i)].get()});
    return items;
}

QList<PropertyList::Node> PropertyList::arrayItems(Node node)
{
    QList<Node> items;
    if (!isArray(node))
        return items;
    items.reserve(qsizetype(node->children.size()));
    for (const ItemPointer &child : node->children)
        items.append(child.get());
    return items;
}

PropertyList::Node PropertyList::value(Node dictionary, const QString &key)
{
    if (!isDictionary(dictionary))
        return nullptr;
    const qsizetype index = dictionary->keys.indexOf(key);
    return index < 0 ? nullptr : dictionary->children[size_t(index)].get();
}

std::optional<QString> PropertyList::string(Node node)
{
    if (!node || node->type != Type::string)
        return std::nullopt;
    return node->text;
}

std::optional<double> PropertyList::date(Node node)
{
    if (!node || node->type != Type::date || !std::isfinite(node->number))
        return std::nullopt;
    return node->number;
}

std::optional<double> PropertyList::number(Node node)
{
    if (!node || (node->type != Type::real && node->type != Type::integer) || !std::isfinite(node->number))
        return std::nullopt;
    return node->number;
}
