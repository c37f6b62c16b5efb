#pragma once

// Layouts of the page chrome: a wrapping row (items in runs, mirrored in
// right-to-left) and the detail header's three-part band that moves its
// actions to a row of their own when they would wrap or be squeezed.

#include <QLayout>
#include <QList>
#include <QSizeF>
#include <optional>

namespace zarvo {

// A layout over a list of items it owns (and deletes with itself).
class ItemListLayout : public QLayout {
public:
    explicit ItemListLayout(QWidget* parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

protected:
    QList<QLayoutItem*> m_items;
};

class WrapLayout : public ItemListLayout {
public:
    enum class Align { start, center, end, spaceBetween };
    WrapLayout(double spacing, double runSpacing, Align align = Align::start, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;
    // How many runs the items take at `width`.
    [[nodiscard]] int runsAt(int width) const;

private:
    int place(const QRect& rect, bool apply) const;
    double m_spacing;
    double m_runSpacing;
    Align m_align;
};

// Three children, in order: head, actions, tail. The actions sit beside the
// head (before the tail) when, given only the room left there, they come out
// as wide and as low as with the whole width; otherwise they take their own
// row under it, at the end edge.
class ActionsBelowWhenTight : public ItemListLayout {
public:
    struct Placement {
        QSizeF size, head, actions, tail;
        bool below = false;
        double firstRow = 0;
    };
    explicit ActionsBelowWhenTight(QWidget* parent = nullptr, double gap = 12, double rowGap = 8);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

    // The placement for a maximum width, measured without laying out.
    [[nodiscard]] Placement place(double width) const;
    [[nodiscard]] const Placement& lastPlacement() const { return m_last; }

private:
    double m_gap;
    double m_rowGap;
    Placement m_last;
};

// The size an item takes when it may be at most `maxWidth` wide.
[[nodiscard]] QSizeF sizeWithin(const QLayoutItem* item, double maxWidth);

} // namespace zarvo
