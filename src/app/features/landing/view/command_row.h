#pragma once

// One command of the palette's list, and the heading of its section. Each
// section and each command has an accent from the kit's tones, so the colours
// follow the theme (and its dark form).

#include "features/landing/domain/search_command.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QWidget>

namespace zarvo {

class KitAnimation;
class KitLabel;

// The accent of a section, by its group key (the theme's primary colour for
// a key the palette does not know).
[[nodiscard]] QColor paletteSectionColor(const QWidget* context, const QString& groupKey);
// The accent and glyph of a command, by its id (a neutral grid for an id
// the palette does not know).
[[nodiscard]] QColor paletteCommandColor(const QWidget* context, const QString& id);
[[nodiscard]] StrokeIcon paletteCommandIcon(const QString& id);

// A section's heading: a small rounded bar and the group's title, both in
// the section's colour.
class CommandSectionHeader : public QWidget {
    Q_OBJECT
public:
    CommandSectionHeader(const QString& groupKey, const QString& title, QWidget* parent = nullptr);
    [[nodiscard]] QString title() const;

private:
    KitLabel* m_title;
};

// A row: the command's glyph on a tile tinted with its accent, its label and
// hint, and a chevron at the end while it is highlighted (focused by the
// arrows or under the pointer). A tap chooses it.
class CommandRow : public KitTapTarget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHighlight{120};
    static constexpr std::chrono::milliseconds kChevron{150};

    CommandRow(SearchCommand command, QWidget* parent = nullptr);
    ~CommandRow() override;

    [[nodiscard]] const SearchCommand& command() const { return m_command; }
    void setFocused(bool focused);
    [[nodiscard]] bool isFocusedRow() const { return m_focused; }
    // Focused or hovered.
    [[nodiscard]] bool isHighlighted() const { return m_focused || isHovered(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void restyle();
    void animateHighlight();

    SearchCommand m_command;
    bool m_focused = false;
    KitLabel* m_label = nullptr;
    QWidget* m_chevron = nullptr;
    KitAnimation* m_lit;
    KitAnimation* m_chevronIn;
};

} // namespace zarvo
