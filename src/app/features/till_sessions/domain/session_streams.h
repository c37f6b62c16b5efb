#pragma once

#include "core/error/failure.h"

#include <QObject>
#include <functional>

namespace zarvo {

// A stream of values: subscribing hands each value to the callback for as
// long as `context` lives.
template <class T>
using ValueStream = std::function<void(QObject* context, std::function<void(const T&)> onValue)>;

// A stream that also tells when it fails. Each subscription runs on its own,
// so subscribing again after a failure is a retry.
template <class T>
using FallibleStream = std::function<void(QObject* context, std::function<void(const T&)> onValue,
                                          std::function<void(const Failure&)> onFailure)>;

} // namespace zarvo
