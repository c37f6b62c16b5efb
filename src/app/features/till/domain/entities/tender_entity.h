#pragma once

#include "core/helpers/money/halalas.h"

#include <QString>
#include <optional>

namespace zarvo {

enum class TenderStatus { idle, pending, approved, declined, atRisk };

// The member name, which is also what a tender row stores ("atRisk").
[[nodiscard]] QString nameOf(TenderStatus status);
// Lower-cased: "pending", "approved", "declined"; "atrisk" and "failed" are
// atRisk; anything else (the empty text too) is idle.
[[nodiscard]] TenderStatus parseTenderStatus(const std::optional<QString>& text);
// The label of a stored tender: "Completed" for any tender that is not a
// card, else the card status.
[[nodiscard]] QString localizedTenderStatus(TenderStatus status, bool english, bool isCard);

inline constexpr auto kCardMethod = "Card";
inline constexpr auto kCashMethod = "Cash";
// The key of a completed tender's `meta` that keeps `handedOver` ("150.00").
inline constexpr auto kHandedOverMetaKey = "cash_handed_over";

// One payment of a sale. The amount is whole halalas: an entered amount is
// rounded once, when it is entered.
struct TenderEntity {
    QString id; // for a card tender also the charge's intent id
    QString method; // "Card" is a card; every other method is cash
    Halalas amount;
    TenderStatus status = TenderStatus::idle;
    std::optional<QString> transactionUuid{};
    std::optional<QString> approvalCode{};
    std::optional<QString> cardScheme{};
    std::optional<QString> receiptData{};
    std::optional<QString> meta{};
    // Cash only: what the customer handed over when it was more than the
    // amount kept (the change is the difference). Stored with a completed
    // tender, so that a reprinted receipt shows the change; none for a
    // tender stored before it was kept, or one paid exactly.
    std::optional<Halalas> handedOver{};

    [[nodiscard]] bool isCard() const { return method == QLatin1String(kCardMethod); }
    // A charge whose outcome is unknown: ask the terminal before going on.
    [[nodiscard]] bool needsRecheck() const
    {
        return isCard() && (status == TenderStatus::pending || status == TenderStatus::atRisk);
    }

    friend bool operator==(const TenderEntity&, const TenderEntity&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
