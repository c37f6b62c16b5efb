// The attendance pages over the development back-end, in English and
// Arabic: the employee's own page from "Not clocked in" to the live shift
// counting each second after one check-in, however often Check in is
// pressed, and its month calendar; the calendar itself and the status
// words and colours; and the location's roster with who is clocked in now.

#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/data/attendance_repositories_impl.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/attendance/application/attendance_management_bloc.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/day_detail_panel.h"
#include "features/attendance/view/live_shift_block.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/kit_tap_target.h"
#include "features/attendance/view/employee_management_entry.h"
#include "features/attendance/view/location_attendance_screen.h"
#include "features/attendance/view/manager_monthly_summary_block.h"
#include "ui/extensions/context_extension.h"
#include "features/attendance/view/self_attendance_screen.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "../tickets/ticket_screens_fixture.h"
#include "support/backend/backend_fixture.h"
#include "support/painted_text.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/calendar/month_grid.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QTest>
#include <coroutine>
#include <map>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using devbackend::AttendanceDesk;
using devbackend::Fault;

class AttendanceScreens : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        now = QDateTime(QDate(2026, 2, 11), QTime(9, 30));
        backend->attendanceDesk().setNow(now);
        clock = std::make_unique<test::VirtualClock>(now);
        session->context.boundLocationId = 11;
        client = std::make_shared<HttpRestClient>();
    }
    void TearDown() override
    {
        clock.reset();
        BackendTest::TearDown();
    }
    // A store terminal bound to Main branch at 01:00, and its roster's
    // repository.
    std::shared_ptr<LocationAttendanceRepositoryImpl> storeRoster()
    {
        backend->attendanceDesk().setNow(QDateTime(QDate(2026, 2, 11), QTime(1, 0)));
        HttpClientManager::instance().setDeviceMode(DeviceMode::store);
        const QString token = backend->store().issueToken(7, QStringLiteral("location"));
        backend->locationOrders().grantLocation(token, 11);
        HttpClientManager::instance().setLocationToken(token);
        return std::make_shared<LocationAttendanceRepositoryImpl>(std::make_shared<LocationAttendanceRemoteDataSource>(client));
    }
    std::shared_ptr<SelfAttendanceBloc> ownHolder()
    {
        auto repo = std::make_shared<SelfAttendanceRepositoryImpl>(std::make_shared<SelfAttendanceRemoteDataSource>(client));
        return makeHolder<SelfAttendanceBloc>(SelfAttendanceBloc::Deps{
            .history = std::make_shared<EmployeeAttendanceHistoryUseCase>(repo),
            .start = std::make_shared<StartAttendanceUseCase>(repo),
            .end = std::make_shared<EndSelfAttendanceUseCase>(repo),
            .startBreak = std::make_shared<StartBreakUseCase>(repo),
            .endBreak = std::make_shared<EndBreakUseCase>(repo),
            .deviceUuid = [] { return std::optional<QString>(QStringLiteral("uuid-desk-7")); },
        });
    }

    QDateTime now;
    std::unique_ptr<test::VirtualClock> clock;
    std::shared_ptr<HttpRestClient> client;
};

TEST_F(AttendanceScreens, OwnPageChecksInOnceAndCountsTheLiveShiftInBothLanguages)
{
    struct Words {
        bool arabic;
        const char* notClockedIn;
        const char* checkIn;
        const char* live;
        const char* checkOut;
    };
    for (const Words& words : {Words{false, "Not clocked in", "Check in", "LIVE SHIFT", "Check out"},
                               Words{true, "لم يسجّل الحضور", "تسجيل الحضور", "الوردية حالية", "تسجيل الانصراف"}}) {
        SCOPED_TRACE(words.arabic ? "ar" : "en");
        backend->attendanceDesk().setOffset(QString()); // the seeds again: nobody checked in today
        clock->setNow(now);
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        backend->clearRequests();
        test::KitWindow window(words.arabic);
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->statusText() == QString::fromUtf8(words.notClockedIn); }));
        AppActionButton* checkIn = screen->primaryButton();
        EXPECT_EQ(checkIn->text(), QString::fromUtf8(words.checkIn));
        EXPECT_FALSE(screen->breakButton()->isVisible());

        // A double click: the second press comes after the first one's answer
        // has turned the button into Check out, and still sends nothing.
        checkIn->click();
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton()->text() == QString::fromUtf8(words.checkOut); }));
        clock->advance(100ms);
        screen->primaryButton()->click();
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/attendance/start")), 1);
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/attendance/end")), 0);
        bool live = false;
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            live = live || label->text() == QString::fromUtf8(words.live);
        }
        EXPECT_TRUE(live);
        EXPECT_EQ(screen->elapsedText(), QStringLiteral("00:00:00"));
        EXPECT_TRUE(screen->breakButton()->isVisible()) << "a flexible shift with a break allowance";
        clock->advance(900ms);
        EXPECT_EQ(screen->elapsedText(), QStringLiteral("00:00:01"));
        clock->advance(61s);
        EXPECT_EQ(screen->elapsedText(), QStringLiteral("00:01:02"));

        // The break time counts against the allowance while a break is open
        // (the back-end starts it at 09:30:00, its own time).
        const auto breaks = [&] {
            QString text = screen->breaksText();
            return text.remove(QChar(0x2066)).remove(QChar(0x2069));
        };
        EXPECT_EQ(breaks(), QString::fromUtf8(words.arabic ? "الاستراحات: 0د / 60د" : "Breaks: 0m / 60m"));
        screen->breakButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(QStringLiteral("/api/employee/break/start")) == 1; }));
        ASSERT_TRUE(test::waitUntil([&] { return breaks() == QString::fromUtf8(words.arabic ? "الاستراحات: 1د / 60د" : "Breaks: 1m / 60m"); }))
            << breaks().toStdString();
        clock->advance(58s);
        EXPECT_EQ(breaks(), QString::fromUtf8(words.arabic ? "الاستراحات: 2د / 60د" : "Breaks: 2m / 60m"));
    }
}

// The confirmation open over the page now, or none.
AppConfirmModal* openConfirmation()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* modal = qobject_cast<AppConfirmModal*>(widget); modal && modal->isVisible()) {
            return modal;
        }
    }
    return nullptr;
}

// Check out stands where Check in was: a press on it after the check-in has
// answered (past a double click's time) asks first. Cancel or Escape keep
// the shift running and send nothing; confirming ends it, once.
TEST_F(AttendanceScreens, CheckOutEndsTheShiftOnlyOnceConfirmed)
{
    struct Case {
        bool arabic;
        const char* title;
        const char* confirm;
        bool byEscape;
    };
    for (const Case& c : {Case{false, "Check out now?", "Check out", false}, Case{true, "تسجيل الانصراف الآن؟", "تسجيل الانصراف", true}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        backend->attendanceDesk().setOffset(QString());
        clock->setNow(now);
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        backend->clearRequests();
        test::KitWindow window(c.arabic);
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton()->isVisible() && screen->primaryButton()->isEnabled(); }));
        screen->primaryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton()->text() == QString::fromUtf8(c.confirm); }));
        const QString end = QStringLiteral("/api/location/attendance/end");
        // Pressed again a moment later, as a slow double click or a second tap would.
        for (int attempt = 0; attempt < 2; ++attempt) {
            clock->advance(2s);
            screen->primaryButton()->click();
            ASSERT_TRUE(test::waitUntil([&] { return openConfirmation() != nullptr; })) << "attempt " << attempt;
            EXPECT_EQ(openConfirmation()->titleLabel()->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(backend->countRequests(end), 0) << "nothing sent while it asks";
            if (attempt == 0) {
                if (c.byEscape) {
                    QTest::keyClick(openConfirmation(), Qt::Key_Escape);
                } else {
                    openConfirmation()->cancelButton()->click();
                }
                // Its closing runs on the page's clock.
                ASSERT_TRUE(test::waitUntil([&] {
                    clock->advance(50ms);
                    return openConfirmation() == nullptr;
                }));
                test::drainEvents();
                EXPECT_EQ(backend->countRequests(end), 0);
                EXPECT_EQ(screen->primaryButton()->text(), QString::fromUtf8(c.confirm)) << "the shift runs on";
            } else {
                openConfirmation()->confirmButton()->click();
            }
        }
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(end) == 1; }));
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton()->text() != QString::fromUtf8(c.confirm); }));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(end), 1);
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/attendance/start")), 1);
    }
}

// A history of the given days, each with its status (or none).
EmpAttendanceHist historyOf(std::vector<std::pair<QString, std::optional<QString>>> days)
{
    EmpAttendanceHist history;
    for (auto& [key, status] : days) {
        DayRecord day;
        day.status = status;
        history.attendanceRecords.emplace_back(key, std::move(day));
    }
    return history;
}

// Which column (0 Sunday … 6 Saturday, left to right) and row a day sits in.
std::pair<int, int> cellOf(MonthGrid* grid, QDate day)
{
    const QRect box = grid->dayRect(day).translated(-grid->daysWidget()->pos());
    const int column = box.center().x() * 7 / grid->daysWidget()->width();
    const QRect first = grid->dayRect(QDate(day.year(), day.month(), 1));
    return {column, (grid->dayRect(day).top() - first.top()) / std::max(1, box.height())};
}

// A click on a day of the grid.
void tapDay(MonthGrid* grid, QDate day)
{
    QTest::mouseClick(grid->daysWidget(), Qt::LeftButton, {}, grid->dayRect(day).center() - grid->daysWidget()->pos());
}

TEST(AttendanceCalendar, FollowsTheDataUntilMovedAndNeverPassesThisMonth)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(9, 30)));
    test::KitWindow window;
    std::vector<std::pair<int, int>> moves;
    std::vector<QString> taps;
    auto* calendar = window.add(new AttendanceCalendarGrid(AttendanceCalendarGrid::Args{
        .history = {},
        .onDaySelected = [&](const QString& key, const DayRecord&) { taps.push_back(key); },
        .onMonthChanged = [&](int month, int year) { moves.emplace_back(month, year); }}));
    window.show();

    // Empty: this month, nothing recorded, no way forward.
    EXPECT_EQ(calendar->titleText(), QStringLiteral("February 2026"));
    EXPECT_EQ(calendar->subtitleText(), QStringLiteral("Calendar · 0 recorded"));
    EXPECT_FALSE(calendar->canGoNext());
    EXPECT_FALSE(calendar->grid()->nextButton()->isEnabled());
    calendar->next();
    EXPECT_TRUE(moves.empty());
    // February 2026 begins on a Sunday and fills four rows.
    EXPECT_EQ(cellOf(calendar->grid(), QDate(2026, 2, 1)), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(calendar->grid(), QDate(2026, 2, 28)), std::make_pair(6, 3));

    // The month follows the last day of the history given, December of the
    // year before; its days with a status are counted.
    calendar->setHistory(historyOf({{QStringLiteral("2025-12-30"), QStringLiteral("complete")},
                                    {QStringLiteral("2025-12-02"), std::nullopt},
                                    {QStringLiteral("2025-12-31"), QStringLiteral("absent")}}));
    EXPECT_EQ(calendar->titleText(), QStringLiteral("December 2025"));
    EXPECT_EQ(calendar->subtitleText(), QStringLiteral("Calendar · 2 recorded"));
    EXPECT_FALSE(calendar->navigated());

    // Only a day with data answers a tap.
    MonthGrid* grid = calendar->grid();
    tapDay(grid, QDate(2025, 12, 5));
    tapDay(grid, QDate(2025, 12, 30));
    EXPECT_EQ(taps, std::vector<QString>{QStringLiteral("2025-12-30")});

    // December goes on to January of the next year; from then on a new
    // history no longer moves the month.
    ASSERT_TRUE(calendar->canGoNext());
    calendar->next();
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 2026}}));
    EXPECT_TRUE(calendar->navigated());
    calendar->setHistory(historyOf({{QStringLiteral("2025-06-03"), QStringLiteral("complete")}}));
    EXPECT_EQ(calendar->titleText(), QStringLiteral("January 2026"));
    calendar->prev();
    calendar->prev();
    EXPECT_EQ(moves.back(), std::make_pair(11, 2025));
    for (int step = 0; step < 4; ++step) {
        calendar->next();
    }
    EXPECT_EQ(moves.back(), std::make_pair(2, 2026)) << "stops at this month";
    EXPECT_EQ(moves.size(), 6u);

    // A 31-day month that begins on a Saturday reaches a sixth row.
    const QDate march(2025, 3, 1);
    grid->setFocusedMonth(march);
    EXPECT_EQ(cellOf(grid, march), std::make_pair(6, 0));
    EXPECT_EQ(cellOf(grid, QDate(2025, 3, 31)), std::make_pair(1, 5));
}

