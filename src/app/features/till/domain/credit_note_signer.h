#pragma once

// The till's e-invoicing as a return's credit note meets it: the check a
// credit note must pass, the signing keys and the signature. The till
// registers it over its one door to e-invoicing; the returns read it
// through this interface.

#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/return_request.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SqlExecutor;
struct PosSession;

class CreditNoteSigner {
public:
    virtual ~CreditNoteSigner() = default;
    // The active tenant's signing keys, read before a transaction opens.
    virtual QCoro::Task<SigningKeys> keys() = 0;
    // Before a return is submitted (with its request) or before one is
    // started (without: a placeholder credit note probes the unit): the
    // refusal a credit note would meet, or none when it may go on.
    virtual QCoro::Task<std::optional<ZatcaRefused>> checkReturn(QDateTime now, std::optional<ReturnRequest> request) = 0;
    // Signs the return's credit note under `returnUuid` inside `on`. None
    // when the unit sells unsigned; the signer's errors propagate. A retry
    // gets the credit note already signed under that uuid, if there is one.
    virtual QCoro::Task<std::optional<SignedDocument>> signReturn(SqlExecutor& on, SigningKeys keys, QDateTime time,
                                                                  QString returnUuid, ReturnRequest request,
                                                                  std::optional<PosSession> session,
                                                                  bool retry = false) = 0;
};

} // namespace zarvo
