// The standing offline sign: shown while the connectivity state is offline,
// hidden when it is online again, in the window's language (what a screen
// reader hears too), centred at the top over the page and above what the
// page puts in later.

#include "core/services/connectivity_state.h"
#include "kit_fixture.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/offline_indicator.h"

#include <QLabel>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

struct LanguageCase {
    const char* name;
    bool arabic;
    QString text;
    QString description;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class OfflineIndicatorTest : public KitTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override
    {
        ConnectivityState::instance().answered();
        KitTest::TearDown();
    }
    // The texts a person sees in the pill.
    static QStringList shownTexts(const OfflineIndicator& sign)
    {
        QStringList texts;
        for (const QLabel* label : sign.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts << label->text();
            }
        }
        return texts;
    }
};

TEST_P(OfflineIndicatorTest, ShowsWhileOfflineInTheWindowsLanguageAndHidesWhenOnline)
{
    const LanguageCase& c = GetParam();
    ConnectivityState& state = ConnectivityState::instance();
    state.answered();
    KitWindow window(c.arabic);
    auto* page = window.add(new QWidget);
    auto* sign = new OfflineIndicator(state, window.window.get());
    window.show();
    EXPECT_FALSE(sign->isVisible());

    state.unanswered();
    drainEvents();
    ASSERT_TRUE(sign->isVisible());
    EXPECT_EQ(shownTexts(*sign), QStringList{c.text});
    EXPECT_EQ(sign->accessibleName(), c.text);
    EXPECT_EQ(sign->accessibleDescription(), c.description);
    EXPECT_EQ(sign->pill()->accessibleName(), c.text);
    // Centred at the top, over the page, in both directions.
    const QRect box = sign->geometry();
    EXPECT_EQ(box.top(), OfflineIndicator::kTopGap);
    EXPECT_LE(std::abs(box.center().x() - window.window->width() / 2), 1);
    EXPECT_GT(box.width(), 0);
    EXPECT_TRUE(page->geometry().intersects(box));
    // A page put in later stays under it.
    auto* later = new QWidget(window.window.get());
    later->setGeometry(window.window->rect());
    later->show();
    drainEvents();
    EXPECT_EQ(window.window->children().last(), sign);
    // It follows the window's width.
    window.window->resize(600, 400);
    drainEvents();
    EXPECT_LE(std::abs(sign->geometry().center().x() - 300), 1);

    state.answered();
    drainEvents();
    EXPECT_FALSE(sign->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OfflineIndicatorTest,
    ::testing::Values(LanguageCase{"English", false, QStringLiteral("Offline"), QStringLiteral("No connection to the server")},
                      LanguageCase{"Arabic", true, QStringLiteral("غير متصل"), QStringLiteral("لا يوجد اتصال بالخادم")}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(OfflineIndicatorTest, ReadsArabicOnceTheWindowTurnsArabic)
{
    ConnectivityState& state = ConnectivityState::instance();
    state.unanswered();
    KitWindow window(false);
    auto* sign = new OfflineIndicator(state, window.window.get());
    window.show();
    ASSERT_TRUE(sign->isVisible());
    ASSERT_EQ(shownTexts(*sign), QStringList{QStringLiteral("Offline")});

    LocaleScope::on(window.window.get())->setLocale(QLocale(QLocale::Arabic));
    drainEvents();
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(shownTexts(*sign), QStringList{QStringLiteral("غير متصل")});
    EXPECT_EQ(sign->accessibleName(), QStringLiteral("غير متصل"));
}

} // namespace