TEST(AttendanceCalendar, StatusWordsAndColoursInBothThemesAndLanguages)
{
    EXPECT_EQ(breakUsageLabel(900, 3600, QStringLiteral("m")), QStringLiteral("15m / 60m"));
    EXPECT_EQ(breakUsageLabel(1259, 3599, QStringLiteral("m")), QStringLiteral("20m / 59m")) << "whole minutes, rounded down";

    struct Row {
        const char* status;
        QRgb light;
        QRgb dark;
        const char* en;
        const char* ar;
    };
    const std::vector<Row> rows{
        {"complete", 0xFF067A53, 0xFF3DD68C, "Complete", "مكتمل"},
        {"full", 0xFF067A53, 0xFF3DD68C, "Complete", "مكتمل"},
        {"on-time", 0xFF067A53, 0xFF3DD68C, "on-time", "on-time"},
        {"partially_attended", 0xFF9B5A00, 0xFFF5C518, "Incomplete", "غير مكتمل"},
        {"late", 0xFF9B5A00, 0xFFF5C518, "late", "late"},
        {"absent", 0xFFB83E00, 0xFFF87A32, "Absent", "غياب"},
        {"missing-checkout", 0xFFCC2233, 0xFFF0566A, "Missing Checkout", "تسجيل خروج مفقود"},
        {"holiday", 0xFF7A2BB8, 0xFFC589F2, "Holiday", "إجازة رسمية"},
        {"time-off", 0xFF1A4FCC, 0xFF6DA9FF, "Day Off", "يوم عطلة"},
        {"Complete", 0xFFA8A399, 0xFF454E6A, "Complete", "Complete"},
    };
    for (const bool arabic : {false, true}) {
        for (const bool dark : {false, true}) {
            test::KitWindow window(arabic, dark);
            QWidget* context = window.add(new QWidget);
            for (const Row& row : rows) {
                const QString status = QString::fromUtf8(row.status);
                EXPECT_EQ(attendanceStatusColor(status, context).rgba(), dark ? row.dark : row.light) << row.status;
                EXPECT_EQ(attendanceStatusLabel(status, context, status), QString::fromUtf8(arabic ? row.ar : row.en))
                    << row.status;
            }
            EXPECT_EQ(attendanceStatusColor(std::nullopt, context, QColor(Qt::transparent)).alpha(), 0);
            EXPECT_EQ(localizedMonthName(context, 1), arabic ? QStringLiteral("يناير") : QStringLiteral("January"));
            EXPECT_THROW((void)localizedMonthName(context, 13), std::invalid_argument);
            EXPECT_THROW((void)localizedMonthName(context, 0), std::invalid_argument);
        }
    }
}

// The program's language for a test: the application's direction follows it,
// as it does in the running program, and painters take that direction.
struct AppLanguage {
    explicit AppLanguage(const QLocale& locale) : previous(ApplicationScopes::locale()) { ApplicationScopes::setLocale(locale); }
    ~AppLanguage() { ApplicationScopes::setLocale(previous); }
    QLocale previous;
};

// Which way a chevron drawn on `target` points, from its ink: the tip row
// of ">" reaches further right than the rows at its ends.
bool pointsRight(QWidget* target)
{
    const QImage image = target->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = image.pixel(0, 0);
    const auto ink = [&](int x, int y) {
        const QColor a = QColor::fromRgba(image.pixel(x, y));
        const QColor b = QColor::fromRgba(ground);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120;
    };
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    EXPECT_GE(top, 0) << "no chevron drawn";
    const auto rightmost = [&](int y) {
        int found = -1;
        for (int x = 0; x < image.width(); ++x) {
            found = ink(x, y) ? x : found;
        }
        return found;
    };
    return rightmost((top + bottom) / 2) > rightmost(top + 1);
}

// In either language the month's chevrons point outwards, the previous
// month's towards the reading start (the right in Arabic), and a tap on each
// moves that way; the arrow keys move the day in the reading direction, and
// Enter opens the day reached.
TEST(AttendanceCalendar, ChevronsAndArrowKeysFollowTheReadingDirection)
{
    struct Case {
        bool arabic;
        Qt::Key key;
        QDate reached;
    };
    for (const Case c : {Case{false, Qt::Key_Right, QDate(2026, 1, 11)}, Case{false, Qt::Key_Left, QDate(2026, 1, 9)},
                         Case{true, Qt::Key_Left, QDate(2026, 1, 11)}, Case{true, Qt::Key_Right, QDate(2026, 1, 9)}}) {
        SCOPED_TRACE(testing::Message() << (c.arabic ? "ar " : "en ") << (c.key == Qt::Key_Left ? "left" : "right"));
        test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(9, 30)));
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(c.arabic);
        std::vector<QString> opened;
        auto* calendar = window.add(new AttendanceCalendarGrid(AttendanceCalendarGrid::Args{
            .history = historyOf({{QStringLiteral("2026-01-09"), QStringLiteral("complete")},
                                  {QStringLiteral("2026-01-10"), QStringLiteral("complete")},
                                  {QStringLiteral("2026-01-11"), QStringLiteral("absent")},
                                  {QStringLiteral("2026-02-10"), QStringLiteral("complete")}}),
            .onDaySelected = [&](const QString& key, const DayRecord&) { opened.push_back(key); }}));
        window.show();
        test::drainEvents();
        MonthGrid* grid = calendar->grid();
        QWidget* previous = grid->previousButton();
        QWidget* next = grid->nextButton();
        ASSERT_EQ(calendar->titleText(), c.arabic ? QStringLiteral("فبراير 2026") : QStringLiteral("February 2026"));
        EXPECT_EQ(previous->geometry().center().x() > next->geometry().center().x(), c.arabic) << "the previous month at the reading start";
        QTest::mouseClick(previous, Qt::LeftButton);
        EXPECT_EQ(calendar->month(), 1);
        // Both enabled now (this month has no next), drawn in full.
        EXPECT_EQ(pointsRight(previous), c.arabic) << "the previous month's chevron points to the start";
        EXPECT_EQ(pointsRight(next), !c.arabic) << "the next month's to the end";
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(calendar->month(), 2);
        QTest::mouseClick(previous, Qt::LeftButton);
        ASSERT_EQ(calendar->month(), 1);

        grid->setCursor(QDate(2026, 1, 10));
        grid->daysWidget()->setFocus();
        QTest::keyClick(grid->daysWidget(), c.key);
        EXPECT_EQ(grid->cursor(), c.reached);
        QTest::keyClick(grid->daysWidget(), Qt::Key_Return);
        EXPECT_EQ(opened, std::vector<QString>{c.reached.toString(Qt::ISODate)});
    }
}

// The first and last columns of `box` whose pixels change sharply from their
// neighbour's in the rows of `box`: a text's ink, not the cell's fill.
std::pair<int, int> inkColumns(const QImage& image, const QRect& box)
{
    int first = -1;
    int last = -1;
    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(1, box.left() + 1); x <= std::min(image.width() - 1, box.right()); ++x) {
            const QColor a = image.pixelColor(x - 1, y);
            const QColor b = image.pixelColor(x, y);
            if (std::abs(a.lightness() - b.lightness()) > 40) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(AttendanceCalendar, InAnArabicProgramTheDayNumberStartsAtTheRightAndEveryStatusShowsWholeInANarrowCell)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(9, 30)));
    for (const bool arabic : {false, true}) {
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic, false, QSize(480, 760));
        auto* calendar = window.add(new AttendanceCalendarGrid(AttendanceCalendarGrid::Args{
            .history = historyOf({{QStringLiteral("2026-02-03"), QStringLiteral("missing-checkout")},
                                  {QStringLiteral("2026-02-04"), QStringLiteral("complete")}})}));
        // As wide as the calendar stands on a compact page.
        calendar->setFixedWidth(390);
        window.show();
        MonthGrid* grid = calendar->grid();
        const QRect cell = grid->dayRect(QDate(2026, 2, 3)).translated(-grid->daysWidget()->pos());
        ASSERT_LT(cell.width(), 58) << "a cell as narrow as a compact page's";
        const QImage image = grid->daysWidget()->grab().toImage();
        // The number's band, clear of the status strip above it and the label below.
        const auto [first, last] = inkColumns(image, QRect(cell.left() + 4, cell.top() + 12, cell.width() - 8, 14));
        ASSERT_GE(first, 0) << "no number painted";
        if (arabic) {
            EXPECT_GT(first, cell.center().x()) << "the number starts at the cell's right in Arabic";
        } else {
            EXPECT_LT(last, cell.center().x()) << "the number starts at the cell's left in English";
        }
        // Every status label is painted whole at this cell's size.
        const QSizeF box = calendarDayLabelBox(QRectF(cell).adjusted(2, 2, -2, -2)).size();
        for (const char* status : {"complete", "absent", "incomplete", "missing-checkout", "holiday", "time-off"}) {
            const QString label = attendanceStatusLabel(QString::fromLatin1(status), calendar, QString());
            const CalendarDayLabel shown = calendarDayLabel(calendar, label, box);
            EXPECT_EQ(shown.lines.join(u' '), label) << status << (arabic ? " ar" : " en") << " in " << box.width() << "x" << box.height();
            for (const QString& line : shown.lines) {
                EXPECT_LE(QFontMetricsF(shown.font).horizontalAdvance(line), box.width()) << status;
            }
            EXPECT_LE(QFontMetricsF(shown.font).height() * double(shown.lines.size()), box.height()) << status;
            EXPECT_GE(shown.font.pixelSize(), 8) << status;
        }
    }
}

TEST_F(AttendanceScreens, OwnCalendarLoadsTheMonthMovedToAndShowsATappedDay)
{
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kDayShift, QStringLiteral("user")));
    test::KitWindow window;
    const std::shared_ptr<SelfAttendanceBloc> bloc = ownHolder();
    auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = bloc}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return screen->statusText() == QStringLiteral("Not clocked in"); }));
    AttendanceCalendarGrid* calendar = screen->calendar();
    EXPECT_EQ(calendar->titleText(), QStringLiteral("February 2026"));
    const auto historyQueries = [&] {
        QStringList queries;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            if (request.path == QLatin1String("/api/employee/attendance/hist")) {
                queries << request.query;
            }
        }
        return queries;
    };
    const qsizetype before = historyQueries().size();
    calendar->prev();
    ASSERT_TRUE(test::waitUntil([&] { return historyQueries().size() == before + 1; }));
    EXPECT_TRUE(historyQueries().last().contains(QStringLiteral("month=1"))) << historyQueries().last().toStdString();
    EXPECT_TRUE(historyQueries().last().contains(QStringLiteral("year=2026"))) << historyQueries().last().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return calendar->dayOf(QDate(2026, 1, 12)) != nullptr; }));
    EXPECT_EQ(calendar->titleText(), QStringLiteral("January 2026"));
    // Every seeded day of the month has a status the summary counts.
    const AttendanceStatusCounts& counts = bloc->state().historyFlow.value()->statusCounts;
    const qint64 counted = counts.complete + counts.incomplete + counts.absent + counts.missingCheckout + counts.timeOff +
                           counts.holiday;
    EXPECT_GT(counted, 0);
    EXPECT_EQ(calendar->subtitleText(), QStringLiteral("Calendar · %1 recorded").arg(counted));
    MonthGrid* grid = calendar->grid();
    tapDay(grid, QDate(2026, 1, 12));
    EXPECT_TRUE(screen->dayText().startsWith(QStringLiteral("2026-01-12"))) << screen->dayText().toStdString();
}

TEST_F(AttendanceScreens, AnUndecodableHistoryOffersARetry)
{
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kDayShift, QStringLiteral("user")));
    backend->attendanceDesk().setFault(QStringLiteral("bad-day-key"));
    test::KitWindow window;
    auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return screen->statusText() == QStringLiteral("Something went wrong!"); }));
    EXPECT_FALSE(screen->primaryButton()->isVisible()) << "no action on a history that did not read";
    AppActionButton* retry = nullptr;
    for (AppActionButton* button : screen->findChildren<AppActionButton*>()) {
        if (button->text() == QStringLiteral("Re-try")) {
            retry = button;
        }
    }
    ASSERT_NE(retry, nullptr);
    retry->click();
    ASSERT_TRUE(test::waitUntil([&] { return screen->statusText() == QStringLiteral("Not clocked in"); }));
}

TEST_F(AttendanceScreens, LocationPageListsWhoIsClockedInNow)
{
    const auto repo = storeRoster();
    auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
    test::KitWindow window;
    auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
    // Before the first pages come: ten placeholder rows and fifteen cards,
    // each with its circle.
    const auto circles = [](QWidget* list) {
        int count = 0;
        for (SkeletonBox* box : list->findChildren<SkeletonBox*>()) {
            count += box->shape() == SkeletonShape::circle ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(screen->activeList()->showing(), AppPagedList::Showing::skeleton);
    EXPECT_EQ(circles(screen->activeList()), 10);
    EXPECT_EQ(circles(screen->historyList()), 15);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] {
        return screen->activeList()->showing() == AppPagedList::Showing::rows &&
               screen->historyList()->showing() == AppPagedList::Showing::rows;
    }));
    EXPECT_EQ(bloc->state().active.itemsOrEmpty().front().userDetails.name, QStringLiteral("Layla Employee"));
}

