#pragma once

// The selectable list row (a leading part, up to four lines of text, a
// trailing value and a control) and the file row built on it. Lines below
// the title drop out when empty, so a row is as short as its content.

#include "ui/layout/insets.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <optional>

namespace zarvo {

class KitAnimation;
class KitLabel;

class AppLineTile : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        // Components are taken over by the row.
        QWidget* leading = nullptr;
        double leadingGap = 13;
        QString title;
        QString titleSuffix{};
        std::optional<Qt::LayoutDirection> titleTextDirection{};
        std::optional<TextStyle> titleStyle{};
        QString emphasis{};
        QColor emphasisColor{};
        QString subtitle{};
        std::optional<TextStyle> subtitleStyle{};
        QString footnote{};
        QWidget* trailing = nullptr;
        QWidget* action = nullptr;
        bool selected = false;
        std::function<void()> onTap{};
        EdgeInsets padding = EdgeInsets::symmetric(10, 7);
        double radius = 8;
        QColor restingColor{};
    };
    explicit AppLineTile(Args args, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_args.selected; }
    // The fill the row settles on (the drawn one blends towards it over 200 ms).
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor paintedFill() const;
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    // The text lines shown under the title, in order.
    [[nodiscard]] QList<KitLabel*> lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyleTitle();
    void alignLines();
    Args m_args;
    KitLabel* m_title = nullptr;
    QList<KitLabel*> m_lines;
    KitAnimation* m_blend;
};

// One file in a list: its type glyph, name, size, a size-exceeded line, and
// reload and delete controls when the caller gives them.
class AppFileTile : public AppLineTile {
    Q_OBJECT
public:
    enum class Glyph { pdf, image, document };
    struct Args {
        QString name;
        // A MIME type ("application/pdf") or a bare extension ("pdf").
        QString mime{};
        std::optional<qint64> sizeBytes{};
        // The ceiling to name when the file is too large; shown, not enforced.
        std::optional<qint64> maxBytes{};
        bool isValid = true;
        std::function<void()> onTap{};
        std::function<void()> onReload{};
        std::function<void()> onDelete{};
    };
    explicit AppFileTile(Args args, QWidget* parent = nullptr);

    // The program's one byte formatter: "0 B", "1023 B", then KB, MB and GB
    // in steps of 1024 with one decimal, an exact half rounding up.
    [[nodiscard]] static QString formatBytes(qint64 bytes);
    [[nodiscard]] static Glyph glyphFor(const QString& mime);
    // "File Too Large", then " · " and the limit when there is one; empty when valid.
    [[nodiscard]] static QString failureText(const QWidget* context, bool isValid, std::optional<qint64> maxBytes);

    [[nodiscard]] Glyph glyph() const { return m_glyph; }
    [[nodiscard]] KitTapTarget* reloadButton() const { return m_reload; }
    [[nodiscard]] KitTapTarget* deleteButton() const { return m_delete; }

private:
    void retext();
    Args m_args;
    Glyph m_glyph;
    KitTapTarget* m_reload = nullptr;
    KitTapTarget* m_delete = nullptr;
};

} // namespace zarvo
