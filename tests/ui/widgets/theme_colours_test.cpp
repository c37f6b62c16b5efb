// Colours given as theme roles follow the theme a widget is under: built
// under the light theme, then the theme switched live or the widget moved
// under a dark window, each kit piece paints the dark theme's colour of the
// role it was given, never the light one it was built with.

#include "ui/extensions/context_extension.h"
#include "ui/layout/theme_color.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_section_card.h"
#include "kit_fixture.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace zarvo {
namespace {

// Pixels of `image` within a few steps of `color` in every channel: the
// cores of glyph stems and the fills, not their antialiased edges.
int pixelsOf(const QImage& image, const QColor& color)
{
    const QColor want = alphaBlend(color, Qt::white);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor got = image.pixelColor(x, y);
            if (std::abs(got.red() - want.red()) <= 4 && std::abs(got.green() - want.green()) <= 4 &&
                std::abs(got.blue() - want.blue()) <= 4) {
                ++count;
            }
        }
    }
    return count;
}

struct Piece {
    const char* name;
    // Builds the piece into `parent` and returns the widget that paints the
    // colour (the piece itself or a part of it).
    std::function<QWidget*(QWidget* parent)> build;
    // The colour the piece must paint, in the scheme it lies under.
    std::function<QColor(const ColorScheme&)> expected;
};

const QString kLabel = QStringLiteral("Cancel the whole order");

QWidget* badgeOf(AppSectionCard* card) { return card->findChild<AppCountBadge*>(); }

const std::vector<Piece>& pieces()
{
    static const std::vector<Piece> all = {
        {"an action button's ink",
         [](QWidget* parent) {
             return new AppActionButton(
                 {.label = kLabel, .onTap = [] {}, .primary = false, .foregroundColor = ThemeColor(&ColorScheme::error)},
                 parent);
         },
         [](const ColorScheme& s) { return s.error; }},
        {"an action button's ground",
         [](QWidget* parent) {
             return new AppActionButton({.label = kLabel, .onTap = [] {}, .backgroundColor = ThemeColor(&ColorScheme::tertiary)},
                                        parent);
         },
         [](const ColorScheme& s) { return s.tertiary; }},
        {"a secondary style's ink",
         [](QWidget* parent) {
             return new AppActionButton(
                 {.label = kLabel,
                  .onTap = [] {},
                  .primary = false,
                  .style = AppButtonStyles::secondaryOf(
                      {.color = ThemeColor(&ColorScheme::error), .foreground = ThemeColor(&ColorScheme::error)})},
                 parent);
         },
         [](const ColorScheme& s) { return s.error; }},
        {"a primary style's ground",
         [](QWidget* parent) {
             return new AppActionButton(
                 {.label = kLabel, .onTap = [] {}, .style = AppButtonStyles::primaryOf({.color = ThemeColor(&ColorScheme::tertiary)})},
                 parent);
         },
         [](const ColorScheme& s) { return s.tertiary; }},
        {"a section card's count badge",
         [](QWidget* parent) {
             auto* card = AppSectionCard::titled({.title = QStringLiteral("Location printers"),
                                                  .body = new QLabel(QStringLiteral("body")),
                                                  .count = 888,
                                                  .badgeActiveColor = ThemeColor(&ColorScheme::onTertiary),
                                                  .badgeActiveBgColor = ThemeColor(&ColorScheme::tertiary)});
             card->setParent(parent);
             return badgeOf(card);
         },
         [](const ColorScheme& s) { return s.tertiary; }},
        {"a plain button's kept ink, set again since",
         [](QWidget* parent) {
             auto* button = new QPushButton(kLabel, parent);
             keepInk(button, [](const QWidget* w) { return colorScheme(w).onSurface; }, QPalette::ButtonText);
             keepInk(button, [](const QWidget* w) { return colorScheme(w).error; }, QPalette::ButtonText);
             return button;
         },
         [](const ColorScheme& s) { return s.error; }},
    };
    return all;
}

class ThemeColoursTest : public test::KitTest {};

TEST_F(ThemeColoursTest, APieceBuiltUnderTheLightThemePaintsTheDarkRoleOnceItIsUnderTheDarkTheme)
{
    for (const bool moved : {false, true}) {
        for (const Piece& piece : pieces()) {
            SCOPED_TRACE(std::string(piece.name) + (moved ? ", moved under a dark window" : ", the theme switched live"));
            test::KitWindow light(false, false);
            test::KitWindow dark(false, true);
            auto* holder = light.add(new QWidget);
            auto* column = new QVBoxLayout(holder);
            QWidget* widget = piece.build(holder);
            ASSERT_NE(widget, nullptr);
            for (QWidget* built : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                column->addWidget(built);
            }
            light.show();
            const ColorScheme before = colorScheme(widget);
            ASSERT_FALSE(before.isDark());
            if (moved) {
                dark.add(holder);
                dark.show();
            } else {
                ThemeScope::on(light.window.get())->setTheme(ThemeScope::on(dark.window.get())->theme());
            }
            test::drainEvents();
            const ColorScheme after = colorScheme(widget);
            ASSERT_TRUE(after.isDark());
            const QColor want = piece.expected(after);
            const QColor was = piece.expected(before);
            ASSERT_NE(alphaBlend(want, Qt::white), alphaBlend(was, Qt::white));
            // No focus wash over the fill.
            closeKeyboard();
            const QImage image = widget->grab().toImage();
            EXPECT_GE(pixelsOf(image, want), 6) << "dark " << argbHex(want).toStdString();
            EXPECT_EQ(pixelsOf(image, was), 0) << "light " << argbHex(was).toStdString();
        }
    }
}

} // namespace
} // namespace zarvo
