#pragma once

// The keys of the sale's number pads as values: what each key is, what it
// shows and what it carries, and the pads' layouts. The screens draw them
// with the kit's amount keypad and give them their meaning.

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// The largest amount a pad takes: nine integer digits. A tenth would
// leave whole halalas in 64 bits soon after; no real sale comes near it.
inline constexpr int kMaxIntegerDigits = 9;

enum class KeypadMode { qty, price, discount };
[[nodiscard]] QString nameOf(KeypadMode mode);

enum class KeypadKeyType { number, dot, backspace, toggleSign, quickAdd, selectField };

struct KeypadKey {
    KeypadKeyType type = KeypadKeyType::number;
    QString label;
    std::optional<QString> icon;
    std::optional<KeypadMode> mode;
    std::optional<double> value;

    // Rows of keys.
    [[nodiscard]] static std::vector<std::vector<KeypadKey>> posKeypad(bool english);
    [[nodiscard]] static std::vector<std::vector<KeypadKey>> paymentKeypad();
    [[nodiscard]] static std::vector<std::vector<KeypadKey>> scannerKeypad();
    friend bool operator==(const KeypadKey&, const KeypadKey&) = default;
};

} // namespace zarvo
