// The detail half of a page and the page's wash: the detail pane's
// invitation and its child, sections with the absent ones left out, the
// signed-in and pre-sign-in washes by width and theme, and the compact
// scaffold painting the signed-in wash.

#include "ui/extensions/context_extension.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_surface_treatments.h"
#include "kit_fixture.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {
namespace {

// Builds real widgets in a window, shows them, and then reads back their state, their geometry or
// the pixels they paint. The pane and section tests query the widgets directly, while the wash
// tests compare computed colours and stops with values derived from the window's own theme. The
// scaffold and frosted glass tests go as far as a grabbed image. The window is shown before
// anything is measured or grabbed, since layout and visibility are settled by then.
class DetailViewsTest : public test::KitTest {};

TEST_F(DetailViewsTest, TheDetailPaneInvitesASelectionUntilItHasAChild)
{
    test::KitWindow w;
    const QString invite = QStringLiteral("Select an order to see its details");
    auto* pane = w.add(new AppDetailPane({.emptyMessage = invite}));
    w.show();
    ASSERT_NE(pane->invitation(), nullptr);
    EXPECT_EQ(pane->invitation()->message(), invite);
    EXPECT_EQ(pane->invitation()->animationAsset(), QStringLiteral("assets/icons/motif/clipboard_time.json"));
    EXPECT_FALSE(pane->invitation()->isError());

    // QPointer turns null when its object is destroyed, so the check after the second setChild can
    // detect the deletion without touching a dangling pointer. That check follows directly, so a
    // deletion left waiting for the event loop would fail it.
    QPointer<QLabel> first = new QLabel(QStringLiteral("Order 12"));
    pane->setChild(first);
    EXPECT_EQ(pane->invitation(), nullptr);
    EXPECT_EQ(pane->child(), first.data());
    // The window is already on screen, and Qt keeps a child added to a visible parent hidden until
    // it is shown, so setChild has to show it.
    EXPECT_TRUE(first->isVisible());
    // A new selection replaces the old detail; none brings the invitation back.
    pane->setChild(new QLabel(QStringLiteral("Order 13")));
    EXPECT_TRUE(first.isNull());
    pane->setChild(nullptr);
    ASSERT_NE(pane->invitation(), nullptr);
    EXPECT_EQ(pane->child(), nullptr);
}

TEST_F(DetailViewsTest, SectionsLeaveOutTheAbsentOnesAndKeepTheGap)
{
    for (bool scrollable : {false, true}) {
        test::KitWindow w;
        auto* a = new QLabel(QStringLiteral("A"));
        auto* b = new QLabel(QStringLiteral("B"));
        auto* sections = w.add(new AppDetailSections({.sections = {a, nullptr, b}, .gap = 16,
                                                      .padding = EdgeInsets::all(8), .scrollable = scrollable}));
        w.show();
        EXPECT_EQ(sections->sections(), (QList<QWidget*>{a, b}));
        // Both positions are mapped into the outer widget because a label's own pos() is relative
        // to its direct parent, which may differ between the plain and scrollable forms.
        const QPoint aTop = a->mapTo(sections, QPoint());
        const QPoint bTop = b->mapTo(sections, QPoint());
        // A null entry that still claimed a gap would give 32 here instead of 16.
        EXPECT_EQ(bTop.y() - (aTop.y() + a->height()), 16) << scrollable;
        EXPECT_EQ(aTop.y(), 8) << scrollable;
        // Only as tall as the content: the sections sit at the top.
        EXPECT_LT(bTop.y() + b->height(), sections->height() / 2) << scrollable;
    }
}

TEST_F(DetailViewsTest, TheWashFollowsSignInWidthAndTheme)
{
    for (bool dark : {false, true}) {
        // The two widths sit on either side of the switch: 919 still has a wash, 920 has none
        // unless colours are named.
        for (int width : {919, 920}) {
            test::KitWindow w(false, dark, {width, 600});
            auto* signedIn = w.add(new AppGradientBackground({.child = new QLabel(QStringLiteral("body"))}));
            auto* before = w.add(new AppGradientBackground({.isAuthed = false}));
            auto* named = w.add(new AppGradientBackground(
                {.colors = QList<QColor>{Qt::red, Qt::blue}}));
            w.show();
            const QString where = QStringLiteral("%1 %2").arg(dark ? "dark" : "light").arg(width);
            // Checked ahead of the width branch, so explicit colours must survive at 920 too, with
            // the stops left empty.
            EXPECT_EQ(named->wash(), (AppGradientBackground::Wash{{Qt::red, Qt::blue}, {}})) << where.toStdString();
            if (width >= 920) {
                EXPECT_FALSE(signedIn->wash()) << where.toStdString();
                EXPECT_FALSE(before->wash()) << where.toStdString();
                // There is no wash to dereference at this width, so the colour checks below are
                // skipped.
                continue;
            }
            const auto wash = signedIn->wash();
            ASSERT_TRUE(wash) << where.toStdString();
            EXPECT_EQ(wash->stops, (QList<double>{0, 0.14}));
            const ColorScheme scheme = colorScheme(w.window.get());
            const QColor top = dark ? QColor::fromRgba(0xFF616161) : scheme.primary;
            EXPECT_EQ(wash->colors, (QList<QColor>{lerpColor(top, scheme.surface, 0.8), pageBackground(w.window.get())}));
            const auto publicWash = before->wash();
            ASSERT_TRUE(publicWash);
            // In the dark theme the pre-sign-in wash exists but both its colours have alpha 0, so
            // the ground shows through unchanged.
            if (dark) {
                EXPECT_EQ(publicWash->colors.at(0).alpha(), 0);
                EXPECT_EQ(publicWash->colors.at(1).alpha(), 0);
                EXPECT_EQ(publicWash->stops, (QList<double>{0, 0.8}));
            } else {
                EXPECT_EQ(publicWash->colors, StaticZARVOTheme::gredLight());
                EXPECT_EQ(publicWash->stops, (QList<double>{0, 0.3}));
            }
        }
    }
}

TEST_F(DetailViewsTest, TheCompactScaffoldPaintsTheSignedInWash)
{
    QWidget window;
    window.resize(480, 700);
    AdaptivePageParams p;
    p.title = QStringLiteral("Orders");
    p.compactChild = new QWidget;
    auto* page = AppPageScaffold::adaptive(&window, p);
    // The window has no layout, so the page gets its size by hand; 480 is narrow enough for the
    // compact form asserted below.
    page->resize(window.size());
    window.show();
    ASSERT_TRUE(page->isCompact());
    const auto wash = AppGradientBackground::washFor(page, {.isAuthed = true});
    ASSERT_TRUE(wash);
    const QImage shot = page->grab().toImage();
    // Below the bar, where the wash has reached the page ground, and at the
    // very top, where it starts from the faded primary colour.
    const QColor bottom = shot.pixelColor(shot.width() / 2, shot.height() - 2);
    // An exact match is possible because the last colour continues flat beyond the final stop.
    EXPECT_EQ(bottom.rgb(), wash->colors.at(1).rgb());
    const QColor start = wash->colors.at(0);
    const QColor topLeft = shot.pixelColor(1, 1);
    // The pixel at (1, 1) already lies slightly inside the gradient, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(topLeft.red(), start.red(), 6);
    EXPECT_NEAR(topLeft.green(), start.green(), 6);
    EXPECT_NEAR(topLeft.blue(), start.blue(), 6);
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Black and white stripes four pixels wide.
class Stripes : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // One period is 8 pixels: x 0 to 3 is black, 4 to 7 white, and so on.
        for (int x = 0; x < width(); x += 8) {
            p.fillRect(x, 0, 4, height(), Qt::black);
            p.fillRect(x + 4, 0, 4, height(), Qt::white);
        }
    }
};

