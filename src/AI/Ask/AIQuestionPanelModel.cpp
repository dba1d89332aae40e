/*
 * Backs the open question panel of one held ask. setPending binds the model to an AIAskPending and
 * re-emits that ask's changes as changed(). The getters read the current question from the ask.
 * For a multi-select question, the picks live in m_picked until they are sent. Answers go out
 * through AIAskActions, keyed by the ask's id string. panelSize derives the panel height from text
 * measured with QFontMetricsF.
 */
#include "AI/Ask/AIQuestionPanelModel.h"

#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIAskPending.h"

#include <QFont>
#include <QFontMetricsF>
#include <QUuid>
#include <cmath>
#include <limits>

namespace {
constexpr int panelSemibold = QFont::DemiBold;
constexpr int panelMedium = QFont::Medium;
constexpr int panelRegular = QFont::Normal;
} // namespace

AIQuestionPanelModel::AIQuestionPanelModel(QObject *parent) : QObject(parent)
{
}

// Returns the height of the text word-wrapped to the given width at this pixel size and weight,
// rounded up to whole pixels. The very tall bounding rectangle leaves the height effectively
// unbounded.
double AIQuestionPanelModel::textHeight(const QString &text, double width, double pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Weight(weight));
    const QFontMetricsF metrics(font);
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<int>::max() / 2.0),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return std::ceil(bound.height());
}

// Sums the question text, each option row and the free-text part, adding their fixed paddings,
// then clamps the result. Without a current question it returns the minimum height.
QSizeF AIQuestionPanelModel::panelSize(const AIAskPending &ask)
{
    const AIQuestion *question = ask.currentQuestion();
    if (!question)
        return {width, minimumHeight};
    double total = textHeight(question->question, 420, 16, panelSemibold) + 1 + 10 + 8 + 48;
    for (const AIQuestion::Option &option : question->options) {
        double row = textHeight(option.label, 358, 14, panelMedium) + 1 + 20;
        if (!option.description.isEmpty())
            row += textHeight(option.description, 358, 12, panelRegular) + 1 + 2;
        total += row + 8;
    }
    double part;
    if (!ask.isTyping()) {
        // The closed field shows the placeholder, or the typed text when there is any, and is
        // never shorter than 24.
        const QString text = ask.otherText().isEmpty() ? QStringLiteral("Altro…") : ask.otherText();
        part = std::max(textHeight(text, 358, 14, panelMedium) + 1, 24.0) + 20;
    } else {
        const QString text = ask.otherText().isEmpty() ? QStringLiteral(" ") : ask.otherText();
        const double h = textHeight(text, 400, 14, panelMedium) + 1;
        // While typing, a field up to 34 tall gets a fixed 88. A taller one is capped at 96, plus
        // 54 of padding, so h = 60 gives 114 and h = 120 gives 150.
        part = h <= 34 ? 88 : std::min(h, 96.0) + 10 + 8 + 26 + 10;
    }
    double height = total + part + 10;
    if (question->multiSelect && !ask.isTyping())
        height += 40;
    // The upper limit depends on whether the field is being typed in.
    height = std::clamp(std::ceil(height), minimumHeight, ask.isTyping() ? maximumTypingHeight : maximumHeight);
    return {width, height};
}

void AIQuestionPanelModel::setPending(AIAskPending *pending)
{
    if (pending == m_pending)
        return;
    // Drops the connections to the previous ask so its signals no longer reach this model.
    if (m_pending)
        disconnect(m_pending, nullptr, this, nullptr);
    m_pending = pending;
    // Picks start from AIAskActions' initial picks for this id, and they are cleared on every step
    // change.
    m_picked = pending ? AIAskActions::shared().initialPicks(id()) : QStringList();
    if (pending) {
        // Every question starts with nothing ticked.
        connect(pending, &AIAskPending::stepChanged, this, [this] {
            m_picked.clear();
            Q_EMIT changed();
        });
        connect(pending, &AIAskPending::isTypingChanged, this, &AIQuestionPanelModel::changed);
        connect(pending, &AIAskPending::otherTextChanged, this, &AIQuestionPanelModel::changed);
        connect(pending, &AIAskPending::infoChanged, this, &AIQuestionPanelModel::changed);
    }
    Q_EMIT pendingChanged();
    Q_EMIT changed();
}

QString AIQuestionPanelModel::id() const
{
    return m_pending ? m_pending->id().toString(QUuid::WithoutBraces) : QString();
}

