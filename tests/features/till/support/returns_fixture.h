#pragma once

// What the returns tests share: the sale fixture's real database file,
// keyring and signer; the development back-end over HTTPS with the sync
// engine pushing to it; a till session the back-end opened; the returns'
// lookup and submitter as the container builds them; the till's receipt
// renderer and the printing service over the platform's recording stand-in.

#include "core/cache/preferences_store.h"
#include "core/sync/engine/sync_engine.h"
#include "core/helpers/service_locator.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till_returns/application/pos_return_bloc.h"
#include "features/till_returns/application/submit_return_use_case.h"
#include "features/till_returns/data/pos_returns_remote_data_source.h"
#include "features/till_returns/data/pos_returns_repository_impl.h"
#include "features/till_returns/domain/return_composer.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "online_till.h"
#include "sale_fixture.h"
#include "features/till/view/receipt_pdf_service.h"
#include "support/fakes/recording_printing.h"

#include <memory>

namespace zarvo::test {

class ReturnsTest : public SaleTest {
protected:
    static constexpr qint64 kThisDevice = 31;

    ReturnsTest();
    ~ReturnsTest() override;

    // The back-end opens a till session for `device`; the till stores it
    // with its token. Returns the token.
    QString openTillSession(qint64 device = kThisDevice);
    // The sync engine over this database and the back-end; the order and
    // return writes wake its push from now on.
    void startSync();
    // Waits until the outbox is empty and the push idle.
    bool pushed();
    // A signed sale of the seeded items (id, price, VAT %, units), paid by
    // the tenders (method, amount), made through the till's holder and
    // finalised.
    FinalizedSale sell(std::initializer_list<std::tuple<qint64, double, double, qint64>> lines,
                 std::initializer_list<std::pair<QString, double>> tenders);
    // A printer the service sends receipts to.
    void configurePrinter();

    [[nodiscard]] Result<ReturnableSale> find(const QString& text);
    [[nodiscard]] ReturnableSale found(const QString& text);
    // A return holder over the lookup and submitter.
    [[nodiscard]] std::shared_ptr<PosReturnBloc> holder();
    // A holder that found the sale by `text` and holds the picks (line
    // number, units) and a typed reason.
    [[nodiscard]] std::shared_ptr<PosReturnBloc> composed(const QString& text,
                                                          std::initializer_list<std::pair<qint64, qint64>> picks,
                                                          const QString& reason = QStringLiteral("Damaged"));
    // The request such a holder would submit, refunds as it splits them.
    [[nodiscard]] ReturnRequest requestFor(const QString& text, std::initializer_list<std::pair<qint64, qint64>> picks,
                                           const QString& reason = QStringLiteral("Damaged"));
    ReturnOutcome submit(ReturnRequest request) { return waitFor(submitter->submit(std::move(request))); }

    OnlineTill online;
    std::unique_ptr<devbackend::DevBackend>& backend = online.backend;
    std::unique_ptr<SyncEngine> engine;
    QString sessionToken;
    TempDir printDir;
    RecordingPrintingScope printing;
    std::shared_ptr<PreferencesStore> printStore;
    std::shared_ptr<PrinterConfigPreferences> printSettings;
    std::shared_ptr<ThermalPrinterServiceImpl> printer;
    std::shared_ptr<ReceiptPdfService> receiptPdf = std::make_shared<ReceiptPdfServiceImpl>();
    std::unique_ptr<ServiceLocator> locator;
    std::shared_ptr<PosReturnsRemoteDataSource> remote;
    std::shared_ptr<PosReturnsRepositoryImpl> returns;
    std::shared_ptr<FindReturnableSaleUseCase> findSale;
    std::shared_ptr<SubmitReturnUseCase> submitter;
    // Times the submitter woke the push.
    int queued = 0;

private:
    void buildReturns();
};

} // namespace zarvo::test
