#pragma once

// Minus / value / plus for whole-number quantities. Controlled: the owner
// passes the value, hears onChanged (already clamped, only when it differs)
// and sets the new value back. A button held down, by pointer or key, is one
// tap: nothing repeats.

#include "ui/layout/insets.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace zarvo {

enum class QtyStepperSize { xs, dense, sm, base, md, lg };
[[nodiscard]] QString toString(QtyStepperSize size);

struct QtySpec {
    double button;
    double icon;
    double middle;
    double gap;
    double radius;
};
[[nodiscard]] QtySpec qtySpecOf(QtyStepperSize size);

// A stepper button: acts on a click or on the first press of Enter or Space,
// never on a key's auto-repeat.
class StepButton : public KitTapTarget {
    Q_OBJECT
public:
    enum class Glyph { plus, minus, trash };
    StepButton(Glyph glyph, QWidget* parent = nullptr);
    void setLook(Glyph glyph, double size, double iconSize, bool round, double radius, QColor fill, QColor ink);
    [[nodiscard]] Glyph glyph() const { return m_glyph; }
    [[nodiscard]] QColor ink() const { return m_ink; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Glyph m_glyph;
    double m_size = 40;
    double m_iconSize = 20;
    bool m_round = false;
    double m_radius = 12;
    QColor m_fill;
    QColor m_ink;
};

class QuantityStepper : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int minValue = 0;
        int maxValue = 99;
        int value = 0;
        std::function<void(int)> onChanged;
        bool showKeyboard = true;
        QtyStepperSize size = QtyStepperSize::md;
        bool trashAtOne = true;
        bool expand = false;
        QColor backgroundColor{};
        QColor borderColor{};
        std::optional<double> borderRadius{};
        std::optional<EdgeInsets> padding{};
        bool collapseAtMin = false;
        std::optional<double> collapsedSize{};
    };
    explicit QuantityStepper(Args args, QWidget* parent = nullptr);

    // The owner's rebuild with a new value.
    void setValue(int value);
    [[nodiscard]] int value() const { return m_args.value; }
    [[nodiscard]] StepButton* minusButton() const { return m_minus; }
    [[nodiscard]] StepButton* plusButton() const { return m_plus; }
    [[nodiscard]] QLineEdit* field() const { return m_field; }
    [[nodiscard]] bool isCollapsed() const;
    [[nodiscard]] bool isTrash() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void commit(int value);
    void submit();
    void setText(const QString& text);
    void restyle();
    [[nodiscard]] bool framed() const;
    Args m_args;
    StepButton* m_minus;
    StepButton* m_plus;
    QLineEdit* m_field;
};

} // namespace zarvo
