#pragma once

#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/fiscal_snapshot.h"
#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_key_store.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Database;
class EgsUnitStore;
class SqlExecutor;
struct ZatcaUnit;

// Why a sale may not be sold; the till shows a text per member.
enum class ZatcaRefusal {
    unitStopped,
    registering,
    certificateMissing,
    keyMissing,
    keyMismatch,
    certificateChanged,
    renewalInProgress,
    clockAhead,
    saleInvalid,
    sellerVatMismatch,
};
[[nodiscard]] QString memberName(ZatcaRefusal reason);

struct ZatcaSellUnsigned {
    bool operator==(const ZatcaSellUnsigned&) const = default;
};
struct ZatcaSellSigned {
    bool operator==(const ZatcaSellSigned&) const = default;
};
struct ZatcaRefused {
    ZatcaRefusal reason = ZatcaRefusal::unitStopped;
    QString detail;
    QStringList problems;

    // "ZatcaRefused(clockAhead, 150[])"
    [[nodiscard]] QString toString() const;
    bool operator==(const ZatcaRefused&) const = default;
};
// The answer to a sale before payment.
using ZatcaCheckout = std::variant<ZatcaSellUnsigned, ZatcaSellSigned, ZatcaRefused>;
[[nodiscard]] QString toString(const ZatcaCheckout& checkout);

// The unit's key texts, read from the secure store before any transaction
// holds the connection: a keyring that prompts or stalls must never keep
// every other statement of the till waiting.
struct SigningKeys {
    std::optional<QString> tenantId;
    QString environment;
    std::optional<QString> deviceCode;
    std::optional<QString> active;
    std::optional<QString> pending;
    bool read = false; // false when the unit did not call for keys
};

// A sale or return to be signed at finalisation.
struct SaleToSign {
    QDateTime issuedAt; // the instant written into the invoice and the signature
    QString orderUuid; // the sale's reference number
    FiscalSnapshot snapshot;
    ZatcaSellerParty seller;
    std::optional<QString> tenantId;
    ZatcaDocumentKind kind = ZatcaSaleInvoice{};
    bool retry = false; // finalisation repeated for the same order
};

// Where every sale and return meets e-invoicing: may it be sold, signed or
// not (check, before payment), and the signing itself (sign, at
// finalisation), chained and stored in one transaction.
class ZatcaSaleSigner {
public:
    ZatcaSaleSigner(Database& database, EgsUnitStore& units, ZatcaKeyStore keys, ChainLedger& ledger);

    QCoro::Task<ZatcaCheckout> check(QDateTime issuedAt, FiscalSnapshot snapshot, ZatcaSellerParty seller,
                                     std::optional<QString> tenantId, ZatcaDocumentKind kind = ZatcaSaleInvoice{});

    // The key texts the tenant's unit signs with. A caller that signs inside
    // a transaction of its own reads them before opening it.
    QCoro::Task<SigningKeys> keysFor(std::optional<QString> tenantId);

    // Signs in the signer's own transaction: the stored document, or none
    // when the sale is sold unsigned. Throws (having stored nothing) when
    // the sale may not be signed after all.
    QCoro::Task<std::optional<SignedDocument>> sign(SaleToSign sale);
    // The same inside `on` (the caller's transaction: a savepoint there),
    // with keys read beforehand by keysFor.
    QCoro::Task<std::optional<SignedDocument>> sign(SaleToSign sale, SigningKeys keys, SqlExecutor& on);

    [[nodiscard]] static QString documentTypeOf(const ZatcaDocumentKind& kind);

private:
    struct Decision;
    QCoro::Task<SigningKeys> readKeys(const std::optional<ZatcaUnit>& unit, std::optional<QString> tenantId);
    // `buildsTrial`: the sale's invoice is built once at a trial position to
    // find what would refuse it (checkout); signing builds the real one and
    // refuses the same way, so it skips the trial.
    [[nodiscard]] Decision decide(const std::optional<ZatcaUnit>& unit, const SigningKeys& keys,
                                  const QDateTime& issuedAt, const FiscalSnapshot& snapshot,
                                  const ZatcaSellerParty& seller, const ZatcaDocumentKind& kind,
                                  const std::optional<QString>& tenantId, bool buildsTrial) const;

    Database& m_database;
    EgsUnitStore& m_units;
    ZatcaKeyStore m_keys;
    ChainLedger& m_ledger;
};

} // namespace zarvo
