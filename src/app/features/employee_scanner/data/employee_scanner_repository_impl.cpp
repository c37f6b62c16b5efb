/*
 * Runs the scanner desk's two requests through the data source and turns the outcome into a value
 * or a Failure. A resolved card goes from wire model to domain entity, and a signed link must pass
 * signedLinkOf before it is handed out. Errors from the request, the decoding and the link check
 * meet in scanDeskFailureOf, which rebuilds them with the sent code masked. Both calls are
 * coroutines, so what they need after a suspension is held in their own frame.
 */
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"

namespace zarvo {

namespace {

// What stands in a refusal for the code that was sent: its length only.
class ScanDeskCodeMask {
public:
    // The mask is made once from the length: a code of 13 characters becomes <13>.
    explicit ScanDeskCodeMask(const QString& code)
        : m_code(code), m_mask(QStringLiteral("<%1>").arg(code.size()))
    {
    }

    [[nodiscard]] QString text(QString written) const
    {
        // An empty code must skip the replacement: QString::replace with an empty search text
        // matches between the characters and would scatter <0> through the message.
        return m_code.isEmpty() ? written : written.replace(m_code, m_mask);
    }
    [[nodiscard]] BilingualText text(const BilingualText& words) const { return {text(words.en), text(words.ar)}; }
    [[nodiscard]] Json json(Json value) const
    {
        if (value.is_string()) {
            return text(QString::fromStdString(value.get<std::string>())).toStdString();
        }
        if (value.is_structured()) {
            // Works on the by-value copy, so the caught exception's body stays as it was. Each
            // element is moved out, masked and put back, which saves copying subtrees at every
            // level.
            for (Json& inner : value) {
                inner = json(std::move(inner));
            }
        }
        return value;
    }
    [[nodiscard]] std::optional<Json> json(const std::optional<Json>& value) const
    {
        return value ? std::optional<Json>(json(*value)) : std::nullopt;
    }

private:
    QString m_code;
    QString m_mask;
};

// Every error as a Failure. A refusal may repeat the code it was sent (in its
// words, its body or the transport's text), and every failure a holder
// receives is logged: the exception travels on as the same class with the
// same status, the code in it replaced by its length.
Failure scanDeskFailureOf(std::exception_ptr error, const QString& sentCode = {})
{
    const ScanDeskCodeMask mask(sentCode);
    try {
        // Thrown again so that the catch clauses can pick the class. The pointer must not be null,
        // which std::rethrow_exception does not allow; both callers set it in their handler first.
        // Clauses are tried from the top, so the general ones stay last: std::exception any higher
        // would take errors meant for the clauses below it.
        std::rethrow_exception(error);
    } catch (const ConnectionException& e) {
        return Failure(ConnectionException(mask.text(e.message()), e.statusCode(), mask.text(e.cause()), mask.json(e.error())),
                       Failure::Icon::network);
    } catch (const CustomBackendException& e) {
        return Failure(CustomBackendException(mask.text(e.message()), e.statusCode(), mask.json(e.error())), Failure::Icon::error);
    } catch (const UnauthorizedException& e) {
        return Failure(UnauthorizedException(mask.text(e.message()), e.statusCode(), mask.json(e.error())), Failure::Icon::error);
    } catch (const ClientException& e) {
        // The argument order differs by class: here the cause comes before the status, while
        // ConnectionException takes the status first.
        return Failure(ClientException(mask.text(e.message()), mask.text(e.cause()), e.statusCode(), mask.json(e.error())),
                       Failure::Icon::error);
    } catch (const RequestCanceledException& e) {
        return Failure(RequestCanceledException(mask.text(e.message()), mask.text(e.cause())), Failure::Icon::error);
    } catch (const ResponseTooLargeException& e) {
        return Failure(ResponseTooLargeException(mask.text(e.message()), e.limitBytes(), mask.text(e.cause())),
                       Failure::Icon::error);
    } catch (const WrongResponseTypeException& e) {
        return Failure(WrongResponseTypeException(mask.text(e.message()), e.statusCode(), mask.json(e.error())),
                       Failure::Icon::error);
    } catch (const RestClientException& e) {
        return Failure(RestClientException(mask.text(e.message()), e.statusCode(), mask.json(e.error())), Failure::Icon::error);
    } catch (const std::exception& e) {
        const QString text = mask.text(QString::fromUtf8(e.what()));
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
    // This copy keeps the data source alive while the request is suspended, even if the repository
    // is destroyed meanwhile; nothing after the co_await reads a member.
    const std::shared_ptr<ScannerDataSource> source = m_source;
    std::exception_ptr error;
    try {
        const ScanEntryModel model = co_await source->resolveScan(params.toJson());
        co_return model.toEntity();
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return scanDeskFailureOf(error, params.result.value);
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
        // Caught just below, so a bad link becomes a Failure the same way as a failed request. A
        // missing web_url arrives as an empty text and ends here too.
        throw WrongResponseTypeException(scanDeskMalformedLinkText());
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    // No scanned code was sent, so the mask is built from an empty text and changes nothing.
    co_return scanDeskFailureOf(error);
}

} // namespace zarvo
