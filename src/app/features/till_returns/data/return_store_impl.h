#pragma once

#include "features/till_returns/domain/return_store.h"

namespace zarvo {

class AppDatabase;
class AppSessionReader;

// Returns over this device's database: the pos_sessions row, the
// pos_returns rows with their lines and refunds, and the outbox.
class ReturnStoreImpl final : public ReturnStore {
public:
    ReturnStoreImpl(AppDatabase& database, const AppSessionReader& session);

    QCoro::Task<std::optional<ReturnTill>> openTill() override;
    QCoro::Task<RecordedReturn> record(ReturnToRecord entry, std::shared_ptr<CreditNoteSigner> signer) override;
    QCoro::Task<bool> isStored(QString returnUuid) override;
    QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString creditNoteNumber) override;

private:
    AppDatabase& m_database;
    const AppSessionReader& m_session;
};

} // namespace zarvo
