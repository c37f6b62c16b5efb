#pragma once

// Named values and small inline actions: the riyal glyph and prices, a label
// with its value, copyable text and text links. Amounts and numbers are
// shown as the caller formatted them, in a left-to-right island with Western
// digits; outside texts are plain text.

#include "core/helpers/money/halalas.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitLabel;
class AppSpinner;

// The Saudi riyal sign, our own vector drawing, tinted, crisp at any ratio.
class SarIcon : public QWidget {
    Q_OBJECT
public:
    explicit SarIcon(double size = 14, QColor color = {}, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    // The glyph's outline in a box of `size` (left to right; it is not mirrored).
    [[nodiscard]] static QPainterPath glyph(double size);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    QColor m_color;
};

// lead, prefix + amount, a space, then the riyal glyph at the reading end.
// The amount is the figures' one form (Halalas::text: "1234.50", "-3.00"),
// and the prefix (a sign: "−", "+") is part of its left-to-right run; the
// lead ("2 × ") reads before the price in the line's own direction, outside
// that run.
class SarPrice : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString amount;
        std::optional<TextStyle> style{};
        std::optional<double> iconSize{};
        QString prefix{};
        QString lead{};
        // The colour read from the price's theme when it paints (wins over the style's).
        std::function<QColor(const QWidget*)> colorOf{};
    };
    explicit SarPrice(Args args, QWidget* parent = nullptr);
    // The amount as one left-to-right run ("-45.00" keeps its minus on the left in Arabic).
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] QString lead() const { return m_args.lead; }
    [[nodiscard]] double glyphSize() const;
    // Where the glyph is drawn, in the widget.
    [[nodiscard]] QRectF glyphRect() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // A price that a widget painting its own texts shows, painted as this
    // widget paints itself: `lead` at the reading start, the amount as one
    // left-to-right run, a space and the glyph at the reading end of
    // `direction` (on the left under right to left), in a box `paintedWidth`
    // wide from `box`'s left edge, centred in its height. `glyph` 0: 0.9 ×
    // the font's pixel size. Answers where the glyph went.
    [[nodiscard]] static double paintedWidth(const QString& amount, const QFont& font, double glyph = 0,
                                             const QString& lead = {});
    static QRectF paint(QPainter& painter, const QRectF& box, const QString& amount, const QFont& font, const QColor& color,
                        Qt::LayoutDirection direction, double glyph = 0, const QString& lead = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] TextStyle textStyle() const;
    [[nodiscard]] double textWidth() const;
    Args m_args;
    // Measured once per style: layouts ask for the size hint many times.
    // The amount's advance and height and the glyph's size, measured once per
    // scope: layouts ask for the size hint many times while a screen opens.
    struct Measured {
        double width;
        double height;
        double glyph;
    };
    mutable std::optional<Measured> m_measured;
};

// The amount's size with two decimals and the riyal sign, in `role`'s style
// (at `weight` when above 0), named by its amount; `colorOf` read as it paints.
[[nodiscard]] SarPrice* sarPriceView(Halalas amount, TextRole role, int weight = 0,
                                     std::function<QColor(const QWidget*)> colorOf = {}, QWidget* parent = nullptr);

// A label taking the free width, then the price; primary when emphasised.
class AppPriceRow : public QWidget {
    Q_OBJECT
public:
    AppPriceRow(const QString& label, const QString& value, bool emphasised = false, QWidget* parent = nullptr);
};

enum class LabeledValueEmphasis { label, value };

