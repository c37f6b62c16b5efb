#pragma once

// The strip of open sales in the till's top bar: one tab per sale of the
// sale holder, to switch between them and to close those that hold no
// money. A row of tabs from a 920-wide window, a menu below that. While
// the active sale is being collected the other tabs are dimmed and inert.

#include "features/till/application/pos_orders_state.h"
#include "features/till/view/checkout_services.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace zarvo {

class KitTapTarget;

class OrderTabsBar : public QWidget {
    Q_OBJECT
public:
    OrderTabsBar(CheckoutHolders services, QWidget* parent = nullptr);
    ~OrderTabsBar() override;

    // A lone empty tab, a tab being collected or completed, and a tab with
    // an approved card payment cannot be closed.
    [[nodiscard]] static bool canCloseTab(const PosOrdersState& state, const SectionState& tab);
    // Why a tab the bar offers to close must stay (money was or may have
    // been taken for it); none when it may go.
    [[nodiscard]] static std::optional<BilingualText> closeRefusalOf(const SectionState& tab);

    [[nodiscard]] bool isMenu() const { return m_menu; }
    // The shown tabs, in order (row form).
    [[nodiscard]] QList<KitTapTarget*> tabs() const { return m_tabs; }
    [[nodiscard]] KitTapTarget* closeButton(qint64 orderNumber) const;
    [[nodiscard]] QWidget* menuButton() const { return m_menuButton; }

    // The close flow of one tab: pause it when it is the one being
    // collected, refuse it while a card payment may have been charged, else
    // ask and remove it.
    QCoro::Task<void> confirmDeleteTab(qint64 orderNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRender();
    void render();
    [[nodiscard]] bool wantsMenu() const;

    CheckoutHolders m_services;
    bool m_menu = false;
    bool m_renderPending = false;
    QHBoxLayout* m_root = nullptr;
    QList<KitTapTarget*> m_tabs;
    QPointer<QWidget> m_menuButton;
    QPointer<QWidget> m_content;
};

} // namespace zarvo
