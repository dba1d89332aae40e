#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

// The target formats of the convert tool, in the order the toolbar lists them.
enum class TrayImageFormat { jpg, png, webp, pdf };

namespace TrayImageFormats {
inline constexpr TrayImageFormat all[] = {TrayImageFormat::jpg, TrayImageFormat::png, TrayImageFormat::webp,
                                          TrayImageFormat::pdf};
// "JPG", "PNG", "WEBP", "PDF": the toolbar's label.
QString rawValue(TrayImageFormat format);
// Exactly one of the four raw values (case-sensitive); anything else is none.
std::optional<TrayImageFormat> fromRawValue(const QString &raw);
// The raw value in lower case.
QString extension(TrayImageFormat format);
// The MIME type an output of the format has.
QString mimeType(TrayImageFormat format);
} // namespace TrayImageFormats

// The tool row the toolbar shows.
enum class TrayTool { compress, convert };

// A file tool run on the tray's files. Two jobs are equal when their kind and, for convert,
// their format are equal.
struct TrayJob
{
    Q_DECLARE_TR_FUNCTIONS(TrayJob)

public:
    enum class Kind { convert, zipAll, zipEach, shrinkPDF };

    Kind kind = Kind::zipAll;
    TrayImageFormat format = TrayImageFormat::jpg; // meaningful for convert only

    static TrayJob convert(TrayImageFormat format) { return {Kind::convert, format}; }
    static TrayJob zipAll() { return {Kind::zipAll}; }
    static TrayJob zipEach() { return {Kind::zipEach}; }
    static TrayJob shrinkPDF() { return {Kind::shrinkPDF}; }

    // What the card shows while the job runs: "Creo lo ZIP…", "Riduco il PDF…", "Converto…".
    QString title() const;

    bool operator==(const TrayJob &other) const
    {
        return kind == other.kind && (kind != Kind::convert || format == other.format);
    }
};

// A tool that could not make its output and has no more specific error at hand; file-system and
// child-process errors carry their own description.
class TrayToolError : public std::runtime_error
{
public:
    explicit TrayToolError(const QString &what = QStringLiteral("failed")) : std::runtime_error(what.toStdString()) {}
};

// One file a job made, with the tray file it was made from (empty when it was made from several).
struct TrayOutput
{
    QUrl url;
    QUrl source;
    bool operator==(const TrayOutput &) const = default;
};
