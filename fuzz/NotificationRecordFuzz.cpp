// The notification record decoder: one `record` row's blob (a binary or XML property list) as the
// reader meets it in the Notification Center database, with the row's application beside it.
#include "FuzzSupport.h"
#include "Notifications/NotificationRecordDecoding.h"
#include "Support/PropertyList.h"

#include <cmath>

namespace {

// Walks a parsed list, checking the bounds the decoder promises.
int countItems(PropertyList::Node node, int depth)
{
    FUZZ_CHECK(depth <= PropertyList::maxDepth + 1);
    int count = 1;
    for (const auto &[key, value] : PropertyList::dictionaryItems(node))
        count += countItems(value, depth + 1);
    for (PropertyList::Node item : PropertyList::arrayItems(node))
        count += countItems(item, depth + 1);
    if (const std::optional<double> number = PropertyList::number(node))
        FUZZ_CHECK(std::isfinite(*number));
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray blob = Fuzz::bytes(data, size);

    if (const std::optional<PropertyList> list = PropertyList::parse(blob))
        FUZZ_CHECK(countItems(list->root(), 0) <= PropertyList::maxItems);

    const Date now(800000000.0);
    const NotificationRow row{1, QStringLiteral("com.example.chat"), blob};
    const std::optional<NotchNotification> record = decodeRecord(row.data, row.bundleID, now);
    if (record) {
        FUZZ_CHECK(!record->title.isEmpty() || !record->body.isEmpty());
        FUZZ_CHECK(record->date == now);
        FUZZ_CHECK(record->bundleIdentifier.has_value());
        sourceKey(*record);
        dedupKey(*record, QStringLiteral("?"));
    }
    if (const std::optional<double> date = decodeDate(row.data))
        FUZZ_CHECK(std::isfinite(*date));
    rowAge(decodeDate(row.data).value_or(0), now.seconds());

    // The signature tells rewrites apart, so it must not depend on when it is taken.
    FUZZ_CHECK(contentSignature(row) == contentSignature(row));
    const QString shape = describeRecord(row.data);
    FUZZ_CHECK(!shape.isEmpty());
    return 0;
}
