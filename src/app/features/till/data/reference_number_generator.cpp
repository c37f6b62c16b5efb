/*
 * Mints sale references made of the local date, the location code joined to a device tag, and a
 * running sequence number. The prefix comes from the session snapshot and the clock; the next
 * number is one above the highest found in the orders table, the zatca_documents table and the
 * last reference the caller says it minted. Nothing is reserved here: until a reference is stored
 * or passed back as the last minted one, asking again yields the same number.
 */
#include "features/till/data/reference_number_generator.h"

#include "core/components/database/typed/sql_executor.h"
#include "core/logging/logger.h"
#include "features/till/domain/sale_session.h"

#include <stdexcept>

namespace zarvo {

namespace {

// Length of the yyyyMMdd date that opens a prefix; it must change together with that format, since
// the search across days cuts the date off by this length.
constexpr int kDateLength = 8;
// The tag is a marker letter and eight characters, so the location code is
// always what precedes the last nine characters of the middle part.
constexpr int kTagBodyLength = 8;
constexpr QChar kDeviceIdMarker = u'D';
constexpr QChar kDeviceUuidMarker = u'U';

// Keeps ASCII letters and digits only, in upper case. This also keeps % and _ out of the prefix,
// where they would act as wildcards in the LIKE pattern.
QString lettersAndDigits(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            kept.append(c);
        }
    }
    return kept.toUpper();
}

// Reads what follows the prefix by length alone, so the caller must have checked that the prefix
// matches: "000007" gives 7, while empty, non-numeric or negative text gives 0.
qint64 sequenceAfter(const QString& reference, const QString& prefix)
{
    bool ok = false;
    const qint64 sequence = reference.mid(prefix.size()).toLongLong(&ok);
    return ok && sequence > 0 ? sequence : 0;
}

} // namespace

// The session reader is kept by reference and must outlive the generator.
ReferenceNumberGenerator::ReferenceNumberGenerator(AppSessionReader& session, std::function<QDateTime()> now)
    : m_session(session), m_now(std::move(now))
{
}

QString ReferenceNumberGenerator::deviceTag(const AppSessionSnapshot& snapshot)
{
    // The back-end's numeric id, zero-padded; else the start of the uuid.
    // The markers keep an id from ever reading as a uuid's start.
    if (snapshot.deviceId) {
        const QString id = snapshot.deviceId->trimmed();
        // An id longer than eight characters is refused rather than cut, as cutting could give two
        // devices the same tag. The id "42" becomes "D00000042".
        bool numeric = !id.isEmpty() && id.size() <= kTagBodyLength;
        for (const QChar c : id) {
            numeric = numeric && c >= u'0' && c <= u'9';
        }
        if (numeric) {
            return kDeviceIdMarker + id.rightJustified(kTagBodyLength, u'0');
        }
    }
    const QString uuid = lettersAndDigits(snapshot.deviceUuid).left(kTagBodyLength);
    // Too few usable characters give an empty tag, which prefix() turns into an exception.
    if (uuid.size() < kTagBodyLength) {
        return {};
    }
    return kDeviceUuidMarker + uuid;
}

QString ReferenceNumberGenerator::prefix() const
{
    const AppSessionSnapshotPtr snapshot = m_session.sessionSnapshot();
    QString code;
    if (snapshot && snapshot->boundLocation && !snapshot->boundLocation->code.isEmpty()) {
        code = snapshot->boundLocation->code;
    } else {
        logger().error(QStringLiteral("Order reference prefixed with the fallback \"POS\" — no bound location. "
                                      "References from different locations will collide."));
        code = QString::fromLatin1(kFallbackCode);
    }
    // Two tills counting the same sequence under one prefix would mint one
    // reference for two sales: without the device's tag nothing is minted.
    const QString tag = snapshot ? deviceTag(*snapshot) : QString();
    if (tag.isEmpty()) {
        throw std::runtime_error("no device identity to tag the sale reference with");
    }
    // The day changes at local midnight, not at UTC midnight, and with it the daily sequence.
    return m_now().toLocalTime().toString(QStringLiteral("yyyyMMdd")) + u'-' + lettersAndDigits(code) + tag + u'-';
}

QCoro::Task<qint64> ReferenceNumberGenerator::maxSequenceFor(SqlExecutor& on, QString prefix, bool restartsDaily,
                                                             std::optional<QString> lastMinted)
{
    // Any date matches when the sequence runs on across days.
    const QString pattern =
        (restartsDaily ? prefix : QString(kDateLength, u'_') + prefix.mid(kDateLength)) + u'%';
    // SUBSTR counts from 1, so after a prefix of 22 characters the sequence starts at 23. Only
    // this computed number is joined into the SQL; the patterns are bound as parameters.
    const QString start = QString::number(prefix.size() + 1);
    const QString sql = QStringLiteral("SELECT MAX(seq) AS max_seq FROM (SELECT CAST(SUBSTR(uuid, ") + start
                        + QStringLiteral(") AS INTEGER) AS seq FROM orders WHERE uuid LIKE ? UNION ALL SELECT "
                                         "CAST(SUBSTR(order_uuid, ")
                        + start + QStringLiteral(") AS INTEGER) FROM zatca_documents WHERE order_uuid LIKE ?)");
    const db::QueryResult result = co_await on.select(db::Statement(sql, {pattern, pattern}));
    qint64 stored = 0;
    if (!result.isEmpty()) {
        // MAX over no matching rows is null, which counts as 0, so the first sale gets number 1.
        stored = db::read<qint64>(result.at(0, 0)).value_or(0);
    }
    qint64 minted = 0;
    if (lastMinted && lastMinted->size() > prefix.size()) {
        // When the sequence runs on across days, both sides are compared without their dates, so a
        // reference minted yesterday still counts.
        const bool samePrefix = restartsDaily ? lastMinted->startsWith(prefix)
                                              : lastMinted->mid(kDateLength).startsWith(prefix.mid(kDateLength));
        if (samePrefix) {
            minted = sequenceAfter(*lastMinted, prefix);
        }
    }
    // Taking the larger of the two covers a reference that was minted but is not yet in either
    // table.
    co_return std::max(stored, minted);
}

QCoro::Task<QString> ReferenceNumberGenerator::next(SqlExecutor& on, std::optional<QString> lastMinted, bool restartsDaily)
{
    // The prefix is taken once, so the number searched for and the reference returned share one
    // date even if midnight passes during the query.
    const QString current = prefix();
    const qint64 highest = co_await maxSequenceFor(on, current, restartsDaily, std::move(lastMinted));
    // Padded to six digits but not limited to them: a highest of 41 gives 000042, and 999999 is
    // followed by 1000000.
    co_return current + QStringLiteral("%1").arg(highest + 1, 6, 10, QLatin1Char('0'));
}

// Gives the highest number used today under this device's prefix, not the next free one, and fails
// like next() when the device has no tag.
QCoro::Task<qint64> ReferenceNumberGenerator::lastSequence(SqlExecutor& on)
{
    co_return co_await maxSequenceFor(on, prefix(), true);
}

} // namespace zarvo
