#pragma once

// The smaller members of the button family: the busy spinner and success
// tick that stand in for a label, the dense toolbar icon button, the
// segmented toggle and the round header action.

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/kit_tap_target.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace zarvo {

class AppSpinner;

// The busy spinner of a button label: the label's colour, stroke 2.
class AppButtonSpinner : public QWidget {
    Q_OBJECT
public:
    explicit AppButtonSpinner(double size = 18, std::optional<QColor> color = {}, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

private:
    double m_size;
};

// The success tick of a button label, as large as the spinner.
class AppButtonCheck : public QWidget {
    Q_OBJECT
public:
    explicit AppButtonCheck(double size = 18, std::optional<QColor> color = {}, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    std::optional<QColor> m_color;
};

// A bare square icon button for dense toolbars, with an optional count.
class AppToolbarIconButton : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        StrokeIcon icon;
        QString tooltip;
        QColor color;
        std::function<void()> onTap{};
        double iconSize = 18;
        double buttonSize = 36;
        std::optional<int> badge{};
    };
    explicit AppToolbarIconButton(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QColor iconColor() const;
    [[nodiscard]] double tapBoxSide() const;
    [[nodiscard]] BarBadge* badge() const { return m_badge; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Args m_args;
    BarBadge* m_badge = nullptr;
};

// A bordered pill of two to four segments; the selected one is no tap
// target, a tap on another reports its value. Values travel as QVariant.
class AppSegmentedToggleBase : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QVariant value;
        StrokeIcon icon{};
        std::optional<QString> label{};
        std::optional<int> count{};
        std::optional<QString> tooltip{};
        std::optional<QColor> selectedColor{};
        std::optional<QColor> selectedBgColor{};
        std::optional<QColor> inactiveColor{};
        double iconSize = 17;
        std::optional<double> width{};
        double height = 35;
    };
    AppSegmentedToggleBase(QVariant value, QList<Item> items, std::function<void(const QVariant&)> onChanged,
                           double radius = 16, double padding = 4, QWidget* parent = nullptr);
    [[nodiscard]] QList<KitTapTarget*> segments() const { return m_segments; }
    [[nodiscard]] const QVariant& value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariant m_value;
    QList<Item> m_items;
    double m_radius;
    QList<KitTapTarget*> m_segments;
};

template <class T>
class AppSegmentedToggle : public AppSegmentedToggleBase {
public:
    struct SegmentedItem : Item {};
    static QList<Item> toItems(const QList<std::pair<T, Item>>& items)
    {
        QList<Item> out;
        for (auto [value, item] : items) {
            item.value = QVariant::fromValue(value);
            out << item;
        }
        return out;
    }
    AppSegmentedToggle(T value, const QList<std::pair<T, Item>>& items, std::function<void(const T&)> onChanged,
                       double radius = 16, double padding = 4, QWidget* parent = nullptr)
        : AppSegmentedToggleBase(QVariant::fromValue(value), toItems(items),
                                 [onChanged](const QVariant& v) { onChanged(v.value<T>()); }, radius, padding, parent)
    {
    }
};

// A round icon beside (or over) its label in one tap target. Its tap fires
// also while disabled: callers use it to explain why the action is off.
class AppCircleAction : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        StrokeIcon icon;
        QString label;
        std::function<void()> onTap;
        bool enabled = true;
        bool isVerical = false;
        double iconSize = 35;
    };
    explicit AppCircleAction(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QColor tint() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] bool isActionEnabled() const { return m_args.enabled; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

} // namespace zarvo