TEST_F(AttendanceScreens, ATapOnARosterLineOpensItsDetailsUnlessTheDeviceIsPersonal)
{
    const auto repo = storeRoster();
    for (const bool arabic : {false, true}) {
        for (const bool detailsOnTap : {true, false}) {
            const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
            auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
            test::KitWindow window(arabic, false, QSize(1100, 800));
            auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{
                .bloc = bloc, .company = {QStringLiteral("Demo Trading"), QStringLiteral("ديمو للتجارة")}, .detailsOnTap = detailsOnTap}));
            window.show();
            ASSERT_TRUE(test::waitUntil([&] { return screen->activeList()->showing() == AppPagedList::Showing::rows; }));
            const AttendanceRecordEntity first = std::any_cast<AttendanceRecordEntity>(screen->activeList()->listView()->pagedModel()->row(0));
            EXPECT_FALSE(first.end.has_value()) << "a line still clocked in comes first";
            QListView* list = screen->activeList()->listView();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
            test::drainEvents();
            if (!detailsOnTap) {
                EXPECT_EQ(screen->detailsSheet(), nullptr) << "a personal device opens nothing";
                continue;
            }
            ASSERT_NE(screen->detailsSheet(), nullptr);
            const QStringList texts = screen->detailsSheet()->shownTexts();
            EXPECT_TRUE(texts.contains((arabic ? QStringLiteral("تفاصيل الحضور لـ ") : QStringLiteral("Attendance Details of ")) + first.userDetails.name))
                << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("ديمو للتجارة") : QStringLiteral("Demo Trading")));
            EXPECT_TRUE(texts.contains(QStringLiteral("--"))) << "no check-out yet";
        }
    }
}

TEST_F(AttendanceScreens, TheLocationHistoryAsksForItsNextPageOnceItsScrollingSettles)
{
    const auto repo = storeRoster();
    auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
    test::KitWindow window(false, false, QSize(1000, 600));
    auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return screen->historyList()->showing() == AppPagedList::Showing::rows; }));
    ASSERT_TRUE(bloc->state().history.canLoadMore()) << "the seeds fill more than one page";
    const std::size_t firstPage = bloc->state().history.itemsOrEmpty().size();
    const QString path = QStringLiteral("/api/location/attendance/hist");
    const int before = backend->countRequests(path);
    QScrollBar* bar = screen->historyList()->listView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A fling to the end passes through many offsets: one request, half a second after.
    for (int step = 1; step <= 10; ++step) {
        bar->setValue(bar->maximum() * step / 10);
        clock->advance(20ms);
    }
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(path), before) << "not before the scrolling settles";
    clock->advance(500ms);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().history.itemsOrEmpty().size() > firstPage; }));
    EXPECT_EQ(backend->countRequests(path), before + 1);
}

// The history is a grid of as many columns as its own width holds cards
// whole (three at most), filled from the reading start (the right in
// Arabic), each card 1.6 times as wide as high; a tap on a card still opens
// that card's details.
TEST_F(AttendanceScreens, TheLocationHistoryIsAGridOfUpToThreeColumnsFromTheReadingStart)
{
    const auto repo = storeRoster();
    struct Case {
        int windowWidth;
        bool arabic;
        int columns;
    };
    // The same columns in either language, however much wider the Arabic words.
    for (const Case c : {Case{1199, false, 2}, Case{1200, false, 3}, Case{1900, false, 3}, Case{1000, true, 2}, Case{1199, true, 2},
                         Case{1200, true, 3}, Case{1900, true, 3}}) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << (c.arabic ? " ar" : " en"));
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window(c.arabic, false, QSize(c.windowWidth, 800));
        auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->historyList()->showing() == AppPagedList::Showing::rows; }));
        QListView* list = screen->historyList()->listView();
        ASSERT_GT(list->model()->rowCount(), c.columns);
        const auto rectOf = [&](int row) { return list->visualRect(list->model()->index(row, 0)); };
        // One row of `columns` cells, then the next row.
        for (int i = 1; i < c.columns; ++i) {
            EXPECT_EQ(rectOf(i).top(), rectOf(0).top()) << "cell " << i;
            if (c.arabic) {
                EXPECT_LT(rectOf(i).right(), rectOf(i - 1).left()) << "an Arabic row fills from the right";
            } else {
                EXPECT_GT(rectOf(i).left(), rectOf(i - 1).right());
            }
        }
        EXPECT_GT(rectOf(c.columns).top(), rectOf(0).bottom()) << "the next card opens the next row";
        const QRect first = rectOf(0);
        EXPECT_LE(first.width() * c.columns, list->viewport()->width());
        EXPECT_GT(first.width() * c.columns, list->viewport()->width() - 24) << "the cells share the width";
        // The card (its cell less the 5 between cards) at 1.6, unless that
        // would be lower than its content.
        if (first.height() > AttendanceHistoryCard::kHeight) {
            EXPECT_NEAR((first.width() - 5.0) / (first.height() - 5.0), 1.6, 0.02);
        } else {
            EXPECT_EQ(first.height(), AttendanceHistoryCard::kHeight);
        }
        if (c.arabic) {
            EXPECT_GT(first.left(), list->viewport()->width() / 2) << "the first card stands at the right";
        } else {
            EXPECT_LT(first.right(), list->viewport()->width() / 2);
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rectOf(1).center());
        test::drainEvents();
        ASSERT_NE(screen->detailsSheet(), nullptr);
        EXPECT_EQ(screen->detailsSheet()->record(), std::any_cast<AttendanceRecordEntity>(screen->historyList()->listView()->pagedModel()->row(1)));
    }
    // Wide cells keep the 1.6 aspect; narrow ones never fall below a card's content.
    EXPECT_EQ(LocationAttendanceScreen::historyCell(405, 1), QSize(405, 255));
    EXPECT_EQ(LocationAttendanceScreen::historyCell(300, 2).height(), AttendanceHistoryCard::kHeight);
}

// The runs of text painted, direction marks left out.
QStringList paintedRuns(const test::PaintedTextDevice& device)
{
    QStringList runs;
    for (const test::PaintedRun& run : device.runs()) {
        runs << QString(run.text).remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]")));
    }
    return runs;
}

// Each of the card's texts `whole` (by index of AttendanceHistoryCard::texts)
// was painted with every word, and no text was cut: the shaper hands a mixed
// line over in runs of one script and direction, so the words are sought
// among the runs, and a cut text would show its ellipsis.
void expectWhole(const QStringList& runs, const QStringList& words, std::initializer_list<int> whole)
{
    for (const QString& run : runs) {
        EXPECT_FALSE(run.contains(QChar(0x2026))) << "cut: " << run.toStdString() << " in " << runs.join(u'|').toStdString();
    }
    for (const int index : whole) {
        for (const QString& word : words[index].split(QRegularExpression(QStringLiteral("[\\s,،]+")), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const QString& run) { return run.contains(word); }))
                << word.toStdString() << " of " << words[index].toStdString() << " in " << runs.join(u'|').toStdString();
        }
    }
}

// What a history cell painted: its runs of text, direction marks left out.
QStringList paintedCell(QListView* list, int row)
{
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    test::PaintedTextDevice device(list->viewport()->size());
    QPainter painter(&device);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = cell;
    list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
    painter.end();
    return paintedRuns(device);
}

// However wide the page and whatever room it gives the history (a page
// narrower than its window too, as in a frame of the gallery), every card
// shows the employee's name, the check-in date with its year and the times
// whole, in both languages, and as many columns in either: the columns
// follow the grid's own room and the window's width, not the words.
TEST_F(AttendanceScreens, TheLocationHistoryCardsShowTheirNameAndDateWholeAtEveryWidth)
{
    const auto repo = storeRoster();
    struct Case {
        int pageWidth;
        // The window around the page when wider than the page needs.
        std::optional<int> windowWidth;
    };
    std::map<std::pair<int, int>, int> columnsByPage;
    for (const bool arabic : {false, true}) {
        for (const Case c : {Case{639, {}}, Case{640, {}}, Case{1199, {}}, Case{1200, {}}, Case{1100, 1400}}) {
            SCOPED_TRACE(testing::Message() << "page " << c.pageWidth << " window " << c.windowWidth.value_or(0) << (arabic ? " ar" : " en"));
            const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
            auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
            test::KitWindow window(arabic, false, QSize(c.windowWidth.value_or(c.pageWidth), 900));
            auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
            window.show();
            if (c.windowWidth) {
                screen->setFixedWidth(c.pageWidth);
            } else {
                // The window's own margins around the page.
                window.window->resize(c.pageWidth + window.window->width() - screen->width(), 900);
            }
            ASSERT_TRUE(test::waitUntil([&] { return screen->historyList()->showing() == AppPagedList::Showing::rows; }));
            test::drainEvents();
            ASSERT_EQ(screen->width(), c.pageWidth);
            EXPECT_EQ(screen->isWide(), c.pageWidth >= 640);
            QListView* list = screen->historyList()->listView();
            AppPagedListModel* model = screen->historyList()->listView()->pagedModel();
            ASSERT_GT(model->rows(), 2);
            for (int row = 0; row < model->rows(); ++row) {
                const auto* record = std::any_cast<AttendanceRecordEntity>(&model->row(row));
                ASSERT_NE(record, nullptr);
                SCOPED_TRACE(record->userDetails.name.toStdString());
                const QStringList words = AttendanceHistoryCard::texts(*record, screen);
                // The name, the role, the date and its year, the hours, and
                // both times with their words.
                expectWhole(paintedCell(list, row), words, {1, 2, 4, 5, 6, 7, 8, 9});
                EXPECT_TRUE(words[4].contains(QString::number(record->start.toLocalTime().date().year())));
            }
            EXPECT_GE(list->visualRect(list->model()->index(0, 0)).width(), AttendanceHistoryCard::minimumCellWidth(screen))
                << "no cell narrower than a card's words";
            // As many columns as the same page has in the other language.
            const int columns = list->viewport()->width() / std::max(1, list->visualRect(list->model()->index(0, 0)).width());
            const auto [shown, first] = columnsByPage.try_emplace(std::pair(c.pageWidth, c.windowWidth.value_or(0)), columns);
            EXPECT_EQ(columns, shown->second) << "the columns of the page in English";
        }
    }
}

// A card as narrow as its words allow still shows whole a name as long as
// the room it keeps, in either script and page language, beside the wider
// chip, with the widest month's date (read in the page's direction) and the
// times.
TEST(AttendanceRosterCards, AHistoryCardAtItsNarrowestShowsItsNameAndDateWhole)
{
    struct Case {
        bool arabic;
        const char* name;
        const char* status;
    };
    for (const Case& c : {Case{false, AttendanceHistoryCard::kNameRoomLatin, "on time"}, Case{false, AttendanceHistoryCard::kNameRoomArabic, "late"},
                          Case{true, AttendanceHistoryCard::kNameRoomArabic, "on time"}, Case{true, AttendanceHistoryCard::kNameRoomLatin, "late"}}) {
        SCOPED_TRACE(testing::Message() << c.name << (c.arabic ? " ar" : " en"));
        test::KitWindow window(c.arabic);
        window.show();
        AttendanceRecordEntity record;
        record.start = QDateTime(QDate(2026, 9, 28), QTime(12, 58));
        record.end = QDateTime(QDate(2026, 9, 28), QTime(23, 59));
        record.status = QString::fromLatin1(c.status);
        record.userDetails = UserDetailsEntity{QString::fromUtf8(c.name), std::nullopt, QStringLiteral("Employee"), std::nullopt};
        record.workingHours = AttendanceRecordEntity::calculateHours(record.start, record.end);
        const QStringList words = AttendanceHistoryCard::texts(record, window.window.get());
        const int width = AttendanceHistoryCard::minimumCellWidth(window.window.get());
        test::PaintedTextDevice device(QSize(width, AttendanceHistoryCard::kHeight));
        QPainter painter(&device);
        // The card as the grid paints it: 2.5 inside its cell.
        AttendanceHistoryCard::paint(painter, QRectF(0, 0, width, AttendanceHistoryCard::kHeight).adjusted(-3.5, -1.5, 3.5, 1.5), record,
                                     window.window.get());
        painter.end();
        const QStringList runs = paintedRuns(device);
        expectWhole(runs, words, {1, 3, 4, 5, 6, 7, 8, 9});
        // The date reads in the page's direction: the day first, at the right in Arabic.
        const test::PaintedRun* day = device.runWith(QStringLiteral("28"));
        const test::PaintedRun* month = device.runWith(c.arabic ? QStringLiteral("سبتمبر") : QStringLiteral("Sep"));
        ASSERT_TRUE(day && month) << runs.join(u'|').toStdString();
        if (day == month) {
            // One left-to-right run.
            EXPECT_FALSE(c.arabic) << day->text.toStdString();
            EXPECT_LT(day->text.indexOf(QStringLiteral("28")), day->text.indexOf(QStringLiteral("Sep")));
        } else if (c.arabic) {
            EXPECT_GT(day->box.left(), month->box.left()) << "the day at the right of its month";
        } else {
            EXPECT_LT(day->box.left(), month->box.left());
        }
    }
}

