/*
 * Runs PDF work in a separate process and carries the result back. The parent side (inspect,
 * rasterize) launches the probe with a command and file paths, waits under a time limit, then
 * reads a result file. The child side (serve) reads the same arguments, calls TrayPdf's in-process
 * inspect or rasterizePDF, and reports through its exit status. An inspection travels as one
 * compact JSON object: writeAnswer writes it, and readAnswer checks it, turning any malformed or
 * inconsistent answer into a default, unopened Inspection.
 */
#include "Tray/TrayPdfProbe.h"

#include "Tray/TrayFiles.h"
#include "Tray/TrayProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcTrayPdfProbe, "quillanthor.tray.pdfprobe", QtWarningMsg)

namespace {

// Our own answer is a line of JSON; anything longer is not one.
constexpr qint64 trayPdfProbeMaxAnswerBytes = 4096;
constexpr int trayPdfProbeMaxDpi = 1200;

// Accepts only a JSON number that is a whole value from 0 to INT_MAX; for example 3.0 gives 3,
// while -1, 2.5, a string or a missing key give none.
std::optional<int> trayPdfProbeCount(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test is written as a negation so that NaN fails too, since every comparison with
    // NaN is false.
    if (!(number >= 0 && number <= INT_MAX) || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

// Runs the probe; true when it ended by itself with status 0.
bool trayPdfProbeRan(const QString &probe, const QStringList &arguments, double timeoutSeconds)
{
    try {
        // Both a non-zero status and an exception thrown by TrayProcess::run count as no answer,
        // so the callers only need to check one bool.
        const int status = TrayProcess::run(probe, arguments, timeoutSeconds);
        if (status != 0)
            qCWarning(lcTrayPdfProbe) << "the PDF probe ended with status" << status;
        return status == 0;
    } catch (const std::exception &failure) {
        qCWarning(lcTrayPdfProbe) << "the PDF probe gave no answer:" << failure.what();
        return false;
    }
}

} // namespace

QByteArray TrayPdfProbe::writeAnswer(const TrayPdf::Inspection &inspection)
{
    const QJsonObject answer{{QStringLiteral("opened"), inspection.opened},
                             {QStringLiteral("locked"), inspection.locked},
                             {QStringLiteral("pageCount"), inspection.pageCount},
                             {QStringLiteral("textLength"), inspection.textLength}};
    // Compact JSON keeps these four small fields on one short line, far below the 4096 bytes the
    // parent reads.
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

TrayPdf::Inspection TrayPdfProbe::readAnswer(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return {};
    const QJsonObject answer = document.object();
    const QJsonValue opened = answer.value(QStringLiteral("opened"));
    const QJsonValue locked = answer.value(QStringLiteral("locked"));
    const std::optional<int> pageCount = trayPdfProbeCount(answer.value(QStringLiteral("pageCount")));
    const std::optional<int> textLength = trayPdfProbeCount(answer.value(QStringLiteral("textLength")));
    // Each key must be present with the right JSON type; otherwise the result is a default
    // Inspection, which is unopened.
    if (!opened.isBool() || !locked.isBool() || !pageCount || !textLength)
        return {};
    TrayPdf::Inspection inspection{opened.toBool(), locked.toBool(), *pageCount, *textLength};
    // An opened PDF can't also be locked, and an unopened one must report zero pages and zero
    // text; for example {opened:false, pageCount:3} is refused.
    if (inspection.opened && inspection.locked)
        return {};
    if (!inspection.opened && (inspection.pageCount != 0 || inspection.textLength != 0))
        return {};
    return inspection;
}

TrayPdf::Inspection TrayPdfProbe::inspect(const QString &probe, const QString &path, double timeoutSeconds)
{
    // The answer goes into a fresh temporary folder, which QTemporaryDir removes with its contents
    // when it goes out of scope, so no answer from an earlier run can be read.
    const QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("quillanthor-pdf-XXXXXX")));
    if (!folder.isValid())
        return {};
    const QString answerPath = folder.filePath(QStringLiteral("answer.json"));
    // Absolute paths let the child find the files whatever its working directory.
    if (!trayPdfProbeRan(probe, {QStringLiteral("inspect"), QFileInfo(path).absoluteFilePath(), answerPath},
                         timeoutSeconds))
        return {};
    QFile answer(answerPath);
    if (!answer.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read; a longer file is cut off, no longer parses as a JSON object,
    // and gives an unopened inspection.
    return readAnswer(answer.read(trayPdfProbeMaxAnswerBytes));
}

bool TrayPdfProbe::rasterize(const QString &probe, const QString &source, const QString &destination, int dpi,
                             double timeoutSeconds)
{
    const QString target = QFileInfo(destination).absoluteFilePath();
    if (!trayPdfProbeRan(probe,
                         {QStringLiteral("rasterize"), QFileInfo(source).absoluteFilePath(), target, QString::number(dpi)},
                         timeoutSeconds)) {
        // A child killed halfway leaves half a file.
        QFile::remove(target);
        return false;
    }
    // Exit status 0 alone isn't enough: the destination must also hold at least one byte.
    return TrayFiles::fileByteSize(target) >= 1;
}

int TrayPdfProbe::serve(const QStringList &arguments)
{
    // arguments[0] is the program name; value(1) gives an empty string when there is no command,
    // which falls through to exit 2.
    const QString command = arguments.value(1);
    if (command == QLatin1String("inspect") && arguments.size() == 4) {
        QFile answer(arguments[3]);
        if (!answer.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QByteArray json = writeAnswer(TrayPdf::inspect(arguments[2]));
        // Exit 0 only when every byte was written and flushed; on exit 1 the parent never reads
        // the file.
        return answer.write(json) == json.size() && answer.flush() ? 0 : 1;
    }
    if (command == QLatin1String("rasterize") && arguments.size() == 5) {
        bool number = false;
        const int dpi = arguments[4].toInt(&number);
        // The DPI must parse as a number from 1 to 1200; "300" passes, while "0" or "abc" exit 2,
        // the status used for unusable arguments.
        if (!number || dpi < 1 || dpi > trayPdfProbeMaxDpi)
            return 2;
        return TrayPdf::rasterizePDF(arguments[2], arguments[3], dpi) ? 0 : 1;
    }
    return 2;
}
