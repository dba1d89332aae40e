// The Claude web site's organisations answer ("/api/organizations") and the page text that stands
// in for a refused (403) request: the organisation's identifier goes into a request path.
#include "AI/Usage/ClaudeUsageBackend.h"
#include "FuzzSupport.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray body = Fuzz::bytes(data, size);
    const auto parsed = ClaudeUsageBackend::parseOrganizations(body);
    if (const auto *organization = std::get_if<ClaudeUsageBackend::Organization>(&parsed)) {
        static const QRegularExpression uuid(QStringLiteral("^[0-9A-Fa-f-]{36}$"));
        FUZZ_CHECK(uuid.match(organization->uuid).hasMatch(), QStringLiteral("only a UUID reaches the path"));
        FUZZ_CHECK(!organization->plan || !organization->plan->isEmpty(), QStringLiteral("a plan is never empty"));
    }
    const std::optional<QByteArray> json = ClaudeUsageBackend::jsonPageText(QString::fromUtf8(body));
    if (json)
        FUZZ_CHECK(json->startsWith('{') || json->startsWith('['), QStringLiteral("page text read as JSON"));
    return 0;
}