// The narrowest cell a grid makes holds a card's words whole in either
// language and either type size, so the columns need not ask the language.
TEST(AttendanceRosterCards, EveryLanguagesWordsStandWholeInTheNarrowestCell)
{
    for (const bool arabic : {false, true}) {
        for (const int width : {500, 900, 1400}) {
            SCOPED_TRACE(testing::Message() << width << (arabic ? " ar" : " en"));
            test::KitWindow window(arabic, false, QSize(width, 800));
            window.show();
            EXPECT_LE(AttendanceHistoryCard::minimumCellWidth(window.window.get()), AttendanceHistoryCard::kNarrowestCell);
        }
    }
    EXPECT_EQ(LocationAttendanceScreen::historyColumns(1199, 2000), 2);
    EXPECT_EQ(LocationAttendanceScreen::historyColumns(1200, 2000), 3);
    EXPECT_EQ(LocationAttendanceScreen::historyColumns(1200, 2 * AttendanceHistoryCard::kNarrowestCell), 2) << "no cell narrower";
    EXPECT_EQ(LocationAttendanceScreen::historyColumns(400, 100), 1);
}

// A history card painted at `width` on a light page, with what it wrote.
struct PaintedHistoryCard {
    QImage image;
    test::PaintedTextDevice text;
    QColor fill;

    PaintedHistoryCard(const AttendanceRecordEntity& record, const QWidget* context, int width)
        : image(width, AttendanceHistoryCard::kHeight, QImage::Format_ARGB32_Premultiplied), text(QSize(width, AttendanceHistoryCard::kHeight))
    {
        image.fill(Qt::transparent);
        // The card as the grid paints it: 2.5 inside its cell.
        const QRectF cell = QRectF(0, 0, width, AttendanceHistoryCard::kHeight).adjusted(-3.5, -1.5, 3.5, 1.5);
        for (QPaintDevice* device : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&text)}) {
            QPainter painter(device);
            AttendanceHistoryCard::paint(painter, cell, record, context);
        }
        // Inside the card's edge, outside its words.
        fill = image.pixelColor(10, AttendanceHistoryCard::kHeight / 2);
    }
    // How far the pixel at (x, y) stands from the card's fill (0 to 255).
    [[nodiscard]] int ink(int x, int y) const
    {
        const QColor c = image.pixelColor(x, y);
        return std::max({std::abs(c.red() - fill.red()), std::abs(c.green() - fill.green()), std::abs(c.blue() - fill.blue())});
    }
    // The strongest ink in columns [from, to) of rows [top, bottom).
    [[nodiscard]] int inkIn(double from, double to, double top, double bottom) const
    {
        int most = 0;
        for (int x = std::max(0, int(from)); x < std::min(image.width(), int(to)); ++x) {
            for (int y = std::max(0, int(top)); y < std::min(image.height(), int(bottom)); ++y) {
                most = std::max(most, ink(x, y));
            }
        }
        return most;
    }
};

AttendanceRecordEntity historyCardRecord(const QString& name)
{
    AttendanceRecordEntity record;
    record.start = QDateTime(QDate(2026, 9, 28), QTime(12, 58));
    record.end = QDateTime(QDate(2026, 9, 28), QTime(20, 59));
    record.status = QStringLiteral("on time");
    record.userDetails = UserDetailsEntity{name, std::nullopt, QStringLiteral("Employee"), std::nullopt};
    record.workingHours = AttendanceRecordEntity::calculateHours(record.start, record.end);
    return record;
}

// The check-in date follows a calendar glyph and the hours worked a clock,
// each at the reading start of its words, the date over two lines (the
// day, then the time).
TEST(AttendanceRosterCards, TheDateFollowsACalendarAndTheHoursAClock)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic);
        window.show();
        const AttendanceRecordEntity record = historyCardRecord(QStringLiteral("Sara"));
        const PaintedHistoryCard card(record, window.window.get(), 320);
        const test::PaintedRun* day = card.text.runWith(QStringLiteral("28"));
        const test::PaintedRun* time = card.text.runWith(arabic ? QStringLiteral("12:58") : QStringLiteral("12:58 PM"));
        const test::PaintedRun* hours = card.text.runWith(record.workingHours);
        ASSERT_TRUE(day && time && hours) << paintedRuns(card.text).join(u'|').toStdString();
        EXPECT_GT(time->box.center().y(), day->box.center().y() + 12) << "the time on the line below the day";
        for (const test::PaintedRun* words : {day, hours}) {
            SCOPED_TRACE(words->text.toStdString());
            // The 14 before the words (in reading order), 5 from them.
            const double from = arabic ? words->box.right() + 3 : words->box.left() - 19;
            EXPECT_GT(card.inkIn(from, from + 16, words->box.top(), words->box.bottom()), 60) << "a glyph before the words";
        }
    }
}

// A name or role longer than its room keeps its words (no ellipsis) and
// fades out towards the edge of the room: its last columns are faint
// beside its first.
TEST(AttendanceRosterCards, ANameLongerThanItsRoomFadesOutAtItsEdge)
{
    struct Case {
        bool arabic;
        const char* name;
    };
    for (const Case c : {Case{false, "Abdulrahman Mohammed Alqahtani"}, Case{true, "عبدالرحمن محمد عبدالله القحطاني"}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        test::KitWindow window(c.arabic);
        window.show();
        const QString name = QString::fromUtf8(c.name);
        const PaintedHistoryCard card(historyCardRecord(name), window.window.get(), AttendanceHistoryCard::kNarrowestCell);
        const test::PaintedRun* shown = card.text.runWith(name.section(u' ', 0, 0));
        ASSERT_NE(shown, nullptr) << paintedRuns(card.text).join(u'|').toStdString();
        EXPECT_FALSE(shown->text.contains(QChar(0x2026))) << shown->text.toStdString();
        EXPECT_TRUE(QString(shown->text).remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"))).contains(name));
        // The name's ink across its line, from its start to where it stops.
        int first = -1;
        int last = -1;
        for (int x = 0; x < card.image.width(); ++x) {
            if (card.inkIn(x, x + 1, shown->box.top() + 2, shown->box.bottom() - 2) > 24) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        ASSERT_GT(last - first, 40);
        // The name's first letters, at its own start.
        const int start = c.arabic ? last - 12 : first;
        const std::optional<QRectF> chip = [&]() -> std::optional<QRectF> {
            const test::PaintedRun* run = card.text.runWith(c.arabic ? QStringLiteral("في الوقت") : QStringLiteral("On Time"));
            return run ? std::optional(run->box) : std::nullopt;
        }();
        ASSERT_TRUE(chip.has_value());
        // Where the name's room ends: 8 before the chip's edge, the chip's words 8 inside it.
        const double roomEnd = c.arabic ? chip->right() + 16 : chip->left() - 16;
        const int strong = card.inkIn(start, start + 12, shown->box.top(), shown->box.bottom());
        const int faint = card.inkIn(c.arabic ? roomEnd : roomEnd - 4, c.arabic ? roomEnd + 4 : roomEnd, shown->box.top(), shown->box.bottom());
        EXPECT_GT(strong, 100);
        EXPECT_LT(faint * 3, strong) << "the name's end fades out";
    }
}

// At 640 and wider the history and the roster stand side by side, the
// history at the reading start and the wider; at 639 each has its tab, the
// roster's shown first.
// Resizing across the line moves them and keeps the rows loaded.
TEST_F(AttendanceScreens, TheLocationListsStandSideBySideFrom640AndOneAboveTheOtherBelow)
{
    const auto repo = storeRoster();
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window(arabic, false, QSize(900, 800));
        auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->historyList()->showing() == AppPagedList::Showing::rows; }));
        const int requests = backend->countRequests(QStringLiteral("/api/location/attendance/hist"));
        // The window's own margins around the screen.
        const int around = window.window->width() - screen->width();
        for (const int width : {639, 640, 639}) {
            SCOPED_TRACE(width);
            window.window->resize(width + around, 800);
            test::drainEvents();
            ASSERT_EQ(screen->width(), width);
            EXPECT_EQ(screen->isWide(), width >= 640);
            const QRect history(screen->historyList()->mapTo(screen, QPoint()), screen->historyList()->size());
            const QRect roster(screen->activeList()->mapTo(screen, QPoint()), screen->activeList()->size());
            if (width >= 640) {
                EXPECT_EQ(history.top(), roster.top());
                EXPECT_GT(history.width(), roster.width()) << "the history takes the larger share";
                EXPECT_GE(screen->activeList()->listView()->viewport()->width(), ActiveAttendanceCard::minimumWidth(screen))
                    << "the roster's lines keep their chip and a name's start";
                if (arabic) {
                    EXPECT_GT(history.left(), roster.right()) << "the history at the right";
                } else {
                    EXPECT_LT(history.right(), roster.left());
                }
                EXPECT_EQ(screen->compactTabs(), nullptr);
            } else {
                ASSERT_NE(screen->compactTabs(), nullptr);
                EXPECT_TRUE(screen->compactTabs()->isVisible());
                EXPECT_TRUE(screen->activeList()->isVisible()) << "the roster's tab first";
                EXPECT_FALSE(screen->historyList()->isVisible());
            }
            EXPECT_EQ(screen->historyList()->showing(), AppPagedList::Showing::rows) << "the rows stay loaded";
        }
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/attendance/hist")), requests) << "moved, not reloaded";
    }
}

// Below 640 the lists take turns under two tabs, "AT LOCATION NOW" first:
// the History tab shows the history loaded again from its first page, and
// back on the first tab the roster loads again; a page built again (wide
// and back) keeps the tab shown.
TEST_F(AttendanceScreens, TheCompactLocationViewShowsTheRosterAndTheHistoryInTabs)
{
    const auto repo = storeRoster();
    struct Case {
        bool arabic;
        const char* now;
        const char* history;
    };
    for (const Case& c : {Case{false, "AT LOCATION NOW", "History"}, Case{true, "في الموقع الآن", "السجل"}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window(c.arabic, false, QSize(520, 900));
        auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] {
            return screen->activeList()->showing() == AppPagedList::Showing::rows && screen->historyList()->showing() == AppPagedList::Showing::rows;
        }));
        ASSERT_FALSE(screen->isWide());
        AppStatusTabs* tabs = screen->compactTabs();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->tabs().size(), 2);
        EXPECT_EQ(tabs->tabs()[0]->accessibleName(), QString::fromUtf8(c.now));
        EXPECT_EQ(tabs->tabs()[1]->accessibleName(), QString::fromUtf8(c.history));
        EXPECT_EQ(tabs->selected(), QStringLiteral("now"));
        // The first tab at the reading start.
        const int first = tabs->tabs()[0]->mapTo(screen, QPoint()).x();
        const int second = tabs->tabs()[1]->mapTo(screen, QPoint()).x();
        EXPECT_EQ(first > second, c.arabic);
        EXPECT_TRUE(screen->activeList()->isVisible());
        EXPECT_FALSE(screen->historyList()->isVisible());

        const QString path = QStringLiteral("/api/location/attendance/hist");
        int requests = backend->countRequests(path);
        QTest::mouseClick(tabs->tabs()[1], Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return screen->compactTabs() && screen->compactTabs()->selected() == QStringLiteral("history"); }));
        EXPECT_TRUE(screen->historyList()->isVisible());
        EXPECT_FALSE(screen->activeList()->isVisible());
        ASSERT_TRUE(test::waitUntil([&] { return screen->historyList()->showing() == AppPagedList::Showing::rows; }));
        EXPECT_EQ(backend->countRequests(path), requests + 1) << "the history loaded again";
        EXPECT_FALSE(bloc->state().active.asLoaded()) << "the roster emptied with it";

        // Wide and compact again: the page is built again on the same tab.
        const int around = window.window->width() - screen->width();
        for (const int width : {700, 520}) {
            window.window->resize(width + around, 900);
            test::drainEvents();
        }
        ASSERT_NE(screen->compactTabs(), nullptr);
        EXPECT_EQ(screen->compactTabs()->selected(), QStringLiteral("history"));
        EXPECT_TRUE(screen->historyList()->isVisible());

        requests = backend->countRequests(path);
        QTest::mouseClick(screen->compactTabs()->tabs()[0], Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return screen->compactTabs() && screen->compactTabs()->selected() == QStringLiteral("now"); }));
        EXPECT_TRUE(screen->activeList()->isVisible());
        ASSERT_TRUE(test::waitUntil([&] { return screen->activeList()->showing() == AppPagedList::Showing::rows; }));
        EXPECT_EQ(backend->countRequests(path), requests + 1) << "the roster loaded again";
    }
}

