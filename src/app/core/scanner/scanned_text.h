#pragma once

// Scanned text comes from outside (a keyboard-emulating scanner, a printed
// code): it is cleaned in one place before anything keeps or compares it.

#include <QString>
#include <optional>

namespace zarvo {

// Longest code kept. A longer one is dropped whole, never cut: a cut code
// could match another item.
inline constexpr int kMaxScannedCodeLength = 2048;

// Removes control characters (U+0000–U+001F, U+007F–U+009F) and the
// invisible direction controls (marks, embeddings, overrides, isolates) that
// could make a code display as something it is not, then trims white space.
// Answers nothing when nothing is left or the code is longer than
// kMaxScannedCodeLength.
[[nodiscard]] std::optional<QString> cleanScannedCode(const QString& raw);

// Whether `c` is removed by cleanScannedCode.
[[nodiscard]] bool isStrippedFromScans(QChar c);

// Eastern Arabic (U+0660–U+0669) and extended Arabic-Indic (U+06F0–U+06F9)
// digits as ASCII digits; any other character unchanged.
[[nodiscard]] QChar foldDigit(QChar c);

} // namespace zarvo
