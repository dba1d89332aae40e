/*
 * Builds the tray toolbar's rows of pills for QML from the live state of a FileTray, and forwards
 * presses to a separate actions object by method name. setTray and setActions tie the tray's and
 * the actions' change signals to one changed signal, so QML rereads row, pills and canAct after
 * any change. pills picks the row from the tray and builds it afresh on each call. activate
 * rebuilds the row at press time and runs the chosen pill's action; the back, compress and convert
 * pills change rows through switchTool. The only state kept is the appearance time, which decides
 * whether pillList marks the pills to reveal in place.
 */
#include "Tray/TrayToolBarModel.h"

#include "Platform/HapticFeedback.h"
#include "Platform/SymbolCatalog.h"
#include "Support/Defaults.h"
#include "Tray/TrayCardSource.h"

#include <QCoreApplication>
#include <QLoggingCategory>

// The tray tool bar's presses, for a reader of the log (and the launch tests, which wait on them).
Q_LOGGING_CATEGORY(lcTrayToolBar, "quillanthor.tray.toolbar", QtWarningMsg)

namespace {

// A do-nothing performer, used when no haptics object is set. It is static so the returned
// reference outlives the call.
HapticFeedback &trayToolBarNoHaptics()
{
    static NoHapticFeedback none;
    return none;
}

} // namespace

TrayToolBarModel::TrayToolBarModel(QObject *parent) : QObject(parent)
{
    // Taken once here; pillList compares later uptimes with it to tell the first 0.3 s from later
    // rebuilds.
    appearedAt = Scheduler::shared().uptime();
    // The setting is read at each switch, so a change takes effect without rebuilding the model;
    // an absent setting means on.
    hapticsEnabled = [] { return Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true); };
    TrayCardSource &source = TrayCardSource::shared();
    // Goes through the setters so the signal connections are made just as for a tray assigned
    // later from QML.
    setTray(source.tray());
    setActions(source.actions());
}

QString TrayToolBarModel::airDropSymbol()
{
    // Worked out on the first call and kept for the life of the process; the fallback symbol is
    // used when the catalogue lacks the first one.
    static const QString symbol = SymbolCatalog::shared().exists(QStringLiteral("airdrop"))
        ? QStringLiteral("airdrop")
        : QStringLiteral("dot.radiowaves.left.and.right");
    return symbol;
}

bool TrayToolBarModel::canAct(const FileTray &tray)
{
    using S = FileTray::SendState;
    const S s = tray.sendState();
    // An empty tray, a finished send (sent, moved or copied), a drag out or a running job blocks
    // every action. Other send states pass, sending included.
    return tray.count() > 0 && s != S::sent && s != S::moved && s != S::copied && !tray.isDraggingOut()
        && !tray.working();
}

TrayToolBarModel::Row TrayToolBarModel::row(const FileTray &tray)
{
    // Expansion wins over an open tool: an expanded tray with the compress tool open still shows
    // the done row.
    if (tray.isExpanded())
        return Row::done;
    if (!tray.tool())
        return Row::main;
    return *tray.tool() == TrayTool::compress ? Row::compress : Row::convert;
}

void TrayToolBarModel::setTray(FileTray *tray)
{
    if (tray == m_tray)
        return;
    // Drops only the connections this model made to the old tray. It then connects the six tray
    // signals that can change the row or its pills.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_tray = tray;
    if (tray) {
        for (auto signal : {&FileTray::itemsChanged, &FileTray::sendStateChanged, &FileTray::toolChanged,
                            &FileTray::workingChanged, &FileTray::isExpandedChanged, &FileTray::isDraggingOutChanged})
            m_connections << connect(tray, signal, this, &TrayToolBarModel::changed);
    }
    // Emitted even when the tray becomes null, so QML clears the row.
    Q_EMIT changed();
}

void TrayToolBarModel::setActions(QObject *actions)
{
    if (actions == m_actions)
        return;
    // Cuts every connection from the old actions object to this model before switching.
    if (m_actions)
        disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    // The send pill comes and goes with the nearby device.
    if (actions && actions->metaObject()->indexOfSignal("sendTargetChanged()") >= 0)
        connect(actions, SIGNAL(sendTargetChanged()), this, SIGNAL(changed()));
    Q_EMIT changed();
}

QString TrayToolBarModel::sendTarget() const
{
    // Read as a dynamic property each time. With no actions object the name is empty, which hides
    // the send pill.
    return m_actions ? m_actions->property("sendTarget").toString() : QString();
}

void TrayToolBarModel::call(const char *method) const
{
    // Invoked by name, so an actions object without that method leaves the press without effect;
    // the result is not checked.
    if (m_actions)
        QMetaObject::invokeMethod(m_actions, method);
}

void TrayToolBarModel::runTool(const QString &kind, const QString &format) const
{
    if (m_actions)
        QMetaObject::invokeMethod(m_actions, "runTool", Q_ARG(QString, kind), Q_ARG(QString, format));
}

