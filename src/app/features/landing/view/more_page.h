#pragma once

// The page of the landing's More tab (/landing/more): a hero band with the
// identity bar pinned at the top, collapsing from its full height to the
// band's as the list scrolls, the More entries below it, and the landing
// bottom bar on its More tab. The page never closes the application: a
// back request that cannot pop goes to the landing page.

#include "core/routing/page_factory.h"
#include "features/landing/view/more_groups.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class QScrollArea;

namespace zarvo {

class AppSessionBloc;
class MoreEntriesView;

class MorePage : public QWidget {
    Q_OBJECT
public:
    // The identity band's height (no system inset on the desktop), how far
    // the list reaches under the hero, and the hero's full height.
    static constexpr double kBandHeight = 94;
    static constexpr double kOverlap = 46;
    static constexpr double kFullHeight = kBandHeight + 90;

    struct Deps {
        std::shared_ptr<AppSessionBloc> session;
        // Without a navigator the entries open over the page's window.
        MoreActions actions;
        PageNavigation navigation;
        // The application's version ("1.2.3"); empty while unknown.
        std::function<QString()> version{};
        // The identity band's bar, drawn over the hero; none: the hero alone.
        std::function<QWidget*(QWidget* parent)> identityBar{};
        // The landing bottom bar on its More tab; none: no bottom bar.
        std::function<QWidget*(QWidget* parent)> bottomNav{};
        // The landing's background, drawn the hero's full height from the
        // top and cut to the wash's and the hero's heights; none: a wash of
        // the primary colour into the page's ground.
        std::function<QWidget*(QWidget* parent)> background{};
    };
    explicit MorePage(Deps deps, QWidget* parent = nullptr);

    [[nodiscard]] MoreEntriesView* entries() const { return m_entries; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* bottomNav() const { return m_nav; }
    // The wash behind the list: clamp(full − offset, band, full).
    [[nodiscard]] double washHeight() const;
    // The pinned hero: clamp(band + 44 − offset, band, band + 44).
    [[nodiscard]] double heroHeight() const;
    // Pops when there is a page below, else goes to the landing page.
    void back();

    // Paints the plain wash (without a background of the landing's) of the
    // hero's full height.
    void paintWash(QPainter& painter, double width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    [[nodiscard]] int scrollOffset() const;

    Deps m_deps;
    QWidget* m_wash = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_hero = nullptr;
    QWidget* m_column = nullptr;
    MoreEntriesView* m_entries = nullptr;
    QWidget* m_nav = nullptr;
};

} // namespace zarvo
