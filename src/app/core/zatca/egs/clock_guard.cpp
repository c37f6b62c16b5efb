/*
 * Measures how far the invoice time is ahead of the server time and answers with a verdict: pass,
 * pass with a warning, or refuse. A device running behind gets a negative skew and passes without
 * a note.
 */
#include "core/zatca/egs/clock_guard.h"

namespace zarvo {

// Division drops the fraction towards zero: 119999 ms reads as 119, and -1500 ms as -1.
qint64 ClockVerdict::seconds() const { return skew.count() / 1000; }

QString ClockVerdict::toString() const
{
    return QStringLiteral("ClockVerdict(") + QString::number(seconds()) + QStringLiteral("s, maySign: ") +
           (maySign ? QStringLiteral("true") : QStringLiteral("false")) +
           (note.isEmpty() ? QString() : QStringLiteral(", ") + note) + u')';
}

ClockVerdict ClockGuard::check(const QDateTime& invoiceTime, const std::optional<QDateTime>& serverNow)
{
    // Without a server time there is nothing to compare, so signing stays allowed and the note
    // carries the doubt.
    if (!serverNow) {
        return ClockVerdict{std::chrono::milliseconds(0), true,
                            QStringLiteral("The server clock has not been read and NTP has never synced. Invoice "
                                           "timestamps are the device clock as-is.")};
    }
    const std::chrono::milliseconds skew(invoiceTime.toMSecsSinceEpoch() - serverNow->toMSecsSinceEpoch());
    ClockVerdict verdict{skew, true, {}};
    const QString seconds = QString::number(verdict.seconds());
    // Compared in milliseconds, so 119999 ms still only warns and 120000 ms refuses. The higher
    // limit comes first because such a skew also passes kWarnAt.
    if (skew >= kRefuseAt) {
        verdict.maySign = false;
        verdict.note = QStringLiteral("This device is ") + seconds +
                       QStringLiteral(" seconds ahead of the server. ZATCA rejects an invoice dated more than ") +
                       QString::number(300) +
                       QStringLiteral(" seconds in the future, and a rejected invoice cannot be re-issued under the "
                                      "same number. Correct the device clock before selling.");
    } else if (skew >= kWarnAt) {
        verdict.note = QStringLiteral("This device is ") + seconds +
                       QStringLiteral(" seconds ahead of the server. Still within tolerance, but correct it soon.");
    }
    return verdict;
}

} // namespace zarvo
