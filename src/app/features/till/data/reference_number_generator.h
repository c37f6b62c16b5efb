#pragma once

#include "core/cache/preferences_dao.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionReader;
class SqlExecutor;
class AppSessionSnapshot;

// The two preference entries that steer and guard the reference sequence.
class PosReferencePrefs {
public:
    static constexpr auto kRestartsDailyKey = "pos.reference_restarts_daily";
    static constexpr auto kLastMintedKey = "pos.reference_last_minted";

    explicit PosReferencePrefs(std::shared_ptr<PreferencesDao> preferences) : m_preferences(std::move(preferences)) {}

    [[nodiscard]] TypedEntry<bool> restartsDaily() const
    {
        return m_preferences->boolEntry(QString::fromLatin1(kRestartsDailyKey));
    }
    [[nodiscard]] TypedEntry<QString> lastMinted() const
    {
        return m_preferences->stringEntry(QString::fromLatin1(kLastMintedKey));
    }
    // True when nothing is stored.
    [[nodiscard]] bool restartsDailyOrDefault() const { return restartsDaily().read().value_or(true); }

private:
    std::shared_ptr<PreferencesDao> m_preferences;
};

// Mints the reference number of a completed sale: the sale's identity
// everywhere (order uuid, idempotency key, e-invoice order uuid, receipt).
//
//   20250131-RYD01D00000007-000042   date - location code + device tag - sequence
//
// The device tag keeps two tills of one location apart: each counts its own
// sequence, and without the tag both would mint the same reference, which
// the back-end takes as a replay of the first sale and drops. The tag has a
// fixed width, so a code and a tag never read as another code and tag.
class ReferenceNumberGenerator {
public:
    static constexpr auto kFallbackCode = "POS";

    // `now`: the trusted current time.
    ReferenceNumberGenerator(AppSessionReader& session, std::function<QDateTime()> now);

    // "yyyyMMdd-CODETAG-" for now and the bound location. Throws when the
    // session names no device (no tag), rather than mint an untagged one.
    [[nodiscard]] QString prefix() const;
    // The device's tag, nine characters: "D" and its numeric back-end id
    // zero-padded to eight digits, else "U" and the first eight letters and
    // digits of its uuid, upper case; empty when neither is usable.
    [[nodiscard]] static QString deviceTag(const AppSessionSnapshot& snapshot);

    // The next reference. Run it on the transaction that stores the sale,
    // so two finalisations cannot take the same sequence.
    QCoro::Task<QString> next(SqlExecutor& on, std::optional<QString> lastMinted, bool restartsDaily);
    // The highest sequence in use for the prefix (stored orders, e-invoice
    // documents and the last reference this device minted); 0 when none.
    static QCoro::Task<qint64> maxSequenceFor(SqlExecutor& on, QString prefix, bool restartsDaily,
                                              std::optional<QString> lastMinted = std::nullopt);
    // Today's highest sequence for the current prefix (tab numbers start above it).
    QCoro::Task<qint64> lastSequence(SqlExecutor& on);

private:
    AppSessionReader& m_session;
    std::function<QDateTime()> m_now;
};

} // namespace zarvo
