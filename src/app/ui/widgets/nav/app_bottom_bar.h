#pragma once

// The one bottom edge of compact layouts: 64 high on the surface with a
// hairline (or a selection track) on top, in two forms: navigation slots
// around an optional raised disc, or a page's pinned actions.

#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

struct AppBottomBarItem {
    StrokeIcon icon;
    std::optional<StrokeIcon> activeIcon{};
    QString label;
    bool selected = false;
    std::function<void()> onTap{};
};

struct AppBottomBarAction {
    StrokeIcon icon;
    std::function<void()> onTap;
    // What the disc is called; without it, the bar's main action.
    QString label{};
};

class AppBottomBar : public QWidget {
    Q_OBJECT
public:
    AppBottomBar(QList<AppBottomBarItem> items, std::optional<AppBottomBarAction> center = {},
                 bool showIndicator = false, QWidget* parent = nullptr);
    // The actions form.
    static AppBottomBar* actions(QList<QWidget*> actions, bool oneRow = false, QWidget* parent = nullptr);

    [[nodiscard]] bool indicatorOn() const { return m_showIndicator && !m_center; }
    [[nodiscard]] QList<KitTapTarget*> slots_() const { return m_slots; }
    // The share of each slot (and the centre gap) in x order.
    [[nodiscard]] QList<QRect> shares() const;
    [[nodiscard]] KitTapTarget* centerDisc() const { return m_disc; }
    // The bottom safe-area inset kept under the content (none on a desktop).
    void setBottomInset(double inset);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppBottomBar(QWidget* parent);
    void place();
    QList<AppBottomBarItem> m_items;
    std::optional<AppBottomBarAction> m_center;
    bool m_showIndicator = false;
    bool m_actionsForm = false;
    bool m_oneRow = false;
    QList<QWidget*> m_actions;
    QList<KitTapTarget*> m_slots;
    KitTapTarget* m_disc = nullptr;
    double m_bottomInset = 0;
};

} // namespace zarvo
