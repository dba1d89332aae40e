// A small window of another program that starts a file drag the way a file manager does: a
// press on it and a move past the drag distance start a QDrag with what the command line
// offers; the test moves the pointer.
//
//   drag-source-fixture X Y uri...          text/uri-list with these URIs
//   drag-source-fixture X Y --uri-file FILE the same with the URIs of FILE, one a line (more than
//                                           a command line holds)
//   drag-source-fixture X Y --image FILE    only the bytes of FILE as image/png, named by an
//                                           http address (text/x-moz-url), as a browser offers
//
// Prints "ready" once its window is on screen, "action <action>" (Qt::DropAction) whenever the
// target's answer changes and "ended <action>" when the drag is over; it runs until it is ended.
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QPainter>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {

class SourceWindow : public QRasterWindow
{
public:
    explicit SourceWindow(QStringList arguments) : m_arguments(std::move(arguments)) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(40, 120, 200)); }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_ready) {
            m_ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { m_pressedAt = event->position(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressedAt || (event->position() - *m_pressedAt).manhattanLength() < 10)
            return;
        m_pressedAt.reset();
        auto *data = new QMimeData;
        if (m_arguments.value(0) == QLatin1String("--image")) {
            QFile file(m_arguments.value(1));
            file.open(QIODevice::ReadOnly);
            data->setData(QStringLiteral("image/png"), file.readAll());
            const QString moz = QStringLiteral("https://example.com/pictures/Tramonto.png\nTramonto");
            data->setData(QStringLiteral("text/x-moz-url"),
                          QByteArray(reinterpret_cast<const char *>(moz.utf16()), moz.size() * 2));
        } else if (m_arguments.value(0) == QLatin1String("--uri-file")) {
            QFile file(m_arguments.value(1));
            file.open(QIODevice::ReadOnly);
            QList<QUrl> urls;
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    urls << QUrl(QString::fromUtf8(line));
            }
            data->setUrls(urls);
        } else {
            QList<QUrl> urls;
            for (const QString &argument : std::as_const(m_arguments))
                urls << QUrl(argument);
            data->setUrls(urls);
        }
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            std::printf("action %d\n", int(action));
            std::fflush(stdout);
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("ended %d\n", int(action));
        std::fflush(stdout);
        // It stays, as a file manager does: the target reads the dropped data after this.
    }

private:
    QStringList m_arguments;
    bool m_ready = false;
    std::optional<QPointF> m_pressedAt;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3)
        return 2;
    SourceWindow window(arguments.mid(2));
    window.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(arguments.at(0).toInt(), arguments.at(1).toInt(), 80, 80);
    window.show();
    // Escape reaches the drag through the window that has the keyboard.
    window.requestActivate();
    return app.exec();
}
