#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The maker's signature of a release archive, in minisign's format, checked with libsodium.
//
// A public key is the base64 line of a minisign public key file ("RW…": the algorithm "Ed", the
// 8-byte key id, the 32-byte Ed25519 key); a signature file has four lines: an untrusted comment,
// the base64 signature ("Ed": over the bytes, "ED": over their BLAKE2b-512 hash), the trusted
// comment and the base64 global signature over the signature and the trusted comment. Both
// signatures must verify and the key ids must match; anything else is no signature.
namespace UpdateSignature {

inline constexpr qsizetype maxSignatureBytes = 16 * 1024;

struct PublicKey
{
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};
};

struct Signature
{
    bool prehashed = false;
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 64> signature{};
    QByteArray trustedComment;
    std::array<unsigned char, 64> globalSignature{};
};

// The user-defaults key of the maker's public key, and its built-in value.
inline const QString publicKeySetting = QStringLiteral("updatePublicKey");
QString defaultPublicKey();

std::optional<PublicKey> parsePublicKey(const QString &line);
std::optional<Signature> parseSignature(const QByteArray &file);
// `data` carries a valid signature of `key` in `signatureFile`.
bool verify(const QByteArray &data, const QByteArray &signatureFile, const PublicKey &key);

} // namespace UpdateSignature
