/*
 * Obtains the column key through a coroutine, then uses it for AES-GCM sealing and opening through
 * OpenSSL's EVP calls. load() lets overlapping callers wait on one attempt, and readOrCreateKey()
 * does the store work for it. The key and the attempt live in a shared Keyed, which seal() and
 * open() read synchronously. Failures in load() and seal() surface as exceptions, while open()
 * reports them as nullopt. Small scope guards free the OpenSSL context and wipe buffers on every
 * way out, exceptions included.
 */
#include "core/components/database/column_cipher.h"

#include "core/components/database/executor/completion.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zarvo {

namespace {

// Owns one OpenSSL context. Allocation may give null, which seal() and open() test before the
// first EVP call; freeing null is harmless. Copying is deleted because two owners would free the
// same context.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext() = default;
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

// Wipes a buffer that held a key or a plain value once it goes.
struct Wiped {
    // A reference, so the array must be declared before its guard. An array that was moved from is
    // empty by then and is skipped.
    QByteArray& bytes;
    ~Wiped()
    {
        if (!bytes.isEmpty()) {
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        }
    }
};

const QByteArray& prefixBytes()
{
    static const QByteArray prefix(ColumnCipher::kPrefix);
    return prefix;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // RAND_bytes returns 1 only on success, so the uninitialized buffer never leaves here
    // unfilled.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        throw ColumnCipherException(QStringLiteral("The system's random generator failed"));
    }
    return bytes;
}

auto* bytesOf(QByteArray& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }
const auto* bytesOf(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }

} // namespace

// The result of one load, shared by its starter and those who joined it. `failure` is set before
// `done` fires, so a woken waiter can read it at once.
struct ColumnCipher::LoadAttempt {
    db::Completion done;
    std::exception_ptr failure;
};

ColumnCipher::ColumnCipher(CacheManager secureStore, QString keyName)
    : m_store(std::move(secureStore)), m_keyName(std::move(keyName))
{
}

ColumnCipher::~ColumnCipher() = default;

ColumnCipher::Keyed::~Keyed()
{
    Wiped wipe{key};
}

QCoro::Task<void> ColumnCipher::load()
{
    // Nothing of the cipher itself is touched once an await has begun.
    const std::shared_ptr<Keyed> keyed = m_keyed;
    if (!keyed->key.isEmpty()) {
        co_return;
    }
    // The local pointer keeps the attempt alive after the starter has reset keyed->attempt.
    if (std::shared_ptr<LoadAttempt> running = keyed->attempt) {
        co_await running->done.wait();
        if (running->failure) {
            std::rethrow_exception(running->failure);
        }
        co_return;
    }
    auto attempt = std::make_shared<LoadAttempt>();
    // Published before the first await, so that a second call joins this attempt. Otherwise two
    // calls could each make a key, and the later write would replace the earlier one.
    keyed->attempt = attempt;
    QByteArray key;
    try {
        key = co_await readOrCreateKey(m_store, m_keyName);
    } catch (...) {
        // Held rather than thrown here, because the attempt must still be cleared and its waiters
        // woken.
        attempt->failure = std::current_exception();
    }
    // Clearing the attempt and storing the key come before fire(): a resumed waiter then finds the
    // cipher loaded or, after a failure, can start a new attempt.
    keyed->attempt.reset();
    if (!attempt->failure) {
        keyed->key = std::move(key);
    }
    attempt->done.fire();
    if (attempt->failure) {
        std::rethrow_exception(attempt->failure);
    }
}

