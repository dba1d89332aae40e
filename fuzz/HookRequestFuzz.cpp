// The whole check of a hook call, as the ask centre makes it: the HTTP request, its method, path
// token, Origin and Host, the JSON body, then what the event asks (a permission, questions, a
// notice) and, for questions, the answer the centre would send back.
#include "AI/Ask/AskEvents.h"
#include "AI/Ask/AskFormatting.h"
#include "AI/Ask/AskReplies.h"
#include "AI/Ask/AskRequestCheck.h"
#include "AI/Ask/HttpRequestParser.h"
#include "FuzzSupport.h"
#include "Support/UnicodeText.h"

#include <QJsonDocument>

namespace {

// The token the seed corpus carries in its paths.
const QString token = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

void checkInfo(const AIAskInfo &info)
{
    FUZZ_CHECK(characterCount(info.detail) <= AskFormatting::detailLimit, info.detail);
    FUZZ_CHECK(!info.headline.isEmpty());
    FUZZ_CHECK(!info.project.contains(u'/') || info.project == QLatin1String("/"));
}

void checkQuestions(const AIAskInfo &info)
{
    FUZZ_CHECK(!info.questions.isEmpty() && info.questionsJSON.has_value());
    QHash<QString, QString> answers;
    for (const AIQuestion &question : info.questions) {
        FUZZ_CHECK(!question.question.isEmpty());
        for (const AIQuestion::Option &option : question.options)
            FUZZ_CHECK(!option.label.isEmpty());
        answers.insert(question.question,
                       question.options.isEmpty() ? QStringLiteral("sì") : question.options.first().label);
    }
    const std::optional<QString> reply = AskReplies::answers(*info.questionsJSON, answers);
    FUZZ_CHECK(reply.has_value());
    FUZZ_CHECK(QJsonDocument::fromJson(reply->toUtf8()).isObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    AIAskRequest request;
    if (HttpRequestParser::parse(Fuzz::bytes(data, size), &request) != HttpRequestParser::State::Complete)
        return 0;
    AskRequestCheck::isLoopbackHost(request.header(QStringLiteral("host")));
    const std::optional<QJsonObject> body = AskRequestCheck::accept(request, token);
    if (!body)
        return 0;
    FUZZ_CHECK(request.method == QLatin1String("POST") && !request.hasHeader(QStringLiteral("origin")));
    FUZZ_CHECK(!request.isRepeated(QStringLiteral("host")) && !request.isRepeated(QStringLiteral("content-length")));

    const AskEvent event = AskEvents::read(*body);
    switch (event.kind) {
    case AskEvent::Kind::permission:
        FUZZ_CHECK(event.info.kind == AIAskInfo::Kind::permission && !event.info.questionsJSON);
        checkInfo(event.info);
        break;
    case AskEvent::Kind::question:
        FUZZ_CHECK(event.info.kind == AIAskInfo::Kind::question);
        checkInfo(event.info);
        checkQuestions(event.info);
        break;
    case AskEvent::Kind::unreadableQuestion:
    case AskEvent::Kind::notice:
        FUZZ_CHECK(event.info.kind == AIAskInfo::Kind::info && event.info.questions.isEmpty());
        checkInfo(event.info);
        break;
    case AskEvent::Kind::sessionActivity:
    case AskEvent::Kind::other:
        break;
    }
    return 0;
}
