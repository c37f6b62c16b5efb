/*
 * Keeps one nonce in the vault together with the time it was saved, and works out from that time
 * how long it has left. save() and remaining() share the entry's two fields and the same clock, so
 * both must change together. remaining() also removes entries that are malformed or out of time.
 */
#include "core/lan/enrollment/enroll_nonce_store.h"

#include "core/helpers/clock.h"
#include "core/helpers/json.h"

namespace zarvo {

QCoro::Task<void> EnrollNonceStore::save(std::optional<QString> nonce) const
{
    if (!nonce || nonce->isEmpty()) {
        co_await clear();
        co_return;
    }
    // The copy lives in the coroutine's frame, so the write does not depend on this store
    // outliving the wait.
    const SecureIdentityVault vault = m_vault;
    // Nonce and time in one entry: a reader never sees a new nonce with an
    // old time.
    const Json entry{{"nonce", nonce->toStdString()}, {"saved_at", clock().nowMillis()}};
    co_await vault.write(kEntry, QString::fromStdString(entry.dump()));
}

QCoro::Task<void> EnrollNonceStore::clear() const
{
    const SecureIdentityVault vault = m_vault;
    co_await vault.remove(kEntry);
}

QCoro::Task<std::optional<std::chrono::milliseconds>> EnrollNonceStore::remaining() const
{
    const SecureIdentityVault vault = m_vault;
    const std::optional<QString> stored = co_await vault.read(kEntry);
    if (!stored) {
        co_return std::nullopt;
    }
    // With exceptions off, text that is not JSON parses to a discarded value, which is not an
    // object and so fails the check below.
    const Json entry = Json::parse(stored->toStdString(), nullptr, false);
    const bool readable = entry.is_object() && entry.contains("nonce") && entry["nonce"].is_string() &&
                          entry.contains("saved_at") && entry["saved_at"].is_number_integer();
    if (!readable) {
        // Not an entry this store wrote: it can never be used.
        co_await vault.remove(kEntry);
        co_return std::nullopt;
    }
    if (entry["nonce"].get<std::string>().empty()) {
        co_return std::nullopt;
    }
    const qint64 savedAt = entry["saved_at"].get<qint64>();
    const qint64 now = clock().nowMillis();
    const qint64 usable = std::chrono::milliseconds(kUsableFor).count();
    // Past this check now - savedAt lies between 0 and 600000, so the subtraction below cannot
    // overflow. Saved at 1000000 and read at 1600000, the nonce still counts, with 0 ms left; one
    // millisecond later it is removed.
    if (now < savedAt || savedAt < now - usable) {
        co_await vault.remove(kEntry);
        co_return std::nullopt;
    }
    co_return std::chrono::milliseconds(usable - (now - savedAt));
}

} // namespace zarvo
