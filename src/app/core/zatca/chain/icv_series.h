#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// What a unit's certificate means for the invoice-counter series it signs in.
enum class SeriesStep {
    same, // the series was opened under this certificate
    adopt, // the series has no certificate yet: bind it to this one
    openNext, // the back-end announced a chain restart: series + 1 from ICV 1
    unsupported, // another certificate with no restart announced: no signing
};
[[nodiscard]] QString toString(SeriesStep step);

// The numbering rules of a unit's chain.
class IcvSeries {
public:
    // The marker a series carries while the back-end has announced that the
    // chain restarts with a certificate not received yet.
    static constexpr auto kAwaitingNewCertificate = "awaiting-new-certificate";

    [[nodiscard]] static SeriesStep next(const QString& certificateFingerprint, bool restartAnnounced,
                                         const std::optional<QString>& seriesFingerprint);

    // "INV-7" in series 1, "INV-S2-1" from series 2 on; decimal, no padding.
    [[nodiscard]] static QString invoiceNumberFor(qint64 icv, const QString& prefix, qint64 series);
};

} // namespace zarvo
