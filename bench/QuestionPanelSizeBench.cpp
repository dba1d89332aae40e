// The question panel's size is measured again on every keystroke of the free-text answer.
#include "AI/Ask/AIAskPending.h"
#include "AI/Ask/AIQuestionPanelModel.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Builds a multi-select question with ten options, each with a long label and a description, so
// that measuring the panel has many lines of text to lay out.
AIAskInfo tenOptionQuestion()
{
    AIQuestion question;
    question.question = QStringLiteral("Quali parti del progetto vuoi che controlli prima di aprire la richiesta?");
    question.header = QStringLiteral("Controlli");
    question.multiSelect = true;
    for (int i = 1; i <= 10; ++i)
        question.options.append({QStringLiteral("Opzione %1 con un nome lungo abbastanza da andare a capo").arg(i),
                                 QStringLiteral("Descrizione della scelta numero %1, su una riga o due.").arg(i)});
    AIAskInfo info;
    info.kind = AIAskInfo::Kind::question;
    info.headline = QStringLiteral("Claude Code ha una domanda");
    info.questions = {question};
    return info;
}

void BM_PanelSizeTenOptionsFourKBTyped(benchmark::State &state)
{
    AIAskPending ask(tenOptionQuestion(), nullptr, Date(), 0);
    ask.setTyping(true);
    QString typed;
    // The 48-character phrase is appended 86 times (4128 characters), then cut to exactly 4096, so
    // the typed answer always has the same length.
    while (typed.size() < 4096)
        typed += QStringLiteral("una risposta scritta a mano, parola dopo parola ");
    typed.truncate(4096);
    ask.setOtherText(typed);
    for (auto _ : state)
        benchmark::DoNotOptimize(AIQuestionPanelModel::panelSize(ask));
}
BENCHMARK(BM_PanelSizeTenOptionsFourKBTyped)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Text is measured with the system font, which needs a GUI application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
