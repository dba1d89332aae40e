/*
 * Derives every value the tray card's QML binds from one FileTray. The constructor takes the tray
 * attached to the shared TrayCardSource and follows later attachments; setTray forwards the tray's
 * nine change signals into the single `changed`, and each getter reads the tray afresh when asked.
 * The static helpers hold the rules themselves (status precedence, confirmation texts, spinner
 * easing, placement through TrayLayout), so they work without a model; the instance getters only
 * add the fallback for a missing tray.
 */
#include "Tray/TrayCardModel.h"

#include "Tray/TrayCardSource.h"
#include "Tray/TrayLayout.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace {

} // namespace

TrayCardModel::TrayCardModel(QObject *parent) : QObject(parent)
{
    // Takes the source's current tray at once and again after every attach(), so a model made
    // before or after attachment ends up on the same tray.
    TrayCardSource &source = TrayCardSource::shared();
    setTray(source.tray());
    connect(&source, &TrayCardSource::attached, this, [this] { setTray(TrayCardSource::shared().tray()); });
}

void TrayCardModel::setTray(FileTray *tray)
{
    // The same tray again skips both the rewiring and the `changed` emission.
    if (tray == m_tray)
        return;
    // Only this model's own connections to the old tray are dropped; without this the old tray
    // would keep triggering `changed`.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_tray = tray;
    if (tray) {
        for (auto signal : {&FileTray::itemsChanged, &FileTray::sendStateChanged, &FileTray::toolChanged,
                            &FileTray::workingChanged, &FileTray::toolNoteChanged, &FileTray::resultChanged,
                            &FileTray::isExpandedChanged, &FileTray::rowScrollChanged,
                            &FileTray::isDraggingOutChanged})
            m_connections << connect(tray, signal, this, &TrayCardModel::changed);
    }
    // Emitted also when the tray becomes null, so bindings fall back to the getters' empty values.
    Q_EMIT changed();
}

std::optional<QString> TrayCardModel::statusText(const FileTray &tray)
{
    using S = FileTray::SendState;
    // The order is the precedence: a failed send outranks a running send, which outranks a job,
    // which outranks the note; e.g. a note set while a job runs stays hidden until the job ends.
    if (tray.sendState() == S::unavailable)
        return QCoreApplication::translate("TrayCard", "Invio non riuscito: il dispositivo non è raggiungibile");
    if (tray.sendState() == S::sending)
        return QCoreApplication::translate("TrayCard", "Invio al dispositivo…");
    if (tray.working())
        return tray.working()->title();
    if (tray.toolNote())
        return *tray.toolNote();
    if (tray.isDraggingOut())
        return QCoreApplication::translate("TrayCard", "Rilascia in una cartella");
    return std::nullopt;
}

QString TrayCardModel::sentTitle(FileTray::SendState state, int count)
{
    using S = FileTray::SendState;
    // Singular only for a count of exactly 1; a count of 0 takes the plural text.
    if (state == S::moved)
        return count == 1 ? QCoreApplication::translate("TrayCard", "Spostato") : QCoreApplication::translate("TrayCard", "Spostati");
    if (state == S::copied)
        return count == 1 ? QCoreApplication::translate("TrayCard", "Copiato") : QCoreApplication::translate("TrayCard", "Copiati");
    // Every other state, idle included, gets the sent-to-device title.
    return QCoreApplication::translate("TrayCard", "Inviato");
}

QString TrayCardModel::sentDetail(FileTray::SendState state, int count)
{
    using S = FileTray::SendState;
    // The plural text passes count for %Ln, so translate() chooses the plural form and writes the
    // number in the locale's digits; e.g. copied with 3 items gives the copied plural with 3.
    const auto text = [count](const char *one, const char *many) {
        return count == 1 ? QCoreApplication::translate("TrayCard", one)
                          : QCoreApplication::translate("TrayCard", many, nullptr, count);
    };
    if (state == S::moved)
        return text(QT_TRANSLATE_NOOP("TrayCard", "1 elemento spostato nella cartella"),
                    QT_TRANSLATE_NOOP("TrayCard", "%Ln elementi spostati nella cartella"));
    if (state == S::copied)
        return text(QT_TRANSLATE_NOOP("TrayCard", "1 elemento copiato nella cartella"),
                    QT_TRANSLATE_NOOP("TrayCard", "%Ln elementi copiati nella cartella"));
    return text(QT_TRANSLATE_NOOP("TrayCard", "1 elemento inviato al dispositivo"),
                QT_TRANSLATE_NOOP("TrayCard", "%Ln elementi inviati al dispositivo"));
}

