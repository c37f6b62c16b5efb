#pragma once

#include "features/till_returns/domain/return_store.h"
#include "features/till_returns/domain/return_submitter.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppDatabase;
class AppSessionReader;
class CreditNoteSigner;
class ReceiptPdfService;
class ThermalPrinterServiceContract;

// The fiscal act of a return: one signed credit note chained after the last
// document of the unit, stored with the return's rows and its outbox
// operation in one transaction, then queued, then printed.
class SubmitReturnUseCase final : public ReturnSubmitter, public std::enable_shared_from_this<SubmitReturnUseCase> {
public:
    using Clock = std::function<QDateTime()>;
    using UuidSource = std::function<QString()>;

    SubmitReturnUseCase(std::shared_ptr<ReturnStore> store, std::shared_ptr<CreditNoteSigner> zatcaSale,
                        Clock trustedNow, AppSessionReader& session, std::shared_ptr<ReceiptPdfService> receiptPdf,
                        std::shared_ptr<ThermalPrinterServiceContract> printer, std::function<void()> onQueued,
                        UuidSource newUuid = {});
    // Over the device's database, stored through the returns' store.
    SubmitReturnUseCase(AppDatabase& database, std::shared_ptr<CreditNoteSigner> zatcaSale, Clock trustedNow,
                        AppSessionReader& session, std::shared_ptr<ReceiptPdfService> receiptPdf,
                        std::shared_ptr<ThermalPrinterServiceContract> printer, std::function<void()> onQueued,
                        UuidSource newUuid = {});

    QCoro::Task<std::optional<ZatcaRefused>> check() override;
    QCoro::Task<ReturnOutcome> submit(ReturnRequest request) override;
    QCoro::Task<bool> reprint(ReceiptData receipt) override;
    QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString creditNoteNumber) override;

    // A random version-4 UUID, lower case, without braces.
    [[nodiscard]] static QString randomUuid();
    // Throws ReturnNotRecorded when the request cannot be a return: no line,
    // a pick outside 1 to its units left, a reason outside 1 to 500
    // characters, a total above what the invoice may still be credited, or
    // refunds that do not add up to the total.
    static void checkRequest(const ReturnRequest& request);

private:
    QCoro::Task<ReturnOutcome> submitOwned(ReturnRequest request);
    // Whether the return is on disk; none when that cannot be read.
    QCoro::Task<std::optional<bool>> isStored(QString returnUuid);

    // The attempt whose commit failed without it being known whether it was
    // stored: a retry of the same request resumes under its uuid.
    struct Unsettled {
        ReturnRequest request;
        QString uuid;
    };

    std::shared_ptr<ReturnStore> m_store;
    std::shared_ptr<CreditNoteSigner> m_zatcaSale;
    Clock m_now;
    AppSessionReader& m_session;
    std::shared_ptr<ReceiptPdfService> m_receiptPdf;
    std::shared_ptr<ThermalPrinterServiceContract> m_printer;
    std::function<void()> m_onQueued;
    UuidSource m_newUuid;
    std::optional<Unsettled> m_unsettled;
};

} // namespace zarvo
