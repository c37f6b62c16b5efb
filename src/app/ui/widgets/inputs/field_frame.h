#pragma once

// The shared pieces that make every form read alike: the title above a field,
// the frame that gives a non-text field the title, error and helper lines of
// a text box, and the labelled checkbox or radio row.

#include "ui/layout/text_theme.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitLabel;

// The title and, when required, a " *" in the error colour; 4 before it and
// 8 below, so it lines up with the box's text.
class FieldTitle : public QWidget {
    Q_OBJECT
public:
    explicit FieldTitle(const QString& text, bool required = false, std::optional<TextRole> role = std::nullopt,
                        QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isRequired() const { return m_star != nullptr; }

private:
    KitLabel* m_title{};
    KitLabel* m_star = nullptr;
};

// The title of a form sheet's field (title-small).
class AppFormLabel : public FieldTitle {
    Q_OBJECT
public:
    explicit AppFormLabel(const QString& text, bool required = false, QWidget* parent = nullptr)
        : FieldTitle(text, required, TextRole::titleSmall, parent)
    {
    }
};

// A title, the framed field and one line under it: the error when there is
// one, else the helper text.
class AppFieldFrame : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title{};
        bool isRequired = false;
        QWidget* child = nullptr; // taken over
        std::optional<QString> errorText{};
        std::optional<QString> helperText{};
    };
    explicit AppFieldFrame(Args args, QWidget* parent = nullptr);
    void setErrorText(std::optional<QString> error);
    void setHelperText(std::optional<QString> helper);
    // What the line under the field shows now (empty when nothing).
    [[nodiscard]] QString lineText() const;
    [[nodiscard]] bool showsError() const;

private:
    void refresh();
    std::optional<QString> m_error{};
    std::optional<QString> m_helper{};
    KitLabel* m_line{};
};

// A labelled checkbox (or radio) row; the whole row is one control.
class AppCheckboxRow : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString label{};
        bool value = false;
        std::function<void(bool)> onChanged{}; // none: disabled
        std::optional<QString> subtitle{};
        bool isRequired = false;
        std::optional<TextRole> labelRole{};
        QWidget* trailing = nullptr;
        bool partly = false;
        bool radio = false;
    };
    explicit AppCheckboxRow(Args args, QWidget* parent = nullptr);
    [[nodiscard]] bool value() const { return m_args.value; }
    void setValue(bool value);
    // What a tap reports: true for a mixed row, else the opposite.
    [[nodiscard]] bool nextValue() const { return m_args.partly ? true : !m_args.value; }
    [[nodiscard]] const QString& label() const { return m_args.label; }
    [[nodiscard]] QRect markRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tap();
    Args m_args{};
    KitLabel* m_label{};
};

} // namespace zarvo
