#pragma once

// The kit's form text field. Single-line fields edit in an AppLineEdit,
// multi-line ones in an AppTextEdit; both move the caret visually through
// mixed Arabic and Latin text (never inside a grapheme) and paste plain text
// only. The field adds the title above the box, the clear and reveal
// buttons, the left-to-right island for values that always read that way,
// the default check of its keyboard and the error line.

#include "ui/widgets/inputs/validators.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace zarvo {

class FieldTitle;
class KitLabel;

// The text of pasted or dropped data: its plain text, else the text of its
// HTML, else nothing.
[[nodiscard]] QString plainTextOf(const class QMimeData* data);

class AppLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AppLineEdit(QWidget* parent = nullptr);
    // Inserts the clipboard's plain text at the caret.
    void pastePlain();
    // Where the caret is drawn.
    [[nodiscard]] QRect caretRect() const { return cursorRect(); }
    // Never lower than its line's ink: the line is centred in the box, so the
    // box keeps the font's deepest reach on both sides (an Arabic
    // placeholder's tails hang lower than the Latin font's descent).
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] int inkHeight() const;
};

class AppTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AppTextEdit(QWidget* parent = nullptr);

    // The hint in the empty box, laid out by its own text on the side the
    // box's lines start from (the plain edit's own placeholder ignores both).
    void setHint(const QString& hint);
    [[nodiscard]] QString hint() const { return m_hint; }
    // The box has one hint: a placeholder set on it is that hint (the plain
    // edit's own would be drawn beside it, elsewhere on a right-to-left box).
    void setPlaceholderText(const QString& text) { setHint(text); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString m_hint;
};

struct AppInputArgs {
    QString semanticLabel{};
    std::optional<QString> label{};
    std::optional<QString> hint{};
    std::optional<QString> titleLabel{};
    bool isRequired = false;
    std::optional<QString> errorText{};
    QWidget* prefix = nullptr;
    QWidget* suffix = nullptr;
    std::optional<KeyboardKind> keyboardType{};
    std::optional<Validator> validator{};
    std::function<void(const QString&)> onChanged{};
    std::function<void(const QString&)> onSubmitted{};
    // Characters that may be typed or pasted; the others are dropped.
    std::optional<QRegularExpression> allowedCharacter{};
    std::optional<int> maxLength{};
    int maxLines = 1;
    std::optional<int> minLines{};
    bool readOnly = false;
    bool autofocus = false;
    bool obscureText = false;
    bool showRevealButton = false;
    bool showClearButton = false;
    std::optional<Qt::LayoutDirection> textDirection{};
    bool ltrValue = false;
    bool dense = false;
    Qt::Alignment textAlign = Qt::AlignLeading;
    QString initialText{};
};

class AppInput : public QWidget {
    Q_OBJECT
public:
    explicit AppInput(AppInputArgs args, QWidget* parent = nullptr);
    ~AppInput() override;

    // The common kinds: their keyboard, filter and default check.
    static AppInput* text(AppInputArgs args, QWidget* parent = nullptr);
    static AppInput* multiline(AppInputArgs args, QWidget* parent = nullptr);
    static AppInput* number(AppInputArgs args, bool decimal = false, QWidget* parent = nullptr);
    static AppInput* search(AppInputArgs args, QWidget* parent = nullptr);
    static AppInput* password(AppInputArgs args, QWidget* parent = nullptr);
    static AppInput* email(AppInputArgs args, QWidget* parent = nullptr);
    static AppInput* phone(AppInputArgs args, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // What assistive technology reads and the hint in the empty box, for
    // an owner that words them again in a new language.
    void setWords(const QString& semanticLabel, const QString& hint);
    // Runs the check (the caller's, else the keyboard's default; none for an
    // obscured field) and shows its message under the box.
    std::optional<QString> validate();
    void setErrorText(std::optional<QString> error);
    // The error under the box now (the caller's, else the last check's).
    [[nodiscard]] QString shownError() const;
    [[nodiscard]] bool hasCheck() const { return m_validator.has_value(); }

    [[nodiscard]] QWidget* editor() const;
    [[nodiscard]] AppLineEdit* lineEdit() const { return m_line; }
    [[nodiscard]] AppTextEdit* textEdit() const { return m_multi; }
    [[nodiscard]] QToolButton* clearButton() const { return m_clear; }
    [[nodiscard]] QToolButton* revealButton() const { return m_reveal; }
    [[nodiscard]] FieldTitle* title() const { return m_title; }
    [[nodiscard]] bool isObscured() const { return m_obscured; }
    [[nodiscard]] const AppInputArgs& args() const { return m_args; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onEdited(const QString& text);
    void onTextChanged();
    void applyDirection();
    void applyObscured();
    void refreshError();
    [[nodiscard]] QRect boxRect() const;

    AppInputArgs m_args{};
    std::optional<Validator> m_validator{};
    std::optional<QString> m_checkError{};
    FieldTitle* m_title = nullptr;
    QWidget* m_box = nullptr;
    AppLineEdit* m_line = nullptr;
    AppTextEdit* m_multi = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_reveal = nullptr;
    KitLabel* m_error = nullptr;
    bool m_obscured = false;
    bool m_hasText = false;
    bool m_filtering = false;
};

} // namespace zarvo
