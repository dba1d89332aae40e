#pragma once

#include "support/TestSupport.h"
#include "Tray/TrayFiles.h"
#include "Tray/TrayProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>

// A folder of files for one test, with the system's temporary directory, the session's runtime
// folder (and so the tray's work folder) and the user's cache moved into it, and virtual time.
class TrayFolderTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        m_oldTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(tempDir.filePath(QStringLiteral("tmp"))));
        qputenv("TMPDIR", QFile::encodeName(tempDir.filePath(QStringLiteral("tmp"))));
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        ASSERT_TRUE(QDir().mkpath(tempDir.filePath(QStringLiteral("run"))));
        QFile::setPermissions(tempDir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tempDir.filePath(QStringLiteral("run"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(tempDir.filePath(QStringLiteral("cache"))));
    }
    void TearDown() override
    {
        TrayFiles::setWriteRefusalForTesting(nullptr);
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        restore("XDG_RUNTIME_DIR", m_oldRuntime);
        restore("XDG_CACHE_HOME", m_oldCache);
        VirtualTimeTest::TearDown();
    }

    QString path(const QString &relative) const { return tempDir.filePath(relative); }
    QString workFolder() const { return tempDir.filePath(QStringLiteral("run/Quillanthor Vassoio")); }
    QUrl write(const QString &relative, const QByteArray &bytes)
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(file);
    }
    QUrl writeImage(const QString &relative, const QImage &image, const char *format = nullptr)
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(image.save(file, format));
        return QUrl::fromLocalFile(file);
    }
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }
    // The tray's own things left behind: the work folder's files and anything in the temporary
    // directory.
    QStringList temporaryLeftovers() const
    {
        return entries(tempDir.filePath(QStringLiteral("tmp"))) + entries(workFolder());
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_oldTmp;
    QByteArray m_oldRuntime;
    QByteArray m_oldCache;
};

// The build's PDF probe; the tools of a test reach PDFium only through it.
inline QString builtPdfProbe()
{
    return QStringLiteral(QUILL_BINARY_DIR "/src/quillanthor-pdf-probe");
}
inline TrayToolPaths pdfTestTools()
{
    TrayToolPaths tools;
    tools.pdfProbe = builtPdfProbe();
    return tools;
}

// The entry names of a ZIP archive, in order (with each regular file's contents in `contents`).
inline QStringList zipEntries(const QString &archivePath, QStringList *contents = nullptr)
{
    QStringList names;
    archive *reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK) {
        archive_read_free(reader);
        return {QStringLiteral("<unreadable>")};
    }
    archive_entry *entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        names << QString::fromUtf8(archive_entry_pathname(entry));
        QByteArray data;
        char buffer[4096];
        la_ssize_t read = 0;
        while ((read = archive_read_data(reader, buffer, sizeof buffer)) > 0)
            data.append(buffer, read);
        if (contents && archive_entry_filetype(entry) == AE_IFREG)
            *contents << QString::fromUtf8(data);
    }
    archive_read_free(reader);
    return names;
}

// Runs the event loop until `condition` holds or `timeoutMs` pass (work on other threads posts
// its results here).
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A picture with a transparent border and an opaque red middle.
inline QImage logoPicture()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(16, 16, 32, 32, Qt::red);
    return image;
}