bool AIQuestionPanelModel::hasQuestion() const
{
    return m_pending && m_pending->currentQuestion();
}

QString AIQuestionPanelModel::question() const
{
    return hasQuestion() ? m_pending->currentQuestion()->question : QString();
}

QString AIQuestionPanelModel::header() const
{
    return hasQuestion() ? m_pending->currentQuestion()->header : QString();
}

QString AIQuestionPanelModel::stepText() const
{
    if (!m_pending || m_pending->info().questions.size() < 2)
        return {};
    // With three questions at step 1 this gives "2/3"; a single question gives an empty string.
    return QString::number(m_pending->step() + 1) + QLatin1Char('/') + QString::number(m_pending->info().questions.size());
}

bool AIQuestionPanelModel::multi() const
{
    return hasQuestion() && m_pending->currentQuestion()->multiSelect;
}

QVariantList AIQuestionPanelModel::options() const
{
    QVariantList list;
    if (!hasQuestion())
        return list;
    const QList<AIQuestion::Option> &options = m_pending->currentQuestion()->options;
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Each option map carries a 1-based number and a pointer back to this model.
        list.append(QVariantMap{{QStringLiteral("label"), options.at(i).label},
                                {QStringLiteral("description"), options.at(i).description},
                                {QStringLiteral("number"), int(i + 1)},
                                {QStringLiteral("selected"), m_picked.contains(options.at(i).label)},
                                {QStringLiteral("multi"), multi()},
                                {QStringLiteral("panel"), QVariant::fromValue<QObject *>(const_cast<AIQuestionPanelModel *>(this))}});
    }
    return list;
}

bool AIQuestionPanelModel::isTyping() const
{
    return m_pending && m_pending->isTyping();
}

QString AIQuestionPanelModel::otherText() const
{
    return m_pending ? m_pending->otherText() : QString();
}

void AIQuestionPanelModel::setOtherText(const QString &text)
{
    if (m_pending)
        m_pending->setOtherText(text);
}

// A single-select question is answered at once with the tapped label. Multi-select only toggles
// the label in m_picked and waits for sendPicked.
void AIQuestionPanelModel::tap(int option)
{
    if (!hasQuestion() || option < 0 || option >= m_pending->currentQuestion()->options.size())
        return;
    const QString label = m_pending->currentQuestion()->options.at(option).label;
    if (!multi()) {
        AIAskActions::shared().answer(id(), label);
        return;
    }
    if (m_picked.contains(label))
        m_picked.removeAll(label);
    else
        m_picked.append(label);
    Q_EMIT changed();
}

bool AIQuestionPanelModel::hasPickedAnswer() const
{
    return !m_picked.isEmpty() || !trimmed(otherText()).isEmpty();
}

// Joins the picked labels in option order, not tap order, then appends the typed text, separated
// by ", ". With options A and B, tapping B then A and typing "x" sends "A, B, x".
void AIQuestionPanelModel::sendPicked()
{
    if (!hasPickedAnswer())
        return;
    QStringList parts;
    if (hasQuestion()) {
        for (const AIQuestion::Option &option : m_pending->currentQuestion()->options) {
            if (m_picked.contains(option.label))
                parts.append(option.label);
        }
    }
    const QString typed = trimmed(otherText());
    if (!typed.isEmpty())
        parts.append(typed);
    AIAskActions::shared().answer(id(), parts.join(QStringLiteral(", ")));
}

bool AIQuestionPanelModel::canSendTyped() const
{
    return !trimmed(otherText()).isEmpty() || (multi() && !m_picked.isEmpty());
}

// Does nothing unless the field is being typed in. Multi-select sends the picks together with the
// text.
void AIQuestionPanelModel::submitTyped()
{
    if (!isTyping())
        return;
    if (multi())
        return sendPicked();
    const QString typed = trimmed(otherText());
    if (!typed.isEmpty())
        AIAskActions::shared().answer(id(), typed);
}

// Alt+Return returns false, which leaves the key to the caller. Shift+Return appends a newline
// instead of submitting. Plain Return submits. Both handled cases return true.
bool AIQuestionPanelModel::handleReturn(int modifiers)
{
    if (modifiers & Qt::AltModifier)
        return false;
    if (modifiers & Qt::ShiftModifier) {
        setOtherText(otherText() + QLatin1Char('\n'));
        return true;
    }
    submitTyped();
    return true;
}
