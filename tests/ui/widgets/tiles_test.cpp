// Line and file rows, icon tiles and avatars, dividers, the branded loader,
// surfaces, the labelled dropdown and the icon cards: the colours and lines
// each shows from its inputs, what it leaves out, which controls act, and
// the animations on the virtual clock.

#include "ui/extensions/context_extension.h"
#include "ui/layout/device_type_detector.h"
#include "ui/layout/screen_scale.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_labeled_dropdown.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/kit_label.h"
#include "kit_fixture.h"

#include <QMenu>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class TilesTest : public test::KitTest {};

TEST_F(TilesTest, FileRowsShowTheirGlyphSizeFailureAndOnlyTheGivenControls)
{
    const std::pair<const char*, AppFileTile::Glyph> glyphs[] = {
        {"image/png", AppFileTile::Glyph::image},   {"jpg", AppFileTile::Glyph::image},
        {"pdf", AppFileTile::Glyph::pdf},           {"application/pdf", AppFileTile::Glyph::pdf},
        {"xlsx", AppFileTile::Glyph::document},     {"", AppFileTile::Glyph::document},
    };
    for (const auto& [mime, glyph] : glyphs) {
        EXPECT_EQ(AppFileTile::glyphFor(QString::fromLatin1(mime)), glyph) << mime;
    }
    struct Case {
        bool arabic;
        AppFileTile::Args args;
        QStringList lines;
        bool reload, remove;
    };
    auto noop = [] {};
    const Case cases[] = {
        {false, {.name = QStringLiteral("<b>scan</b>.pdf"), .sizeBytes = 1280, .onReload = noop, .onDelete = noop},
         {QStringLiteral("1.3 KB")}, true, true},
        {false, {.name = QStringLiteral("a.png"), .isValid = false}, {QStringLiteral("File Too Large")}, false, false},
        {false, {.name = QStringLiteral("a.png"), .sizeBytes = 9000000, .maxBytes = 5242880, .isValid = false,
                 .onDelete = noop},
         {QStringLiteral("File Too Large · 5.0 MB"), QStringLiteral("8.6 MB")}, false, true},
        {true, {.name = QStringLiteral("a.png"), .maxBytes = 5242880, .isValid = false},
         {QStringLiteral("حجم الملف يتعدى الحد الأقصى · \u20665.0 MB\u2069")}, false, false},
        // Already on the server: no size line, not "0 B".
        {false, {.name = QStringLiteral("remote.pdf")}, {}, false, false},
    };
    for (const Case& c : cases) {
        test::KitWindow w(c.arabic);
        auto* tile = w.add(new AppFileTile(c.args));
        w.show();
        QStringList shown;
        for (KitLabel* line : tile->lines()) {
            shown << line->fullText();
        }
        EXPECT_EQ(shown, c.lines) << c.args.name.toStdString();
        EXPECT_EQ(tile->titleLabel()->fullText(), c.args.name);
        EXPECT_EQ(tile->titleLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(tile->reloadButton() != nullptr, c.reload);
        EXPECT_EQ(tile->deleteButton() != nullptr, c.remove);
    }
}

TEST_F(TilesTest, FileActionsAndTappableTilesActFromTheKeyboard)
{
    test::KitWindow w(true);
    int reloads = 0, deletes = 0, taps = 0;
    auto* file = w.add(new AppFileTile({.name = QStringLiteral("a.pdf"), .onReload = [&] { ++reloads; },
                                        .onDelete = [&] { ++deletes; }}));
    auto* row = w.add(new AppLineTile({.title = QStringLiteral("Row"), .onTap = [&] { ++taps; }}));
    auto* tile = w.add(new AppIconTile({.icon = AppGlyphs::store(), .onTap = [&] { ++taps; }}));
    auto* passive = w.add(new AppIconTile({.icon = AppGlyphs::store()}));
    auto* removable = w.add(new AppThumbCard({.title = QStringLiteral("Tea"), .onRemove = [&] { ++deletes; }}));
    w.show();
    EXPECT_EQ(file->deleteButton()->toolTip(), QStringLiteral("حذف"));
    EXPECT_EQ(file->reloadButton()->toolTip(), QStringLiteral("إعادة تحميل"));
    for (KitTapTarget* target : {file->reloadButton(), file->deleteButton(), static_cast<KitTapTarget*>(row),
                                 static_cast<KitTapTarget*>(tile), removable->removeButton()}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(deletes, 2);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(passive->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(passive->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no action, no gesture";
}

TEST_F(TilesTest, ALineTileDropsEmptyLinesAndBlendsItsSelectedFill)
{
    test::KitWindow w;
    auto* bare = w.add(new AppLineTile({.title = QStringLiteral("Tea")}));
    auto* blank = w.add(new AppLineTile({.title = QStringLiteral("Tea"), .emphasis = QString(), .subtitle = QString(),
                                         .footnote = QString()}));
    auto* full = w.add(new AppLineTile({.title = QStringLiteral("Tea"), .titleSuffix = QStringLiteral("x2"),
                                        .emphasis = QStringLiteral("-10%"), .subtitle = QStringLiteral("2 × 4.00"),
                                        .footnote = QStringLiteral("A long note")}));
    w.show();
    EXPECT_TRUE(blank->lines().isEmpty());
    EXPECT_EQ(blank->sizeHint().height(), bare->sizeHint().height());
    ASSERT_EQ(full->lines().size(), 3);
    EXPECT_EQ(full->lines()[0]->palette().color(QPalette::WindowText), colorScheme(full).error);
    EXPECT_GT(full->sizeHint().height(), bare->sizeHint().height());

    const QColor tint = withAlpha(colorScheme(bare).primary, 0.08);
    EXPECT_EQ(bare->titleLabel()->style().weight, 500);
    bare->setSelected(true);
    EXPECT_EQ(bare->fill(), tint);
    EXPECT_EQ(bare->titleLabel()->style().weight, 600);
    clock.advance(96ms);
    EXPECT_GT(bare->paintedFill().alphaF(), 0.0);
    EXPECT_LT(bare->paintedFill().alphaF(), tint.alphaF());
    clock.advance(200ms);
    EXPECT_EQ(bare->paintedFill(), tint);
}

TEST_F(TilesTest, IconTilesTakeFillOutlineAndGlyphFromTheirTint)
{
    test::KitWindow w;
    const QColor tint(0x15, 0x80, 0x3D);
    struct Case {
        AppIconTile::Args args;
        QColor fill, glyph;
        bool outlined;
    };
    const ColorScheme s = colorScheme(w.window.get());
    const Case cases[] = {
        {{.icon = AppGlyphs::tag(), .tint = tint}, withAlpha(tint, 0.1), tint, false},
        {{.icon = AppGlyphs::tag(), .tint = tint, .outlined = true}, withAlpha(tint, 0.1), tint, true},
        {{.icon = AppGlyphs::tag()}, withAlpha(s.onSurfaceVariantOr(), 0.08), s.onSurfaceVariantOr(), true},
        {{.icon = AppGlyphs::tag(), .tint = tint, .background = Qt::yellow, .foreground = Qt::red}, QColor(Qt::yellow),
         QColor(Qt::red), false},
    };
    for (const Case& c : cases) {
        auto* tile = w.add(new AppIconTile(c.args));
        EXPECT_EQ(tile->fill(), c.fill);
        EXPECT_EQ(tile->glyphColor(), c.glyph);
        EXPECT_EQ(tile->outline().isValid(), c.outlined);
        if (c.outlined) {
            EXPECT_EQ(tile->outline(), withAlpha(s.outlineVariant, 0.3));
        }
    }
}

TEST_F(TilesTest, AnAvatarKeepsOneColourPerNameInEachBrightness)
{
    for (bool dark : {false, true}) {
        test::KitWindow w(false, dark);
        auto* a = w.add(new AppInitialsAvatar(QStringLiteral("  north   gate store ")));
        auto* b = w.add(new AppInitialsAvatar(QStringLiteral("  north   gate store ")));
        auto* blank = w.add(new AppInitialsAvatar(QStringLiteral("   ")));
        w.show();
        EXPECT_EQ(a->initials(), QStringLiteral("NG"));
        EXPECT_EQ(blank->initials(), QString());
        EXPECT_EQ(a->glyphColor(), b->glyphColor());
        EXPECT_NEAR(a->glyphColor().lightnessF(), dark ? 0.75 : 0.35, 0.01);
        EXPECT_EQ(a->fill(), withAlpha(a->glyphColor(), 0.1));
        EXPECT_FALSE(a->outline().isValid());
    }
    EXPECT_NE(AppInitialsAvatar::colorFor(QStringLiteral("Sara"), false),
              AppInitialsAvatar::colorFor(QStringLiteral("Omar"), false));
}

TEST_F(TilesTest, DividersResolveTheirColourAndIndentTowardsTheReadingStart)
{
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic);
        auto* hairline = w.add(AppDivider::hairline());
        auto* coloured = w.add(AppDivider::hairline({.color = Qt::red}));
        auto* standard = w.add(AppDivider::standard({.indent = 20, .endIndent = 10}));
        w.show();
        const QColor variant = colorScheme(hairline).outlineVariant;
        EXPECT_DOUBLE_EQ(hairline->thickness(), 0.6);
        EXPECT_EQ(hairline->color(), withAlpha(variant, 0.12));
        EXPECT_EQ(coloured->color(), QColor(Qt::red));
        EXPECT_EQ(standard->color(), variant);
        standard->resize(200, standard->height());
        const QRectF line = standard->line();
        EXPECT_DOUBLE_EQ(line.left(), arabic ? 10 : 20);
        EXPECT_DOUBLE_EQ(line.width(), 170);
    }
}

TEST_F(TilesTest, TheBrandedLoaderTurnsOncePerCycleAndRestsWhileHidden)
{
    test::KitWindow w;
    auto* loader = w.add(new TenantLogoLoader());
    w.show();
    EXPECT_TRUE(loader->isTurning());
    clock.advance(896ms);
    EXPECT_NEAR(loader->turn(), 0.5, 0.02);
    loader->hide();
    clock.advance(500ms);
    const double held = loader->turn();
    loader->show();
    EXPECT_NEAR(loader->turn(), held, 0.02) << "it resumes where it stood";
}

TEST_F(TilesTest, SurfacesFollowTheirTheme)
{
    for (bool dark : {false, true}) {
        test::KitWindow w(false, dark);
        auto* raised = w.add(new NeumorphicContainer(new QWidget));
        auto* child = new QWidget;
        w.add(new GlowCard({.child = child}));
        w.show();
        const ColorScheme s = colorScheme(raised);
        EXPECT_EQ(raised->fill(), dark ? s.surface : s.onPrimary);
        EXPECT_EQ(raised->shadows().first.alpha() == 0, dark) << "no visible shadow in the dark";
        EXPECT_EQ(raised->shadows().second.alpha() == 0, dark);
        EXPECT_EQ(child->pos(), QPoint(16, 16));
    }
}

// The raised surface's corner follows the design size of the device's form
// factor: a tablet's design is far smaller, so the same window rounds more.
TEST_F(TilesTest, ARaisedSurfaceScalesItsCornerForTheFormFactor)
{
    test::KitWindow w;
    auto* raised = w.add(new NeumorphicContainer(new QWidget));
    w.show();
    const QSizeF window(raised->window()->size());
    QList<double> radii;
    for (const bool tablet : {false, true}) {
        DeviceTypeDetector::setTablet(tablet);
        radii << raised->radius();
        EXPECT_DOUBLE_EQ(raised->radius(), 35 * std::clamp(ScreenScale::of(tablet, window).textScale(), 0.25, 1.0));
    }
    DeviceTypeDetector::setTablet(false);
    EXPECT_NE(radii[0], radii[1]);
}

TEST_F(TilesTest, ADropdownShowsTheCurrentLabelAndReportsTheChosenValue)
{
    test::KitWindow w;
    QList<QVariant> chosen;
    auto* dropdown = w.add(new AppLabeledDropdown({.label = QStringLiteral("Status"),
                                                   .value = 2,
                                                   .items = {{QVariant(), QStringLiteral("All")},
                                                             {1, QStringLiteral("Open & new")},
                                                             {2, QStringLiteral("<b>Closed</b>")}},
                                                   .onChanged = [&](const QVariant& v) { chosen << v; }}));
    w.show();
    EXPECT_EQ(dropdown->currentLabel(), QStringLiteral("<b>Closed</b>"));
    EXPECT_EQ(dropdown->field()->height(), 40);
    dropdown->field()->setFocus();
    QTest::keyClick(dropdown->field(), Qt::Key_Return);
    ASSERT_NE(dropdown->menu(), nullptr);
    // The menu opens inside the window, under the field, as wide as it.
    EXPECT_EQ(dropdown->menu()->parentWidget(), w.window.get());
    EXPECT_FALSE(dropdown->menu()->isWindow());
    EXPECT_GE(dropdown->menu()->width(), dropdown->field()->width());
    EXPECT_GE(dropdown->menu()->y(), dropdown->field()->mapTo(w.window.get(), QPoint(0, dropdown->field()->height())).y());
    const QList<QWidget*> entries = dropdown->menu()->rows();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2]->accessibleDescription(), QStringLiteral("selected"));
    EXPECT_EQ(entries[1]->accessibleName(), QStringLiteral("Open & new")) << "an outside label is plain text";
    static_cast<KitTapTarget*>(entries[1])->activate();
    EXPECT_FALSE(dropdown->menu() && dropdown->menu()->isVisible()) << "a choice closes the menu";
    test::drainEvents();
    dropdown->openMenu();
    static_cast<KitTapTarget*>(dropdown->menu()->rows()[0])->activate();
    test::drainEvents();
    EXPECT_EQ(chosen, (QList<QVariant>{QVariant(1), QVariant()}));
    EXPECT_EQ(dropdown->value(), QVariant(2)) << "the caller decides what is shown";
}

