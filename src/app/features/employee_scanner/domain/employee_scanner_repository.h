#pragma once

// What the scanner desk asks of the back-end: the card a scanned code
// resolves to, and a short-lived signed link to the record behind a card's
// action. Every call answers a Failure or the value.

#include "core/helpers/json.h"
#include "core/scanner/scanner_result.h"
#include "core/use_case/result.h"
#include "features/employee_scanner/domain/scan_entry.h"

#include <QUrl>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct ResolveScanParams {
    ScannerResult result;

    // {"value": the scanned text}
    [[nodiscard]] Json toJson() const { return Json{{"value", result.value.toStdString()}}; }
    // Equal when the scanned texts are.
    bool operator==(const ResolveScanParams& other) const { return result.value == other.result.value; }
};

struct CodeActionParams {
    QString target;
    qint64 id = 0;

    // {"target": …, "id": …}
    [[nodiscard]] Json toJson() const { return Json{{"target", target.toStdString()}, {"id", id}}; }
    bool operator==(const CodeActionParams&) const = default;
};

class EmployeeScannerRepository {
public:
    virtual ~EmployeeScannerRepository() = default;
    virtual QCoro::Task<Result<ScanEntry>> resolveScan(ResolveScanParams params) = 0;
    // An https link only; anything else is the "Malformed signed URL" failure.
    virtual QCoro::Task<Result<QUrl>> actionUrl(CodeActionParams params) = 0;
};

class ResolveScanUseCase {
public:
    explicit ResolveScanUseCase(std::shared_ptr<EmployeeScannerRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    virtual ~ResolveScanUseCase() = default;
    virtual QCoro::Task<Result<ScanEntry>> operator()(ResolveScanParams params)
    {
        return m_repository->resolveScan(std::move(params));
    }

private:
    std::shared_ptr<EmployeeScannerRepository> m_repository;
};

class CodeActionUrlUseCase {
public:
    explicit CodeActionUrlUseCase(std::shared_ptr<EmployeeScannerRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    virtual ~CodeActionUrlUseCase() = default;
    virtual QCoro::Task<Result<QUrl>> operator()(CodeActionParams params)
    {
        return m_repository->actionUrl(std::move(params));
    }

private:
    std::shared_ptr<EmployeeScannerRepository> m_repository;
};

} // namespace zarvo
