// Loading placeholders: one shimmer per wrap sweeping in the reading
// direction, still boxes under reduced motion, colours from the theme, and
// the patterns' counts by window tier.

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_skeleton.h"
#include "support/virtual_clock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Turns animations off or on for one scope. The destructor sets the switch back to enabled
// whatever it was before, so two of these must not be nested: the inner one would switch motion on
// again for the rest of the outer scope.
struct SkeletonReducedMotion {
    explicit SkeletonReducedMotion(bool on) { AppMotion::setAnimationsDisabled(on); }
    ~SkeletonReducedMotion() { AppMotion::setAnimationsDisabled(false); }
};

// Events run between show and grab so that layout and first paint are done by then. Sizes and
// positions read from the widgets before this call are not yet final.
QImage render(QWidget& w)
{
    w.resize(400, 120);
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

TEST(SkeletonTest, ReducedMotionLeavesStillBoxesInTheBaseColour)
{
    // Declared first and so destroyed last: motion stays off until the window and its wrap are
    // gone.
    SkeletonReducedMotion reduced(true);
    test::VirtualClock clock;
    // Fixed colours make the pixel check below independent of the theme. The empty third option is
    // the label.
    auto* wrap = AppSkeleton::wrap(AppSkeleton::box(200, 40, 0), {QColor(Qt::red), QColor(Qt::white), {}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(wrap);
    const QImage before = render(window);
    EXPECT_FALSE(wrap->isShimmering());
    EXPECT_EQ(wrap->period().count(), 0);
    // Half of the 1400 ms period. A running sweep would have moved well away from its start by
    // now, so equal images mean that nothing is animated.
    clock.advance(std::chrono::milliseconds(700));
    const QImage after = window.grab().toImage();
    EXPECT_EQ(before, after);
    const auto* box = wrap->findChild<SkeletonBox*>();
    const QPoint centre = box->mapTo(&window, box->rect().center());
    // The grabbed image is in device pixels while mapTo gives logical ones, hence the factor. At a
    // ratio of 2, the point (200, 60) is read at (400, 120).
    EXPECT_EQ(after.pixelColor(centre * after.devicePixelRatio()), QColor(Qt::red));
}

TEST(SkeletonTest, TheShimmerStartsAtTheLeadingEdgeAndLoopsOncePerPeriod)
{
    SkeletonReducedMotion reduced(false);
    // Each direction gets its own clock and window, so the sweep begins from its start both times.
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        test::VirtualClock clock;
        QWidget window;
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* wrap = AppSkeleton::wrap(AppSkeleton::box(200, 40));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(wrap);
        render(window);
        ASSERT_TRUE(wrap->isShimmering());
        EXPECT_EQ(wrap->period(), SkeletonWrap::kPeriod);
        const double early = wrap->sweepX();
        // A quarter of a period: far enough to show the direction, too short for the sweep to wrap
        // round and make the comparison meaningless.
        clock.advance(std::chrono::milliseconds(350));
        const double later = wrap->sweepX();
        if (rtl) {
            EXPECT_GT(early, wrap->width() / 2.0);
            EXPECT_LT(later, early);
        } else {
            EXPECT_LT(early, wrap->width() / 2.0);
            EXPECT_GT(later, early);
        }
        // Two whole periods in all: the sweep shows where its last frame
        // stood, and a frame falls exactly on 2800 ms.
        clock.advance(std::chrono::milliseconds(2450));
        // 350 + 2450 = 2800 ms, which is 2 x 1400, so the sweep is back at its early position. One
        // pixel of tolerance allows for rounding.
        EXPECT_NEAR(wrap->sweepX(), early, 1.0);
        window.hide();
        // Hiding the window is enough to stop the shimmer; the wrap need not be deleted.
        EXPECT_FALSE(wrap->isShimmering());
    }
}

TEST(SkeletonTest, ColoursComeFromTheThemeAndTheLabelDefaultsToLoading)
{
    QWidget window;
    auto* bare = AppSkeleton::box(20, 20);
    auto* wrap = AppSkeleton::wrap(AppSkeleton::line());
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bare);
    layout->addWidget(wrap);
    // Read from the window that holds both widgets, so the expected colours and theirs come from
    // the same theme. The window is never shown: colours and names must be right before that.
    const ColorScheme scheme = colorScheme(&window);
    EXPECT_EQ(bare->fillColor(), scheme.surfaceContainerHighestOr());
    EXPECT_EQ(wrap->findChild<SkeletonBox*>()->fillColor(), wrap->baseColor());
    EXPECT_EQ(wrap->accessibleName(), QStringLiteral("Loading"));
    EXPECT_TRUE(wrap->property("accessibleLiveRegion").toBool());
    if (!scheme.isDark()) {
        EXPECT_EQ(wrap->highlightColor(), scheme.surfaceBrightOr());
    }
    auto* labelled = AppSkeleton::wrap(AppSkeleton::line(), {std::nullopt, std::nullopt, QStringLiteral("Orders")});
    EXPECT_EQ(labelled->accessibleName(), QStringLiteral("Orders"));
    // This wrap was never put in a layout, so no parent deletes it.
    delete labelled;
}

TEST(SkeletonTest, PatternsCountByWindowTier)
{
    // Window width, entries in the list, columns in the grid. 700 and 1000 give the same counts.
    const std::tuple<int, int, int> cases[] = {{480, 6, 2}, {700, 8, 3}, {1000, 8, 3}, {1300, 10, 4}, {1700, 12, 5}};
    for (const auto& [width, entries, columns] : cases) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 800);
        // Declared after the window, so the pattern is deleted while the window it was built from
        // still exists.
        std::unique_ptr<QWidget> list(AppSkeleton::list(&window));
        const auto* host = static_cast<SkeletonWrap*>(list.get())->child();
        // Direct children only: the entries hold boxes of their own, which a recursive search
        // would count too.
        EXPECT_EQ(host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), entries);
        SkeletonGridOptions gridOptions;
        // Ten items are more than the five columns of the widest case, so a short first row cannot
        // lower the column count.
        gridOptions.itemCount = 10;
        std::unique_ptr<QWidget> grid(AppSkeleton::grid(&window, gridOptions));
        auto* gridLayout = static_cast<SkeletonWrap*>(grid.get())->child()->layout();
        EXPECT_EQ(static_cast<QGridLayout*>(gridLayout)->columnCount(), columns);
    }
}

TEST(SkeletonTest, AnItemBuilderThatGivesNothingKeepsTheDefaultEntry)
{
    QWidget window;
    window.resize(480, 800);
    QWidget* custom = nullptr;
    // The builder is asked per index and answers only for 1; null for 0 and 2 means the default
    // shape. The explicit count of 3 replaces the 6 entries that a width of 480 would give.
    std::unique_ptr<QWidget> list(AppSkeleton::list(&window, {[&](int i) -> QWidget* {
                                                                  if (i != 1) {
                                                                      return nullptr;
                                                                  }
                                                                  custom = AppSkeleton::box(10, 10);
                                                                  return custom;
                                                              },
                                                              3, {}, 0}));
    const auto entries =
        static_cast<SkeletonWrap*>(list.get())->child()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(entries.size(), 3);
    // Relies on the children standing in the order of their indexes, so entry 1 must be the very
    // widget the builder returned.
    EXPECT_EQ(entries[1], custom);
    EXPECT_EQ(entries[0]->findChildren<SkeletonBox*>().size(), 3); // circle and two lines
    // One shimmer serves every shape of the pattern.
    EXPECT_TRUE(list->findChildren<SkeletonWrap*>().isEmpty());
}

} // namespace
} // namespace zarvo