TEST_F(TilesTest, StackedChoiceCardsTakeTheirInsetsFromTheWindowWidth)
{
    test::KitWindow w(false, false, QSize(919, 600));
    auto* card = w.add(new AppIconChoiceCard({.icon = AppGlyphs::store(), .title = QStringLiteral("Store"),
                                              .subtitle = QStringLiteral("Shared terminal"), .onTap = [] {}}));
    w.show();
    EXPECT_EQ(card->padding(), EdgeInsets::all(8));
    w.window->resize(920, 600);
    test::drainEvents();
    EXPECT_EQ(card->padding(), EdgeInsets::all(16));
}

TEST_F(TilesTest, ADisabledActionTileFadesAndIgnoresTapsAndStackedTilesDropTheirTrailingPart)
{
    test::KitWindow w;
    int taps = 0;
    auto* disabled = w.add(new AppIconActionTile({.icon = AppGlyphs::tag(), .title = QStringLiteral("Cash"),
                                                  .onTap = [&] { ++taps; }, .enabled = false}));
    auto* key = new AppIconActionShortcut(QStringLiteral("F1"));
    QPointer<QWidget> guard(key);
    w.add(new AppIconActionTile({.icon = AppGlyphs::tag(), .title = QStringLiteral("Card"),
                                 .layout = AppIconActionLayout::stacked, .trailing = key}));
    w.show();
    QTest::mouseClick(disabled, Qt::LeftButton);
    disabled->activate();
    EXPECT_EQ(taps, 0);
    EXPECT_NEAR(disabled->titleLabel()->palette().color(QPalette::WindowText).alphaF(), 0.38, 0.01);
    EXPECT_TRUE(guard.isNull()) << "the stacked layout shows no trailing part";
}

