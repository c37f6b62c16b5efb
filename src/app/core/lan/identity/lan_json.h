#pragma once

// Reading the store network's JSON records. Numbers from outside are turned
// into integers only where they fit: a real number far out of range is
// undefined behaviour in C++, so such a value counts as absent instead.

#include "core/helpers/json.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace zarvo::lanjson {

// The object's text under `key`; LanTypeError when missing or not a text.
[[nodiscard]] QString requireText(const Json& object, const char* key);
// The object's integer under `key` (a real number does not count);
// LanTypeError when missing, not an integer or beyond 64 bits.
[[nodiscard]] qint64 requireInteger(const Json& object, const char* key);
// The object under `key`; LanTypeError when missing or not an object.
[[nodiscard]] const Json& requireObject(const Json& object, const char* key);

// Whole seconds of a number, truncated toward zero (-5.5 -> -5 s); absent
// when the value is not a number, not finite, or more seconds than the
// duration type holds.
[[nodiscard]] std::optional<std::chrono::microseconds> wholeSeconds(const Json& value);
// A port truncated toward zero; absent when not a number or outside 1-65535.
[[nodiscard]] std::optional<int> port(const Json& value);

// An ISO-8601 date-time ("2026-01-01T09:00:00Z", with an offset, or local
// when it names no zone), as UTC; LanFormatException when it does not parse.
[[nodiscard]] QDateTime parseUtc(const QString& text);
// The UTC form with milliseconds and "Z".
[[nodiscard]] QString utcText(const QDateTime& time);

// Microseconds since the epoch of a date-time.
[[nodiscard]] inline qint64 micros(const QDateTime& time) { return time.toMSecsSinceEpoch() * 1000; }

} // namespace zarvo::lanjson
