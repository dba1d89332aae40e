#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// Widths and heights of text set in the system font, as card sizes need them. An interface so
// that geometry can be tested with fixed metrics and runs the same with or without real fonts.
// Sizes are in points; one point is one logical pixel.
class TextMeasurer
{
public:
    enum class Weight { Regular, Medium, Semibold, Bold };

    virtual ~TextMeasurer() = default;

    // Advance width of `text` on one line, unrounded; `kerning` points are added between letters.
    virtual double textWidth(const QString &text, double pointSize, Weight weight, double kerning = 0) const = 0;
    // Ascender − descender + leading of the font.
    virtual double lineHeight(double pointSize, Weight weight) const = 0;
    // Height of `text` wrapped at word boundaries to lines at most `width` wide.
    virtual double wrappedHeight(const QString &text, double pointSize, Weight weight, double width) const = 0;

    // The process-wide measurer (real font metrics unless replaced).
    static TextMeasurer &shared();
    // Tests install their own; nullptr restores the real one.
    static void setShared(TextMeasurer *measurer);
};

// Real metrics through QFontMetricsF at 72 dpi, so a point size is a pixel size. The family is
// the one the cards are drawn in: Inter when it is installed, else the application's default
// font, unless a family is given. Needs a QGuiApplication.
class FontMetricsTextMeasurer final : public TextMeasurer
{
public:
    explicit FontMetricsTextMeasurer(QString family = {});

    QString family() const { return m_family; }
    double textWidth(const QString &text, double pointSize, Weight weight, double kerning = 0) const override;
    double lineHeight(double pointSize, Weight weight) const override;
    double wrappedHeight(const QString &text, double pointSize, Weight weight, double width) const override;

private:
    QFont font(double pointSize, Weight weight, double kerning = 0) const;

    struct WidthKey
    {
        QString text;
        double pointSize;
        Weight weight;
        double kerning;
        bool operator==(const WidthKey &) const = default;
        friend size_t qHash(const WidthKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.pointSize, int(key.weight), key.kerning);
        }
    };

    QString m_family;
    // Shaping a text costs far more than looking it up, and views ask for the same few texts
    // over and over (the pill's label at every tick while it stands). Used on the GUI thread.
    mutable QHash<WidthKey, double> m_widths;
};

// Predictable metrics for tests: every character advances `advancePerPoint` × point size, a line
// is `lineHeightPerPoint` × point size high, weights don't matter. A width can be pinned for one
// exact text with setWidth(), which makes rules like "a title 300 pt wide" easy to state.
class FixedTextMeasurer final : public TextMeasurer
{
public:
    explicit FixedTextMeasurer(double advancePerPoint = 0.5, double lineHeightPerPoint = 1.25);

    void setWidth(const QString &text, double width) { m_pinned.insert(text, width); }

    double textWidth(const QString &text, double pointSize, Weight weight, double kerning = 0) const override;
    double lineHeight(double pointSize, Weight weight) const override;
    double wrappedHeight(const QString &text, double pointSize, Weight weight, double width) const override;

private:
    double m_advance;
    double m_lineHeight;
    QHash<QString, double> m_pinned;
};