TrayToolBarModel::Pill TrayToolBarModel::backPill() const
{
    Pill back;
    back.symbol = QStringLiteral("chevron.left");
    back.help = QCoreApplication::translate("TrayToolBar", "Indietro");
    // Disabled while a job runs, which matches switchTool: it would not change the row then.
    back.enabled = m_tray && !m_tray->working();
    // The pill builders are const, so the action casts constness away to switch the tool on this
    // model.
    back.action = [this] { const_cast<TrayToolBarModel *>(this)->switchTool(std::nullopt); };
    return back;
}

QList<TrayToolBarModel::Pill> TrayToolBarModel::compressRow() const
{
    const int n = m_tray->count(), pdfs = m_tray->pdfCount();
    // One enabled state for every text pill of the row, read when the row is built.
    const bool enabled = canAct();
    auto text = [&](int index, const QString &title, const QString &help, const QString &kind) {
        Pill p;
        p.text = true;
        p.index = index;
        p.title = title;
        p.help = help;
        p.enabled = enabled;
        p.action = [this, kind] { runTool(kind); };
        return p;
    };
    QList<Pill> row{backPill()};
    const QString allHelp = QCoreApplication::translate("TrayToolBar", "Tutti i file in Archivio.zip");
    // With one item, the single ZIP pill gets index 1, and with a PDF the shrink pill gets 2. With
    // several items, all-in-one gets 1, one-per-file 2 and shrink 3. The back pill keeps the
    // default index 0.
    if (n == 1) {
        row << text(1, QCoreApplication::translate("TrayToolBar", "Crea ZIP"), QCoreApplication::translate("TrayToolBar", "Crea lo ZIP accanto al file"), QStringLiteral("zipAll"));
    } else {
        row << text(1, pdfs >= 1 ? QCoreApplication::translate("TrayToolBar", "ZIP unico") : QCoreApplication::translate("TrayToolBar", "Un unico ZIP"), allHelp,
                    QStringLiteral("zipAll"));
        row << text(2, pdfs >= 1 ? QCoreApplication::translate("TrayToolBar", "ZIP per file") : QCoreApplication::translate("TrayToolBar", "Uno per file"),
                    QCoreApplication::translate("TrayToolBar", "Uno ZIP per ogni file"), QStringLiteral("zipEach"));
    }
    // The shrink pill shows only when at least one item is a PDF.
    if (pdfs >= 1)
        row << text(n == 1 ? 2 : 3, QCoreApplication::translate("TrayToolBar", "Riduci PDF"),
                    QCoreApplication::translate("TrayToolBar", "Crea una copia più leggera del PDF (immagini compresse), accanto all'originale"),
                    QStringLiteral("shrinkPDF"));
    return row;
}

QList<TrayToolBarModel::Pill> TrayToolBarModel::convertRow() const
{
    QList<Pill> row{backPill()};
    // Every format pill is disabled unless the tray holds an image, even when canAct holds.
    const bool enabled = canAct() && m_tray->imageCount() > 0;
    int index = 1;
    for (TrayImageFormat format : TrayImageFormats::all) {
        const QString raw = TrayImageFormats::rawValue(format);
        Pill p;
        p.text = true;
        // Indices start at 1, after the back pill. The format's raw value serves as both the title
        // and the argument passed to runTool.
        p.index = index++;
        p.title = raw;
        p.help = format == TrayImageFormat::pdf ? QCoreApplication::translate("TrayToolBar", "Le immagini in un PDF")
                                                : QCoreApplication::translate("TrayToolBar", "Converti in %1").arg(raw);
        p.enabled = enabled;
        p.action = [this, raw] { runTool(QStringLiteral("convert"), raw); };
        row << p;
    }
    return row;
}

