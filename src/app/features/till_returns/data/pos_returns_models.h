#pragma once

// The back-end's answer for a sale a return starts from, decoded under the
// wire rules of core/sync/dtos/wire_decoding.h (a missing key and null are
// the same, a required value that is absent fails the whole decode, scalars
// are read leniently). "Any" fields keep their JSON value as it came; the
// mapping to entities converts them.

#include "core/helpers/json.h"
#include "features/till_returns/domain/entities/returnable_sale.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

#define ZARVO_RETURNS_MODEL(Name)                                                                                      \
    [[nodiscard]] static Name fromJson(const Json& json);                                                              \
    [[nodiscard]] Json toJson() const;                                                                                 \
    [[nodiscard]] QString toString() const;                                                                            \
    bool operator==(const Name&) const = default;

struct PosSaleCustomerModel {
    std::optional<QString> fullName;
    std::optional<QString> phoneNumber;
    ZARVO_RETURNS_MODEL(PosSaleCustomerModel)
};

struct PosSalePaymentModel {
    std::optional<QString> paymentMethod;
    std::optional<Json> amount;
    std::optional<QString> cardScheme;
    std::optional<QString> lastFourDigitsOfCardNumber;
    ZARVO_RETURNS_MODEL(PosSalePaymentModel)
};

struct PosSaleOrderModel {
    QString uuid;
    std::optional<QString> referenceNumber;
    std::optional<QString> createdAt;
    std::optional<Json> totalPrice;
    std::optional<Json> locationDeviceId;
    std::optional<PosSaleCustomerModel> customer;
    std::vector<PosSalePaymentModel> payments;
    ZARVO_RETURNS_MODEL(PosSaleOrderModel)
};

struct PosCreditNoteModel {
    QString invoiceNumber;
    std::optional<QString> issuedAt;
    std::optional<QString> zatcaStatus;
    std::optional<Json> totalAmount;
    ZARVO_RETURNS_MODEL(PosCreditNoteModel)
};

struct ReturnableLineModel {
    qint64 lineNumber = 0;
    QString description;
    double quantity = 0;
    double returnedQuantity = 0;
    double returnableQuantity = 0;
    double unitPrice = 0;
    double taxRate = 0;
    double totalAmount = 0;
    std::optional<qint64> itemId;
    std::optional<double> discountAmount;
    std::optional<bool> isFree;
    std::optional<double> taxableAmount;
    std::optional<QString> taxCategory;
    std::optional<QString> taxExemptionReasonCode;
    std::optional<QString> taxExemptionReason;
    std::optional<double> taxAmount;
    ZARVO_RETURNS_MODEL(ReturnableLineModel)
};

struct ReturnableInvoiceModel {
    QString invoiceUuid;
    QString invoiceNumber;
    QString documentType;
    bool creditableAtTill = false;
    double remainingCreditable = 0;
    std::vector<ReturnableLineModel> lines;
    std::optional<QString> zatcaStatus;
    ZARVO_RETURNS_MODEL(ReturnableInvoiceModel)
};

struct PosSaleResponse {
    PosSaleOrderModel order;
    std::vector<ReturnableInvoiceModel> invoices;
    std::vector<PosCreditNoteModel> creditNotes;
    ZARVO_RETURNS_MODEL(PosSaleResponse)
};

#undef ZARVO_RETURNS_MODEL

// The sale of a response, folded with this device's returns the server does
// not list yet; none when the response lists no invoice. Throws
// std::invalid_argument for a number text that does not parse or an amount
// no halalas can hold.
[[nodiscard]] std::optional<ReturnableSale> returnableSaleOf(const PosSaleResponse& response,
                                                             const std::vector<LocalReturn>& localReturns,
                                                             std::optional<qint64> openSessionDeviceId);

} // namespace zarvo
