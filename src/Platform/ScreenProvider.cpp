#include "Platform/ScreenProvider.h"

#include "Support/Scheduler.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

Q_LOGGING_CATEGORY(lcScreens, "quillanthor.platform.screens", QtWarningMsg)

// Follows Qt's screen list and every screen's geometry. A change arrives as a burst of Qt
// signals (a screen added, then its geometry, then the primary screen): they are reported once,
// on the next turn of the main loop.
class QtScreenProvider::Watcher : public QObject
{
public:
    explicit Watcher(QtScreenProvider &owner) : m_owner(owner)
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return;
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            follow(screen);
            report();
        });
        connect(app, &QGuiApplication::screenRemoved, this, [this] { report(); });
        connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { report(); });
        for (QScreen *screen : QGuiApplication::screens())
            follow(screen);
    }

    void report()
    {
        if (m_pending)
            return;
        m_pending = true;
        Scheduler::shared().after(0, this, [this] {
            m_pending = false;
            if (m_owner.onScreensChanged)
                m_owner.onScreensChanged();
        });
    }

private:
    void follow(QScreen *screen)
    {
        connect(screen, &QScreen::geometryChanged, this, [this] { report(); });
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { report(); });
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { report(); });
    }

    QtScreenProvider &m_owner;
    bool m_pending = false;
};

std::unique_ptr<ScreenProvider> ScreenProvider::create()
{
    auto provider = std::make_unique<QtScreenProvider>();
    const QString simulated = qEnvironmentVariable("QUILLANTHOR_SIMULATED_NOTCH");
    if (!simulated.isEmpty()) {
        const std::optional<QSizeF> size = QtScreenProvider::parseNotchSize(simulated);
        if (size)
            provider->setSimulatedNotch(size);
        else
            qCWarning(lcScreens) << "QUILLANTHOR_SIMULATED_NOTCH is not WIDTHxHEIGHT:" << simulated;
    }
    return provider;
}

QtScreenProvider::QtScreenProvider() : m_watcher(std::make_unique<Watcher>(*this))
{
}

QtScreenProvider::~QtScreenProvider() = default;

void QtScreenProvider::setSimulatedNotch(std::optional<QSizeF> size)
{
    if (m_simulatedNotch == size)
        return;
    m_simulatedNotch = size;
    m_watcher->report();
}

std::optional<QSizeF> QtScreenProvider::parseNotchSize(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[xX]\\s*(\\d+(?:\\.\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits past a double's range read as an infinity.
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        return std::nullopt;
    return QSizeF(width, height);
}

QList<ScreenDescription> QtScreenProvider::screens() const
{
    QList<QScreen *> ordered = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen(); primary && ordered.removeOne(primary))
        ordered.prepend(primary);

    QList<ScreenDescription> result;
    for (QScreen *screen : ordered) {
        ScreenDescription description;
        description.name = screen->name();
        description.frame = QRectF(screen->geometry());
        description.visibleFrame = QRectF(screen->availableGeometry());
        description.backingScale = screen->devicePixelRatio();
        result.append(description);
    }
    if (m_simulatedNotch && !result.isEmpty()) {
        ScreenDescription &first = result.first();
        const ScreenDescription notched = notchedScreen(first.name, first.frame, *m_simulatedNotch, first.backingScale);
        first = notched;
    }
    return result;
}

ScreenDescription notchedScreen(const QString &name, const QRectF &frame, const QSizeF &notch, double backingScale)
{
    ScreenDescription screen;
    screen.name = name;
    screen.frame = frame;
    screen.visibleFrame = frame.adjusted(0, notch.height(), 0, 0);
    screen.safeAreaTop = notch.height();
    const double side = (frame.width() - notch.width()) / 2;
    screen.auxiliaryTopLeft = QRectF(frame.left(), frame.top(), side, notch.height());
    screen.auxiliaryTopRight = QRectF(frame.right() - side, frame.top(), side, notch.height());
    screen.backingScale = backingScale;
    return screen;
}

ScreenDescription plainScreen(const QString &name, const QRectF &frame, double menuBarHeight, double backingScale)
{
    ScreenDescription screen;
    screen.name = name;
    screen.frame = frame;
    screen.visibleFrame = frame.adjusted(0, menuBarHeight, 0, 0);
    screen.backingScale = backingScale;
    return screen;
}
