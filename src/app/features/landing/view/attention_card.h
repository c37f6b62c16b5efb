#pragma once

// One card of an attention feed's strip, and the View All card at its end.
// The whole card is one tap target; screen readers read its title.

#include "features/landing/view/attention_items.h"
#include "ui/widgets/kit_tap_target.h"

namespace zarvo {

class KitLabel;

class AttentionCard : public KitTapTarget {
    Q_OBJECT
public:
    // `icon`: the feed's glyph, drawn on a tile of `iconColor`.
    AttentionCard(AttentionItem item, StrokeIcon icon, QColor iconColor, QWidget* parent = nullptr);

    [[nodiscard]] const AttentionItem& item() const { return m_item; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    // The labels of the chips shown in the bottom row (at most two).
    [[nodiscard]] QStringList chipLabels() const;
    [[nodiscard]] QString statusLabel() const { return m_item.status.label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttentionItem m_item;
    KitLabel* m_title = nullptr;
};

// "View All" above a chevron pointing forward in reading order.
class AttentionViewAllCard : public KitTapTarget {
    Q_OBJECT
public:
    explicit AttentionViewAllCard(std::function<void(QWidget* context)> onTap, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KitLabel* m_label = nullptr;
    class Chevron;
    Chevron* m_chevron = nullptr;
};

// The chip the cards draw for an AttentionChip.
[[nodiscard]] QWidget* makeAttentionChip(const AttentionChip& chip);

} // namespace zarvo
