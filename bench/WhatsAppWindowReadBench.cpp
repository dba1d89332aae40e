// One reading of WhatsApp's front window (message field, chat rows, header) from a window of
// 3000 elements: 40 chat rows with their texts, the conversation header, and message bubbles
// in groups, every element with a frame.
#include "Messaging/WhatsAppChatDriver.h"
#include "Platform/FakeAccessibilityTree.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

QJsonObject framed(const QString &role, double x, double y, double w, double h)
{
    return QJsonObject{{QStringLiteral("AXRole"), role},
                       {QStringLiteral("AXPosition"), QJsonObject{{QStringLiteral("point"), QJsonArray{x, y}}}},
                       {QStringLiteral("AXSize"), QJsonObject{{QStringLiteral("size"), QJsonArray{w, h}}}}};
}

QJsonObject whatsAppWindow(int elements)
{
    int made = 2; // the window and the field
    QJsonArray rows;
    for (int i = 0; i < 40; ++i, ++made) {
        QJsonObject row = framed(QStringLiteral("AXButton"), 0, 80 + 60 * i, 300, 60);
        row.insert(QStringLiteral("AXTitle"), QStringLiteral("Chat %1, 10:%2, ultimo messaggio").arg(i).arg(i % 60));
        rows.append(row);
    }
    QJsonObject header = framed(QStringLiteral("AXButton"), 330, 10, 220, 40);
    header.insert(QStringLiteral("AXTitle"), QStringLiteral("Chat 7"));
    ++made;
    QJsonArray bubbles;
    while (made < elements) {
        QJsonArray texts;
        for (int i = 0; i < 9 && made + 1 + i < elements; ++i) {
            QJsonObject text = framed(QStringLiteral("AXStaticText"), 340, 100 + i * 20, 400, 18);
            text.insert(QStringLiteral("AXValue"), QStringLiteral("Messaggio %1").arg(made + i));
            texts.append(text);
        }
        made += 1 + texts.size();
        QJsonObject group = framed(QStringLiteral("AXGroup"), 330, 80, 640, 500);
        group.insert(QStringLiteral("AXChildren"), texts);
        bubbles.append(group);
    }
    QJsonObject field = framed(QStringLiteral("AXTextArea"), 320, 640, 660, 40);
    field.insert(QStringLiteral("AXPlaceholderValue"), QStringLiteral("Scrivi un messaggio"));
    QJsonObject list = QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXGroup")}, {QStringLiteral("AXChildren"), rows}};
    QJsonObject conversation =
        QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXGroup")}, {QStringLiteral("AXChildren"), bubbles}};
    QJsonObject window = framed(QStringLiteral("AXWindow"), 0, 0, 1000, 700);
    window.insert(QStringLiteral("AXChildren"), QJsonArray{list, header, conversation, field});
    return QJsonObject{{QStringLiteral("AXFocusedWindow"), window}};
}

void WhatsAppReadWindow3000(benchmark::State &state)
{
    FakeAccessibilityTree tree;
    if (!tree.addApplication(700, whatsAppWindow(3000))) {
        state.SkipWithError("fixture");
        return;
    }
    const AXElement app = tree.application(700);
    for (auto _ : state) {
        std::optional<WhatsAppChatDriver::WindowReading> reading = WhatsAppChatDriver::readWindow(app);
        if (!reading || reading->rows.size() != 40 || reading->header != QStringLiteral("Chat 7"))
            state.SkipWithError("reading");
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(WhatsAppReadWindow3000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
