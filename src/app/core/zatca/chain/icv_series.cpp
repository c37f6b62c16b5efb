/*
 * Two stateless rules for a unit's chain: what a certificate means for the current series, and how
 * series and counter become an invoice number.
 */
#include "core/zatca/chain/icv_series.h"

namespace zarvo {

QString toString(SeriesStep step)
{
    switch (step) {
    case SeriesStep::same:
        return QStringLiteral("SeriesStep.same");
    case SeriesStep::adopt:
        return QStringLiteral("SeriesStep.adopt");
    case SeriesStep::openNext:
        return QStringLiteral("SeriesStep.openNext");
    case SeriesStep::unsupported:
        break;
    }
    return QStringLiteral("SeriesStep.unsupported");
}

SeriesStep IcvSeries::next(const QString& certificateFingerprint, bool restartAnnounced,
                           const std::optional<QString>& seriesFingerprint)
{
    // Tested before the restart flag: a series already bound to this certificate stays put while a
    // restart is announced, where the next test would answer openNext on every call.
    if (seriesFingerprint && *seriesFingerprint == certificateFingerprint) {
        return SeriesStep::same;
    }
    if (restartAnnounced) {
        return SeriesStep::openNext;
    }
    if (!seriesFingerprint) {
        return SeriesStep::adopt;
    }
    return SeriesStep::unsupported;
}

QString IcvSeries::invoiceNumberFor(qint64 icv, const QString& prefix, qint64 series)
{
    // Zero and negative series also take the short form.
    if (series <= 1) {
        return prefix + u'-' + QString::number(icv);
    }
    return prefix + QStringLiteral("-S") + QString::number(series) + u'-' + QString::number(icv);
}

} // namespace zarvo
