/*
 * Keeps the offset between the time servers and the device clock and adds it to the device clock
 * in now(). The constructor restores the stored offset, so now() can be corrected before the first
 * sync. sync() measures afresh, adopts a plausible result and then stores it; a failed or rejected
 * measurement leaves the earlier offset in use.
 */
#include "core/services/trusted_time_service.h"

#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"

namespace zarvo {

TrustedTimeService::TrustedTimeService(std::shared_ptr<PreferencesStore> preferences,
                                       std::shared_ptr<UtcTimeHelper> helper)
    : m_preferences(std::move(preferences)), m_helper(std::move(helper))
{
    restore();
}

void TrustedTimeService::restore()
{
    const auto read = [this](const char* key) { return m_preferences->get(QString::fromLatin1(key)); };
    // An entry that is absent or of another type leaves its member as it was, at construction an
    // offset of 0 and not synced.
    if (const auto offset = read(kOffsetKey); offset && std::holds_alternative<qint64>(*offset)) {
        m_offsetMs = std::get<qint64>(*offset);
    }
    if (const auto synced = read(kHasSyncedKey); synced && std::holds_alternative<bool>(*synced)) {
        m_hasSynced = std::get<bool>(*synced);
    }
    if (const auto last = read(kLastSyncKey); last && std::holds_alternative<qint64>(*last)) {
        m_lastSync = QDateTime::fromMSecsSinceEpoch(std::get<qint64>(*last), Qt::UTC);
    }
}

QDateTime TrustedTimeService::now() const { return QDateTime::fromMSecsSinceEpoch(clock().nowMillis() + m_offsetMs); }

QCoro::Task<void> TrustedTimeService::sync()
{
    const std::weak_ptr<TrustedTimeService> self = weak_from_this();
    // The query goes on whether or not the service does: its helper stays
    // until it ends.
    const std::shared_ptr<UtcTimeHelper> helper = m_helper;
    const std::shared_ptr<PreferencesStore> preferences = m_preferences;
    try {
        const QDateTime accurate = co_await guardedBy(self, helper->getAccurateUtcTime());
        // Read right after the answer, so that both times stand for the same moment: server
        // 12:00:05 against device 12:00:00 gives +5000 ms.
        const qint64 deviceMs = clock().nowMillis();
        const qint64 offset = accurate.toMSecsSinceEpoch() - deviceMs;
        // An hour either way is the limit, and exactly 3,600,000 ms still passes. A rejected
        // offset changes neither the members nor the store.
        if (offset > kMaxOffsetMs || offset < -kMaxOffsetMs) {
            logger().info(QStringLiteral("Trusted time: an offset of ") + QString::number(offset) +
                          QStringLiteral(" ms was rejected"));
            co_return;
        }
        // All three members are set before the first write suspends, as the service may be gone
        // when it resumes.
        m_offsetMs = offset;
        m_hasSynced = true;
        m_lastSync = QDateTime::fromMSecsSinceEpoch(deviceMs, Qt::UTC);
        // What is stored does not touch the service again.
        co_await preferences->set(QString::fromLatin1(kOffsetKey), PreferencesStore::Value(offset));
        co_await preferences->set(QString::fromLatin1(kHasSyncedKey), PreferencesStore::Value(true));
        co_await preferences->set(QString::fromLatin1(kLastSyncKey), PreferencesStore::Value(deviceMs));
    } catch (const HandlerCanceled&) {
        throw;
    } catch (const AccurateTimeUnavailable& error) {
        logger().info(QStringLiteral("Trusted time: no time source answered (") + QString::fromUtf8(error.what()) +
                      QStringLiteral("); the offset stays as it was"));
    } catch (const std::exception&) {
        // The offset is in use; only its copy for the next start is lost.
        logger().error(QStringLiteral("Trusted time: the measured offset could not be stored"),
                       LoggedError::current());
    }
}

QString backendWallClock(const QDateTime& time)
{
    // The shift is added to the UTC value and the suffix is plain text, so the device's time zone
    // plays no part: 22:30:05 UTC on 31 January 2024 gives 2024-02-01T01:30:05+03:00.
    const QDateTime saudi = time.toUTC().addSecs(3 * 3600);
    return saudi.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral("+03:00");
}

} // namespace zarvo
