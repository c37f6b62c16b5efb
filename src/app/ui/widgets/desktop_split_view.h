#pragma once

// The two-pane desktop shell: full-width pieces on top, then a start pane
// and an end pane side by side, each in its own decorated box. The master-
// detail preset is what list-and-detail screens use; the side decoration is
// the look of a pinned pane whose border does the work of a divider.

#include "ui/layout/insets.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitLabel;

// A pane's box: fill, an optional border all round, corner radius.
struct PaneDecoration {
    QColor fill;
    // Invalid: no border.
    QColor border{};
    double borderWidth = 1;
    double radius = 0;
    bool operator==(const PaneDecoration&) const = default;
};

// Just `fill`: passing it as a pane's decoration drops the bordered surface.
[[nodiscard]] PaneDecoration buildDesktopPaneDecoration(const QWidget* context, const QColor& fill);
// Surface, bordered in surface-container-high at 70 %.
[[nodiscard]] PaneDecoration buildDesktopSidePaneDecoration(const QWidget* context);
// Surface, bordered in the outline colour at 18 %.
[[nodiscard]] PaneDecoration defaultDesktopPaneDecoration(const QWidget* context);

// One pane: margin outside the decorated box, padding inside it.
class DesktopPane : public QWidget {
    Q_OBJECT
public:
    using DecorationOf = std::function<PaneDecoration(const QWidget*)>;
    // `decoration` is read from the pane's theme each time it paints.
    DesktopPane(DirectionalInsets margin, EdgeInsets padding, DecorationOf decoration, QWidget* parent = nullptr);
    // The decorated box, inside the margin.
    [[nodiscard]] QRect box() const;
    [[nodiscard]] PaneDecoration decoration() const;
    [[nodiscard]] DirectionalInsets margin() const { return m_margin; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMargins();
    DirectionalInsets m_margin;
    EdgeInsets m_padding;
    DecorationOf m_decoration;
};

class DesktopSplitView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Each taken over by the view.
        QList<QWidget*> topLevels{};
        QWidget* leftChild = nullptr;
        QWidget* rightChild = nullptr;
        QString leftTitle{};
        QWidget* leftHeader = nullptr;
        int leftFlex = 2;
        int rightFlex = 1;
        std::optional<double> rightPaneWidth{};
        std::optional<double> paneGap{};
        std::optional<EdgeInsets> leftPanePadding{};
        std::optional<EdgeInsets> rightPanePadding{};
        std::optional<PaneDecoration> leftPaneDecoration{};
        std::optional<PaneDecoration> rightPaneDecoration{};
        // Decorations read from the pane's theme, when the fixed ones are absent.
        DesktopPane::DecorationOf leftPaneDecorationOf{};
        DesktopPane::DecorationOf rightPaneDecorationOf{};
        std::optional<DirectionalInsets> leftPaneMargin{};
        std::optional<DirectionalInsets> rightPaneMargin{};
    };
    explicit DesktopSplitView(Args args, QWidget* parent = nullptr);

    struct MasterDetailArgs {
        QWidget* leftChild = nullptr;
        QWidget* rightChild = nullptr;
        int leftFlex = 3;
        int rightFlex = 4;
        QWidget* leftHeader = nullptr;
        std::optional<EdgeInsets> rightPanePadding{};
    };
    // The list-and-detail preset: a borderless start pane and a bordered end pane.
    [[nodiscard]] static DesktopSplitView* masterDetail(const QWidget* context, MasterDetailArgs args,
                                                        QWidget* parent = nullptr);

    // The start and end panes (the left one stands on the right in Arabic).
    [[nodiscard]] DesktopPane* leftPane() const { return m_left; }
    [[nodiscard]] DesktopPane* rightPane() const { return m_right; }
    // The small heading above the start pane's content, when it has one.
    [[nodiscard]] KitLabel* leftTitleLabel() const { return m_title; }
    // Widths of the two panes (margins included) in a row of `width`.
    [[nodiscard]] std::pair<double, double> paneWidths(double width) const;

private:
    class PaneRow;
    Args m_args;
    DesktopPane* m_left = nullptr;
    DesktopPane* m_right = nullptr;
    KitLabel* m_title = nullptr;
};

// The centred placeholder of a detail pane before anything is chosen.
class DesktopEmptyPane : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString subtitle;
        // Taken over: a sized icon or an illustration.
        QWidget* icon = nullptr;
        QWidget* action = nullptr;
    };
    explicit DesktopEmptyPane(Args args, QWidget* parent = nullptr);
};

} // namespace zarvo
