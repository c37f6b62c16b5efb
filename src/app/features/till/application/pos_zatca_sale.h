#pragma once

#include "core/helpers/money/vat_class.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/credit_note_signer.h"
#include "features/till/domain/return_request.h"

#include <QMap>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class AppDatabase;
class AppSessionReader;
class SqlExecutor;
struct PosSession;
struct TenantEntity;
class TillSaleStore;

// The till's one door to e-invoicing: turns a sale into the fiscal snapshot
// the sale signer checks before payment and signs at finalisation, with the
// seller's details from the open till session and the active tenant.
class PosZatcaSale : public CreditNoteSigner {
public:
    PosZatcaSale(ZatcaSaleSigner& signer, AppDatabase& database, AppSessionReader& session);

    // Sell unsigned, sell signed, or refused with a reason.
    QCoro::Task<ZatcaCheckout> check(QDateTime now, std::vector<PosCartLineEntity> cartLines,
                                     std::vector<TenderEntity> tenders, Halalas discountTotal, Halalas subtotal,
                                     Halalas taxTotal, Halalas total);
    // The active tenant's signing keys, read before a transaction opens.
    QCoro::Task<SigningKeys> keys() override;
    // Signs inside `on` (a savepoint of the caller's transaction). None when
    // the sale is sold unsigned; throws when it may not be signed.
    QCoro::Task<std::optional<SignedDocument>> sign(SqlExecutor& on, SigningKeys keys,
                                                    std::vector<PosCartLineEntity> cartLines, QDateTime completedAt,
                                                    Halalas discountTotal, QString referenceNumber, bool retry,
                                                    std::optional<PosSession> session, Halalas subtotal,
                                                    Halalas taxTotal, std::vector<TenderEntity> tenders, Halalas total);

    // Before a return is submitted (with its request) or before one is
    // started (without: a placeholder credit note probes the unit): the
    // refusal a credit note would meet, or none when it may go on.
    QCoro::Task<std::optional<ZatcaRefused>> checkReturn(QDateTime now, std::optional<ReturnRequest> request) override;
    // Signs the return's credit note under `returnUuid` inside `on`. None
    // when the unit sells unsigned; the signer's errors propagate. A retry
    // gets the credit note already signed under that uuid, if there is one.
    QCoro::Task<std::optional<SignedDocument>> signReturn(SqlExecutor& on, SigningKeys keys, QDateTime time,
                                                          QString returnUuid, ReturnRequest request,
                                                          std::optional<PosSession> session, bool retry = false) override;

    // The first of two texts that is not empty after trimming, trimmed.
    [[nodiscard]] static QString firstOf(const std::optional<QString>& first, const std::optional<QString>& second);
    // Arabic preferred: a JSON name's "ar", else its "en", else the text as it is.
    [[nodiscard]] static QString invoiceNameOf(const QString& storedName);
    [[nodiscard]] static FiscalSnapshot snapshotOf(const std::vector<PosCartLineEntity>& cartLines,
                                                   const QString& sellerName, const QString& sellerVat,
                                                   const std::vector<TenderEntity>& tenders,
                                                   const QMap<qint64, VatClass>& vatClasses, Halalas discountTotal,
                                                   Halalas subtotal, Halalas taxTotal, Halalas total);
    // Throws PosDecodeException when the branch text is not a JSON object.
    [[nodiscard]] static ZatcaSellerParty sellerPartyOf(const std::optional<PosSession>& session,
                                                        const std::optional<TenantEntity>& tenant);

private:
    ZatcaSaleSigner& m_signer;
    std::shared_ptr<TillSaleStore> m_store;
    AppSessionReader& m_session;
};

} // namespace zarvo