// The corner refresh reads the page again from its first pages: the
// location's history and roster, the employee's own month (and, on a
// location-bound personal device, the roster too); a double click is one
// refresh.
TEST_F(AttendanceScreens, TheCornerRefreshReloadsThePageOnce)
{
    const QString roster = QStringLiteral("/api/location/attendance/hist");
    const QString own = QStringLiteral("/api/employee/attendance/hist");
    const auto doubleClick = [](KitTapTarget* target) {
        const QPointF at = target->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    };
    {
        SCOPED_TRACE("location page");
        const auto repo = storeRoster();
        auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window;
        auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{.bloc = bloc}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] {
            return screen->activeList()->showing() == AppPagedList::Showing::rows &&
                   screen->historyList()->showing() == AppPagedList::Showing::rows;
        }));
        FloatingActionButtons* corner = screen->floatingButtons();
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(corner->isVisible());
        EXPECT_EQ(corner->chatButton(), nullptr) << "no chat until the tickets offer theirs";
        EXPECT_EQ(corner->refreshButton()->accessibleName(), QStringLiteral("Refresh The Page"));
        const int before = backend->countRequests(roster);
        doubleClick(corner->refreshButton());
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(roster) == before + 2; }));
        ASSERT_TRUE(test::waitUntil([&] {
            return screen->activeList()->showing() == AppPagedList::Showing::rows &&
                   screen->historyList()->showing() == AppPagedList::Showing::rows;
        }));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(roster), before + 2) << "the history and the roster, once each";
    }
    {
        SCOPED_TRACE("own page on a location-bound device");
        HttpClientManager::instance().setDeviceMode(DeviceMode::locationPersonal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        const auto repo = std::make_shared<LocationAttendanceRepositoryImpl>(std::make_shared<LocationAttendanceRemoteDataSource>(client));
        auto rosterBloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window(true);
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder(), .roster = rosterBloc}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return !screen->statusText().isEmpty() && backend->countRequests(own) > 0; }));
        test::drainEvents();
        FloatingActionButtons* corner = screen->floatingButtons();
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->refreshButton()->accessibleName(), QStringLiteral("تحديث الصفحة"));
        const int ownBefore = backend->countRequests(own);
        const int rosterBefore = backend->countRequests(roster);
        doubleClick(corner->refreshButton());
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(own) == ownBefore + 1 && backend->countRequests(roster) == rosterBefore + 1; }));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(own), ownBefore + 1);
        EXPECT_EQ(backend->countRequests(roster), rosterBefore + 1);
    }
}

// The location page's corner chat over the real ticket holder: its unread
// mark reads the holder, its tap opens the tickets, and the page goes first (the holder's later news
// reach nothing of it) or after the holder was closed and let go. Under the
// sanitizers a watch that outlived the page, or a page that let go of a gone
// holder badly, fails here.
TEST_F(AttendanceScreens, TheLocationPagesChatFollowsTheTicketsAndGoesWithThePage)
{
    const auto tickets = [this] {
        const auto source = std::make_shared<TicketsDataSourceImpl>(client);
        const auto holder = makeHolder<TicketChatBloc>(
            TicketUseCases::over(std::make_shared<TicketChatRepositoryImpl>(source)),
            std::make_shared<test::HelpdeskTicketSession>(), source);
        return holder;
    };
    const auto chatOver = [](const std::shared_ptr<TicketChatBloc>& holder, int* opened) {
        const std::weak_ptr<TicketChatBloc> weak = holder;
        return AttendanceChatSide{
            .open = [opened] { ++*opened; },
            .restart = {},
            .unread = [weak] {
                const std::shared_ptr<TicketChatBloc> held = weak.lock();
                return held && held->state().hasUnReadChats();
            },
            .watch = [weak](std::function<void()> changed) {
                const std::shared_ptr<TicketChatBloc> held = weak.lock();
                const QMetaObject::Connection connection =
                    QObject::connect(held.get(), &BlocBase::stateChanged, held.get(), std::move(changed));
                return Subscription([connection] { QObject::disconnect(connection); });
            }};
    };
    const auto repo = storeRoster();
    for (const bool holderFirst : {false, true}) {
        SCOPED_TRACE(holderFirst ? "the holder let go first" : "the page goes first");
        std::shared_ptr<TicketChatBloc> holder = tickets();
        int opened = 0;
        auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        auto window = std::make_unique<test::KitWindow>();
        QPointer<LocationAttendanceScreen> screen = window->add(new LocationAttendanceScreen(
            LocationAttendanceScreen::Deps{.bloc = bloc, .chat = chatOver(holder, &opened)}));
        window->show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->activeList()->showing() == AppPagedList::Showing::rows; }));
        FloatingActionButtons* corner = screen->floatingButtons();
        ASSERT_NE(corner->chatButton(), nullptr);
        EXPECT_FALSE(corner->hasUnread());
        holder->add(TicketChatEvents::FetchTickets{true, false});
        // The terminal's own account may not read them: the list ends either way.
        ASSERT_TRUE(test::waitUntil([&] {
            return holder->state().streaming.isLoaded() || holder->state().streaming.isError();
        }));
        test::drainEvents();
        EXPECT_EQ(corner->hasUnread(), holder->state().hasUnReadChats());
        corner->chatButton()->activate();
        EXPECT_EQ(opened, 1);

        if (holderFirst) {
            holder->close();
            holder.reset();
            test::drainEvents();
            window.reset();
        } else {
            window.reset();
            holder->add(TicketChatEvents::TicketInfoShow{true});
            holder->add(TicketChatEvents::TicketInfoShow{false});
            test::drainEvents();
            holder->close();
        }
        test::drainEvents();
        EXPECT_FALSE(screen);
    }
}

// ---- the manager's tools ----

class ManagerScreens : public AttendanceScreens {
protected:
    void SetUp() override
    {
        AttendanceScreens::SetUp();
        const QDateTime one(QDate(2026, 2, 11), QTime(1, 0, 30));
        backend->attendanceDesk().setNow(one);
        clock->setNow(one);
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kManager, QStringLiteral("user")));
        auto repo = std::make_shared<AttendanceManagementRepositoryImpl>(
            std::make_shared<AttendanceManagementRemoteDataSource>(client, QStringLiteral("/api/employees")));
        bloc = makeHolder<AttendanceManagementBloc>(AttendanceManagementBloc::UseCases{
            .search = std::make_shared<EmployeeSearchUseCase>(repo),
            .start = std::make_shared<ManagerStartAttendanceUseCase>(repo),
            .end = std::make_shared<ManagerEndAttendanceUseCase>(repo),
            .startBreak = std::make_shared<ManagerStartBreakUseCase>(repo),
            .endBreak = std::make_shared<ManagerEndBreakUseCase>(repo),
            .history = std::make_shared<ManagerAttendanceHistoryUseCase>(repo),
        });
    }
    void TearDown() override
    {
        bloc.reset();
        AttendanceScreens::TearDown();
    }
    EmployeeManagementEntry* open(test::KitWindow& window, const char* who)
    {
        auto* entry = window.add(new EmployeeManagementEntry(EmployeeManagementEntry::Deps{
            .bloc = bloc,
            .pickTime = [this](QWidget*, QDateTime initial) -> QCoro::Task<std::optional<QDateTime>> {
                asked.push_back(initial);
                if (holdPicks) {
                    co_await HeldPick{this};
                }
                // A copy: each pick answers the time set, however often it is asked.
                co_return std::optional<QDateTime>(picked);
            }}));
        window.show();
        // The holder outlives one page in a test that opens two.
        EXPECT_EQ(entry->idleHint().isEmpty(), !bloc->state().employees.isIdle()) << "a hint stands in for the list before the first search";
        bloc->add(AttendanceManagementEvents::Search{QString::fromLatin1(who)});
        EXPECT_TRUE(test::waitUntil([&] { return entry->employeeList()->showing() == AppPagedList::Showing::rows; }));
        EXPECT_TRUE(entry->idleHint().isEmpty());
        entry->openEmployee(bloc->state().employees.itemsOrEmpty().front());
        EXPECT_TRUE(test::waitUntil([&] { return bloc->state().currentMonthSnapshot.has_value() && !entry->actionButtons().isEmpty(); }));
        return entry;
    }
    QStringList labels(EmployeeManagementEntry* entry) const
    {
        QStringList out;
        for (AppActionButton* button : entry->actionButtons()) {
            out << button->text();
        }
        return out;
    }

    // A pick the test ends by hand: the picker stays up until heldPick is resumed.
    struct HeldPick {
        ManagerScreens* screens;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { screens->heldPick = handle; }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<AttendanceManagementBloc> bloc;
    std::optional<QDateTime> picked;
    std::vector<QDateTime> asked;
    bool holdPicks = false;
    std::coroutine_handle<> heldPick;
};

TEST_F(ManagerScreens, ManagerEndsTheNightShiftBegunYesterdayAtOne)
{
    test::KitWindow window;
    EmployeeManagementEntry* entry = open(window, "layla");
    EXPECT_TRUE(entry->liveText().contains(QStringLiteral("LIVE SHIFT")));
    EXPECT_TRUE(entry->liveText().contains(QStringLiteral("22:00")));
    EXPECT_TRUE(entry->liveText().contains(QStringLiteral("Night shift"))) << "yesterday's schedule";
    EXPECT_EQ(labels(entry), QStringList{QStringLiteral("End attendance")}) << "a fixed shift has no break button";

    // A cancelled picker sends nothing.
    picked.reset();
    entry->actionButtons().front()->click();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/end")), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front(), QDateTime(QDate(2026, 2, 10), QTime(22, 0))) << "the picker opens at the shift's start";

    const int histories = backend->countRequests(QStringLiteral("/api/employee/attendance/hist"));
    picked = QDateTime(QDate(2026, 2, 11), QTime(1, 0));
    entry->actionButtons().front()->click();
    entry->actionButtons().front()->click();
    ASSERT_TRUE(test::waitUntil([&] { return entry->liveText() == QStringLiteral("Not clocked in"); }));
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/end")), 1);
    EXPECT_EQ(Json::parse(backend->attendanceDesk().operations().back().body.dump())["end_time"], "2026-02-11 01:00:00");
    EXPECT_GT(backend->countRequests(QStringLiteral("/api/employee/attendance/hist")), histories) << "the month read again";
    EXPECT_EQ(labels(entry), (QStringList{QStringLiteral("Start attendance"), QStringLiteral("Ad-hoc start")}));
    EXPECT_TRUE(entry->summaryText().contains(QStringLiteral("Complete")));

    // The employee's calendar shows the month and reads the one before on demand.
    AttendanceCalendarGrid* calendar = entry->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->titleText(), QStringLiteral("February 2026"));
    ASSERT_NE(calendar->dayOf(QDate(2026, 2, 10)), nullptr);
    const int before = backend->countRequests(QStringLiteral("/api/employee/attendance/hist"));
    calendar->prev();
    ASSERT_TRUE(test::waitUntil([&] { return calendar->dayOf(QDate(2026, 1, 10)) != nullptr; }));
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/employee/attendance/hist")), before + 1);
    QString query;
    for (const devbackend::RecordedRequest& request : backend->requests()) {
        if (request.path == QLatin1String("/api/employee/attendance/hist")) {
            query = request.query;
        }
    }
    EXPECT_TRUE(query.contains(QStringLiteral("month=1")) && query.contains(QStringLiteral("year=2026"))) << query.toStdString();
}

TEST_F(ManagerScreens, ATappedDayOpensItsDetailSheetAndTheMarkGoesWhenItCloses)
{
    for (const bool arabic : {false, true}) {
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic, false, QSize(1000, 900));
        EmployeeManagementEntry* entry = open(window, "layla");
        EXPECT_EQ(entry->roleText(), arabic ? QStringLiteral("موظف") : QStringLiteral("Employee")) << "the role in the page's language";
        ASSERT_NE(entry->liveShift(), nullptr) << "the night shift runs";
        EXPECT_TRUE(test::waitUntil([&] { return entry->liveShift()->isTicking(); })) << "counting while shown";
        AttendanceCalendarGrid* calendar = entry->calendar();
        ASSERT_TRUE(test::waitUntil([&] { return calendar->dayOf(QDate(2026, 2, 10)) != nullptr; }));
        tapDay(calendar->grid(), QDate(2026, 2, 10));
        ASSERT_NE(entry->dayPanel(), nullptr);
        EXPECT_EQ(entry->dayPanel()->dayKey(), QStringLiteral("2026-02-10"));
        EXPECT_EQ(entry->selectedDayKey(), QStringLiteral("2026-02-10"));
        const QStringList texts = entry->dayPanel()->shownTexts();
        EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("10:00 م") : QStringLiteral("10:00 PM"))) << "yesterday's check-in: " << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("سجلات الحضور (1)") : QStringLiteral("ATTENDANCE RECORDS (1)")))
            << texts.join(u'|').toStdString();
        QPointer<DayDetailPanel> panel = entry->dayPanel();
        panel->closeButton()->activate();
        ASSERT_TRUE(test::waitUntil([&] {
            clock->advance(50ms);
            return !entry->selectedDayKey().has_value();
        }));
        EXPECT_TRUE(test::waitUntil([&] { return panel.isNull() || !panel->isVisible(); }));
    }
}

// The summary's counts, from the days as the back-end lists them: each of
// the month's days up to the desk's today tallied by its status.
std::map<ManagerMonthlySummaryBlock::Row, int> seededTally(AttendanceDesk& desk, qint64 userId, int year, int month)
{
    using Row = ManagerMonthlySummaryBlock::Row;
    const std::map<std::string, Row> rows{{"complete", Row::complete}, {"absent", Row::absent},
                                          {"incomplete", Row::incomplete}, {"missing-checkout", Row::missingCheckout},
                                          {"holiday", Row::holiday}, {"time-off", Row::dayOff}};
    std::map<Row, int> tally;
    for (const auto& [status, row] : rows) {
        tally[row] = 0;
    }
    const QDate last = std::min(QDate(year, month, 1).addMonths(1).addDays(-1), desk.now().date());
    for (QDate day(year, month, 1); day <= last; day = day.addDays(1)) {
        const nlohmann::json seeded = desk.day(userId, day);
        if (seeded.is_object() && seeded["status"].is_string()) {
            if (const auto found = rows.find(seeded["status"].get<std::string>()); found != rows.end()) {
                ++tally[found->second];
            }
        }
    }
    return tally;
}

