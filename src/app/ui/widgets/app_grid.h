#pragma once

// A grid that never scrolls: its cells in rows of a column count taken from
// the width (auto-fit), fixed, or from a largest cell width.

#include <QList>
#include <QWidget>
#include <optional>

namespace zarvo {

class AppGrid : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over by the grid.
        QList<QWidget*> children;
        double minCellWidth = 160;
        int maxColumns = 4;
        std::optional<int> columns{};
        std::optional<double> maxCrossAxisExtent{};
        double spacing = 16;
        // Width ÷ height of a cell; none: the cells' own heights.
        std::optional<double> childAspectRatio{};
    };
    explicit AppGrid(Args args, QWidget* parent = nullptr);

    // floor((W + spacing) ÷ (minCellWidth + spacing)), clamped to 1…maxColumns.
    [[nodiscard]] static int autoFitColumns(double width, double minCellWidth, int maxColumns, double spacing);
    [[nodiscard]] int columnsFor(double width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] int place(int width, bool apply) const;
    Args m_args;
};

// A bar split into a filled part (a gradient, first in reading order) and a
// track, 5 high. A percent outside 0–100 is clamped rather than breaking the bar.
class GradientProgressBar : public QWidget {
    Q_OBJECT
public:
    GradientProgressBar(int percent, QList<QColor> gradient, QColor backgroundColor = {}, QWidget* parent = nullptr);
    void setPercent(int percent);
    [[nodiscard]] int percent() const { return m_percent; }
    // The filled part's width in a bar of `width`.
    [[nodiscard]] double filledWidth(double width) const;
    [[nodiscard]] QSize sizeHint() const override { return {200, 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent;
    QList<QColor> m_gradient;
    QColor m_background;
};

} // namespace zarvo
