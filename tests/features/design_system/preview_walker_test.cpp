// Every live preview of the catalogue, in both languages, light and dark,
// left to right and right to left, at a narrow and a wide window: it builds,
// it is not empty, and it leaves no Qt warning behind.

#include "features/design_system/view/catalog.h"
#include "features/design_system/view/catalog_entry_card.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_fixture.h"

#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

namespace zarvo::preview_walker_test {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringList g_warnings;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says this of every top-level window.
    if (type >= QtWarningMsg && !message.contains(u"propagateSizeHints"_s)) {
        g_warnings.append(message);
    }
}

struct Previewed {
    QString name;
    CatalogPreview preview;
};

std::vector<Previewed> allPreviews()
{
    std::vector<Previewed> found;
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            if (entry.preview) {
                found.push_back({entry.name, entry.preview});
            }
            for (const CatalogVariant& variant : entry.variants) {
                if (variant.preview) {
                    found.push_back({entry.name + u" / "_s + variant.label, variant.preview});
                }
            }
        }
    }
    return found;
}

TEST(CatalogPreviewWalker, everyPreviewBuildsInEveryLookWithoutAWarning)
{
    const std::vector<Previewed> previews = allPreviews();
    ASSERT_FALSE(previews.empty());
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (const bool arabic : {false, true}) {
        for (const int width : {480, 1400}) {
            // One stage at a time in the window, as the catalogue shows one:
            // each look is laid out at the window's own width.
            test::KitWindow kit(arabic, false, QSize(width, 900));
            kit.show();
            for (const Previewed& previewed : previews) {
                const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(previewed.preview)));
                for (const bool dark : {false, true}) {
                    for (const bool rtl : {false, true}) {
                        stage->darkToggle()->setChecked(dark);
                        stage->rtlToggle()->setChecked(rtl);
                        test::drainEvents();
                        SCOPED_TRACE(QStringLiteral("%1, %2, %3 wide, %4, %5")
                                         .arg(previewed.name, arabic ? u"ar"_s : u"en"_s)
                                         .arg(width)
                                         .arg(dark ? u"dark"_s : u"light"_s, rtl ? u"rtl"_s : u"ltr"_s)
                                         .toStdString());
                        ASSERT_NE(stage->built(), nullptr);
                        EXPECT_FALSE(stage->built()->sizeHint().isEmpty() && stage->built()->size().isEmpty());
                        EXPECT_EQ(stage->built()->isRightToLeft(), rtl);
                    }
                }
            }
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
}

// A demo keeps what was done to it while its stage shows it, and starts
// afresh when the stage builds it anew (a switch of Dark here).
TEST(CatalogPreviewWalker, aDemoKeepsItsStateWhileShownAndStartsAfreshWhenBuiltAnew)
{
    CatalogPreview slidePreview;
    for (const Previewed& previewed : allPreviews()) {
        if (previewed.name == u"AppSlideAction"_s) {
            slidePreview = previewed.preview;
        }
    }
    ASSERT_TRUE(slidePreview);
    test::KitWindow kit(false, false, QSize(900, 600));
    auto* stage = kit.add(new CatalogPreviewStage(slidePreview));
    kit.show();
    const auto slide = [stage] { return stage->built()->findChild<AppSlideAction*>(); };
    const auto complete = [&] {
        ASSERT_NE(slide(), nullptr);
        slide()->dragBy(slide()->maxOffset());
        slide()->release();
        test::drainEvents();
    };
    ASSERT_NE(slide(), nullptr);
    EXPECT_EQ(slide()->accessibleName(), u"Slide to confirm"_s);
    complete();
    complete();
    EXPECT_EQ(slide()->accessibleName(), u"Confirmed 2× — slide again"_s);
    EXPECT_EQ(stage->built()->findChildren<AppSlideAction*>().size(), 1);
    stage->darkToggle()->setChecked(true);
    test::drainEvents();
    EXPECT_EQ(slide()->accessibleName(), u"Slide to confirm"_s);
}

} // namespace
} // namespace zarvo::preview_walker_test
