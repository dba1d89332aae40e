/*
 * Checks a release archive's detached signature with libsodium. The key line and the four-line
 * signature file are each decoded into fixed-size byte arrays, and verify then runs both Ed25519
 * checks. verify parses the signature file itself, so callers pass it the raw file. libsodium is
 * initialised on the first verify whose signature file parses.
 */
#include "App/UpdateSignature.h"

#include <QList>
#include <cstring>
#include <sodium.h>

namespace {

constexpr char kUntrustedPrefix[] = "untrusted comment: ";
constexpr char kTrustedPrefix[] = "trusted comment: ";

// Strict base64: nothing but the alphabet and padding, of exactly the expected decoded length.
std::optional<QByteArray> updateSignatureDecode(const QByteArray &text, qsizetype length)
{
    // AbortOnBase64DecodingErrors makes any character outside the alphabet a failure instead of
    // being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != length)
        return std::nullopt;
    return decoded.decoded;
}

bool sodiumReady()
{
    // A function-local static runs sodium_init once, even with callers on several threads. A
    // failure is remembered, and every later verify returns false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

namespace UpdateSignature {

QString defaultPublicKey()
{
    // The maker's release key.
    return QStringLiteral("RWQGDt6nGHj53uPzn49g5V8bLAC2hYP+e5L6WonZLF6BYRHLOx28acc1");
}

std::optional<PublicKey> parsePublicKey(const QString &line)
{
    // The key is 42 bytes: 2 for the algorithm, 8 for the key id at offset 2 and 32 for the key at
    // offset 10.
    const std::optional<QByteArray> bytes = updateSignatureDecode(line.trimmed().toLatin1(), 42);
    if (!bytes || !bytes->startsWith("Ed"))
        return std::nullopt;
    PublicKey key;
    std::memcpy(key.keyId.data(), bytes->constData() + 2, 8);
    std::memcpy(key.key.data(), bytes->constData() + 10, 32);
    return key;
}

std::optional<Signature> parseSignature(const QByteArray &file)
{
    if (file.size() > maxSignatureBytes)
        return std::nullopt;
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Trailing blank lines, such as the one a final newline leaves, are dropped before the check
    // for exactly four lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 4 || !lines[0].startsWith(kUntrustedPrefix) || !lines[2].startsWith(kTrustedPrefix))
        return std::nullopt;
    // The signature is 74 bytes: 2 for the algorithm, 8 for the key id at offset 2 and 64 for the
    // signature at offset 10.
    const std::optional<QByteArray> signature = updateSignatureDecode(lines[1], 74);
    const std::optional<QByteArray> global = updateSignatureDecode(lines[3], 64);
    if (!signature || !global)
        return std::nullopt;
    Signature result;
    if (signature->startsWith("ED"))
        result.prehashed = true;
    else if (!signature->startsWith("Ed"))
        return std::nullopt;
    std::memcpy(result.keyId.data(), signature->constData() + 2, 8);
    std::memcpy(result.signature.data(), signature->constData() + 10, 64);
    // Kept as the raw bytes after the prefix, because the global signature is checked over exactly
    // these bytes.
    result.trustedComment = lines[2].mid(qsizetype(std::strlen(kTrustedPrefix)));
    std::memcpy(result.globalSignature.data(), global->constData(), 64);
    return result;
}

bool verify(const QByteArray &data, const QByteArray &signatureFile, const PublicKey &key)
{
    const std::optional<Signature> signature = parseSignature(signatureFile);
    if (!signature || !sodiumReady() || signature->keyId != key.keyId)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    bool valid = false;
    if (signature->prehashed) {
        // The prehashed form signs the 64-byte unkeyed BLAKE2b hash of the data, so the data is
        // hashed to that full length first.
        unsigned char hash[crypto_generichash_BYTES_MAX];
        crypto_generichash(hash, sizeof hash, bytes, size_t(data.size()), nullptr, 0);
        valid = crypto_sign_verify_detached(signature->signature.data(), hash, sizeof hash, key.key.data()) == 0;
    } else {
        valid = crypto_sign_verify_detached(signature->signature.data(), bytes, size_t(data.size()), key.key.data())
            == 0;
    }
    if (!valid)
        return false;
    // The trusted comment is signed together with the signature, so it cannot be swapped.
    QByteArray global(reinterpret_cast<const char *>(signature->signature.data()), 64);
    global += signature->trustedComment;
    return crypto_sign_verify_detached(signature->globalSignature.data(),
                                       reinterpret_cast<const unsigned char *>(global.constData()),
                                       size_t(global.size()), key.key.data())
        == 0;
}

} // namespace UpdateSignature