TEST(ManagerMonthlySummary, CountsKeepTwoDigitsAtLeast)
{
    const std::pair<qint64, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {31, "31"}, {100, "100"}, {1234, "1234"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(ManagerMonthlySummaryBlock::countText(count), QString::fromLatin1(text)) << count;
    }
}

// A row too narrow for its status keeps one line: the words end in an
// ellipsis at the reading end and the count stays whole beside them.
TEST(ManagerMonthlySummary, ANarrowRowEllipsisesItsStatusAndKeepsItsCount)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic, false, QSize(400, 600));
        auto* block = window.add(new ManagerMonthlySummaryBlock(EmpAttendanceHist{}, 2));
        window.show();
        block->setFixedWidth(110);
        test::drainEvents();
        const QString missing = arabic ? QStringLiteral("تسجيل خروج مفقود") : QStringLiteral("Missing Checkout");
        const QList<KitLabel*> labels = block->findChildren<KitLabel*>();
        const auto it = std::find_if(labels.begin(), labels.end(), [&](KitLabel* l) { return l->fullText() == missing; });
        ASSERT_NE(it, labels.end());
        EXPECT_TRUE((*it)->text().endsWith(QChar(0x2026))) << (*it)->text().toStdString();
        EXPECT_FALSE((*it)->wordWrap()) << "one line";
        for (QLabel* count : block->findChildren<QLabel*>(QStringLiteral("monthlySummaryCount"))) {
            EXPECT_EQ(count->text(), QStringLiteral("00"));
            EXPECT_GE(count->width(), count->sizeHint().width());
        }
    }
}

TEST_F(ManagerScreens, TheMonthlySummaryCountsTheSeededDaysOfTheMonthShown)
{
    using Row = ManagerMonthlySummaryBlock::Row;
    struct Case {
        bool arabic;
        bool dark;
        const char* heading;
        const char* complete;
        const char* dayOff;
        QRgb completeColor;
    };
    for (const Case& c : {Case{false, false, "MONTHLY SUMMARY", "Complete", "Day Off", 0xFF067A53},
                          Case{true, true, "ملخص الشهر", "مكتمل", "يوم عطلة", 0xFF3DD68C}}) {
        SCOPED_TRACE(c.arabic ? "ar, dark" : "en, light");
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(c.arabic, c.dark, QSize(1000, 900));
        EmployeeManagementEntry* entry = open(window, "layla");
        ManagerMonthlySummaryBlock* summary = entry->summary();
        ASSERT_TRUE(test::waitUntil([&] { return !entry->summaryText().isEmpty(); }));
        const qint64 userId = bloc->state().selectedEmployee->userId;

        for (const auto& [year, month] : {std::pair{2026, 2}, std::pair{2026, 1}}) {
            SCOPED_TRACE(month);
            if (month == 1) {
                // The calendar moved back a month: the summary follows it.
                entry->calendar()->prev();
                ASSERT_TRUE(test::waitUntil([&] { return summary->month() == 1; }));
            }
            EXPECT_EQ(summary->headingText(), QString::fromUtf8(c.heading) + u' ' + localizedMonthName(summary, month));
            const std::map<Row, int> tally = seededTally(backend->attendanceDesk(), userId, year, month);
            const QList<ManagerMonthlySummaryBlock::Shown> rows = summary->rows();
            ASSERT_EQ(rows.size(), 6);
            EXPECT_EQ(rows.front().label, QString::fromUtf8(c.complete));
            EXPECT_EQ(rows.back().label, QString::fromUtf8(c.dayOff));
            bool sawZero = false, sawOneDigit = false;
            for (const ManagerMonthlySummaryBlock::Shown& row : rows) {
                const int seeded = tally.at(row.row);
                QLabel* count = summary->countLabel(row.row);
                ASSERT_NE(count, nullptr);
                EXPECT_EQ(count->text(), ManagerMonthlySummaryBlock::countText(seeded)) << row.label.toStdString();
                const QColor drawn = count->palette().color(QPalette::WindowText);
                if (seeded == 0) {
                    sawZero = true;
                    EXPECT_EQ(count->text(), QStringLiteral("00"));
                    EXPECT_EQ(drawn, colorScheme(summary).onSurfaceVariantOr()) << "a zero stands back, readable";
                } else {
                    sawOneDigit = sawOneDigit || seeded < 10;
                    // Its status's colour; on a dark card lifted where it would not read.
                    const QColor status = ManagerMonthlySummaryBlock::statusColor(row.row, c.dark);
                    EXPECT_EQ(drawn, c.dark ? readableInk(summary, status) : status) << row.label.toStdString();
                    if (c.dark) {
                        EXPECT_GE(WcagContrast::ratio(drawn, colorScheme(summary).surfaceContainerHighestOr()), 4.5)
                            << row.label.toStdString();
                    }
                }
            }
            EXPECT_TRUE(sawZero) << "the seeds leave a status of the month unused";
            if (month == 2) {
                EXPECT_TRUE(sawOneDigit) << "a count below ten is written with its leading zero";
                EXPECT_EQ(summary->countLabel(Row::complete)->palette().color(QPalette::WindowText), QColor::fromRgba(c.completeColor));
            }
        }
    }
}

// The bar is titled by the page under it; an employee opened after another
// stands on the month's placeholder until that employee's month is read,
// never on the one seen before.
TEST_F(ManagerScreens, TheTitleFollowsThePageAndAnotherEmployeeOpensOnThePlaceholder)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const QString find = arabic ? QStringLiteral("البحث عن موظف") : QStringLiteral("Find employee");
        test::KitWindow window(arabic, false, QSize(1000, 900));
        EmployeeManagementEntry* entry = open(window, "layla");
        EXPECT_FALSE(entry->showsLoading());
        EXPECT_EQ(entry->barTitle(), QStringLiteral("Layla Employee"));
        ASSERT_NE(entry->calendar()->dayOf(QDate(2026, 2, 10)), nullptr);

        auto* bar = entry->findChild<WideAppBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->backButton(), nullptr);
        bar->backButton()->activate();
        test::drainEvents();
        EXPECT_FALSE(entry->showsDetail());
        EXPECT_EQ(entry->barTitle(), find);

        bloc->add(AttendanceManagementEvents::Search{QStringLiteral("staff")});
        ASSERT_TRUE(test::waitUntil([&] {
            const auto& found = bloc->state().employees.itemsOrEmpty();
            return !found.empty() && found.front().userId != AttendanceDesk::kNightShift;
        }));
        const EmployeeEntity second = bloc->state().employees.itemsOrEmpty().front();
        entry->openEmployee(second);
        EXPECT_TRUE(entry->showsLoading()) << "the placeholder at once";
        EXPECT_EQ(entry->calendar()->dayOf(QDate(2026, 2, 10)), nullptr) << "nothing of the employee seen before";
        EXPECT_FALSE(entry->summary()->isVisible());
        ASSERT_TRUE(test::waitUntil([&] { return !entry->showsLoading(); }));
        EXPECT_EQ(entry->barTitle(), second.name);
        EXPECT_EQ(bloc->state().selectedEmployee->userId, second.userId);
    }
}

TEST_F(ManagerScreens, StartFormRefusesABadLocationIdAndFoldsArabicDigits)
{
    test::KitWindow window;
    EmployeeManagementEntry* entry = open(window, "staff 01");
    ASSERT_EQ(labels(entry).front(), QStringLiteral("Start attendance"));
    // A button acts once per event-loop turn: each tap here comes in a turn of its own.
    for (const char* bad : {"0", "1234567890"}) {
        test::drainEvents();
        entry->actionButtons().front()->click();
        ASSERT_TRUE(test::waitUntil([&] { return entry->startLocationField() != nullptr; }));
        entry->startLocationField()->setText(QString::fromLatin1(bad));
        test::drainEvents();
        entry->startSendButton()->click();
        EXPECT_EQ(entry->startFormError(), QStringLiteral("Enter a valid location ID")) << bad;
        EXPECT_NE(entry->startLocationField(), nullptr) << "the form stays open";
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/start")), 0) << bad;
    }
    entry->startLocationField()->setText(QStringLiteral("١١"));
    test::drainEvents();
    entry->startSendButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(QStringLiteral("/api/manager/attendance/start")) == 1; }));
    const auto started = backend->lastRequestTo(QStringLiteral("/api/manager/attendance/start"));
    ASSERT_TRUE(started);
    EXPECT_EQ(Json::parse(started->body.toStdString())["location_id"], 11);
}

// How a control is pressed twice or more for one action.
enum class Press { doubleClick, heldEnter };

// A double click as the pointer sends it, or Enter held down on the focused
// control (its first press, then the keyboard's repeats), each event to the
// control while it still stands.
void pressTwice(KitTapTarget* control, Press press)
{
    QPointer<KitTapTarget> target = control;
    if (press == Press::doubleClick) {
        const QPointF at = QRectF(control->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            if (!target) {
                return;
            }
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
        return;
    }
    control->setFocus();
    for (int repeat = 0; repeat < 6 && target; ++repeat) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat > 0);
        QApplication::sendEvent(target, &event);
        test::drainEvents();
    }
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
}

AppActionButton* buttonLabelled(EmployeeManagementEntry* entry, const QString& label)
{
    for (AppActionButton* button : entry->actionButtons()) {
        if (button->text() == label) {
            return button;
        }
    }
    return nullptr;
}

// Each action, however it is pressed twice, sends one request: the
// manager's start form's Send, Ad-hoc start (after the back-end refused a
// planned start) and End attendance, and the employee's own Check in.
TEST_F(ManagerScreens, EachActionIsSentOnceForADoubleClickOrAHeldEnter)
{
    struct Case {
        const char* employee;
        const char* action;
        Press press;
        const char* path;
    };
    const QString start = QStringLiteral("/api/manager/attendance/start");
    for (const Case& c : {Case{"staff 05", "Send", Press::doubleClick, "/api/manager/attendance/start"},
                          Case{"staff 06", "Send", Press::heldEnter, "/api/manager/attendance/start"},
                          Case{"staff 07", "Ad-hoc start", Press::doubleClick, "/api/manager/attendance/start"},
                          Case{"staff 08", "Ad-hoc start", Press::heldEnter, "/api/manager/attendance/start"},
                          Case{"layla", "End attendance", Press::heldEnter, "/api/manager/attendance/end"}}) {
        SCOPED_TRACE(testing::Message() << c.employee << ", " << c.action << (c.press == Press::doubleClick ? ", double click" : ", held Enter"));
        test::KitWindow window;
        EmployeeManagementEntry* entry = open(window, c.employee);
        picked = QDateTime(QDate(2026, 2, 11), QTime(1, 0));
        const QString action = QString::fromLatin1(c.action);
        if (action != QLatin1String("End attendance")) {
            ASSERT_NE(buttonLabelled(entry, QStringLiteral("Start attendance")), nullptr);
            buttonLabelled(entry, QStringLiteral("Start attendance"))->click();
            ASSERT_TRUE(test::waitUntil([&] { return entry->startSendButton() != nullptr; }));
        }
        if (action == QLatin1String("Ad-hoc start")) {
            // A planned start the back-end refuses (no shift today) is what Ad-hoc start repeats.
            const int before = backend->countRequests(start);
            entry->startSendButton()->click();
            ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(start) == before + 1 && !bloc->state().busy(); }));
            test::drainEvents();
        }
        const int before = backend->countRequests(QString::fromLatin1(c.path));
        KitTapTarget* control = action == QLatin1String("Send") ? entry->startSendButton() : buttonLabelled(entry, action);
        ASSERT_NE(control, nullptr);
        pressTwice(control, c.press);
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(QString::fromLatin1(c.path)) > before; }));
        ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().busy(); }));
        clock->advance(600ms);
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QString::fromLatin1(c.path)), before + 1);
    }
    // The employee's own Check in, on the employee's own page.
    for (const Press press : {Press::doubleClick, Press::heldEnter}) {
        SCOPED_TRACE(press == Press::doubleClick ? "own Check in, double click" : "own Check in, held Enter");
        backend->attendanceDesk().setOffset(QString()); // the seeds again: nobody checked in today
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        test::KitWindow window;
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->statusText() == QStringLiteral("Not clocked in"); }));
        const QString path = QStringLiteral("/api/location/attendance/start");
        const int before = backend->countRequests(path);
        pressTwice(screen->primaryButton(), press);
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton()->text() == QStringLiteral("Check out"); }));
        clock->advance(600ms);
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(path), before + 1);
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/attendance/end")), 0);
    }
}

