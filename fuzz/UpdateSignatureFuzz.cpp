// A release archive's ".minisig" file, downloaded beside the archive by the update installer.
#include "App/UpdateSignature.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray file = Fuzz::bytes(data, size);
    const std::optional<UpdateSignature::Signature> signature = UpdateSignature::parseSignature(file);
    if (signature)
        FUZZ_CHECK(!signature->trustedComment.contains('\n'));
    // No input signs this fixed archive for the built-in key: that would need the maker's secret.
    const std::optional<UpdateSignature::PublicKey> key =
        UpdateSignature::parsePublicKey(UpdateSignature::defaultPublicKey());
    FUZZ_CHECK(key.has_value());
    FUZZ_CHECK(!UpdateSignature::verify(QByteArray("release archive"), file, *key));
    return 0;
}
