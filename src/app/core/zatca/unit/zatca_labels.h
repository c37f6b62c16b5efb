#pragma once

#include "core/error/bilingual_text.h"
#include "core/services/flash_presenter.h"
#include "core/zatca/egs/egs_status.h"
#include "core/zatca/egs/onboarding_stage.h"
#include "core/zatca/renewal/renewal_notices.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace zarvo {

struct ZatcaUnitState;

// The tone of a status pill or of the certificate-expiry bar; the screens
// map it to their colours.
enum class ZatcaTone { success, warning, danger, info, neutral };

// The figures of the certificate-expiry bar.
struct CertificateExpiry {
    qint64 days = 0;
    bool expired = false;
    double fraction = 0;
    ZatcaTone tone = ZatcaTone::neutral;
    bool operator==(const CertificateExpiry&) const = default;
};
// Both times in UTC; 60 days and more fill the bar.
[[nodiscard]] CertificateExpiry certificateExpiry(const QDateTime& expiresAt, const QDateTime& now);

struct ZatcaTillStrip {
    QString title;
    std::optional<QString> body;
    bool operator==(const ZatcaTillStrip&) const = default;
};

// Every e-invoicing text the settings and the till show, in English or
// Arabic. Dates and times are written by `writeDate` (the screens pass their
// localised date writer: the instant in device time, the tokens, the
// language's month names).
class ZatcaLabels {
public:
    using DateWriter = std::function<QString(bool arabic, const QDateTime& instant, const QStringList& pieces)>;

    ZatcaLabels(bool arabic, DateWriter writeDate);

    [[nodiscard]] bool isArabic() const { return m_arabic; }

    [[nodiscard]] QString stage(OnboardingStage stage) const;
    [[nodiscard]] QString hint(OnboardingStage stage, const EgsStatus* status) const;
    [[nodiscard]] QString status(OnboardingStage stage, const RenewalView& view,
                                 const std::optional<QDateTime>& expiresAt) const;
    [[nodiscard]] static ZatcaTone statusTone(OnboardingStage stage, const RenewalView& view);
    [[nodiscard]] QString environment(const std::optional<QString>& environment) const;
    [[nodiscard]] std::optional<QString> failure(const ZatcaUnitState& state) const;
    [[nodiscard]] QString clock(std::chrono::milliseconds skew) const;
    [[nodiscard]] QString date(const QDateTime& t) const;
    [[nodiscard]] QString time(const QDateTime& t) const;
    [[nodiscard]] QString timeOrDash(const std::optional<QDateTime>& t) const;

    [[nodiscard]] std::array<QString, 5> timeline() const;
    [[nodiscard]] std::array<QString, 5> timelineShort() const;
    [[nodiscard]] std::optional<QString> timelineLine(const RenewalView& view) const;
    [[nodiscard]] std::optional<QString> codeWindow(const RenewalView& view) const;
    [[nodiscard]] std::optional<QString> lastAnswer(const RenewalView& view) const;

    [[nodiscard]] QString strip(RenewalStrip strip, const RenewalView& view) const;
    [[nodiscard]] ZatcaTillStrip tillStrip(RenewalStrip strip, const RenewalView& view, const QDateTime& now) const;
    [[nodiscard]] static AppFlashStatus stripStatus(RenewalStrip strip);
    [[nodiscard]] QString chip(RenewalChip chip) const;
    [[nodiscard]] QString payNote(const RenewalView& view) const;
    [[nodiscard]] QString pause(const RenewalView& view) const;
    struct Card {
        QString text;
        AppFlashStatus status = AppFlashStatus::info;
        bool operator==(const Card&) const = default;
    };
    [[nodiscard]] std::optional<Card> card(const RenewalView& view) const;

    // The remaining time under the expiry bar ("12 days left", "Expired 1 day ago").
    [[nodiscard]] QString remaining(const CertificateExpiry& expiry) const;
    // A countdown or elapsed clock: "m:ss", negative as zero.
    [[nodiscard]] static QString countdown(std::chrono::milliseconds duration);

private:
    [[nodiscard]] QString pick(const char* en, const char* ar) const;
    [[nodiscard]] const QString& detailOf(const BilingualText& text) const { return m_arabic ? text.ar : text.en; }
    [[nodiscard]] QString runningLine(const RenewalView& view, const QDateTime& now) const;

    bool m_arabic;
    DateWriter m_writeDate;
};

} // namespace zarvo
