// The maker's release feed ("/versione.json"), fetched over the network by the update checker.
#include "App/UpdateRelease.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const std::optional<UpdateRelease> release = UpdateRelease::parse(Fuzz::bytes(data, size));
    if (release) {
        // Only https addresses with a host are ever kept.
        for (const std::optional<QUrl> &url : {release->url, release->dmg})
            FUZZ_CHECK(!url || (url->scheme() == QLatin1String("https") && !url->host().isEmpty()), url->toString());
        FUZZ_CHECK(release->highlights().size() <= release->novita.value_or(QStringList()).size());
        // Comparing a version with itself never finds it newer.
        FUZZ_CHECK(!isNewerVersion(release->version, release->version), release->version);
    }
    return 0;
}
