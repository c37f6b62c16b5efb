#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace zarvo::test {

// The text of what `action` throws, or an empty text when it throws nothing.
inline QString errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace zarvo::test
