#pragma once

// The kit's two anchored menus, drawn inside the window (no native popup):
// a value menu as wide as its trigger whose rows may carry a remove mark,
// and a command menu. Both open from the keyboard, move with the arrow keys,
// choose with Enter or Space and close on Escape or a press outside without
// choosing anything. Their callbacks run on the next turn, and only while the
// trigger is still shown.

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/kit_tap_target.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AnchoredMenu;

struct AppMenuItem {
    QVariant value{};
    QString label{};
    bool removable = false;
};

class AppMenuButtonBase : public QWidget {
    Q_OBJECT
public:
    using TriggerBuilder = std::function<QWidget*(QWidget* context, std::function<void()> open)>;
    struct Args {
        QList<AppMenuItem> items;
        std::optional<QVariant> selected{};
        std::function<void(const QVariant&)> onSelected;
        std::function<void(const QVariant&)> onRemove{};
        std::optional<QString> removeTooltip{};
        std::optional<double> width{};
        bool enabled = true;
        TriggerBuilder triggerBuilder{};
    };
    explicit AppMenuButtonBase(Args args, QWidget* parent = nullptr);
    ~AppMenuButtonBase() override;

    // The value menu alone, under `anchor` and at least as wide as it: one
    // row per item, the selected one washed; a chosen value reaches
    // `onSelected` on the next turn while the anchor is still shown.
    static AnchoredMenu* showValues(QWidget* anchor, const QList<AppMenuItem>& items,
                                    const std::optional<QVariant>& selected,
                                    std::function<void(const QVariant&)> onSelected, double maxHeight);

    // The label of the selected item, or "—".
    [[nodiscard]] QString shownValue() const;
    [[nodiscard]] KitTapTarget* trigger() const { return m_trigger; }
    [[nodiscard]] AnchoredMenu* menu() const { return m_menu; }
    void open();
    [[nodiscard]] QSize sizeHint() const override;

private:
    void finish(const QVariant& value, bool remove);
    Args m_args;
    KitTapTarget* m_trigger = nullptr;
    QWidget* m_custom = nullptr;
    QPointer<AnchoredMenu> m_menu;
};

template <class T>
class AppMenuButton : public AppMenuButtonBase {
public:
    struct Item {
        T value;
        QString label;
        bool removable = false;
    };
    struct TypedArgs {
        QList<Item> items;
        std::optional<T> selected{};
        std::function<void(const T&)> onSelected;
        std::function<void(const T&)> onRemove{};
        std::optional<QString> removeTooltip{};
        std::optional<double> width{};
        bool enabled = true;
        TriggerBuilder triggerBuilder{};
    };
    explicit AppMenuButton(TypedArgs a, QWidget* parent = nullptr) : AppMenuButtonBase(convert(std::move(a)), parent) {}

private:
    static Args convert(TypedArgs a)
    {
        Args out;
        for (const Item& item : a.items) {
            out.items << AppMenuItem{QVariant::fromValue(item.value), item.label, item.removable};
        }
        if (a.selected) {
            out.selected = QVariant::fromValue(*a.selected);
        }
        out.onSelected = [f = a.onSelected](const QVariant& v) { f(v.value<T>()); };
        if (a.onRemove) {
            out.onRemove = [f = a.onRemove](const QVariant& v) { f(v.value<T>()); };
        }
        out.removeTooltip = a.removeTooltip;
        out.width = a.width;
        out.enabled = a.enabled;
        out.triggerBuilder = a.triggerBuilder;
        return out;
    }
};

struct AppActionMenuItem {
    StrokeIcon icon;
    QString label;
    std::function<void()> onSelected;
    bool isDestructive = false;
    bool enabled = true;
    bool dividerBefore = false;
    std::optional<QString> subtitle{};
    // The glyph's own colour (a ticked or empty check box); none: by kind.
    std::optional<QColor> iconColor{};
};

// A popup of commands; nothing in it stays selected.
class AppActionMenu : public KitTapTarget {
    Q_OBJECT
public:
    AppActionMenu(QList<AppActionMenuItem> items, std::optional<QString> tooltip = {}, QWidget* parent = nullptr);
    ~AppActionMenu() override;
    // The entries as they stand now (an owner's busy state, its order's
    // state); a menu open at the time shows them at once.
    void setItems(QList<AppActionMenuItem> items);
    [[nodiscard]] const QList<AppActionMenuItem>& items() const { return m_items; }
    // Opens the menu 4 under `anchor`, as wide as the rule of the items says.
    static AnchoredMenu* showUnder(QWidget* anchor, QList<AppActionMenuItem> items);
    [[nodiscard]] AnchoredMenu* menu() const { return m_menu; }
    [[nodiscard]] QSize sizeHint() const override { return {36, 36}; }
    // The widest the menu may grow: 360 when a row explains itself.
    [[nodiscard]] static double maxWidthFor(const QList<AppActionMenuItem>& items);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AppActionMenuItem> m_items;
    QPointer<AnchoredMenu> m_menu;
};

// The in-window popup both menus use: placed under an anchor inside the
// anchor's window, closed by Escape, a press outside, or a row.
class AnchoredMenu : public QFrame {
    Q_OBJECT
public:
    // `rows` become children; the first focusable selected (or first) row
    // takes the focus.
    AnchoredMenu(QWidget* anchor, QList<QWidget*> rows, double minWidth, double maxWidth, double maxHeight,
                 QColor fill);
    ~AnchoredMenu() override;
    [[nodiscard]] QList<QWidget*> rows() const { return m_rows; }
    void dismiss();
    void setFocusRow(QWidget* row) { m_focusRow = row; }
    // A row of another kind under the rows (a field to type into): the menu
    // grows for it, as far as the window allows, and the field takes the focus.
    void addRow(QWidget* row);

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moveFocus(int step);
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_anchor;
    QList<QWidget*> m_rows;
    QPointer<QWidget> m_focusRow;
    QColor m_fill;
};

} // namespace zarvo
