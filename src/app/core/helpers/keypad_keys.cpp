/*
 * Builds the number pads as rows of plain key values, listed top to bottom: small helpers each
 * make one kind of key, and the layouts arrange them. Nothing is kept between calls, so each call
 * returns a fresh grid.
 */
#include "core/helpers/keypad_keys.h"

namespace zarvo {

namespace {

// The braces fill type, label, icon, mode and value by position; a digit is carried only in its
// label.
KeypadKey digit(int n) { return KeypadKey{KeypadKeyType::number, QString::number(n), {}, {}, {}}; }
KeypadKey backspace()
{
    return KeypadKey{KeypadKeyType::backspace, QStringLiteral("Del"), QStringLiteral("backspace_outlined"), {}, {}};
}
KeypadKey dot() { return KeypadKey{KeypadKeyType::dot, QStringLiteral("."), {}, {}, {}}; }
KeypadKey toggleSign() { return KeypadKey{KeypadKeyType::toggleSign, QStringLiteral("+/-"), {}, {}, {}}; }
KeypadKey field(const QString& label, KeypadMode mode) { return KeypadKey{KeypadKeyType::selectField, label, {}, mode, {}}; }
// The one kind that sets `value`: 30 gives the label "+30" and 30.0.
KeypadKey quickAdd(int value)
{
    return KeypadKey{KeypadKeyType::quickAdd, QStringLiteral("+") + QString::number(value), {}, {}, double(value)};
}

} // namespace

QString nameOf(KeypadMode mode)
{
    switch (mode) {
    case KeypadMode::qty:
        return QStringLiteral("qty");
    case KeypadMode::price:
        return QStringLiteral("price");
    case KeypadMode::discount:
        return QStringLiteral("discount");
    }
    // Reached only by a number cast to no listed mode; gives a null text.
    return {};
}

// `english` changes labels only, never modes, yet equality compares labels too, so field keys
// differ between languages.
std::vector<std::vector<KeypadKey>> KeypadKey::posKeypad(bool english)
{
    return {
        {digit(1), digit(2), digit(3), field(english ? QStringLiteral("Quantity") : QStringLiteral("الكمية"), KeypadMode::qty)},
        {digit(4), digit(5), digit(6), field(english ? QStringLiteral("%") : QStringLiteral("٪"), KeypadMode::discount)},
        {digit(7), digit(8), digit(9), field(english ? QStringLiteral("Price") : QStringLiteral("السعر"), KeypadMode::price)},
        {toggleSign(), digit(0), dot(), backspace()},
    };
}

std::vector<std::vector<KeypadKey>> KeypadKey::paymentKeypad()
{
    return {
        {digit(1), digit(2), digit(3), quickAdd(30)},
        {digit(4), digit(5), digit(6), quickAdd(50)},
        {digit(7), digit(8), digit(9), quickAdd(100)},
        {toggleSign(), digit(0), dot(), backspace()},
    };
}

// Three columns and no sign key, so the dot takes its corner.
std::vector<std::vector<KeypadKey>> KeypadKey::scannerKeypad()
{
    return {
        {digit(1), digit(2), digit(3)},
        {digit(4), digit(5), digit(6)},
        {digit(7), digit(8), digit(9)},
        {dot(), digit(0), backspace()},
    };
}

} // namespace zarvo
