/*
 * Measures text for card geometry behind one interface, reached through shared().
 * FontMetricsTextMeasurer asks Qt's font metrics and text layout, on a 72 dpi image, and caches
 * single-line widths. FixedTextMeasurer computes widths and wrapped heights by arithmetic from
 * per-point factors, so tests don't depend on installed fonts. shared() returns the measurer given
 * to setShared() when there is one, else a real measurer built on first use. Both wrappedHeight
 * versions count lines and multiply the count by their own lineHeight, so a height is always a
 * whole number of lines.
 */
#include "Notch/Core/TextMeasurer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace {

// Not owned: setShared stores the pointer as given and shared() dereferences it on every call, so
// the caller must keep the measurer alive until it installs nullptr again.
TextMeasurer *g_override = nullptr;

// Cap on cached widths. When the cap is reached, textWidth empties the whole cache before
// inserting the new entry.
constexpr qsizetype maxKnownWidths = 1024;

// Maps the interface's four weights onto Qt's; the trailing return covers a value outside the
// enum.
QFont::Weight qtWeight(TextMeasurer::Weight weight)
{
    switch (weight) {
    case TextMeasurer::Weight::Regular:
        return QFont::Normal;
    case TextMeasurer::Weight::Medium:
        return QFont::Medium;
    case TextMeasurer::Weight::Semibold:
        return QFont::DemiBold;
    case TextMeasurer::Weight::Bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

// Metrics are asked for against a 72 dpi device so that point sizes come out as pixel sizes,
// whatever the screen's resolution.
const QPaintDevice &pointDevice()
{
    // Built on the first call and shared by every measurement. 2835 dots per metre is about 72 per
    // inch (72 / 0.0254 ≈ 2834.6).
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

} // namespace

// The real measurer is constructed on the first call even when an override is set, so a
// QGuiApplication must exist by then.
TextMeasurer &TextMeasurer::shared()
{
    static FontMetricsTextMeasurer real;
    return g_override ? *g_override : real;
}

void TextMeasurer::setShared(TextMeasurer *measurer)
{
    g_override = measurer;
}

FontMetricsTextMeasurer::FontMetricsTextMeasurer(QString family) : m_family(std::move(family))
{
    // An empty family picks the preferred family when the font database has it, else the
    // application's default family.
    if (m_family.isEmpty()) {
        const QString cards = QStringLiteral("Inter");
        m_family = QFontDatabase::hasFamily(cards) ? cards : QGuiApplication::font().family();
    }
}

QFont FontMetricsTextMeasurer::font(double pointSize, Weight weight, double kerning) const
{
    QFont font(m_family);
    font.setPointSizeF(pointSize);
    font.setWeight(qtWeight(weight));
    // Letter spacing is set only for nonzero kerning, so zero leaves the font's own spacing
    // untouched.
    if (kerning != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    return font;
}

double FontMetricsTextMeasurer::textWidth(const QString &text, double pointSize, Weight weight, double kerning) const
{
    // The key holds every input that changes the advance, so the same text at another size, weight
    // or kerning is measured and cached separately.
    WidthKey key{text, pointSize, weight, kerning};
    if (const auto known = m_widths.constFind(key); known != m_widths.cend())
        return *known;
    const QFontMetricsF metrics(font(pointSize, weight, kerning), const_cast<QPaintDevice *>(&pointDevice()));
    const double width = metrics.horizontalAdvance(text);
    // Bounded by starting over: the texts in use come back at once.
    if (m_widths.size() >= maxKnownWidths)
        m_widths.clear();
    m_widths.insert(std::move(key), width);
    return width;
}

double FontMetricsTextMeasurer::lineHeight(double pointSize, Weight weight) const
{
    const QFontMetricsF metrics(font(pointSize, weight), const_cast<QPaintDevice *>(&pointDevice()));
    // e.g. ascent 10, descent 3 and leading 1 give a line height of 14.
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

double FontMetricsTextMeasurer::wrappedHeight(const QString &text, double pointSize, Weight weight, double width) const
{
    // Lines are created at the given width until the text runs out; a break falls at a word
    // boundary, or inside a word longer than the width.
    QTextLayout layout(text, font(pointSize, weight), const_cast<QPaintDevice *>(&pointDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double line = lineHeight(pointSize, weight);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
        textLine.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // Empty text yields no lines but still takes one line's height; e.g. 3 lines at a line height
    // of 15 give 45.
    return std::max(lines, 1) * line;
}

FixedTextMeasurer::FixedTextMeasurer(double advancePerPoint, double lineHeightPerPoint)
    : m_advance(advancePerPoint), m_lineHeight(lineHeightPerPoint)
{
}

double FixedTextMeasurer::textWidth(const QString &text, double pointSize, Weight, double kerning) const
{
    if (const auto pinned = m_pinned.constFind(text); pinned != m_pinned.constEnd())
        return *pinned;
    // A pinned width wins whatever the size, weight or kerning. Otherwise each UTF-16 unit
    // advances m_advance × pointSize + kerning; e.g. 0.5 at 12 pt with kerning 1 gives "abc" = 3 ×
    // (6 + 1) = 21.
    return text.size() * (m_advance * pointSize + kerning);
}

double FixedTextMeasurer::lineHeight(double pointSize, Weight) const
{
    return m_lineHeight * pointSize;
}

double FixedTextMeasurer::wrappedHeight(const QString &text, double pointSize, Weight weight, double width) const
{
    // Greedy word wrap; a word longer than a line breaks anywhere, as the real layout does.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each newline starts a paragraph, and each paragraph takes at least one line, even when
    // empty.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    const double space = textWidth(QStringLiteral(" "), pointSize, weight);
    int lines = 0;
    for (const QString &paragraph : paragraphs) {
        double used = 0;
        int paragraphLines = 1;
        for (const QString &word : paragraph.split(blanks, Qt::SkipEmptyParts)) {
            double w = textWidth(word, pointSize, weight);
            const double needed = used == 0 ? w : used + space + w;
            if (needed <= width || used == 0) {
                used = needed;
            } else {
                ++paragraphLines;
                used = w;
            }
            // The width > 0 test keeps a zero or negative width from looping forever; such a width
            // leaves each word on a single line.
            while (used > width && width > 0) {
                ++paragraphLines;
                used -= width;
            }
        }
        lines += paragraphLines;
    }
    return std::max(lines, 1) * lineHeight(pointSize, weight);
}