// A picker cancelled sends nothing and leaves the controls as they were:
// End attendance and either break of an open shift, and the start form's
// Edit, whose time stays the one shown and is the one then sent.
TEST_F(ManagerScreens, ACancelledTimePickerSendsNothing)
{
    // Sultan (a flexible shift with a break allowance) clocked in by the manager at 00:30.
    {
        test::KitWindow window;
        EmployeeManagementEntry* entry = open(window, "sultan");
        ASSERT_NE(buttonLabelled(entry, QStringLiteral("Start attendance")), nullptr);
        buttonLabelled(entry, QStringLiteral("Start attendance"))->click();
        ASSERT_TRUE(test::waitUntil([&] { return entry->startTimeButton() != nullptr; }));
        const QString shown = entry->startTimeButton()->text();
        picked.reset();
        entry->startTimeButton()->click();
        test::drainEvents();
        EXPECT_EQ(entry->startTimeButton()->text(), shown) << "the time shown stays";
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/start")), 0);
        picked = QDateTime(QDate(2026, 2, 11), QTime(0, 30));
        entry->startTimeButton()->click();
        test::drainEvents();
        picked.reset();
        entry->startTimeButton()->click();
        test::drainEvents();
        entry->startSendButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return entry->liveShift() != nullptr; }));
        EXPECT_EQ(Json::parse(backend->attendanceDesk().operations().back().body.dump())["start_time"], "2026-02-11 00:30:00")
            << "the time picked last, not the cancelled one";
    }
    struct Case {
        const char* employee;
        const char* action;
        const char* path;
    };
    for (const Case& c : {Case{"layla", "End attendance", "/api/manager/attendance/end"},
                          Case{"sultan", "Start Break", "/api/manager/break/start"},
                          Case{"sultan", "End attendance", "/api/manager/attendance/end"}}) {
        SCOPED_TRACE(testing::Message() << c.employee << ", " << c.action);
        test::KitWindow window;
        EmployeeManagementEntry* entry = open(window, c.employee);
        const QStringList shown = labels(entry);
        AppActionButton* control = buttonLabelled(entry, QString::fromLatin1(c.action));
        ASSERT_NE(control, nullptr) << shown.join(u'|').toStdString();
        picked.reset();
        const int before = backend->countRequests(QString::fromLatin1(c.path));
        control->click();
        test::drainEvents();
        clock->advance(600ms);
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QString::fromLatin1(c.path)), before);
        EXPECT_EQ(labels(entry), shown);
        for (AppActionButton* button : entry->actionButtons()) {
            EXPECT_TRUE(button->isTappable()) << button->text().toStdString() << " answers again";
        }
    }
}

// Opens the start form from its action button in the page's language, and
// waits until it stands whole.
bool openStartForm(EmployeeManagementEntry* entry, bool arabic)
{
    AppActionButton* start = buttonLabelled(entry, arabic ? QStringLiteral("بدء الحضور") : QStringLiteral("Start attendance"));
    if (!start) {
        return false;
    }
    start->click();
    const bool shown = test::waitUntil([&] { return entry->startSendButton() != nullptr && entry->startSendButton()->isVisible(); });
    test::drainEvents();
    return shown;
}

// The start form's time picker is still up when the form closes or the
// whole page goes: the late pick writes into neither, and a form opened
// again starts from now.
TEST_F(ManagerScreens, APickEndingAfterTheFormOrThePageWentTouchesNeither)
{
    struct Case {
        const char* name;
        bool pageGoes;
    };
    for (const Case& c : {Case{"the form closes", false}, Case{"the page goes", true}}) {
        SCOPED_TRACE(c.name);
        test::KitWindow window;
        EmployeeManagementEntry* entry = open(window, "sultan");
        ASSERT_TRUE(openStartForm(entry, false));
        const QString shown = entry->startTimeButton()->text();
        holdPicks = true;
        picked = QDateTime(QDate(2026, 2, 11), QTime(0, 30));
        entry->startTimeButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return bool(heldPick); }));
        if (c.pageGoes) {
            delete entry;
        } else {
            ASSERT_TRUE(AppModal::dismiss(entry->startSendButton()));
            // The sheet's exit runs on the test's clock.
            ASSERT_TRUE(test::waitUntil([&] {
                clock->advance(100ms);
                return entry->startTimeButton() == nullptr;
            }));
        }
        test::drainEvents();
        holdPicks = false;
        std::exchange(heldPick, {}).resume();
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/start")), 0);
        if (!c.pageGoes) {
            ASSERT_TRUE(openStartForm(entry, false));
            EXPECT_EQ(entry->startTimeButton()->text(), shown) << "the late pick is not the new form's time";
        }
    }
}

// The start form's time button reads from the page's reading start: the
// time, then "Edit" (on the right of "تعديل" in Arabic), the time's figures
// in their own order.
TEST_F(ManagerScreens, TheStartFormsTimeReadsBeforeItsEditInBothLanguages)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic);
        EmployeeManagementEntry* entry = open(window, "staff 09");
        ASSERT_TRUE(openStartForm(entry, arabic));
        AppActionButton* button = entry->startTimeButton();
        test::PaintedTextDevice device(button->size());
        button->render(&device);
        const QString edit = arabic ? QStringLiteral("تعديل") : QStringLiteral("Edit");
        const test::PaintedRun* word = device.runWith(edit);
        const test::PaintedRun* date = device.runWith(QStringLiteral("-"));
        const test::PaintedRun* clock = device.runWith(QStringLiteral(":"));
        ASSERT_TRUE(word && date && clock) << paintedRuns(device).join(u'|').toStdString();
        const QRectF time = date->box.united(clock->box);
        if (word == clock) {
            // One left-to-right run.
            EXPECT_FALSE(arabic);
            EXPECT_LT(word->text.indexOf(u':'), word->text.indexOf(edit));
        } else if (arabic) {
            EXPECT_GT(time.left(), word->box.right() - 1) << "the time is not at the Arabic reading start";
        } else {
            EXPECT_LT(time.right(), word->box.left() + 1);
        }
        if (date != clock) {
            EXPECT_LT(date->box.right(), clock->box.left() + 1) << "the date and the time of day keep their own order";
        }
    }
}

// The start form is walked by Tab in reading order, the time's Edit, the
// location, Send, and round again, without leaving the form; Shift+Tab
// walks it back. The same in Arabic.
TEST_F(ManagerScreens, TheStartFormsTabOrderIsTimeLocationSend)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic);
        EmployeeManagementEntry* entry = open(window, "staff 09");
        ASSERT_TRUE(openStartForm(entry, arabic));
        QWidget* time = entry->startTimeButton();
        QWidget* location = entry->startLocationField()->editor();
        QWidget* send = entry->startSendButton();
        EXPECT_EQ(location->accessibleName(), arabic ? QStringLiteral("معرّف الموقع (اختياري)") : QStringLiteral("Location ID (optional)"));
        EXPECT_EQ(entry->searchBar()->accessibleName(), arabic ? QStringLiteral("البحث عن موظف") : QStringLiteral("Find employee"));
        time->setFocus(Qt::TabFocusReason);
        const auto walk = [&](bool back) {
            QStringList seen;
            for (int step = 0; step < 4; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* focus = QApplication::focusWidget();
                seen << (focus == time ? QStringLiteral("time") : focus == location ? QStringLiteral("location")
                         : focus == send ? QStringLiteral("send") : focus ? focus->metaObject()->className() : QStringLiteral("none"));
            }
            return seen;
        };
        EXPECT_EQ(walk(false), (QStringList{QStringLiteral("location"), QStringLiteral("send"), QStringLiteral("time"), QStringLiteral("location")}));
        time->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(walk(true), (QStringList{QStringLiteral("send"), QStringLiteral("location"), QStringLiteral("time"), QStringLiteral("send")}));
    }
}

// The flashes on screen now, leaving ones aside.
QStringList shownFlashes()
{
    QStringList texts;
    for (AppFlashCard* card : AppFlash::cards()) {
        if (!card->isDismissing()) {
            texts << card->message()->title();
        }
    }
    return texts;
}

// An action the back-end refuses flashes its own words in the page's
// language and leaves the page as it was: the shift still open, the same
// buttons enabled again, the month not read again, nothing changed on the
// back-end. A manager's end before the shift began (422) and the same press
// by someone who manages nobody (403).
TEST_F(ManagerScreens, ARefusedActionFlashesTheBackEndsWordsAndChangesNothing)
{
    struct Case {
        bool arabic;
        bool manager;
        const char* message;
    };
    for (const Case& c : {Case{false, true, "The end can't be before the start"}, Case{true, true, "لا يمكن أن يكون الانصراف قبل الحضور"},
                          Case{false, false, "You are not allowed to manage attendance"},
                          Case{true, false, "غير مسموح لك بإدارة الحضور"}}) {
        SCOPED_TRACE(testing::Message() << (c.arabic ? "ar" : "en") << (c.manager ? ", manager" : ", not a manager"));
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kManager, QStringLiteral("user")));
        test::KitWindow window(c.arabic);
        EmployeeManagementEntry* entry = open(window, "layla");
        const QString end = c.arabic ? QStringLiteral("إنهاء الحضور") : QStringLiteral("End attendance");
        ASSERT_EQ(labels(entry), QStringList{end});
        if (!c.manager) {
            HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kDayShift, QStringLiteral("user")));
        }
        const QString histories = QStringLiteral("/api/employee/attendance/hist");
        const int read = backend->countRequests(histories);
        const int sent = backend->countRequests(QStringLiteral("/api/manager/attendance/end"));
        picked = QDateTime(QDate(2026, 2, 10), QTime(21, 0));
        entry->actionButtons().front()->click();
        const QString message = QString::fromUtf8(c.message);
        ASSERT_TRUE(test::waitUntil([&] { return shownFlashes().contains(message); })) << shownFlashes().join(u'|').toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().busy(); }));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/manager/attendance/end")), sent + 1);
        EXPECT_EQ(backend->countRequests(histories), read) << "nothing changed, nothing to read again";
        EXPECT_EQ(labels(entry), QStringList{end});
        EXPECT_TRUE(entry->actionButtons().front()->isEnabled());
        ASSERT_NE(entry->liveShift(), nullptr) << "the shift still shows as open";
        EXPECT_FALSE(backend->attendanceDesk().day(AttendanceDesk::kNightShift, QDate(2026, 2, 10))["attendance_records"][0]["attendance"]["end"].is_string());
        clock->advance(10s);
        test::drainEvents();
    }
}

// An employee's month that does not load (another month asked for, the
// current one read before) stands as its failure's message over "Re-try"
// (the Arabic "إعادة المحاولة") in place of the month, its live shift and its
// actions; Re-try asks for the current month again.
// A search the back-end refuses reads as its message in the error banner,
// in place of the list, in each language; the next search shows its rows.
TEST_F(ManagerScreens, ASearchThatFailsShowsItsMessageInTheErrorBanner)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic);
        auto* entry = window.add(new EmployeeManagementEntry(EmployeeManagementEntry::Deps{.bloc = bloc}));
        window.show();
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = QStringLiteral("/api/employees"),
                                .status = 500, .body = R"({"message":{"en":"The staff list is down","ar":"قائمة الموظفين متوقفة"}})"});
        bloc->add(AttendanceManagementEvents::Search{QStringLiteral("layla")});
        const QString words = arabic ? QStringLiteral("قائمة الموظفين متوقفة") : QStringLiteral("The staff list is down");
        ASSERT_TRUE(test::waitUntil([&] { return entry->searchFailureText() == words; })) << entry->searchFailureText().toStdString();
        EXPECT_FALSE(entry->employeeList()->isVisibleTo(window.window.get())) << "the banner stands in place of the list";
        bloc->add(AttendanceManagementEvents::Search{QStringLiteral("lay")});
        ASSERT_TRUE(test::waitUntil([&] { return entry->employeeList()->showing() == AppPagedList::Showing::rows; }));
        EXPECT_TRUE(entry->searchFailureText().isEmpty());
        EXPECT_TRUE(entry->employeeList()->isVisibleTo(window.window.get()));
        delete entry;
    }
}

TEST_F(ManagerScreens, AMonthThatDoesNotLoadOffersReTryForTheCurrentMonth)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic);
        EmployeeManagementEntry* entry = open(window, "layla");
        EXPECT_EQ(entry->retryButton(), nullptr);
        const QString histories = QStringLiteral("/api/employee/attendance/hist");
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = histories, .status = 500});
        ASSERT_NE(entry->calendar(), nullptr);
        entry->calendar()->prev();
        ASSERT_TRUE(test::waitUntil([&] { return entry->retryButton() != nullptr; }));
        EXPECT_EQ(entry->retryButton()->text(), arabic ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try"));
        EXPECT_FALSE(entry->failureText().isEmpty()) << "the failure's message";
        EXPECT_TRUE(entry->actionButtons().isEmpty()) << "no action on a month that did not load";
        EXPECT_FALSE(entry->calendar()->isVisibleTo(window.window.get()));
        const int before = backend->countRequests(histories);
        entry->retryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().historyFlow.value() != nullptr; }));
        EXPECT_EQ(backend->countRequests(histories), before + 1);
        const QString query = backend->lastRequestTo(histories)->query;
        EXPECT_FALSE(query.contains(QStringLiteral("month="))) << "the current month: " << query.toStdString();
        EXPECT_EQ(entry->retryButton(), nullptr);
        EXPECT_TRUE(entry->failureText().isEmpty());
        EXPECT_EQ(labels(entry), QStringList{arabic ? QStringLiteral("إنهاء الحضور") : QStringLiteral("End attendance")});
        EXPECT_TRUE(entry->calendar()->isVisibleTo(window.window.get()));
    }
}

