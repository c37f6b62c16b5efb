// The drop-down's option rows show what is chosen: a filled check box at the
// start for several choices, a tick at the end for one, mirrored in Arabic,
// and read as checked.

#include "ui/dynamic_form/filter_fields.h"
#include "ui/extensions/context_extension.h"
#include "support/wait_for.h"

#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Draws a real options panel off its own list and reads the pixels back to find where the theme's
// primary colour appears. The first test works out where each row's check box and tick should be,
// scales those squares to the grabbed image and searches them with the two helpers. The second
// test checks geometry alone, with no image. Both must let pending events run after show(),
// because row rectangles and painting depend on the finished layout.
bool near(const QColor& a, const QColor& b)
{
    // The three channel differences are added up, so slightly blended pixels still match. Three
    // differences of 19 give 57 and match, three of 20 give 60 and do not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

// Whether any pixel of `area` has (about) the colour `c`.
bool shows(const QImage& image, const QRect& area, const QColor& c)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (near(image.pixelColor(x, y), c)) {
                return true;
            }
        }
    }
    return false;
}

TEST(FilterOptionRowsTest, TheChosenRowsAreMarkedAtTheRightEnd)
{
    struct Case {
        bool multiple;
        bool rtl;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        FilterOptionsPanel panel(false, c.multiple, nullptr);
        panel.setLayoutDirection(c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        panel.resize(320, 300);
        panel.showRows({{QStringLiteral("Pending"), {}, false, true}, {QStringLiteral("Ready"), {}, true, true}},
                       FilterOptionsPanel::Footer::none, false);
        panel.show();
        test::drainEvents();
        QListWidget* list = panel.list();
        // Grabbing the viewport, not the list, keeps the image in the same coordinates as
        // visualItemRect.
        const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor primary = colorScheme(&panel).primary;
        const double ratio = image.devicePixelRatio();
        for (int row = 0; row < 2; ++row) {
            const QRect r = list->visualItemRect(list->item(row));
            const bool chosen = row == 1;
            // The 18 box sits 12 from the start; the 16 tick 12 from the end.
            const QRect start = c.rtl ? QRect(r.right() - 12 - 18, r.center().y() - 9, 18, 18)
                                      : QRect(r.left() + 12, r.center().y() - 9, 18, 18);
            // For a row from 0 to 319, the tick square starts at 319 - 12 - 16 = 291 when reading
            // left to right, and at 12 when mirrored.
            const QRect end = c.rtl ? QRect(r.left() + 12, r.center().y() - 8, 16, 16)
                                    : QRect(r.right() - 12 - 16, r.center().y() - 8, 16, 16);
            // The grabbed image counts device pixels while the row rectangles are logical: at a
            // ratio of 2, a 16 wide square at 291 becomes 32 wide at 582.
            const auto scaled = [&](const QRect& a) {
                return QRect(int(a.left() * ratio), int(a.top() * ratio), int(a.width() * ratio),
                             int(a.height() * ratio));
            };
            // Leaves a 2 by 2 patch of the 18 box, four in from its top left corner.
            const QRect inside = scaled(start.adjusted(4, 4, -12, -12)); // clear of the tick and the outline
            EXPECT_EQ(shows(image, inside, primary), c.multiple && chosen)
                << "multiple " << c.multiple << " rtl " << c.rtl << " row " << row;
            // Checking the opposite end as well catches a panel that draws both marks, or forgets
            // to mirror one.
            EXPECT_EQ(shows(image, scaled(end), primary), !c.multiple && chosen)
                << "multiple " << c.multiple << " rtl " << c.rtl << " row " << row;
            // What assistive technology reads.
            EXPECT_EQ(list->item(row)->checkState(), chosen ? Qt::Checked : Qt::Unchecked) << row;
        }
    }
}

TEST(FilterOptionRowsTest, ALongCaptionEllipsisesInsteadOfScrollingTheListSideways)
{
    for (const bool rtl : {false, true}) {
        FilterOptionsPanel panel(false, true, nullptr);
        panel.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        panel.resize(180, 300);
        // The first caption is far too long for 180 pixels, and the second row adds a second text,
        // so both row shapes are measured.
        panel.showRows({{QStringLiteral("Cancelled by the customer before the kitchen started"), {}, false, true},
                        {QStringLiteral("Ready"), QStringLiteral("+966 512 345 678"), true, true}},
                       FilterOptionsPanel::Footer::loadMore, false);
        panel.show();
        test::drainEvents();
        QListWidget* list = panel.list();
        // A maximum of 0 means there is nothing to scroll to, whether or not a bar is shown.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "rtl " << rtl;
        for (int row = 0; row < list->count(); ++row) {
            EXPECT_LE(list->visualItemRect(list->item(row)).width(), list->viewport()->width())
                << "rtl " << rtl << " row " << row;
        }
    }
}

} // namespace
} // namespace zarvo
