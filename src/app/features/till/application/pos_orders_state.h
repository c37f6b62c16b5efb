#pragma once

// The till's sales in memory: open tabs, each with its cart, payment,
// remembered catalogue selection and stage. Every derived amount is computed
// in whole halalas from the lines and tenders each time it is read.

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/receipt_data.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

enum class PosViewMode { order, payment, collecting };
[[nodiscard]] QString nameOf(PosViewMode mode);

enum class PaymentStatus { idle };

struct OrderState {
    qint64 id = 0;
    std::optional<qint64> draftOrderId;
    // One line per item id, in display order.
    std::vector<PosCartLineEntity> items;
    std::optional<qint64> selectedItem;
    std::optional<PosCustomerEntity> selectedCustomer;
    KeypadMode activeField = KeypadMode::qty;
    QString input;

    [[nodiscard]] const PosCartLineEntity* line(qint64 itemId) const;
    friend bool operator==(const OrderState&, const OrderState&) = default;
    [[nodiscard]] QString toString() const;
};

struct PaymentState {
    std::vector<TenderEntity> tenders; // in the order added, which is also the collection order
    PaymentStatus status = PaymentStatus::idle;
    std::optional<QString> errorMessage;
    QString amountBuffer;
    std::optional<QString> selectedTenderId;
    bool isPreFilled = false;
    int collectionIndex = 0;
    // Compared by identity.
    std::shared_ptr<const ReceiptData> completedReceiptData;
    std::optional<QString> collectionError;
    std::map<qint64, qint64> lockedQuantities;

    friend bool operator==(const PaymentState&, const PaymentState&) = default;
    [[nodiscard]] QString toString() const;
};

struct CatalogViewState {
    std::optional<qint64> selectedCategoryId;
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId;
    std::optional<qint64> preSearchSubCategoryId;
    std::optional<qint64> selectedSubcategoryId;

    friend bool operator==(const CatalogViewState&, const CatalogViewState&) = default;
    [[nodiscard]] QString toString() const;
};

// The sale's amounts, each exact: VAT once per rate over the summed nets.
struct SaleTotals {
    Halalas subtotal;
    Halalas discountTotal;
    Halalas afterDiscount;
    Halalas taxTotal;
    Halalas total;

    friend bool operator==(const SaleTotals&, const SaleTotals&) = default;
};

// The totals of lines (net per rate bucket, one rounding per bucket).
[[nodiscard]] SaleTotals saleTotalsOf(const std::vector<PosCartLineEntity>& lines);

// One tab: a sale being built, paid or collected.
struct SectionState {
    OrderState order;
    PaymentState payment;
    CatalogViewState catalog;
    PosViewMode viewMode = PosViewMode::order;

    [[nodiscard]] static SectionState initial(qint64 id);

    [[nodiscard]] SaleTotals totals() const { return saleTotalsOf(order.items); }
    [[nodiscard]] Halalas subtotal() const { return totals().subtotal; }
    [[nodiscard]] Halalas discountTotal() const { return totals().discountTotal; }
    [[nodiscard]] Halalas afterDiscount() const { return totals().afterDiscount; }
    [[nodiscard]] Halalas taxTotal() const { return totals().taxTotal; }
    [[nodiscard]] Halalas total() const { return totals().total; }

    [[nodiscard]] Halalas tenderedAmount() const;
    // Negative when more was tendered than the total.
    [[nodiscard]] Halalas remaining() const;
    [[nodiscard]] std::vector<TenderEntity> collectedTenders() const;
    [[nodiscard]] Halalas outstanding() const;
    // The most the card tender may carry: the total less every other
    // tender, never below 0.
    [[nodiscard]] Halalas cardCapFor(const QString& tenderId) const;
    [[nodiscard]] bool hasLockedPayments() const;
    // Cash the cashier confirmed as received on a sale not completed yet
    // (a collection cancelled after its cash step): it is in the drawer.
    [[nodiscard]] Halalas confirmedCash() const;
    [[nodiscard]] std::vector<TenderEntity> unresolvedCardTenders() const;
    [[nodiscard]] bool hasUnresolvedCardPayment() const { return !unresolvedCardTenders().empty(); }
    [[nodiscard]] bool hasPendingTender() const;
    [[nodiscard]] bool canValidate() const;
    [[nodiscard]] int lineCount() const { return int(order.items.size()); }

    friend bool operator==(const SectionState&, const SectionState&) = default;
    [[nodiscard]] QString toString() const;
};

struct PosOrdersState {
    std::vector<SectionState> tabs; // new tabs go in front
    int activeTabIndex = 0;
    bool catalogView = true;

    [[nodiscard]] bool hasTabs() const { return !tabs.empty(); }
    // Callers test hasTabs first.
    [[nodiscard]] const SectionState& activeTab() const { return tabs.at(size_t(activeTabIndex)); }
    [[nodiscard]] bool switchingLocked() const;

    friend bool operator==(const PosOrdersState&, const PosOrdersState&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
