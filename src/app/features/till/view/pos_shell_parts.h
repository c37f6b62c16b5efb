#pragma once

// Pieces of the till's shell that other screens place too: the quick
// actions card, and the narrow window's layout with the order in a bottom
// drawer that the cashier drags or taps open.

#include "features/till/view/till_services.h"

#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;

namespace zarvo {

class AppActionButton;
class KitAnimation;
class KitLabel;
class OrderPane;
class WrapLayout;

// "Quick Actions": the till's order history, its customers and the return
// of a sale (only while a session is open).
class QuickActionsBar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        PageNavigation navigation;
        TillSessionGate gate;
        std::function<void(QWidget* context, std::optional<QString> orderNumber)> showReturn;
    };
    explicit QuickActionsBar(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QList<AppActionButton*> actions() const { return m_actions; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    Args m_args;
    KitLabel* m_title = nullptr;
    QWidget* m_buttons = nullptr;
    WrapLayout* m_wrap = nullptr;
    QList<AppActionButton*> m_actions;
};

// The order in a drawer at the bottom of a narrow window: closed it shows
// a 65-pixel handle with the order's line count and total, open it takes 87 %
// of the window's height.
class PosOrderDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClosedHeight = 65;
    static constexpr double kOpenFraction = 0.87;
    static constexpr double kFlingSpeed = 300; // logical pixels a second
    static constexpr std::chrono::milliseconds kDuration{400};

    PosOrderDrawer(OrderPaneServices services, std::function<QCoro::Task<void>(QWidget*)> selectCustomer,
                   QWidget* parent = nullptr);
    ~PosOrderDrawer() override;

    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    // 0 closed … 1 open, as the animation stands.
    [[nodiscard]] double position() const;
    [[nodiscard]] int openHeight() const;
    [[nodiscard]] OrderPane* orderPane() const { return m_pane; }
    [[nodiscard]] QString handleText() const;
    [[nodiscard]] QWidget* customerChip() const { return m_customer; }

    void toggle();
    // A vertical drag by `dy` (down is positive).
    void dragBy(double dy);
    // The end of a drag, with its vertical speed in pixels a second.
    void endDrag(double velocity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void run(bool open);
    void relayout();
    void placeInside();
    void renderHandle();

    OrderPaneServices m_services;
    std::function<QCoro::Task<void>(QWidget*)> m_selectCustomer;
    KitAnimation* m_animation = nullptr;
    bool m_isOpen = false;
    QWidget* m_handle = nullptr;
    KitLabel* m_title = nullptr;
    QWidget* m_summary = nullptr;
    QPointer<QWidget> m_customer;
    QWidget* m_paneClip = nullptr;
    QPointer<OrderPane> m_pane;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    // The drag: where it started and its recent moves (time, y).
    std::optional<double> m_pressY;
    bool m_dragging = false;
    std::deque<std::pair<qint64, double>> m_moves;
};

// The narrow layout: the main pane inset 20 at the sides and 60 at the
// bottom, the drawer pinned across the bottom.
class PosNarrowDrawerLayout : public QWidget {
    Q_OBJECT
public:
    PosNarrowDrawerLayout(QWidget* mainPane, PosOrderDrawer* drawer, QWidget* parent = nullptr);
    [[nodiscard]] PosOrderDrawer* drawer() const { return m_drawer; }
    [[nodiscard]] QWidget* mainPane() const { return m_main; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QPointer<QWidget> m_main;
    PosOrderDrawer* m_drawer;
};

} // namespace zarvo