class AppLabeledValue : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        QString value{};
        // Taken over; replaces the value text.
        QWidget* child = nullptr;
        bool horizontal = false;
        LabeledValueEmphasis emphasis = LabeledValueEmphasis::label;
        double spacing = 8;
        std::optional<int> labelMaxLines = 1;
        std::optional<int> valueMaxLines = 1;
        QWidget* labelTrailing = nullptr;
        std::optional<Qt::LayoutDirection> valueTextDirection{};
        // Horizontal form, by reading direction: centre-end (the default) keeps
        // the value only as wide as it needs, its text at the end, right after
        // the label's half; any other alignment places it in the other half.
        Qt::Alignment valueAlignment = Qt::AlignTrailing | Qt::AlignVCenter;
        // Replace the styles the emphasis gives; a style's colour replaces
        // the line's colour too.
        std::optional<TextStyle> labelStyle{};
        std::optional<TextStyle> valueStyle{};
    };
    explicit AppLabeledValue(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* labelWidget() const { return m_label; }
    [[nodiscard]] KitLabel* valueWidget() const { return m_value; }

private:
    KitLabel* m_label;
    KitLabel* m_value = nullptr;
};

// Text with a copy mark: the mark copies `text` (never the shown text) and
// flashes "Copied" for two seconds.
class AppCopyableText : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString text;
        QString displayText{};
        bool wrap = false;
        double iconSize = 13;
        QColor iconColor{};
        QString feedbackText{};
        std::function<void()> onTextTap{};
    };
    explicit AppCopyableText(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitTapTarget* copyMark() const { return m_copy; }
    [[nodiscard]] KitLabel* textWidget() const { return m_label; }
    void copy();

protected:
    // A tap on the text (with `onTextTap`) runs it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Args m_args;
    KitLabel* m_label;
    KitTapTarget* m_copy;
};

enum class AppTextLinkSize { small, medium, large };
enum class AppTextLinkWeight { tight, thick };

class AppTextLink : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        std::function<void()> onTap{};
        QColor color{};
        IconValue leadingIcon{};
        std::optional<StrokeIcon> trailingIcon{};
        AppTextLinkSize size = AppTextLinkSize::small;
        AppTextLinkWeight weight = AppTextLinkWeight::thick;
        bool centered = false;
        bool loading = false;
    };
    explicit AppTextLink(Args args, QWidget* parent = nullptr);
    void setLinkLoading(bool loading);
    // New words for the link (its owner's language changed).
    void setLabel(const QString& label);
    [[nodiscard]] double iconSize() const;

private:
    Args m_args;
    KitLabel* m_label = nullptr;
    AppSpinner* m_spinner = nullptr;
    QWidget* m_content = nullptr;
};

// A detail card's fields, two to a row; a full-width cell takes a row of its own.
class AppFieldCell : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        QString value{};
        QWidget* child = nullptr;
        std::optional<int> maxLines = 1;
        bool fullWidth = false;
        std::function<void()> onEdit{};
    };
    explicit AppFieldCell(Args args, QWidget* parent = nullptr);
    [[nodiscard]] bool isFullWidth() const { return m_fullWidth; }
    [[nodiscard]] KitTapTarget* editTarget() const { return m_target; }

private:
    bool m_fullWidth;
    KitTapTarget* m_target = nullptr;
};

class AppFieldGrid : public QWidget {
    Q_OBJECT
public:
    explicit AppFieldGrid(QList<QWidget*> fields, QWidget* parent = nullptr);
    // The rows as built: each one or two fields (a lone field takes the start half).
    [[nodiscard]] QList<QList<QWidget*>> rows() const { return m_rows; }

private:
    QList<QList<QWidget*>> m_rows;
};

// A heading whose last word(s), or a chosen part, is painted in the accent.
class AppTwoToneHeading : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString highlight{};
        int accentWords = 1;
        QColor accent{};
        // None: the title-large style at weight 700.
        std::optional<TextStyle> style{};
    };
    explicit AppTwoToneHeading(Args args, QWidget* parent = nullptr);
    // The three runs: before, accented, after.
    struct Runs {
        QString before;
        QString accent;
        QString after;
        bool operator==(const Runs&) const = default;
    };
    [[nodiscard]] static Runs split(const QString& title, const QString& highlight, int accentWords);
    [[nodiscard]] Runs runs() const { return split(m_args.title, m_args.highlight, m_args.accentWords); }
    // A new title and accented part (a language change).
    void setTitle(const QString& title, const QString& highlight);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutText(QTextLayout& layout, double width) const;
    Args m_args;
};

} // namespace zarvo