QList<TrayToolBarModel::Pill> TrayToolBarModel::pills() const
{
    if (!m_tray)
        return {};
    switch (row(*m_tray)) {
    case Row::done: {
        Pill done;
        done.text = true;
        done.title = QCoreApplication::translate("TrayToolBar", "Fine");
        done.help = QCoreApplication::translate("TrayToolBar", "Richiudi la pila");
        // Closes the pile through the actions' expand(false). The done pill keeps index 0 and the
        // default enabled state.
        done.action = [this] {
            if (m_actions)
                QMetaObject::invokeMethod(m_actions, "expand", Q_ARG(bool, false));
        };
        return {done};
    }
    case Row::main: {
        const bool act = canAct();
        auto icon = [&](int index, const QString &symbol, const QString &help, bool enabled) {
            Pill p;
            p.index = index;
            p.symbol = symbol;
            p.help = help;
            p.enabled = enabled;
            p.fills = true;
            return p;
        };
        QList<Pill> row;
        // The send pill only where a nearby device can take the files.
        const QString target = sendTarget();
        // Each index is the row's size at that moment. With a target the pills take 0 to 3 (send,
        // compress, convert, copy); without one, compress starts at 0.
        if (!target.isEmpty()) {
            Pill send = icon(0, airDropSymbol(), QCoreApplication::translate("TrayToolBar", "Invia a %1").arg(target), act);
            send.glyph = QStringLiteral("airDrop");
            // Marked busy while a send runs; canAct still allows the press then, because sending
            // is not a blocking state.
            send.busy = m_tray->sendState() == FileTray::SendState::sending;
            send.action = [this] { call("send"); };
            row << send;
        }
        Pill compress = icon(int(row.size()), QStringLiteral("rectangle.compress.vertical"),
                             QCoreApplication::translate("TrayToolBar", "Comprimi in ZIP"), act);
        compress.action = [this] { const_cast<TrayToolBarModel *>(this)->switchTool(TrayTool::compress); };
        row << compress;
        Pill convert = icon(int(row.size()), QStringLiteral("photo.on.rectangle.angled"),
                            QCoreApplication::translate("TrayToolBar", "Converti le immagini"), act && m_tray->imageCount() > 0);
        convert.action = [this] { const_cast<TrayToolBarModel *>(this)->switchTool(TrayTool::convert); };
        row << convert;
        Pill copy = icon(int(row.size()), QStringLiteral("doc.on.doc"),
                         QCoreApplication::translate("TrayToolBar", "Copia i file: poi incollali in una cartella con Ctrl+V"),
                         act);
        copy.doneSymbol = QStringLiteral("checkmark");
        copy.action = [this] { call("copyAll"); };
        row << copy;
        return row;
    }
    case Row::compress:
        return compressRow();
    case Row::convert:
        return convertRow();
    }
    return {};
}

void TrayToolBarModel::switchTool(std::optional<TrayTool> tool)
{
    // While a job runs, the row, the note and the result are left as they are, yet the haptic
    // below still plays.
    if (m_tray && !m_tray->working()) {
        if (m_tray->toolNote())
            m_tray->setToolNote(std::nullopt);
        m_tray->setResult(std::nullopt);
        m_tray->setTool(tool);
    }
    // An empty hapticsEnabled function counts as off. With no haptics object set, the silent
    // performer takes the call.
    if (hapticsEnabled && hapticsEnabled())
        (haptics ? *haptics : trayToolBarNoHaptics()).perform(HapticFeedback::Pattern::generic);
}

void TrayToolBarModel::switchToolNamed(const QString &tool)
{
    // Any other name, the empty one included, returns to the main row.
    if (tool == QLatin1String("compress"))
        switchTool(TrayTool::compress);
    else if (tool == QLatin1String("convert"))
        switchTool(TrayTool::convert);
    else
        switchTool(std::nullopt);
}

void TrayToolBarModel::activate(int position)
{
    // The row is built again at press time, so a position taken from an older row is checked
    // against the current state.
    const QList<Pill> row = pills();
    // A position out of range, on a disabled pill or on a pill without an action is only logged at
    // debug level; nothing runs.
    if (position < 0 || position >= row.size() || !row[position].enabled || !row[position].action) {
        qCDebug(lcTrayToolBar).noquote() << "row" << rowName() << "pill" << position << "pressed while it cannot act";
        return;
    }
    qCDebug(lcTrayToolBar).noquote() << "row" << rowName() << "pill" << position << "pressed";
    row[position].action();
}

QString TrayToolBarModel::rowName() const
{
    if (!m_tray)
        return QStringLiteral("main");
    // The names are in the same order as the Row enum, whose value is cast to index them.
    static const char *names[] = {"done", "main", "compress", "convert"};
    return QString::fromLatin1(names[int(row(*m_tray))]);
}

QVariantList TrayToolBarModel::pillList() const
{
    // Decided once for the whole list. If the toolbar appeared at 10.0, a list built at 10.2 is
    // early and each pill's reveal is its own index; one built at 10.5 gets -1 and shown false.
    const bool early = Scheduler::shared().uptime() - appearedAt <= revealWindow;
    QVariantList list;
    for (const Pill &p : pills()) {
        list << QVariantMap{{QStringLiteral("kind"), p.text ? QStringLiteral("text") : QStringLiteral("icon")},
                            {QStringLiteral("index"), p.index},
                            {QStringLiteral("symbol"), p.symbol},
                            {QStringLiteral("glyph"), p.glyph},
                            {QStringLiteral("title"), p.title},
                            {QStringLiteral("help"), p.help},
                            {QStringLiteral("enabled"), p.enabled},
                            {QStringLiteral("doneSymbol"), p.doneSymbol},
                            {QStringLiteral("fills"), p.fills},
                            {QStringLiteral("busy"), p.busy},
                            {QStringLiteral("reveal"), early ? p.index : -1},
                            {QStringLiteral("shown"), early}};
    }
    return list;
}