QCoro::Task<QByteArray> ColumnCipher::readOrCreateKey(CacheManager store, QString keyName)
{
    const std::optional<QString> stored = co_await store.getString(keyName);
    if (stored) {
        QByteArray encoded = stored->toLatin1();
        Wiped wipeEncoded{encoded};
        // Decoding is strict, since the default would skip illegal characters. A whole key of 32
        // bytes is 44 characters of Base64.
        auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.size() != kKeyBytes) {
            Wiped wipeDecoded{decoded.decoded};
            throw ColumnCipherException(QStringLiteral("The column key in the secure store is damaged"));
        }
        co_return std::move(decoded.decoded);
    }
    QByteArray key = randomBytes(kKeyBytes);
    QByteArray encoded = key.toBase64();
    Wiped wipeEncoded{encoded};
    const QString text = QString::fromLatin1(encoded);
    co_await store.setString(keyName, text);
    // A store that accepted the write but cannot give it back would leave
    // values sealed under a key that is lost at the next start.
    const std::optional<QString> readBack = co_await store.getString(keyName);
    // A missing entry (nullopt) also compares unequal, so it fails like a changed one.
    if (readBack != text) {
        // Wiped on this path only; on success the caller needs the bytes.
        Wiped wipeKey{key};
        throw ColumnCipherException(QStringLiteral("The secure store did not keep the column key"));
    }
    co_return key;
}

QString ColumnCipher::seal(const QString& plain) const
{
    if (!isLoaded()) {
        throw ColumnCipherException(QStringLiteral("The column key is not loaded"));
    }
    QByteArray message = plain.toUtf8();
    Wiped wipeMessage{message};
    // Repeating a nonce under the same key would break GCM's protection, so one is drawn on each
    // call.
    const QByteArray nonce = randomBytes(kNonceBytes);
    QByteArray out = nonce;
    // For a 5-byte message this is 12 + 5 + 16 = 33 bytes. The pointer below is taken after the
    // resize, which may move the buffer.
    out.resize(kNonceBytes + message.size() + kTagBytes);
    unsigned char* cipherText = bytesOf(out) + kNonceBytes;

    CipherContext c;
    // The prefix pass also sets `written`; the message pass then overwrites it, so the size check
    // counts ciphertext only.
    int written = 0;
    int finalWritten = 0;
    // The prefix is authenticated too, so a value cannot be relabelled.
    const bool ok = c.ctx != nullptr
                    && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
                    && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, bytesOf(m_keyed->key), bytesOf(nonce)) == 1
                    && EVP_EncryptUpdate(c.ctx, nullptr, &written, bytesOf(prefixBytes()), int(prefixBytes().size())) == 1
                    && EVP_EncryptUpdate(c.ctx, cipherText, &written, bytesOf(message), int(message.size())) == 1
                    && EVP_EncryptFinal_ex(c.ctx, cipherText + written, &finalWritten) == 1
                    && written + finalWritten == message.size()
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, cipherText + message.size()) == 1;
    if (!ok) {
        throw ColumnCipherException(QStringLiteral("Sealing a column value failed"));
    }
    return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

std::optional<QString> ColumnCipher::open(const QString& sealed) const
{
    if (!isLoaded() || !isSealed(sealed)) {
        return std::nullopt;
    }
    const QByteArray encoded = sealed.mid(int(prefixBytes().size())).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 28 bytes is a sealed empty text; anything shorter would make messageSize negative.
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) {
        return std::nullopt;
    }
    const QByteArray& raw = decoded.decoded;
    const int messageSize = int(raw.size()) - kNonceBytes - kTagBytes;
    QByteArray tag = raw.right(kTagBytes);
    QByteArray message(messageSize, Qt::Uninitialized);
    Wiped wipeMessage{message};

    CipherContext c;
    int written = 0;
    int finalWritten = 0;
    // The nonce is read from the first 12 bytes of `raw`. Decryption fills `message` before the
    // tag is checked, and only the final call verifies it, so `message` must not be used unless
    // `ok` holds.
    const bool ok = c.ctx != nullptr
                    && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
                    && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, bytesOf(m_keyed->key), bytesOf(raw)) == 1
                    && EVP_DecryptUpdate(c.ctx, nullptr, &written, bytesOf(prefixBytes()), int(prefixBytes().size())) == 1
                    && EVP_DecryptUpdate(c.ctx, bytesOf(message), &written, bytesOf(raw) + kNonceBytes, messageSize) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, bytesOf(tag)) == 1
                    && EVP_DecryptFinal_ex(c.ctx, bytesOf(message) + written, &finalWritten) == 1;
    if (!ok) {
        return std::nullopt;
    }
    return QString::fromUtf8(message);
}

bool ColumnCipher::isSealed(const QString& value)
{
    return value.startsWith(QLatin1String(kPrefix));
}

} // namespace zarvo
