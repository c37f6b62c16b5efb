/*
 * Defines what is shown about one order's invoice and about invoices not yet sent. An order's
 * status pairs one server answer, held as a variant, with a reporting state that is worked out
 * independently of it. The backlog warning holds a level and a wait measured against a fixed
 * deadline, and its key is the smaller value to compare when deciding whether a dismissed warning
 * has changed. These are plain values with member-wise equality, built by the free functions at
 * the end.
 */
#pragma once

#include "core/zatca/domain/signed_sale_records.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>
#include <variant>

namespace zarvo {

// OrderInvoiceRecord and UnsentSignedSales are the records the signed-sale
// queue queries of SyncDao fill.

struct InvoiceAccepted {
    bool operator==(const InvoiceAccepted&) const = default;
};
// The resolver builds this only when a code is present; the message may still be empty.
struct InvoiceRefused {
    std::optional<QString> code;
    std::optional<QString> message;
    bool operator==(const InvoiceRefused&) const = default;
};
// Given to a record that is out of the queue with neither an acceptance nor a refusal code.
struct InvoiceNoAnswer {
    bool operator==(const InvoiceNoAnswer&) const = default;
};
struct InvoiceSending {
    bool operator==(const InvoiceSending&) const = default;
};
struct InvoiceNotSent {
    qint64 attempts = 0;
    // Filled only for a failed sending whose retry lies in the future; otherwise empty.
    std::optional<QDateTime> nextRetryAt;
    bool unreachable = false;
    bool operator==(const InvoiceNotSent&) const = default;
};
struct InvoiceWaiting {
    QString heldBy;
    bool operator==(const InvoiceWaiting&) const = default;
};
using InvoiceServerStatus =
    std::variant<InvoiceAccepted, InvoiceRefused, InvoiceNoAnswer, InvoiceSending, InvoiceNotSent, InvoiceWaiting>;

// The value unknown covers both a missing text and one that is not recognised.
enum class InvoiceReporting { pending, reported, reportedWithWarnings, rejected, unknown };

struct OrderInvoiceStatus {
    QString invoiceNumber;
    qint64 icv = 0;
    QString invoiceUuid;
    QDateTime issuedAtUtc;
    // A default-constructed variant holds its first alternative, InvoiceAccepted, so this must be
    // set explicitly. The resolver starts from InvoiceNoAnswer.
    InvoiceServerStatus server;
    InvoiceReporting reporting = InvoiceReporting::unknown;

    bool operator==(const OrderInvoiceStatus&) const = default;
};

enum class UnsentInvoicesLevel { none, info, warning, urgent };

struct UnsentInvoicesWarning {
    static constexpr std::chrono::hours kDeadline{24};

    // Set together with the wait by unsentInvoicesWarning; changing the wait afterwards does not
    // update the level.
    UnsentInvoicesLevel level = UnsentInvoicesLevel::none;
    qint64 count = 0;
    std::chrono::microseconds waited{0};

    // The deadline minus what was waited; negative once passed.
    [[nodiscard]] std::chrono::microseconds left() const { return kDeadline - waited; }
    // True at exactly 24 hours, when the time left is zero and not yet negative.
    [[nodiscard]] bool deadlinePassed() const { return waited >= kDeadline; }
    [[nodiscard]] qint64 hoursLeft() const;
    [[nodiscard]] qint64 hoursWaited() const;

    bool operator==(const UnsentInvoicesWarning&) const = default;
};

// What identifies a warning the cashier dismissed: the strip comes back when
// it changes.
struct UnsentWarningKey {
    UnsentInvoicesLevel level = UnsentInvoicesLevel::none;
    bool deadlinePassed = false;
    bool answered = false;
    std::optional<qint64> hoursLeft; // only at the urgent level

    bool operator==(const UnsentWarningKey&) const = default;
};

// None for no record (the order has no invoice).
[[nodiscard]] std::optional<OrderInvoiceStatus> resolveOrderInvoiceStatus(const std::optional<OrderInvoiceRecord>& record,
                                                                          const QDateTime& now);
[[nodiscard]] InvoiceReporting invoiceReportingFrom(const std::optional<QString>& reportingStatus);
[[nodiscard]] UnsentInvoicesWarning unsentInvoicesWarning(qint64 count, const QDateTime& now,
                                                          const std::optional<QDateTime>& oldest);
// The flag for answered is copied into the key as given, so a change of it alone makes a different
// key.
[[nodiscard]] UnsentWarningKey unsentWarningKey(const UnsentInvoicesWarning& warning, bool answered);

} // namespace zarvo
