/*
 * Turns caught exceptions into Failure values, sorts them by kind, chooses the text a user sees
 * and logs each failure once. Every constructor ends in Failure::make, which derives kind and text
 * from the wrapped exception, so these cannot disagree with it. The data behind a Failure is
 * shared and const: the factories that add a cause or a trace copy it, change the copy and swap
 * the pointer. Only the logged flag changes later, and copies share it.
 */
#include "core/error/failure.h"

#include "core/error/failure_strings.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "core/platform/secure_storage.h"

namespace zarvo {

QString nameOf(FailureKind kind)
{
    switch (kind) {
    case FailureKind::network: return QStringLiteral("network");
    case FailureKind::auth: return QStringLiteral("auth");
    case FailureKind::validation: return QStringLiteral("validation");
    case FailureKind::server: return QStringLiteral("server");
    case FailureKind::internal: break;
    }
    return QStringLiteral("internal");
}

BilingualText somethingWentWrongText()
{
    return {QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")};
}

FailureKind kindOf(const RestClientException& exception)
{
    // Type is tested before status. These exceptions can come without a status, and a
    // WrongResponseTypeException that reached the status test below would count as server, not
    // internal.
    if (dynamic_cast<const UnauthorizedException*>(&exception)) {
        return FailureKind::auth;
    }
    if (dynamic_cast<const WrongResponseTypeException*>(&exception)) {
        return FailureKind::internal;
    }
    if (dynamic_cast<const ClientException*>(&exception)) {
        return FailureKind::validation;
    }
    // A cancelled request never has a status, so without this test it would end as server below.
    if (dynamic_cast<const RequestCanceledException*>(&exception)) {
        return FailureKind::network;
    }
    const std::optional<int> status = exception.statusCode();
    if (!status) {
        // Without a status only a ConnectionException means network; a ResponseTooLargeException,
        // for one, becomes server.
        return dynamic_cast<const ConnectionException*>(&exception) ? FailureKind::network : FailureKind::server;
    }
    if (*status == 401 || *status == 403) {
        return FailureKind::auth;
    }
    // The type matters as well as the range: a 422 as CustomBackendException is validation, while
    // a 404 as ConnectionException (its body was no JSON object) falls through to server, as does
    // any 500.
    if (*status >= 400 && *status < 500 && dynamic_cast<const CustomBackendException*>(&exception)) {
        return FailureKind::validation;
    }
    return FailureKind::server;
}

namespace {
bool isSecureStorageFailure(const std::exception_ptr& cause)
{
    if (!cause) {
        return false;
    }
    // An exception_ptr shows its type only when rethrown, so the catch clauses do the test.
    try {
        std::rethrow_exception(cause);
    } catch (const SecureStorageException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::shared_ptr<const RestClientException> asRestException(const std::exception_ptr& cause)
{
    if (!cause) {
        return std::make_shared<WrongResponseTypeException>(BilingualText{QStringLiteral("null"), QStringLiteral("null")});
    }
    try {
        std::rethrow_exception(cause);
    } catch (const RestClientException& e) {
        // clone keeps the concrete type, which kindOf needs for its casts; copying through the
        // base reference would slice it.
        return e.clone();
    } catch (const SecureStorageException& e) {
        // A refusal of the device's own, told in both languages; what the
        // keyring said stays in the cause, for the log.
        return std::make_shared<ClientException>(getFailure(FailureStrings::SECURE_STORAGE_UNAVAILABLE),
                                                 QString::fromUtf8(e.what()));
    } catch (...) {
        const QString text = LoggedError::current().text;
        return std::make_shared<WrongResponseTypeException>(BilingualText{text, text});
    }
}

// The user's text for a failure of the given kind caused by `exception`.
BilingualText userText(FailureKind kind, const RestClientException& exception)
{
    if (kind == FailureKind::internal) {
        return somethingWentWrongText();
    }
    // Each blank side borrows from the other: {"Unknown error", ""} becomes "Unknown error" in
    // both languages. After the two steps en is blank only if both sides were, so one test is
    // enough before the stock text.
    BilingualText text = exception.message();
    if (text.en.trimmed().isEmpty()) {
        text.en = text.ar;
    }
    if (text.ar.trimmed().isEmpty()) {
        text.ar = text.en;
    }
    if (text.en.trimmed().isEmpty()) {
        return getFailure(kind == FailureKind::network ? FailureStrings::INTERNET_CONNECTION_FAILUE
                                                       : FailureStrings::SERVER_ERROR);
    }
    return text;
}

std::optional<Json> detailsOf(const RestClientException& exception)
{
    // Only a JSON object passes as details; an error that is an array or plain text gives none.
    if (exception.error() && exception.error()->is_object()) {
        return *exception.error();
    }
    return std::nullopt;
}
} // namespace

std::shared_ptr<const Failure::Data> Failure::make(Data data)
{
    // Overwrites the placeholder kind and text the constructors pass. The kind must come first
    // because userText reads it, and data.exception must not be null.
    data.kind = kindOf(*data.exception);
    data.text = userText(data.kind, *data.exception);
    return std::make_shared<const Data>(std::move(data));
}

// The cause is copied, not moved, because asRestException reads it in the same initialiser. The
// values follow the field order of Data.
Failure::Failure(std::exception_ptr cause, std::optional<QString> message, Icon icon)
    : m_data(make(Data{cause, asRestException(cause), std::move(message), icon, std::nullopt, std::nullopt,
                      FailureKind::internal, BilingualText{}}))
{
}

// Holds its own clone, so the caller's exception may die after the call. cause() stays null on
// this path.
Failure::Failure(const RestClientException& exception, Icon icon, std::optional<Json> errorDetails)
    : m_data(make(Data{nullptr, exception.clone(), std::nullopt, icon, std::move(errorDetails), std::nullopt,
                      FailureKind::internal, BilingualText{}}))
{
}

Failure Failure::fromException(std::exception_ptr cause)
{
    // The other overload picks icon and details but knows no exception_ptr, so the cause is added
    // to a copy of the data afterwards.
    Failure failure = fromException(*asRestException(cause));
    auto data = std::make_shared<Data>(*failure.m_data);
    data->cause = std::move(cause);
    failure.m_data = std::move(data);
    return failure;
}

Failure Failure::fromException(const RestClientException& exception)
{
    // The icon follows the type, not the kind: a ConnectionException with status 502 is of kind
    // server yet gets the network icon, and a cancelled request is of kind network with the error
    // icon.
    const Icon icon = dynamic_cast<const ConnectionException*>(&exception) ? Icon::network : Icon::error;
    return Failure(exception, icon, detailsOf(exception));
}

Failure Failure::unexpected(std::exception_ptr cause, std::optional<QString> stackTrace)
{
    // A keyring that cannot be reached is the device's state, not a fault
    // of ours: the user is told why, and nothing goes to crash reporting.
    if (isSecureStorageFailure(cause)) {
        // asRestException makes this a ClientException, hence a validation failure without a stack
        // trace, and a later logFailure writes it at info level.
        Failure failure = fromException(cause);
        logger().warning(QStringLiteral("Secure storage unavailable: ") + LoggedError::of(cause).text);
        return failure;
    }
    if (!stackTrace) {
        // From the caller on: this frame tells nothing.
        stackTrace = stackTraceFrom(__builtin_return_address(0));
    }
    const LoggedError described = LoggedError::of(cause);
    // The original error is described here because the failure built below carries only the stock
    // text and no cause.
    logger().error(QStringLiteral("Unexpected failure: ") + described.text, described, stackTrace);
    Failure failure(WrongResponseTypeException(somethingWentWrongText()), Icon::error);
    auto data = std::make_shared<Data>(*failure.m_data);
    // Besides keeping the trace, this marks the failure as already reported: logFailure tests
    // stackTrace() and then writes an info line instead of a second error.
    data->stackTrace = std::move(stackTrace);
    failure.m_data = std::move(data);
    return failure;
}

QString Failure::messageFor(const QString& languageCode) const
{
    // An explicit message is a single text and is returned whatever the language code.
    if (m_data->message) {
        return *m_data->message;
    }
    return m_data->text.of(languageCode);
}

QString Failure::toString() const
{
    return QStringLiteral("Failure(exception: ") + m_data->exception->toString() + QStringLiteral(",message: ") +
           m_data->message.value_or(QStringLiteral("null")) + u')';
}

bool isLogged(const Failure& failure) { return failure.m_data->logged->load(); }

void logFailure(const Failure& failure, const QString& where)
{
    // exchange reads and sets the flag in one atomic step, so when two threads log copies of one
    // failure, just one of them writes.
    if (failure.m_data->logged->exchange(true)) {
        return;
    }
    const QString line = where + QStringLiteral(" failed (") + nameOf(failure.kind()) + QStringLiteral("): ");
    if (!failure.isInternal()) {
        logger().info(line + failure.exception().toString());
        return;
    }
    if (failure.stackTrace()) {
        // Made by Failure::unexpected, which reported it where it was caught.
        logger().info(line + QStringLiteral("reported where it was caught"));
        return;
    }
    // A failure built straight from a RestClientException has no cause, so its exception's text
    // form is logged instead.
    const LoggedError described = failure.cause() ? LoggedError::of(failure.cause())
                                                  : LoggedError::ofText(failure.exception().toString());
    logger().error(line + described.text, described);
}

} // namespace zarvo
