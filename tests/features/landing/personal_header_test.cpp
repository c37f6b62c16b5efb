// The personal home's collapsing header and the cards of its compact form:
// how far it shrinks and when its card fades, goes off stage and comes back
// as the same widget; which card it shows for which device; the rebuild
// key; the user card's lines and values, its role named in the page's
// language; the Arabic mirror.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/compact_user_info_card.h"
#include "features/landing/view/hero_card_carousel.h"
#include "features/landing/view/personal_hero_header.h"
#include "features/landing/view/personal_landing_header.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"
#include "ui/common/text_helpers.h"

#include <QScrollArea>
#include <QTest>
#include <QScrollBar>

namespace zarvo::personal_header_test {
namespace {

struct Person {
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
};

AppSessionSnapshotPtr sessionOf(DeviceMode mode, const Person& person = {QStringLiteral("Camil Courier"), {}, {}})
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    snapshot->user.name = person.name;
    snapshot->user.email = person.email;
    snapshot->user.phoneNumber = person.phone;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameEn = QStringLiteral("Demo Store");
    tenant.role = QStringLiteral("  Driver ");
    tenant.employeId = QStringLiteral("E-14");
    LocationEntity location;
    location.nameEn = QStringLiteral("Olaya Branch");
    location.nameAr = QStringLiteral("فرع العليا");
    tenant.location = location;
    tenant.departments.push_back(DepartmentEntity{1, QStringLiteral("Logistics"), false});
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// A stand-in for the landing chrome's device card.
QWidget* deviceCard(AppSessionSnapshotPtr, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("standInDeviceCard"));
    return card;
}

TEST(PersonalHeader, TheCompactCardFadesOverSixtyPercentOfTheCollapseAndStaysMountedOffStage)
{
    test::KitWindow w;
    auto* header = w.add(PersonalLandingHeader::compact({.bandHeight = 94, .horizontalInset = 20, .snapshot = sessionOf(DeviceMode::personal)}, w.window.get()));
    w.show();
    ASSERT_NE(header->cardWidget(), nullptr);
    QWidget* const card = header->cardWidget();
    struct Case {
        double offset;
        double extent;
        double background;
        double opacity;
        bool onStage;
        bool takesInput;
    };
    // Expanded 364, collapsed 94 (a range of 270), background capped at 184.
    const Case cases[] = {
        {0, 364, 184, 1.0, true, true},
        {81, 283, 184, 0.5, true, false},   // 30 % of the range: half faded, no taps
        {162, 202, 184, 0.0, false, false}, // 60 %: gone
        {270, 94, 94, 0.0, false, false},
        {500, 94, 94, 0.0, false, false},
        {0, 364, 184, 1.0, true, true}, // back at rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        header->setShrinkOffset(c.offset);
        test::drainEvents();
        EXPECT_DOUBLE_EQ(header->currentExtent(), c.extent);
        EXPECT_EQ(header->height(), int(c.extent));
        EXPECT_EQ(header->backgroundWidget()->height(), int(c.background));
        EXPECT_EQ(header->barWidget()->height(), 94);
        EXPECT_NEAR(header->cardOpacity(), c.opacity, 1e-9);
        EXPECT_EQ(header->isCardOnStage(), c.onStage);
        EXPECT_EQ(header->cardTakesInput(), c.takesInput);
        // Kept mounted: the same widget, its state intact, all the way.
        EXPECT_EQ(header->cardWidget(), card);
    }
    // The card stands under the band, inset 20 at both sides, 230 high.
    const QWidget* holder = card->parentWidget();
    EXPECT_EQ(holder->geometry(), QRect(20, 94, header->width() - 40, HeroCardCarousel::kHeight));
}

TEST(PersonalHeader, TheWideHeaderShrinksFromItsHeroToTheBarWithNoCard)
{
    test::KitWindow w;
    auto* header = w.add(PersonalLandingHeader::wide({.tenantName = QStringLiteral("Demo Store"), .topInset = 0}, w.window.get()));
    w.show();
    EXPECT_EQ(header->cardWidget(), nullptr);
    EXPECT_EQ(header->height(), 260);
    EXPECT_NE(qobject_cast<PersonalHeroHeader*>(header->backgroundWidget()), nullptr);
    header->setShrinkOffset(100);
    EXPECT_EQ(header->height(), 160);
    header->setShrinkOffset(1000);
    EXPECT_EQ(header->height(), 72);
    EXPECT_EQ(header->backgroundWidget()->height(), 72);
    EXPECT_DOUBLE_EQ(header->collapseProgress(), 1.0);
    EXPECT_EQ(PersonalHeroHeader::welcomeText(header, QStringLiteral("Demo Store")),
              QStringLiteral("Welcome to \u2068Demo Store\u2069👋"));

    // The same key keeps the header as built; a new tenant builds it again.
    EXPECT_FALSE(header->reconfigure(PersonalLandingHeader::wideConfig({.tenantName = QStringLiteral("Demo Store")})));
    EXPECT_EQ(header->builds(), 1);
    EXPECT_TRUE(header->reconfigure(PersonalLandingHeader::wideConfig({.tenantName = QStringLiteral("Other Store")})));
    EXPECT_EQ(header->builds(), 2);
}

TEST(PersonalHeader, AHeaderWithNothingToCollapseHidesItsCard)
{
    test::KitWindow w;
    PersonalLandingHeader::Config config;
    config.collapsedHeight = 120;
    config.expandedHeight = 120;
    config.card = [](QWidget* parent) { return new QWidget(parent); };
    config.keepCardMounted = true;
    auto* header = w.add(new PersonalLandingHeader(config, w.window.get()));
    w.show();
    EXPECT_DOUBLE_EQ(header->collapseProgress(), 1.0);
    EXPECT_FALSE(header->isCardOnStage());
}

TEST(PersonalHeader, TheCarouselShowsTheUsersCardOnPersonalDevicesAndTheDevicesCardOnAStoreTerminal)
{
    struct Case {
        std::optional<DeviceMode> mode;
        bool userCard;
    };
    for (const Case c : {Case{std::nullopt, true}, Case{DeviceMode::personal, true}, Case{DeviceMode::locationPersonal, true},
                         Case{DeviceMode::store, false}}) {
        SCOPED_TRACE(c.mode ? int(*c.mode) : -1);
        test::KitWindow w;
        auto* header = w.add(PersonalLandingHeader::compact(
            {.snapshot = c.mode ? sessionOf(*c.mode) : nullptr, .chrome = {.locationCard = deviceCard}}, w.window.get()));
        w.show();
        auto* carousel = qobject_cast<HeroCardCarousel*>(header->cardWidget());
        ASSERT_NE(carousel, nullptr);
        ASSERT_EQ(carousel->cards().size(), 1);
        EXPECT_FALSE(carousel->showsDots());
        EXPECT_EQ(qobject_cast<CompactUserInfoCard*>(carousel->cards()[0]) != nullptr, c.userCard);
        EXPECT_EQ(carousel->cards()[0]->objectName() == QLatin1String("standInDeviceCard"), !c.userCard);
    }
}

TEST(PersonalHeader, TheUserCardsLinesFallBackFromTheEmailToTheName)
{
    struct Case {
        const char* what;
        std::optional<Person> person;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {"e-mail and phone", Person{QStringLiteral("Sami"), QStringLiteral(" sami@demo.test "), QStringLiteral("+966500000014")},
         QStringLiteral("sami@demo.test"), phoneText(QStringLiteral("+966500000014"))},
        {"e-mail only", Person{QStringLiteral("Sami"), QStringLiteral("sami@demo.test"), {}}, QStringLiteral("sami@demo.test"),
         QStringLiteral("Sami")},
        {"phone only", Person{QStringLiteral("Sami"), {}, QStringLiteral("+966500000014")}, QStringLiteral("Sami"),
         phoneText(QStringLiteral("+966500000014"))},
        {"neither", Person{QStringLiteral("Sami"), {}, {}}, QStringLiteral("Sami"), QString()},
        {"nothing at all", Person{QString(), QStringLiteral(""), {}}, QStringLiteral("—"), QString()},
        {"no session", std::nullopt, QStringLiteral("—"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::KitWindow w;
        const AppSessionSnapshotPtr snapshot = c.person ? sessionOf(DeviceMode::personal, *c.person) : nullptr;
        auto* card = w.add(new CompactUserInfoCard(snapshot, w.window.get()));
        w.show();
        EXPECT_EQ(card->firstLine()->fullText(), c.first);
        EXPECT_EQ(card->secondLine() ? card->secondLine()->fullText() : QString(), c.second);
        EXPECT_EQ(card->boundPill()->labelWidget()->fullText(), QStringLiteral("Unbounded"));
    }
}

TEST(PersonalHeader, TheUserCardShowsTheTenantsValuesAndMirrorsInArabic)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow w(arabic, false, {412, 400});
        auto* card = w.add(new CompactUserInfoCard(
            sessionOf(DeviceMode::locationPersonal, {QStringLiteral("Sami"), QStringLiteral("sami@demo.test"), QStringLiteral("+966500000014")}),
            w.window.get()));
        w.show();
        const CompactUserInfoCard::Values& v = card->values();
        EXPECT_TRUE(v.bound);
        EXPECT_EQ(v.employeeId, QStringLiteral("E-14"));
        EXPECT_EQ(v.role, QStringLiteral("Driver"));
        EXPECT_EQ(v.location, arabic ? QStringLiteral("فرع العليا") : QStringLiteral("Olaya Branch"));
        EXPECT_EQ(v.department, QStringLiteral("Logistics"));
        EXPECT_EQ(card->boundPill()->labelWidget()->fullText(), arabic ? QStringLiteral("مرتبط بموقع") : QStringLiteral("Bounded"));
        const auto* id = card->findChild<AppLabeledValue*>(QStringLiteral("userInfoEmployeeId"));
        const auto* role = card->findChild<AppLabeledValue*>(QStringLiteral("userInfoRole"));
        ASSERT_TRUE(id && role);
        EXPECT_EQ(id->labelWidget()->fullText(), arabic ? QStringLiteral("رقم الموظف") : QStringLiteral("Employee ID"));
        EXPECT_EQ(role->labelWidget()->fullText(), arabic ? QStringLiteral("المسمى الوظيفي") : QStringLiteral("Role"));

        // The lines at the start, the pill at the end; employee id before role
        // in reading order. The phone number reads left to right in both.
        const auto xIn = [card](const QWidget* widget) { return widget->mapTo(card, QPoint(0, 0)).x(); };
        EXPECT_EQ(xIn(card->firstLine()) < xIn(card->boundPill()), !arabic);
        EXPECT_EQ(xIn(id) < xIn(role), !arabic);
        EXPECT_EQ(card->secondLine()->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(isRtl(card), arabic);
    }
}

// The role comes as the back-end spells it; the card names it in the page's
// language, and one the program does not know stays as sent, isolated in
// an Arabic line.
TEST(PersonalHeader, TheUserCardNamesTheRoleInThePagesLanguage)
{
    struct Case {
        QString sent;
        bool arabic;
        QString shown;
    };
    const QString manager = QStringLiteral("manager");
    const QString unknown = QStringLiteral("Night Porter");
    const Case cases[] = {
        {manager, false, QStringLiteral("Manager")},
        {manager, true, QStringLiteral("مدير")},
        {QStringLiteral("Courier"), true, QStringLiteral("مندوب توصيل")},
        {QStringLiteral("HR Manager"), true, QStringLiteral("مدير الموارد البشرية")},
        {unknown, false, unknown},
        {unknown, true, QChar(0x2068) + unknown + QChar(0x2069)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString() + (c.arabic ? " ar" : " en"));
        test::KitWindow w(c.arabic, false, {412, 400});
        auto snapshot = std::make_shared<AppSessionSnapshot>(*sessionOf(DeviceMode::personal));
        snapshot->tenants[0].role = c.sent;
        auto* card = w.add(new CompactUserInfoCard(snapshot, w.window.get()));
        w.show();
        const auto* role = card->findChild<AppLabeledValue*>(QStringLiteral("userInfoRole"));
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->valueWidget()->fullText(), c.shown);
    }
}

TEST(PersonalHeader, ThePinnedHeaderFollowsItsScrollArea)
{
    test::KitWindow w(false, false, {412, 700});
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    auto* scroll = w.add(new QScrollArea);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* header = PersonalLandingHeader::compact({.snapshot = sessionOf(DeviceMode::personal)}, w.window.get());
    header->pinOver(scroll);
    w.show();
    // Over the viewport's top, and outside the scroll area, whose children
    // other than its viewport and bars no screen reader is told of.
    EXPECT_EQ(header->mapTo(w.window.get(), QPoint()), scroll->viewport()->mapTo(w.window.get(), QPoint()));
    EXPECT_FALSE(scroll->isAncestorOf(header));
    EXPECT_EQ(header->width(), scroll->viewport()->width());
    scroll->verticalScrollBar()->setValue(81);
    EXPECT_EQ(header->height(), 283);
    // The scroll bar going away widens the viewport: the header follows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    test::drainEvents();
    EXPECT_EQ(header->width(), scroll->viewport()->width());
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    test::drainEvents();
    EXPECT_EQ(header->width(), scroll->viewport()->width());
    scroll->verticalScrollBar()->setValue(1000);
    EXPECT_EQ(header->height(), 94);
}

// The header stands beside its scroll area, so the area can go first (its
// siblings are destroyed in order). While it is destroyed it still sends
// events through the header's filter, when it is no longer a QScrollArea:
// the filter must not read it as one (the sanitizers report the downcast).
TEST(PersonalHeader, AScrollAreaDestroyedBeforeItsPinnedHeaderIsNotReadAsOne)
{
    test::KitWindow w(false, false, {412, 700});
    auto* scroll = w.add(new QScrollArea);
    scroll->setWidget(new QWidget);
    auto* header = PersonalLandingHeader::compact({.snapshot = sessionOf(DeviceMode::personal)}, w.window.get());
    header->pinOver(scroll);
    w.show();
    const QPointer<PersonalLandingHeader> alive(header);
    delete scroll;
    test::drainEvents();
    ASSERT_TRUE(alive);
    // Still laid out by its own events, with nothing to pin over.
    w.window->resize(500, 700);
    test::drainEvents();
    EXPECT_TRUE(alive);
}

// A drag by a third of the card across `carousel`, towards the left or the right.
void drag(HeroCardCarousel* carousel, bool leftwards)
{
    const QPoint from(carousel->width() / 2, 100);
    const QPoint to = from + QPoint((leftwards ? -1 : 1) * carousel->width() / 3, 0);
    QTest::mousePress(carousel, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), carousel->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(carousel, &move);
    QTest::mouseRelease(carousel, Qt::LeftButton, {}, to);
}

TEST(PersonalHeader, OneCardIsAPlainBoxAndSeveralPageByDragTowardsTheReadingEnd)
{
    {
        test::KitWindow w;
        auto* one = w.add(new HeroCardCarousel({new QWidget}, w.window.get()));
        w.show();
        EXPECT_FALSE(one->showsDots());
        EXPECT_EQ(one->height(), HeroCardCarousel::kHeight);
        drag(one, true);
        EXPECT_EQ(one->currentIndex(), 0);
        EXPECT_EQ(one->cards()[0]->x(), 0);
    }
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow w(arabic, false, {412, 400});
        auto* carousel = w.add(new HeroCardCarousel({new QWidget, new QWidget}, w.window.get()));
        w.show();
        ASSERT_TRUE(carousel->showsDots());
        EXPECT_EQ(carousel->height(), HeroCardCarousel::kHeight + HeroCardCarousel::kDotsGap + HeroCardCarousel::kDotsHeight);
        // The next card comes from the reading end: a drag towards the start.
        drag(carousel, arabic);
        EXPECT_EQ(carousel->currentIndex(), 0); // towards the end: nothing before the first
        drag(carousel, !arabic);
        EXPECT_EQ(carousel->currentIndex(), 1);
        EXPECT_EQ(carousel->cards()[1]->x(), 0);
        drag(carousel, !arabic);
        EXPECT_EQ(carousel->currentIndex(), 1); // no wrapping around
        test::drainEvents();
        const QList<QRectF> dots = carousel->dotRects();
        ASSERT_EQ(dots.size(), 2);
        // The current dot is the second, at the end side.
        EXPECT_EQ(dots[0].x() < dots[1].x(), !arabic);
    }
}

TEST(PersonalHeader, TheSideInsetFollowsTheWindowTier)
{
    EXPECT_EQ(PersonalLandingHeader::horizontalInsetFor(WindowSize::compact), 20);
    EXPECT_EQ(PersonalLandingHeader::horizontalInsetFor(WindowSize::medium), 29);
    EXPECT_EQ(PersonalLandingHeader::horizontalInsetFor(WindowSize::expanded), 29);
    EXPECT_EQ(PersonalLandingHeader::horizontalInsetFor(WindowSize::large), 35);
    EXPECT_EQ(PersonalLandingHeader::horizontalInsetFor(WindowSize::extraLarge), 35);
}

} // namespace
} // namespace zarvo::personal_header_test
