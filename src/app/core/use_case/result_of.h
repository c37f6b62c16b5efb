#pragma once

// The repository convention in one place: a data source's call becomes a
// Result.
//
//     QCoro::Task<Result<OtpEntity>> AuthRepositoryImpl::otpRequest(SendOtpRequestParams params)
//     {
//         return resultOf([this, params] { return m_remote->sendOtpRequest(params); }, &OtpModel::toEntity);
//     }
//
// - the value the call gives (through `convert`, when there is one);
// - a RestClientException it throws is the failure of its kind
//   (Failure::fromException): an expected one, the caller's to show;
// - any other error is a fault of ours: Failure::unexpected reports it, with
//   the stack of this catch, once (logFailure does not report it again);
// - HandlerCanceled is no std::exception and goes through untouched.
//
// `work` is kept in the coroutine's frame until the call ends, so its
// captures may be what the call needs.

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/use_case/result.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace zarvo {

namespace detail {
template <class Work>
using CallValue = typename std::invoke_result_t<Work&>::value_type;

struct AsIs {
    template <class T>
    T operator()(T&& value) const
    {
        return std::forward<T>(value);
    }
};
} // namespace detail

template <class Work, class Convert = detail::AsIs>
auto resultOf(Work work, Convert convert = {})
    -> QCoro::Task<Result<std::decay_t<std::invoke_result_t<Convert&, detail::CallValue<Work>&&>>>>
{
    using Value = std::decay_t<std::invoke_result_t<Convert&, detail::CallValue<Work>&&>>;
    std::optional<Failure> failure;
    try {
        co_return Result<Value>(std::invoke(convert, co_await work()));
    } catch (const RestClientException& exception) {
        failure = Failure::fromException(exception);
    } catch (const std::exception&) {
        failure = Failure::unexpected(std::current_exception());
    }
    co_return Result<Value>(std::move(*failure));
}

} // namespace zarvo
