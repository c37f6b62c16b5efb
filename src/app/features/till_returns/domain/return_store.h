#pragma once

// A return as this device stores it: the open till session it is recorded
// under, the one transaction that chains its credit note after the unit's
// last document and stores it with its lines, refunds and outbox operation,
// and the credit notes stored here.

#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/credit_note_signer.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/domain/return_request.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct PosSession;

// A submission refused before anything was written: no till session, a
// request that does not add up, units this till already gave back, or a
// credit note the unit would not sign.
class ReturnNotRecorded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The open till session a return is recorded under.
struct ReturnTill {
    qint64 sessionId = 0;
    std::optional<qint64> cashierId;
    std::optional<QString> crNumber;
    std::optional<QString> vatNumber;
    // The stored session as the credit note's signer takes it.
    std::shared_ptr<const PosSession> row;
};

struct ReturnToRecord {
    QString uuid;
    // An earlier attempt under this uuid may have been committed: when it
    // was, its credit note is the one and nothing is signed or written again.
    bool resumed = false;
    // The instant of the signature and of the row.
    QDateTime time;
    ReturnRequest request;
    ReturnTill till;
    // The cashier the return is recorded for.
    std::optional<qint64> cashierUserId;
    // Read before the transaction holds the database.
    SigningKeys keys;
};

struct RecordedReturn {
    // The credit note, chained and signed.
    std::optional<SignedDocument> document;
    // The earlier attempt had been committed; nothing was written now.
    bool storedBefore = false;
    // The transaction's failure once every row was written: whether it was
    // committed is then known only from the disk.
    std::exception_ptr unsettled;
};

class ReturnStore {
public:
    virtual ~ReturnStore() = default;

    // The open till session; none without one.
    virtual QCoro::Task<std::optional<ReturnTill>> openTill() = 0;
    // In one transaction: refuses units of a line beyond what was sold less
    // what this till already gave back (ReturnNotRecorded), signs the credit
    // note into the chain with `signer`, and stores the return with its
    // lines, refunds and outbox operation. A failure before every row was
    // written throws and leaves nothing; one after is handed back as
    // `unsettled`.
    virtual QCoro::Task<RecordedReturn> record(ReturnToRecord entry, std::shared_ptr<CreditNoteSigner> signer) = 0;
    // Whether the return is on disk; a read failure reaches the caller.
    virtual QCoro::Task<bool> isStored(QString returnUuid) = 0;
    // The receipt of a credit note stored here; none otherwise.
    virtual QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString creditNoteNumber) = 0;
};

} // namespace zarvo