QString TrayCardModel::jobTitle(const std::optional<TrayJob> &job, const std::optional<TrayResult> &result)
{
    // A result's title wins even while a new job runs.
    if (result)
        return result->title;
    return job ? job->title() : QString();
}

double TrayCardModel::spinnerSweep(double seconds)
{
    // Clamping holds the ends: t 0 gives 0.04, t 0.5 gives 0.04 + 0.76 × 0.75 = 0.61, t 1 or later
    // gives 0.80.
    const double t = std::clamp(seconds, 0.0, 1.0);
    return 0.04 + 0.76 * (1 - (1 - t) * (1 - t));
}

QPointF TrayCardModel::rowPosition(double w, double h, int count, int index, double scroll)
{
    return TrayLayout{QSizeF(w, h), count, scroll}.rowPosition(index);
}

QVariantMap TrayCardModel::pile(double w, double h, int depth, double scatterX, double scatterY, double size,
                                double tilt, bool targeted, bool lifted)
{
    // The layout is built with count and scroll 0; only the card size and the item's own values
    // reach pile().
    const TrayLayout::Pile p =
        TrayLayout{QSizeF(w, h), 0, 0}.pile(depth, QSizeF(scatterX, scatterY), size, tilt, targeted, lifted);
    return {{QStringLiteral("x"), p.centre.x()},
            {QStringLiteral("y"), p.centre.y()},
            {QStringLiteral("scale"), p.scale},
            {QStringLiteral("opacity"), p.opacity},
            {QStringLiteral("rotation"), p.rotation}};
}

QRectF TrayCardModel::contentArea(double w, double h)
{
    return TrayLayout::contentArea(QSizeF(w, h));
}

bool TrayCardModel::finished() const
{
    using S = FileTray::SendState;
    if (!m_tray)
        return false;
    const S s = m_tray->sendState();
    return s == S::sent || s == S::moved || s == S::copied;
}

bool TrayCardModel::jobShown() const
{
    // An expanded row keeps the job view hidden even while a job runs or a result waits.
    return m_tray && !m_tray->isExpanded() && (m_tray->result() || m_tray->working());
}

bool TrayCardModel::scrollable() const
{
    // Judged on a fixed 344 × 216 card whatever the live size is, and only while the row is
    // expanded.
    return expanded() && TrayLayout{QSizeF(344, 216), count(), 0}.scrollable();
}

QString TrayCardModel::statusText() const
{
    return m_tray ? statusText(*m_tray).value_or(QString()) : QString();
}

QVariantList TrayCardModel::items() const
{
    QVariantList list;
    if (!m_tray)
        return list;
    // One clock reading serves the whole list, so every item's `fresh` is judged at the same
    // moment; the list is rebuilt only when QML reads it again after `changed`.
    const double now = Scheduler::shared().now().seconds();
    for (const FileTray::Item &item : m_tray->items()) {
        list << QVariantMap{{QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("name"), item.name},
                            {QStringLiteral("icon"), item.icon},
                            {QStringLiteral("isPreview"), item.isPreview},
                            {QStringLiteral("tilt"), item.tilt},
                            {QStringLiteral("scatterX"), item.scatter.width()},
                            {QStringLiteral("scatterY"), item.scatter.height()},
                            {QStringLiteral("size"), item.size},
                            {QStringLiteral("fresh"), now - item.addedAt.seconds() < fallSeconds},
                            {QStringLiteral("dropDelay"), item.dropDelay},
                            {QStringLiteral("spin"), item.spin}};
    }
    return list;
}

QString TrayCardModel::sentTitle() const
{
    return m_tray ? sentTitle(m_tray->sendState(), count()) : QString();
}

QString TrayCardModel::sentDetail() const
{
    return m_tray ? sentDetail(m_tray->sendState(), count()) : QString();
}

QString TrayCardModel::jobTitle() const
{
    return m_tray ? jobTitle(m_tray->working(), m_tray->result()) : QString();
}

QImage TrayCardModel::resultIcon() const
{
    if (!showsResultIcon())
        return {};
    // showsResultIcon() has already checked the tray, the result and a non-empty URL list, which
    // first() needs.
    return FileTray::iconFor(m_tray->result()->urls.first().toLocalFile());
}

QString TrayCardModel::resultBadge() const
{
    // No badge for fewer than two outputs; e.g. three outputs give "3" in the locale's digits.
    if (!hasResult() || m_tray->result()->urls.size() < 2)
        return {};
    return QLocale().toString(int(m_tray->result()->urls.size()));
}