// A time picked after now (an hour later today: the time picker does not
// stop it) is refused on the page in its language and nothing is sent: End
// attendance flashes the reason and keeps the shift, the start form shows it
// and stays open.
TEST_F(ManagerScreens, ATimeAfterNowIsRefusedOnThePageAndNothingIsSent)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const QString reason = arabic ? QStringLiteral("لا يمكن أن يكون الوقت في المستقبل") : QStringLiteral("The time can't be in the future");
        const QString endPath = QStringLiteral("/api/manager/attendance/end");
        const QString startPath = QStringLiteral("/api/manager/attendance/start");
        picked = QDateTime(QDate(2026, 2, 11), QTime(3, 0));
        {
            test::KitWindow window(arabic);
            EmployeeManagementEntry* entry = open(window, "layla");
            const QStringList shown = labels(entry);
            entry->actionButtons().front()->click();
            ASSERT_TRUE(test::waitUntil([&] { return shownFlashes().contains(reason); })) << shownFlashes().join(u'|').toStdString();
            ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().busy() && bloc->state().actionFlow.isIdle(); }));
            EXPECT_EQ(backend->countRequests(endPath), 0);
            EXPECT_EQ(labels(entry), shown);
            EXPECT_NE(entry->liveShift(), nullptr);
            clock->advance(10s);
            test::drainEvents();
        }
        {
            test::KitWindow window(arabic);
            EmployeeManagementEntry* entry = open(window, "staff 02");
            ASSERT_TRUE(openStartForm(entry, arabic));
            entry->startTimeButton()->click();
            ASSERT_TRUE(test::waitUntil([&] { return entry->startTimeButton()->text().contains(QStringLiteral("03:00:00")); }))
                << entry->startTimeButton()->text().toStdString();
            entry->startSendButton()->click();
            test::drainEvents();
            EXPECT_EQ(entry->startFormError(), reason);
            EXPECT_NE(entry->startSendButton(), nullptr) << "the form stays open";
            EXPECT_EQ(backend->countRequests(startPath), 0);
        }
    }
}

} // namespace
} // namespace zarvo


namespace zarvo {
namespace {

// The accessible names of `widgets`, in order.
QStringList accessibleNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets) {
        names << (w ? w->accessibleName() : QStringLiteral("<none>"));
    }
    return names;
}

QList<QWidget*> asWidgets(const QList<AppActionButton*>& buttons) { return {buttons.begin(), buttons.end()}; }

// The calendar's month buttons, previous first.
QList<QWidget*> monthButtons(AttendanceCalendarGrid* calendar)
{
    QList<QWidget*> buttons;
    for (KitGlyphButton* button : calendar ? calendar->findChildren<KitGlyphButton*>() : QList<KitGlyphButton*>{}) {
        buttons << button;
    }
    return buttons;
}

// GIVEN the manager's pages in English and in Arabic; WHEN each control the
// pages name is shown (the search field, the actions of an open night shift
// and of an employee not clocked in, the month buttons, Re-try over a month
// that did not load, the start form's time, location and Send); THEN
// assistive technology reads each by exactly the words it shows.
TEST_F(ManagerScreens, EveryNamedControlReadsItsExactWordsToAssistiveTechnology)
{
    struct Words {
        bool arabic;
        QStringList search, openShift, months, retry, notClockedIn, form;
    };
    const std::vector<Words> table{
        {false, {"Find employee"}, {"End attendance"}, {"Previous month", "Next month"}, {"Re-try"},
         {"Start attendance", "Ad-hoc start"},
         {QStringLiteral("\u20662026-02-11 01:00:30\u2069  \u00b7  Edit"), "Location ID (optional)", "Send"}},
        {true, {"البحث عن موظف"}, {"إنهاء الحضور"}, {"الشهر السابق", "الشهر التالي"}, {"إعادة المحاولة"},
         {"بدء الحضور", "بدء استثنائي"},
         {QStringLiteral("\u20662026-02-11 01:00:30\u2069  \u00b7  تعديل"), "معرّف الموقع (اختياري)", "إرسال"}},
    };
    for (const Words& words : table) {
        SCOPED_TRACE(words.arabic ? "ar" : "en");
        const AppLanguage language(words.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            test::KitWindow window(words.arabic);
            EmployeeManagementEntry* entry = open(window, "layla");
            EXPECT_EQ(accessibleNames({entry->searchBar()}), words.search);
            EXPECT_EQ(accessibleNames(asWidgets(entry->actionButtons())), words.openShift);
            EXPECT_EQ(accessibleNames(monthButtons(entry->calendar())), words.months);
            backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"),
                                    .path = QStringLiteral("/api/employee/attendance/hist"), .status = 500});
            entry->calendar()->prev();
            ASSERT_TRUE(test::waitUntil([&] { return entry->retryButton() != nullptr; }));
            EXPECT_EQ(accessibleNames({entry->retryButton()}), words.retry);
        }
        test::KitWindow window(words.arabic);
        EmployeeManagementEntry* entry = open(window, "staff 09");
        EXPECT_EQ(accessibleNames(asWidgets(entry->actionButtons())), words.notClockedIn);
        ASSERT_TRUE(openStartForm(entry, words.arabic));
        EXPECT_EQ(accessibleNames({entry->startTimeButton(), entry->startLocationField()->editor(), entry->startSendButton()}),
                  words.form);
    }
}

// GIVEN the employee's own page in English and in Arabic; WHEN it walks
// from "Not clocked in" through a check-in to an open break; THEN each
// button reads its exact words to assistive technology at every step.
TEST_F(AttendanceScreens, TheOwnPagesButtonsReadTheirExactWordsAtEveryStep)
{
    struct Words {
        bool arabic;
        QStringList notIn, in, onBreak;
    };
    const std::vector<Words> table{
        {false, {"Check in"}, {"Check out", "Start Break"}, {"Check out", "End Break"}},
        {true, {"تسجيل الحضور"}, {"تسجيل الانصراف", "بدء الاستراحة"}, {"تسجيل الانصراف", "إنهاء الاستراحة"}},
    };
    for (const Words& words : table) {
        SCOPED_TRACE(words.arabic ? "ar" : "en");
        backend->attendanceDesk().setOffset(QString()); // the seeds again: nobody checked in today
        clock->setNow(now);
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        const AppLanguage language(words.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(words.arabic);
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
        window.show();
        const auto shown = [&] {
            QList<QWidget*> buttons;
            for (AppActionButton* button : {screen->primaryButton(), screen->breakButton()}) {
                if (button && button->isVisibleTo(window.window.get())) {
                    buttons << button;
                }
            }
            return accessibleNames(buttons);
        };
        ASSERT_TRUE(test::waitUntil([&] { return shown() == words.notIn; })) << shown().join(u',').toStdString();
        screen->primaryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return shown() == words.in; })) << shown().join(u',').toStdString();
        clock->advance(1s);
        screen->breakButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return shown() == words.onBreak; })) << shown().join(u',').toStdString();
    }
}

// Words with markup and direction overrides, as a back-end may hand them on
// from whoever typed them.
const QString kMarkedName = QStringLiteral("<b>Layla</b> <img src=x> \u202Eevil\u202C Employee");
const QString kMarkedScan = QStringLiteral("<img src=\"file:///etc/passwd\">Gate \u202E7");
const QString kMarkedNotes = QStringLiteral("<i>Bring</i> <a href=\"https://evil.example.com\">keys</a> \u202Dnow");

// Every label under `root` that holds a piece of markup shows it as plain
// text; the texts shown by labels.
QStringList plainLabelTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (text.contains(u'<') || text.contains(QChar(0x202E)) || text.contains(QChar(0x202D))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a label reads markup in " << text.toStdString();
            texts << text;
        }
    }
    return texts;
}

// The texts `widget` paints.
QStringList paintedTexts(QWidget* widget)
{
    test::PaintedTextDevice device(widget->size());
    widget->render(&device);
    QStringList texts;
    for (const test::PaintedRun& run : device.runs()) {
        texts << run.text;
    }
    return texts;
}

// GIVEN the night-shift employee's name, the "scanned from" of their
// records and their slot's notes holding markup and direction overrides;
// WHEN the manager finds and opens them, a store terminal lists them at the
// location and opens their line, and they open a day of their own page;
// THEN each label shows those words as plain text, exactly as written, and
// the painted cards draw the tags as letters.
TEST_F(ManagerScreens, NamesNotesAndScannedFromShowAsPlainTextOnEveryPage)
{
    backend->attendanceDesk().setOutsideWords(AttendanceDesk::kNightShift, kMarkedName, kMarkedScan, kMarkedNotes);
    {
        test::KitWindow window;
        ASSERT_NE(open(window, "layla"), nullptr);
        const QStringList shown = plainLabelTexts(window.window.get());
        EXPECT_TRUE(shown.contains(kMarkedName)) << shown.join(u'|').toStdString();
    }
    {
        // The search's list, before a card is opened.
        test::KitWindow window;
        auto* entry = window.add(new EmployeeManagementEntry(EmployeeManagementEntry::Deps{.bloc = bloc}));
        window.show();
        bloc->add(AttendanceManagementEvents::Search{QStringLiteral("lay")});
        ASSERT_TRUE(test::waitUntil([&] { return entry->employeeList()->showing() == AppPagedList::Showing::rows; }));
        ASSERT_TRUE(entry->employeeList()->isVisibleTo(window.window.get()));
        test::drainEvents();
        const QStringList painted = paintedTexts(entry->employeeList()->listView()->viewport());
        EXPECT_TRUE(painted.join(QString()).contains(QStringLiteral("<b>Layla</b>"))) << painted.join(u'|').toStdString();
    }
    {
        const auto repo = storeRoster();
        auto roster = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));
        test::KitWindow window(false, false, QSize(1100, 800));
        auto* screen = window.add(new LocationAttendanceScreen(LocationAttendanceScreen::Deps{
            .bloc = roster, .company = {QStringLiteral("Demo Trading"), QStringLiteral("ديمو للتجارة")}, .detailsOnTap = true}));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return screen->activeList()->showing() == AppPagedList::Showing::rows; }));
        QListView* list = screen->activeList()->listView();
        const QStringList painted = paintedTexts(list->viewport());
        EXPECT_TRUE(painted.join(QString()).contains(QStringLiteral("<b>Layla</b>"))) << painted.join(u'|').toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        ASSERT_TRUE(test::waitUntil([&] { return screen->detailsSheet() != nullptr; }));
        test::drainEvents();
        const QStringList shown = plainLabelTexts(screen->detailsSheet());
        EXPECT_TRUE(shown.contains(kMarkedName)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Attendance Details of ") + kMarkedName)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(kMarkedNotes)) << shown.join(u'|').toStdString();
    }
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kNightShift, QStringLiteral("user")));
    test::KitWindow window;
    auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return screen->calendar() && screen->calendar()->dayOf(QDate(2026, 2, 9)) != nullptr; }));
    tapDay(screen->calendar()->grid(), QDate(2026, 2, 9));
    ASSERT_TRUE(test::waitUntil([&] { return screen->dayPanel() != nullptr; }));
    test::drainEvents();
    const QStringList shown = plainLabelTexts(screen->dayPanel());
    EXPECT_TRUE(shown.contains(kMarkedScan)) << shown.join(u'|').toStdString();
}

// GIVEN the employee's own page (built on the kit's page scaffold) in
// English and in Arabic; WHEN Tab goes round it from the bar's first
// control; THEN it reads the bar, then the page: Check in, the month's
// buttons and the month, and the floating refresh beside the page, and
// Tab from there comes back in at the bar; Shift+Tab the same way back.
TEST_F(AttendanceScreens, TheOwnPageReadsByTabBarFirstThenItsContent)
{
    const std::vector<std::pair<bool, QStringList>> table{
        // The next month's button is off at the current month: no stop.
        {false, {"Back", "More", "Check in", "Previous month", "February 2026", "Refresh The Page"}},
        {true, {"العودة", "المزيد", "تسجيل الحضور", "الشهر السابق", "فبراير 2026", "تحديث الصفحة"}},
    };
    for (const auto& [arabic, expected] : table) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(AttendanceDesk::kFlexibleDriver, QStringLiteral("user")));
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        test::KitWindow window(arabic);
        auto* screen = window.add(new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = ownHolder()}));
        window.show();
        QApplication::setActiveWindow(window.window.get());
        ASSERT_TRUE(test::waitUntil([&] { return screen->primaryButton() && screen->primaryButton()->isVisible(); }));
        test::drainEvents();
        auto* scaffold = screen->findChild<AppPageScaffold*>();
        ASSERT_NE(scaffold, nullptr);
        const QList<QWidget*> stops = scaffold->tabStops();
        ASSERT_FALSE(stops.isEmpty());
        const auto walk = [&](bool back) {
            QStringList seen;
            stops.first()->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            for (int press = 0; press < 30; ++press) {
                QWidget* now = QApplication::focusWidget();
                if (!now || (press > 0 && now == stops.first())) {
                    break;
                }
                seen << now->accessibleName();
                QTest::keyClick(now, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            }
            return seen;
        };
        const QStringList forward = walk(false);
        EXPECT_EQ(forward, expected) << forward.join(u',').toStdString();
        QStringList backward = walk(true);
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, expected) << backward.join(u',').toStdString();
    }
}

} // namespace
} // namespace zarvo