// A pane of frosted glass and nothing else.
class Frosted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        paintFrostedBackdrop(p, this, shape, 14);
    }
};

// How far the grey levels of a row of `image` spread between x0 and x1.
int spread(const QImage& image, int y, int x0, int x1)
{
    // The limits start reversed so that the first pixel sets both. x1 is exclusive; a flat row
    // gives 0, bare stripes give 255, and an empty range would give -255.
    int lo = 255;
    int hi = 0;
    for (int x = x0; x < x1; ++x) {
        const int g = qGray(image.pixel(x, y));
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    return hi - lo;
}

TEST_F(DetailViewsTest, FrostedGlassBlursWhatLiesBehindItAndOnlyThat)
{
    test::KitWindow w(false, false, {400, 200});
    auto* ground = new Stripes;
    w.add(ground);
    auto* glass = new Frosted;
    // The glass is a child of the stripes, so they are painted first and lie behind it, and
    // grabbing the ground captures both.
    glass->setParent(ground);
    glass->setGeometry(100, 50, 200, 100);
    w.show();
    const QImage shot = ground->grab().toImage();
    // Row 20 is above the glass, which begins at y 50, but spans the same columns.
    EXPECT_GT(spread(shot, 20, 100, 300), 200) << "the stripes outside the glass stay sharp";
    // Row 100 crosses the middle of the glass, and 140 to 260 stays 40 pixels clear of its left
    // and right edges.
    EXPECT_LT(spread(shot, 100, 140, 260), 40) << "behind the glass they melt into grey";
    // A solid fill would also have a small spread, so the level is checked too. An even mix of
    // black and white lies near 127, whereas the bare stripe at x 200 is black.
    const int grey = qGray(shot.pixel(200, 100));
    EXPECT_GT(grey, 90);
    EXPECT_LT(grey, 165);
}

} // namespace
} // namespace zarvo
