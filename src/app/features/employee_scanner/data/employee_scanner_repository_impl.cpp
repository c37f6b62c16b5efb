#include "features/employee_scanner/data/employee_scanner_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"

namespace zarvo {

namespace {

Failure scanDeskFailureOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionException& exception) {
        return Failure(exception, Failure::Icon::network);
    } catch (const RestClientException& exception) {
        return Failure(exception, Failure::Icon::error);
    } catch (const std::exception& exception) {
        const QString text = QString::fromUtf8(exception.what());
        return Failure(WrongResponseTypeException(BilingualText{text, text}), Failure::Icon::error);
    }
}

const BilingualText& scanDeskMalformedLinkText()
{
    static const BilingualText text{QStringLiteral("Malformed signed URL"), QStringLiteral("رابط موقّع غير صالح")};
    return text;
}

} // namespace

EmployeeScannerRepositoryImpl::EmployeeScannerRepositoryImpl(std::shared_ptr<ScannerDataSource> source)
    : m_source(std::move(source))
{
}

std::optional<QUrl> EmployeeScannerRepositoryImpl::signedLinkOf(const QString& webUrl)
{
    const QUrl link(webUrl, QUrl::StrictMode);
    if (webUrl.isEmpty() || !link.isValid() || link.scheme() != QLatin1String("https") || link.host().isEmpty()) {
        return std::nullopt;
    }
    return link;
}

QCoro::Task<Result<ScanEntry>> EmployeeScannerRepositoryImpl::resolveScan(ResolveScanParams params)
{
    const std::shared_ptr<ScannerDataSource> source = m_source;
    std::exception_ptr error;
    try {
        const ScanEntryModel model = co_await source->resolveScan(params.toJson());
        co_return model.toEntity();
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return scanDeskFailureOf(error);
}

QCoro::Task<Result<QUrl>> EmployeeScannerRepositoryImpl::actionUrl(CodeActionParams params)
{
    const std::shared_ptr<ScannerDataSource> source = m_source;
    std::exception_ptr error;
    try {
        const SignedUrlModel model = co_await source->actionUrl(params.toJson());
        if (std::optional<QUrl> link = signedLinkOf(model.webUrl)) {
            // A signed link grants access to whoever holds it: its host only.
            logger().info(QStringLiteral("signed link received for host %1").arg(link->host()));
            co_return *link;
        }
        throw WrongResponseTypeException(scanDeskMalformedLinkText());
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return scanDeskFailureOf(error);
}

} // namespace zarvo
