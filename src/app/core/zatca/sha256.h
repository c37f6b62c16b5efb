#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <string_view>

struct evp_md_ctx_st;

namespace zarvo {

// SHA-256 through OpenSSL (hardware-accelerated where the CPU allows; the
// invoice hash runs over the whole canonical document twice per sale).
[[nodiscard]] QByteArray sha256(QByteArrayView data);

// SHA-256 fed in pieces, so that a large text is hashed without being held
// whole.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    void update(std::string_view data);
    // The 32-byte digest; the stream is spent afterwards.
    [[nodiscard]] QByteArray finish();

private:
    struct Free {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_ctx;
};

} // namespace zarvo
