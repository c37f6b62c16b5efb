#pragma once

#include "core/services/utc_time_helper.h"

#include <QDateTime>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class PreferencesStore;

// "Now" corrected by the offset between the device clock and time servers,
// measured once per start and kept across restarts. Owned by a shared_ptr:
// a sync still waiting for the time servers when it goes ends without it.
class TrustedTimeService : public std::enable_shared_from_this<TrustedTimeService> {
public:
    static constexpr qint64 kMaxOffsetMs = 3'600'000;
    static constexpr auto kOffsetKey = "trusted_time_offset_ms";
    static constexpr auto kHasSyncedKey = "trusted_time_has_synced";
    static constexpr auto kLastSyncKey = "trusted_time_last_sync_device_ms";

    // Restores the stored offset.
    TrustedTimeService(std::shared_ptr<PreferencesStore> preferences,
                       std::shared_ptr<UtcTimeHelper> helper = std::make_shared<UtcTimeHelper>());

    void restore();
    // The device's local time plus the offset.
    [[nodiscard]] QDateTime now() const;
    // Measures and adopts a plausible offset; never throws (but
    // HandlerCanceled when the service went meanwhile).
    QCoro::Task<void> sync();

    [[nodiscard]] qint64 offsetMs() const { return m_offsetMs; }
    [[nodiscard]] bool hasSynced() const { return m_hasSynced; }
    [[nodiscard]] std::optional<QDateTime> lastSync() const { return m_lastSync; }

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<UtcTimeHelper> m_helper;
    qint64 m_offsetMs = 0;
    bool m_hasSynced = false;
    std::optional<QDateTime> m_lastSync;
};

// The back-end's wall-clock form: Saudi time with the fixed offset, seconds
// precision ("2024-02-01T01:30:05+03:00").
QString backendWallClock(const QDateTime& time);

} // namespace zarvo
