#pragma once

// The kit's one control for code entry: a row of boxes, one digit each, over
// one invisible text field that holds the real text. The boxes run left to
// right in every language; the caret always sits after the last digit; typed
// and pasted text keeps its digits only, at most `length` of them. The box
// that takes the next digit shows a caret that fades out and in while the
// input has focus (steady when motion is reduced).

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace zarvo {

class KitAnimation;

// Where the caret must go for a value whose selection is collapsed somewhere
// other than the end: the end. None when the value is fine as it is (caret
// at the end, or a range selected).
[[nodiscard]] std::optional<int> otpCaretAtEnd(const QString& text, int selectionStart, int selectionEnd);

class AppOtpInput : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int length = 4;
        bool autofocus = false;
        bool enabled = true;
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onCompleted{};
        bool obscure = false;
    };
    explicit AppOtpInput(Args args, QWidget* parent = nullptr);
    ~AppOtpInput() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // Re-enabling with autofocus takes the focus back after this turn.
    void setInputEnabled(bool enabled);
    [[nodiscard]] bool isInputEnabled() const { return m_args.enabled; }
    [[nodiscard]] QLineEdit* field() const { return m_field; }
    // The box marked current (index = text length while focused), if any.
    [[nodiscard]] std::optional<int> currentBox() const;
    [[nodiscard]] QRectF boxRect(int index) const;
    // The opacity the caret is drawn with (0..1), or none when no caret shows.
    [[nodiscard]] std::optional<double> caretOpacity() const;
    [[nodiscard]] bool isCaretBlinking() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change of the text reports it; `completes` also reports a full code
    // as completed (a selection over it reports it without completing).
    void onTextChanged(bool completes = true);
    void submit();
    void syncCaret();
    Args m_args;
    QLineEdit* m_field;
    KitAnimation* m_caret;
    bool m_adjusting = false;
};

} // namespace zarvo
