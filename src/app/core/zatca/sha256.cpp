/*
 * Computes SHA-256 digests with OpenSSL's EVP calls, either over one block or over a stream that
 * is started by its constructor, fed by update and closed by a single finish; a failing call
 * becomes a std::runtime_error.
 */
#include "core/zatca/sha256.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace zarvo {

QByteArray sha256(QByteArrayView data)
{
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    // The length is checked as well as the result, so a partly filled buffer is not returned as a
    // digest.
    if (EVP_Digest(data.data(), size_t(data.size()), reinterpret_cast<unsigned char*>(digest.data()), &length,
                   EVP_sha256(), nullptr) != 1 ||
        length != 32) {
        throw std::runtime_error("OpenSSL: SHA-256 failed");
    }
    return digest;
}

void Sha256Stream::Free::operator()(evp_md_ctx_st* ctx) const
{
    EVP_MD_CTX_free(ctx);
}

Sha256Stream::Sha256Stream() : m_ctx(EVP_MD_CTX_new())
{
    // A throw here leaks nothing: m_ctx is already constructed, so its deleter still runs.
    if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("OpenSSL: SHA-256 failed");
    }
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::update(std::string_view data)
{
    if (EVP_DigestUpdate(m_ctx.get(), data.data(), data.size()) != 1) {
        throw std::runtime_error("OpenSSL: SHA-256 failed");
    }
}

QByteArray Sha256Stream::finish()
{
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1 ||
        length != 32) {
        throw std::runtime_error("OpenSSL: SHA-256 failed");
    }
    return digest;
}

} // namespace zarvo
