#pragma once

#include "core/cache/cache_manager.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The column key is missing or unusable, or sealing failed.
class ColumnCipherException : public std::runtime_error {
public:
    explicit ColumnCipherException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Encrypts single column values (bearer credentials) with AES-256-GCM, so
// that neither the database file nor its WAL ever holds them in clear.
//
// The 32-byte key is made once, at random, and kept in the secure store; it
// never touches the database. load() fetches it (or makes and stores it) and
// must have completed before seal() and open(), which are synchronous so that
// they can run inside a transaction: the secure store is never awaited there.
// Without a secure store load() fails and so does every seal() — there is no
// plaintext fallback.
//
// A sealed value is "gcm1:" followed by the Base64 form of nonce (12 bytes,
// fresh for every value) | ciphertext | tag (16 bytes).
class ColumnCipher {
public:
    static constexpr auto kDefaultKeyName = "database.column_key";
    static constexpr auto kPrefix = "gcm1:";
    static constexpr int kKeyBytes = 32;
    static constexpr int kNonceBytes = 12;
    static constexpr int kTagBytes = 16;

    // Over the registered secure store unless another is given. `keyName`
    // is the key's entry in that store.
    explicit ColumnCipher(CacheManager secureStore = CacheManager(), QString keyName = QLatin1String(kDefaultKeyName));
    ~ColumnCipher();
    ColumnCipher(const ColumnCipher&) = delete;
    ColumnCipher& operator=(const ColumnCipher&) = delete;

    // Reads the key from the secure store, or makes one and stores it when
    // the store has none. Calls while a load runs share it; after a success
    // it returns at once; after a failure the next call tries again. Throws
    // the store's SecureStorageException, or ColumnCipherException for a
    // stored key that is not 32 bytes (it is left as it is: replacing it
    // would make every value sealed under it unreadable).
    QCoro::Task<void> load();
    [[nodiscard]] bool isLoaded() const { return !m_keyed->key.isEmpty(); }

    // The sealed form of `plain`. Throws ColumnCipherException when the key
    // is not loaded.
    [[nodiscard]] QString seal(const QString& plain) const;
    // The plain text of a sealed value; nullopt when the value is not sealed,
    // was sealed under another key, has been altered, or the key is not loaded.
    [[nodiscard]] std::optional<QString> open(const QString& sealed) const;
    // Whether the value is in the sealed form (says nothing of whether it opens).
    [[nodiscard]] static bool isSealed(const QString& value);

private:
    struct LoadAttempt;
    // The key and the load under way. Shared with a running load, which can
    // outlive the cipher (its owner may go while the secure store answers):
    // the load then ends on this, never on the cipher. The key is wiped when
    // the last of them lets go.
    struct Keyed {
        QByteArray key;
        std::shared_ptr<LoadAttempt> attempt;
        Keyed() = default;
        Keyed(const Keyed&) = delete;
        Keyed& operator=(const Keyed&) = delete;
        ~Keyed();
    };
    static QCoro::Task<QByteArray> readOrCreateKey(CacheManager store, QString keyName);

    CacheManager m_store;
    QString m_keyName;
    std::shared_ptr<Keyed> m_keyed = std::make_shared<Keyed>();
};

} // namespace zarvo
