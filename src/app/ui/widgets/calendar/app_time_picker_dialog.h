#pragma once

// A 24-hour time of day on two wheels (hours, minutes), laid out left to
// right in every language, framed by AppPickerFrame. Closes with the time on
// Confirm, none from the close button or a dismissal.
//
// Wheels: Up shows the previous value, Down the next (both wrap); the mouse
// wheel and a click on a neighbouring row do the same.

#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class KitActionButton;
class KitLabel;

class TimeWheel : public QWidget {
    Q_OBJECT
public:
    TimeWheel(int count, int value, std::function<void(int)> onChanged, QWidget* parent = nullptr);
    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step(int by);
    int m_count;
    int m_value;
    std::function<void(int)> m_onChanged;
};

// The frame pickers wear: the title and a round close button over the picker.
class AppPickerFrame : public QWidget {
    Q_OBJECT
public:
    AppPickerFrame(QString title, QWidget* child, bool compact, double width, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }

private:
    KitLabel* m_title;
};

class AppTimePickerDialog : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::optional<QTime> initial{};
        bool compact = false;
    };
    explicit AppTimePickerDialog(Args args, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<QTime>> show(QWidget* context, Args args);

    [[nodiscard]] QTime time() const { return m_time; }
    [[nodiscard]] TimeWheel* hourWheel() const { return m_hours; }
    [[nodiscard]] TimeWheel* minuteWheel() const { return m_minutes; }
    [[nodiscard]] KitActionButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] QWidget* wheels() const { return m_wheels; }
    void confirm();

private:
    QTime m_time;
    QWidget* m_wheels;
    TimeWheel* m_hours;
    TimeWheel* m_minutes;
    KitActionButton* m_confirm;
    AppPickerFrame* m_frame;
};

} // namespace zarvo