TEST_F(TilesTest, AThumbCardShowsRemoveAndBadgeOnlyWhenGiven)
{
    test::KitWindow w(true);
    auto* plain = w.add(new AppThumbCard({.title = QStringLiteral("Tea"), .onTap = [] {}}));
    auto* full = w.add(new AppThumbCard({.title = QStringLiteral("Tea"), .badgeLabel = QStringLiteral("x2"),
                                         .onTap = [] {}, .onRemove = [] {}}));
    w.show();
    EXPECT_EQ(plain->size(), QSize(140, 115));
    EXPECT_EQ(plain->removeButton(), nullptr);
    EXPECT_EQ(plain->badge(), nullptr);
    EXPECT_EQ(full->badge()->fullText(), QStringLiteral("x2"));
    // In Arabic the remove circle sits 4 from the top-left (the end) corner of the picture.
    EXPECT_EQ(full->removeButton()->geometry(), QRect(4, 4, 22, 22));
}

TEST_F(TilesTest, ALabelsHeightFollowsItsTextWrappingAndFont)
{
    test::KitWindow w;
    auto* label = w.add(new KitLabel(QStringLiteral("Short"), TextRole::bodyMedium));
    w.show();
    const int one = label->heightForWidth(120);
    label->setText(QStringLiteral("A sentence long enough to need several lines at this width"));
    const int several = label->heightForWidth(120);
    EXPECT_GT(several, one);
    label->setWordWrap(false);
    EXPECT_LT(label->heightForWidth(120), several) << "not the wrapped height of before";
    label->setWordWrap(true);
    label->setRole(TextRole::headlineSmall);
    EXPECT_GT(label->heightForWidth(120), several);
}

} // namespace
} // namespace zarvo
