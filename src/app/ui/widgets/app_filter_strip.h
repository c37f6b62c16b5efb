#pragma once

// A horizontal, scrolling strip of filter chips with an optional one-level
// drill-down ("categories, then sub-categories"). Its shape follows the
// selection: with no parent selected every parent shows; a selected parent
// that has children (when the owner takes child choices) is pinned as a
// breadcrumb chip with its children beside it; any other selection is
// highlighted in place. Controlled: the owner holds the selection and sets
// it back from the callbacks.

#include "ui/layout/insets.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;

namespace zarvo {

class AppFilterChip;
class KitAnimation;

template <class T = QString>
struct AppFilterNode {
    T value;
    QString label;
    QList<AppFilterNode<T>> children{};
    // A status dot before the label, in the colour of the cards it filters.
    std::optional<QColor> leadingDot{};
};

// The scaffold's selection: the chosen chip and, under a chip with
// children, the chosen child.
struct AppFilterSelection {
    std::optional<QString> value;
    std::optional<QString> child;
    bool operator==(const AppFilterSelection&) const = default;
};

enum class FilterStripShape { loading, flat, drillDown };

// The untyped strip: chips described by label and dot; choices reported by
// position (-1: the "all" chip).
class FilterStripView : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString label;
        std::optional<QColor> dot;
    };
    struct Layout {
        FilterStripShape shape = FilterStripShape::flat;
        QList<Chip> chips;      // flat: the parents; drill-down: the children
        int chosen = -1;        // -2: nothing chosen (a selection that matches no chip)
        std::optional<Chip> breadcrumb;
        std::optional<QString> allLabel;
        double height = 40;
        EdgeInsets padding{};
        bool solidSelection = false;
        QWidget* leading = nullptr;
        int animationKey = -1;
    };
    FilterStripView(Layout layout, std::function<void(int)> onChip, std::function<void()> onBreadcrumb,
                    QWidget* parent = nullptr);

    [[nodiscard]] FilterStripShape shape() const { return m_layout.shape; }
    // The chips of the list in order, the "all" chip first.
    [[nodiscard]] const QList<AppFilterChip*>& chips() const { return m_chips; }
    [[nodiscard]] AppFilterChip* breadcrumb() const { return m_breadcrumb; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // The child list's entry animation: its scale now (0.94 → 1 over 120 ms).
    [[nodiscard]] double entryScale() const { return m_entry; }

protected:
    void rebuild(Layout layout);

private:
    void build();
    Layout m_layout;
    std::function<void(int)> m_onChip;
    std::function<void()> m_onBreadcrumb;
    QList<AppFilterChip*> m_chips;
    AppFilterChip* m_breadcrumb = nullptr;
    QScrollArea* m_scroll = nullptr;
    KitAnimation* m_entryMotion;
    QPointer<QGraphicsOpacityEffect> m_entryFade;
    double m_entry = 1;
    int m_lastAnimationKey = -1;
};

template <class T>
class AppFilterStrip : public FilterStripView {
public:
    struct Args {
        QList<AppFilterNode<T>> nodes;
        std::optional<T> selected{};
        std::function<void(std::optional<T>)> onSelected{};
        std::optional<T> selectedChild{};
        std::function<void(std::optional<T>)> onChildSelected{};
        std::optional<QString> allLabel{};
        double height = 40;
        EdgeInsets padding{};
        bool solidSelection = false;
        QWidget* leading = nullptr;
        bool loading = false;
    };
    explicit AppFilterStrip(Args args, QWidget* parent = nullptr)
        : FilterStripView(layoutOf(args), chipHandler(args), breadcrumbHandler(args), parent)
    {
    }

    // Where the selected parent sits among the nodes (none when nothing
    // matches).
    [[nodiscard]] static std::optional<qsizetype> selectedIndex(const Args& args)
    {
        if (!args.selected) {
            return std::nullopt;
        }
        for (qsizetype i = 0; i < args.nodes.size(); ++i) {
            if (args.nodes[i].value == *args.selected) {
                return i;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] static bool drillsDown(const Args& args)
    {
        const auto index = selectedIndex(args);
        return !args.loading && index && !args.nodes[*index].children.isEmpty() && bool(args.onChildSelected);
    }

private:
    static Layout layoutOf(const Args& args)
    {
        Layout layout;
        layout.allLabel = args.allLabel;
        layout.height = args.height;
        layout.padding = args.padding;
        layout.solidSelection = args.solidSelection;
        if (args.loading) {
            layout.shape = FilterStripShape::loading;
            return layout;
        }
        const auto index = selectedIndex(args);
        if (drillsDown(args)) {
            const AppFilterNode<T>& parent = args.nodes[*index];
            layout.shape = FilterStripShape::drillDown;
            layout.breadcrumb = Chip{parent.label, parent.leadingDot};
            layout.animationKey = int(*index);
            layout.chosen = chosenOf(parent.children, args.selectedChild);
            for (const auto& child : parent.children) {
                layout.chips << Chip{child.label, child.leadingDot};
            }
            return layout;
        }
        layout.shape = FilterStripShape::flat;
        layout.leading = args.leading;
        layout.chosen = chosenOf(args.nodes, args.selected);
        for (const auto& node : args.nodes) {
            layout.chips << Chip{node.label, node.leadingDot};
        }
        return layout;
    }
    static int chosenOf(const QList<AppFilterNode<T>>& nodes, const std::optional<T>& selection)
    {
        if (!selection) {
            return -1;
        }
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes[i].value == *selection) {
                return int(i);
            }
        }
        return -2;
    }
    static std::function<void(int)> chipHandler(const Args& args)
    {
        if (drillsDown(args)) {
            const auto children = args.nodes[*selectedIndex(args)].children;
            return [children, report = args.onChildSelected](int position) {
                report(position < 0 ? std::nullopt : std::optional<T>(children[position].value));
            };
        }
        return [nodes = args.nodes, report = args.onSelected](int position) {
            if (report) {
                report(position < 0 ? std::nullopt : std::optional<T>(nodes[position].value));
            }
        };
    }
    static std::function<void()> breadcrumbHandler(const Args& args)
    {
        return [report = args.onSelected] {
            if (report) {
                report(std::nullopt);
            }
        };
    }
};

} // namespace zarvo
