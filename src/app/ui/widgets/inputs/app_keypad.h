#pragma once

// A grid of keys (a calculator pad, a PIN pad, a strip of quick amounts). It
// knows nothing about what a key means: each key carries a value of the
// keypad's value type and a tap hands the whole key back. Every row divides
// its own width; the pad reads left to right in every language. A key held
// down, by pointer or key, is one tap.

#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

enum class AppKeypadTone { neutral, warning, accent, danger };
[[nodiscard]] QString toString(AppKeypadTone tone);

struct KeyPalette {
    QColor fill;
    QColor text;
    QColor border;
    bool operator==(const KeyPalette&) const = default;
};
// The tone's colours; neutral keys take the theme's surface roles.
[[nodiscard]] KeyPalette keyPaletteOf(const QWidget* context, AppKeypadTone tone);

// The look of one key, without its value.
struct KeypadKeyFace {
    std::optional<QString> label;
    std::optional<StrokeIcon> icon;
    AppKeypadTone tone = AppKeypadTone::neutral;
    std::optional<double> fontSize;
    std::optional<double> lineHeight;
    // What a glyph-only key is called; without it the key is the pad's delete key.
    std::optional<QString> name{};
};

struct KeypadMetrics {
    double keyHeight = 44;
    double radius = 8;
    double gap = 2;
    double iconSize = 18;
    double fontSize = 12;
};

// One key of the pad.
class KeypadKeyButton : public KitTapTarget {
    Q_OBJECT
public:
    KeypadKeyButton(KeypadKeyFace face, KeypadMetrics metrics, QWidget* parent = nullptr);
    [[nodiscard]] const KeypadKeyFace& face() const { return m_face; }
    [[nodiscard]] KeyPalette palette() const { return keyPaletteOf(this, m_face.tone); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeypadKeyFace m_face;
    KeypadMetrics m_metrics;
};

// The untyped pad: rows of faces, a tap reported by row and column.
class KeypadGrid : public QWidget {
    Q_OBJECT
public:
    KeypadGrid(QList<QList<KeypadKeyFace>> rows, KeypadMetrics metrics, std::function<void(int row, int column)> onTap,
               QWidget* parent = nullptr);
    [[nodiscard]] KeypadKeyButton* key(int row, int column) const;
    [[nodiscard]] int rowCount() const { return int(m_keys.size()); }

private:
    QList<QList<KeypadKeyButton*>> m_keys;
};

template <class T>
struct AppKeypadKey {
    std::optional<QString> label;
    std::optional<StrokeIcon> icon;
    T value;
    AppKeypadTone tone = AppKeypadTone::neutral;
    std::optional<double> fontSize{};
    std::optional<double> lineHeight{};
    // What a glyph-only key is called; without it the key is the pad's delete key.
    std::optional<QString> name{};
};

template <class T>
class AppKeypad : public KeypadGrid {
public:
    AppKeypad(QList<QList<AppKeypadKey<T>>> keys, std::function<void(const AppKeypadKey<T>&)> onKeyTap,
              KeypadMetrics metrics = {}, QWidget* parent = nullptr)
        : KeypadGrid(facesOf(keys), metrics,
                     [keys, onKeyTap](int row, int column) {
                         if (onKeyTap) {
                             onKeyTap(keys[row][column]);
                         }
                     },
                     parent)
    {
    }

private:
    static QList<QList<KeypadKeyFace>> facesOf(const QList<QList<AppKeypadKey<T>>>& keys)
    {
        QList<QList<KeypadKeyFace>> rows;
        for (const auto& row : keys) {
            QList<KeypadKeyFace> faces;
            for (const auto& key : row) {
                faces << KeypadKeyFace{key.label, key.icon, key.tone, key.fontSize, key.lineHeight, key.name};
            }
            rows << faces;
        }
        return rows;
    }
};

} // namespace zarvo
