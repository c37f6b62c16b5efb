#pragma once

#include "app_setup/app_shortcuts.h"
#include "core/routing/route_table.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QStackedLayout;
class QVariantAnimation;

namespace zarvo {

class AppRouter;

// Where the router's pages stand. The top entry's page is shown; the pages
// below it are kept, hidden. A new page enters by its route's kind: a fade
// (220 ms forward, 180 ms back) that also slides it 4 % of its width from the
// trailing side (mirrored in right-to-left layouts), or at once. A location
// no route matches shows the not-found page; an entry whose page is not built
// shows an empty page. Without a router it shows the shell's home title.
// Escape (through the shell's shortcuts) pops the router's top page here.
class RoutedPage : public QWidget, public RouteNavigator {
    Q_OBJECT
public:
    // A route's kind is the transition its module declares.
    using PageKind = RouteTransition;
    static constexpr int kForwardMs = 220;
    static constexpr int kReverseMs = 180;
    static constexpr double kSlideFraction = 0.04;

    explicit RoutedPage(QWidget* parent = nullptr);
    ~RoutedPage() override;

    void setRouter(AppRouter* router);
    // Shows `widget` (owned) in place of the router's pages: the shell
    // standing alone, without a session.
    void showStandalone(QWidget* widget);
    [[nodiscard]] bool canPop() const override;
    void pop() override;

    // Where a fading page starts, as a fraction of its width: from the
    // trailing side, that is +4 % left to right and −4 % right to left.
    [[nodiscard]] static double startOffset(bool rightToLeft) { return rightToLeft ? -kSlideFraction : kSlideFraction; }

    // The widget shown on top: a routed page, the not-found page or the
    // empty page.
    [[nodiscard]] QWidget* currentPage() const { return m_current; }
    [[nodiscard]] QWidget* notFoundPage() const { return m_notFound; }
    [[nodiscard]] bool isTransitioning() const;

Q_SIGNALS:
    // A page is on top and its transition, if any, has ended.
    void pageShown(QWidget* page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void present(QWidget* next, std::shared_ptr<QObject> hold, PageKind kind, bool reverse);
    void finishTransition();
    void place(QWidget* page, double offset);
    void adopt(QWidget* page);
    void updateNotFound();

    QPointer<AppRouter> m_router;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_notFound = nullptr;
    QLabel* m_notFoundTitle = nullptr;
    QLabel* m_notFoundDetail = nullptr;
    QWidget* m_empty = nullptr;
    QPointer<QWidget> m_current;
    // The shown page stays alive while it is shown (the router may drop it
    // first), and the page that leaves until its transition ends.
    std::shared_ptr<QObject> m_currentHold;
    QPointer<QWidget> m_leaving;
    std::shared_ptr<QObject> m_leavingHold;
    // The page that moves in the running transition, and how.
    QPointer<QWidget> m_moving;
    bool m_reverse = false;
    QVariantAnimation* m_animation = nullptr;
    std::size_t m_depth = 0;
};

} // namespace zarvo
