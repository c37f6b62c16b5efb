#pragma once

#include "features/employee_scanner/domain/employee_scanner_repository.h"

#include <memory>

namespace zarvo {

class ScannerDataSource;

// Over the remote data source. Every error becomes a Failure: a REST client
// exception keeps its class and status (the network icon for a
// ConnectionException); anything else (a card that does not decode or breaks
// its bounds, an unsuccessful envelope) becomes a WrongResponseTypeException
// holding the error's text in both languages. A scanned code that the error
// repeats is replaced there by its length, since failures are logged.
// Nothing is retried or reported here.
class EmployeeScannerRepositoryImpl final : public EmployeeScannerRepository {
public:
    explicit EmployeeScannerRepositoryImpl(std::shared_ptr<ScannerDataSource> source);

    QCoro::Task<Result<ScanEntry>> resolveScan(ResolveScanParams params) override;
    QCoro::Task<Result<QUrl>> actionUrl(CodeActionParams params) override;

    // The signed link when it is an https address (any host, any expiry);
    // none for anything else.
    [[nodiscard]] static std::optional<QUrl> signedLinkOf(const QString& webUrl);

private:
    std::shared_ptr<ScannerDataSource> m_source;
};

} // namespace zarvo
