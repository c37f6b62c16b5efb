#pragma once

// The sale's number pad: rows of KeypadKey drawn by the kit's keypad, each
// key toned and sized by its type. It interprets no key: a tap hands the
// same KeypadKey back to the owner.

#include "core/helpers/keypad_keys.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_keypad.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class AmountKeypad : public QWidget {
    Q_OBJECT
public:
    using Rows = std::vector<std::vector<KeypadKey>>;

    AmountKeypad(Rows rows, std::function<void(const KeypadKey&)> onKeyTap,
              std::optional<KeypadMode> activeField = std::nullopt, QWidget* parent = nullptr);

    // The order pane's current mode: its key takes the warning tone.
    void setActiveField(std::optional<KeypadMode> field);
    [[nodiscard]] std::optional<KeypadMode> activeField() const { return m_activeField; }

    // The kit key of row r, column c (tests, accessibility).
    [[nodiscard]] KeypadKeyButton* key(int row, int column) const;
    // The first key with this label.
    [[nodiscard]] KeypadKeyButton* keyLabelled(const QString& label) const;
    // Presses the first key with this label; false when there is none.
    bool press(const QString& label);

    // Tone, label size and line height by key type; a key shown as an icon
    // is named in the language shown ("Del" / "حذف").
    [[nodiscard]] static AppKeypadTone toneFor(const KeypadKey& key, std::optional<KeypadMode> activeField);
    [[nodiscard]] static AppKeypadKey<KeypadKey> kitKey(const KeypadKey& key, std::optional<KeypadMode> activeField,
                                                        bool arabic = false);
    // The delete key's glyph: it points to the start and is mirrored
    // nowhere (the pad reads left to right).
    [[nodiscard]] static StrokeIcon backspaceGlyph();
    // 5.3 % of the window's height, held between 36 (a finger) and 64 (a tall window).
    [[nodiscard]] static double keyHeightFor(double windowHeight);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] double windowHeight() const;

    Rows m_rows;
    std::function<void(const KeypadKey&)> m_onKeyTap;
    std::optional<KeypadMode> m_activeField;
    QVBoxLayout* m_column = nullptr;
    AppKeypad<KeypadKey>* m_pad = nullptr;
    double m_builtForHeight = -1;
};

} // namespace zarvo
