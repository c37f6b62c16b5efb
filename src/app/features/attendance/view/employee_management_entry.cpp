#include "features/attendance/view/employee_management_entry.h"
#include "ui/layout/mirroring.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/attendance/application/attendance_management_bloc.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/attendance_view_text.h"
#include "features/attendance/view/day_detail_panel.h"
#include "features/attendance/view/live_shift_block.h"
#include "features/attendance/view/manager_monthly_summary_block.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/calendar/app_calendar_day_state.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <algorithm>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace zarvo {

namespace {

namespace ManagerEvent = AttendanceManagementEvents;

enum Action { endAttendance = 0, startBreak = 1, endBreak = 2 };

constexpr int kEmployeeRow = 60;

// The start time's button: the time, then "Edit", in the page's direction;
// the time's figures keep their own order.
QString startTimeLabel(const QWidget* context, const QDateTime& time)
{
    return ltrIsolate(managerApiTime(time)) + QStringLiteral("  ·  ") + bilingualText(context, "Edit", "تعديل");
}

} // namespace

QCoro::Task<std::optional<QDateTime>> pickManagerTime(QWidget* context, QDateTime initial)
{
    AppDatePickerDialog::Args dateArgs;
    dateArgs.start = utcMidnight(initial.date());
    dateArgs.firstDay = utcMidnight(QDate(initial.date().year() - 1, 1, 1));
    dateArgs.lastDay = utcMidnight(clock().now().date());
    const auto day = co_await guardedQuietly(context, AppDatePickerDialog::show(context, dateArgs));
    if (!day || !*day || !(*day)->start) {
        co_return std::nullopt;
    }
    const auto time = co_await guardedQuietly(
        context, AppTimePickerDialog::show(context, AppTimePickerDialog::Args{.initial = QTime(initial.time().hour(), initial.time().minute())}));
    if (!time || !*time) {
        co_return std::nullopt;
    }
    co_return QDateTime(dateOnly(*(*day)->start), QTime((*time)->hour(), (*time)->minute(), 0));
}

EmployeeManagementEntry::EmployeeManagementEntry(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("EmployeeManagementEntry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &EmployeeManagementEntry::onState);
    onScopesChanged(this, [this] { build(); });
    build();
}

EmployeeManagementEntry::~EmployeeManagementEntry() = default;

bool EmployeeManagementEntry::showsDetail() const { return m_pages && m_pages->currentIndex() == 1; }

QString EmployeeManagementEntry::liveText() const
{
    if (m_liveShift && !m_liveShift->isBlank()) {
        QStringList parts{bilingualText(this, "LIVE SHIFT", "الوردية حالية")};
        for (const QString& label : m_liveShift->rowLabels()) {
            const QString value = m_liveShift->rowValue(label);
            parts << (value.isEmpty() ? label : label + u' ' + value);
        }
        return parts.join(QStringLiteral(" · "));
    }
    return m_live ? m_live->text() : QString();
}

LiveShiftBlock* EmployeeManagementEntry::liveShift() const { return m_liveShift && !m_liveShift->isBlank() ? m_liveShift.data() : nullptr; }

QString EmployeeManagementEntry::searchFailureText() const
{
    return m_searchFailed && !m_searchFailed->isHidden() ? m_searchFailed->messageLabel()->fullText() : QString();
}

QString EmployeeManagementEntry::failureText() const
{
    return m_failed && !m_failed->isHidden() ? m_failedBanner->messageLabel()->fullText() : QString();
}

QString EmployeeManagementEntry::roleText() const { return m_role ? m_role->fullText() : QString(); }

QString EmployeeManagementEntry::barTitle() const { return m_barTitle ? m_barTitle->fullText() : QString(); }

bool EmployeeManagementEntry::showsLoading() const { return m_loading && !m_loading->isHidden() && showsDetail(); }

QString EmployeeManagementEntry::summaryText() const
{
    return m_summary && !m_summary->isHidden() ? m_summary->shownText() : QString();
}

QList<AppActionButton*> EmployeeManagementEntry::actionButtons() const { return m_actions; }

AppInput* EmployeeManagementEntry::startLocationField() const { return m_locationField.data(); }

AttendanceCalendarGrid* EmployeeManagementEntry::calendar() const { return m_calendar; }

QString EmployeeManagementEntry::idleHint() const { return m_idleHint && !m_idleHint->isHidden() ? m_idleHint->fullText() : QString(); }

AppActionButton* EmployeeManagementEntry::startSendButton() const { return m_send.data(); }

AppActionButton* EmployeeManagementEntry::startTimeButton() const { return m_timeButton.data(); }

QString EmployeeManagementEntry::startFormError() const { return m_formError ? m_formError->text() : QString(); }

void EmployeeManagementEntry::build()
{
    const bool detail = showsDetail();
    if (m_scaffold) {
        delete m_scaffold;
    }
    m_actions.clear();
    auto* body = new QWidget;
    m_pages = new QStackedLayout(body);

    // The search.
    auto* searchPage = new QWidget;
    auto* searchColumn = new QVBoxLayout(searchPage);
    searchColumn->setContentsMargins(16, 16, 16, 16);
    searchColumn->setSpacing(12);
    // The wide bar carries no title: the page says it itself there.
    m_searchTitle = new KitLabel(bilingualText(this, "Find employee", "البحث عن موظف"), TextRole::headlineSmall);
    m_searchTitle->setObjectName(QStringLiteral("employeeSearchTitle"));
    m_searchTitle->setWeight(800);
    searchColumn->addWidget(m_searchTitle);
    AppSearchBarOptions searchOptions;
    searchOptions.label = bilingualText(this, "Find employee", "البحث عن موظف");
    searchOptions.hint = bilingualText(this, "Search by name or ID", "ابحث بالاسم أو المعرّف");
    searchOptions.onChanged = [bloc = m_deps.bloc](const QString& text) { bloc->add(ManagerEvent::Search{text}); };
    searchOptions.autofocus = true;
    m_search = new AppSearchBar(searchOptions);
    searchColumn->addWidget(m_search);
    AppPagedListOptions listOptions;
    listOptions.emptyMessage = bilingualText(this, "No employees found", "لا يوجد موظفون");
    listOptions.onLoadMore = [bloc = m_deps.bloc] { bloc->add(ManagerEvent::LoadMore{}); };
    listOptions.loadMoreThreshold = 200;
    listOptions.row.height = [](const std::any&, int, int) { return kEmployeeRow; };
    listOptions.row.paint = [this](QPainter* p, const QStyleOptionViewItem& option, const std::any& row, int) {
        const auto& employee = *std::any_cast<EmployeeEntity>(&row);
        const bool rtl = isRightToLeft();
        const ColorScheme scheme = colorScheme(this);
        const TextTheme text = textTheme(this);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(4, 3, -4, -3);
        p->setPen(QPen(scheme.outlineVariant, 1));
        p->setBrush(scheme.surface);
        p->drawRoundedRect(card, 10, 10);
        // The initials' circle at the start, a chevron onwards at the end,
        // the name over its role and id between them.
        const QRectF inner = card.adjusted(14, 6, -14, -6);
        const QRectF avatar = atStart(QRectF(inner.left(), inner.center().y() - 20, inner.width(), 40), 40, 0, rtl);
        p->setPen(Qt::NoPen);
        p->setBrush(scheme.primaryContainerOr());
        p->drawEllipse(avatar);
        p->setPen(scheme.primary);
        p->setFont(text.labelLarge().withWeight(700).font());
        p->drawText(avatar, Qt::AlignCenter, employeeInitials(employee.name));
        const QRectF chevron = atEnd(QRectF(inner.left(), inner.center().y() - 9, inner.width(), 18), 18, 0, rtl);
        paintStrokeIcon(*p, chevron, TableGlyphs::chevronForward(rtl), scheme.onSurfaceVariantOr());
        const QRectF words = rtl ? inner.adjusted(30, -2, -52, 0) : inner.adjusted(52, -2, -30, 0);
        const Qt::Alignment start = startAlignment(rtl);
        const QString subtitle = employeeCardSubtitle(this, employee);
        p->setPen(scheme.onSurface);
        p->setFont(text.titleSmall().withWeight(600).font());
        const QFontMetricsF nameMetrics(p->font());
        p->drawText(words, start | (subtitle.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop),
                    nameMetrics.elidedText(employee.name, Qt::ElideRight, words.width()));
        if (!subtitle.isEmpty()) {
            p->setPen(scheme.onSurfaceVariantOr());
            p->setFont(text.bodySmall().font());
            p->drawText(words, start | Qt::AlignBottom, QFontMetricsF(p->font()).elidedText(subtitle, Qt::ElideRight, words.width()));
        }
        p->restore();
    };
    m_list = new AppPagedList(std::move(listOptions));
    connect(m_list->listView(), &QListView::clicked, this, [this](const QModelIndex& index) {
        AppPagedListModel* model = m_list->listView()->pagedModel();
        if (index.row() < model->rows()) {
            if (const auto* employee = std::any_cast<EmployeeEntity>(&model->row(index.row()))) {
                openEmployee(*employee);
            }
        }
    });
    m_idleHint = new KitLabel(bilingualText(this, "Search by name or ID", "ابحث بالاسم أو المعرّف"), TextRole::bodyMedium,
                              [](const QWidget* w) { return colorScheme(w).outline; });
    m_idleHint->setObjectName(QStringLiteral("employeeSearchIdle"));
    m_idleHint->setAlignment(Qt::AlignCenter);
    searchColumn->addWidget(m_idleHint, 1);
    // A search that failed: its message in the error banner, in place of the list.
    m_searchFailed = new ZarvoErrorBanner(QString());
    m_searchFailed->setObjectName(QStringLiteral("employeeSearchFailed"));
    m_searchFailed->hide();
    searchColumn->addWidget(m_searchFailed);
    searchColumn->addWidget(m_list, 1);
    searchColumn->addStretch(0);
    m_pages->addWidget(searchPage);

    // The chosen employee.
    m_detail = new QWidget;
    auto* detailColumn = new QVBoxLayout(m_detail);
    detailColumn->setContentsMargins(24, 16, 24, 16);
    detailColumn->setSpacing(12);
    m_name = new KitLabel(QString(), TextRole::titleLarge);
    m_name->setWeight(700);
    m_name->setElided(true);
    m_name->setStandsAtReadingStart(true);
    m_role = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_role->setObjectName(QStringLiteral("employeeRole"));
    m_role->setElided(true);
    m_role->setStandsAtReadingStart(true);
    m_live = new KitLabel(QString(), TextRole::titleSmall);
    m_live->setObjectName(QStringLiteral("employeeNotClockedIn"));
    m_liveSlot = new QVBoxLayout;
    m_liveSlot->setContentsMargins(0, 0, 0, 0);
    m_liveShift = nullptr;
    auto* heading = new KitLabel(bilingualText(this, "Actions", "الإجراءات"), TextRole::titleMedium);
    heading->setWeight(700);
    m_buttons = new QWidget;
    new QHBoxLayout(m_buttons);
    m_buttons->layout()->setContentsMargins(0, 0, 0, 0);
    m_summary = new ManagerMonthlySummaryBlock(EmpAttendanceHist{}, ManagerMonthlySummaryBlock::viewedMonth({}));
    m_summary->setMaximumWidth(760);
    m_summary->hide();
    detailColumn->addWidget(m_name);
    detailColumn->addWidget(m_role);

    // While the month loads: shapes where the live shift, the actions, the
    // calendar and the summary's rows will stand.
    auto* shapes = new QWidget;
    auto* shapesColumn = new QVBoxLayout(shapes);
    shapesColumn->setContentsMargins(0, 0, 0, 0);
    shapesColumn->setSpacing(12);
    shapesColumn->addWidget(AppSkeleton::box(std::nullopt, 150, 12));
    shapesColumn->addWidget(AppSkeleton::box(std::nullopt, 44, 8));
    shapesColumn->addWidget(AppSkeleton::box(std::nullopt, 300, 12));
    for (int i = 0; i < 6; ++i) {
        shapesColumn->addWidget(AppSkeleton::line(18));
    }
    m_loading = AppSkeleton::wrap(shapes, {.semanticLabel = bilingualText(this, "Loading", "جارٍ التحميل")});
    m_loading->setMaximumWidth(760);
    m_loading->hide();
    detailColumn->addWidget(m_loading);

    m_content = new QWidget;
    auto* contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    contentColumn->addWidget(m_live);
    contentColumn->addLayout(m_liveSlot);
    for (QWidget* w : {static_cast<QWidget*>(heading), m_buttons}) {
        contentColumn->addWidget(w);
    }
    m_calendarSlot = new QVBoxLayout;
    m_calendarSlot->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(m_calendarSlot);
    resetCalendar();
    contentColumn->addSpacing(8);
    contentColumn->addWidget(m_summary);
    detailColumn->addWidget(m_content);

    // A month that did not load (or did not read): its message over Re-try,
    // which asks for the current month, in place of the employee's month.
    m_failed = new QWidget;
    m_failed->setObjectName(QStringLiteral("employeeMonthFailed"));
    m_failed->setMaximumWidth(760);
    auto* failedColumn = new QVBoxLayout(m_failed);
    failedColumn->setContentsMargins(0, 24, 0, 0);
    failedColumn->setSpacing(12);
    m_failedBanner = new ZarvoErrorBanner(QString());
    failedColumn->addWidget(m_failedBanner);
    m_retry = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Re-try", "إعادة المحاولة"),
                                                        .onTap = [this] { m_deps.bloc->add(ManagerEvent::EmployeeAttendanceHistory{}); }});
    failedColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_failed->hide();
    detailColumn->addWidget(m_failed);
    detailColumn->addStretch(1);
    auto* detailScroll = new QScrollArea;
    detailScroll->setWidgetResizable(true);
    detailScroll->setFrameShape(QFrame::NoFrame);
    detailScroll->setWidget(m_detail);
    useKitScrollBars(detailScroll);
    m_pages->addWidget(detailScroll);
    m_pages->setCurrentIndex(detail ? 1 : 0);

    AdaptivePageParams params;
    // The compact bar's title follows the page: "Find employee" over the
    // search, the employee's name over the employee.
    m_barTitle = new KitLabel(QString(), TextRole::titleMedium);
    m_barTitle->setObjectName(QStringLiteral("employeeBarTitle"));
    m_barTitle->setWeight(700);
    m_barTitle->setElided(true);
    // A Latin name in an Arabic bar stands beside the back button too.
    m_barTitle->setStandsAtReadingStart(true);
    params.compactTitleWidget = m_barTitle;
    params.title = bilingualText(this, "Find employee", "البحث عن موظف");
    params.showBack = true;
    params.onBack = [this] {
        if (showsDetail()) {
            showSearch();
        } else {
            m_deps.back();
        }
    };
    params.child = body;
    auto* scaffold = AppPageScaffold::adaptive(this, std::move(params));
    m_scaffold = scaffold;
    layout()->addWidget(scaffold);
    placeTitles();
    renderSearch();
    renderDetail();
}

void EmployeeManagementEntry::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTitles();
}

void EmployeeManagementEntry::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeTitles();
}

void EmployeeManagementEntry::placeTitles()
{
    // The scaffold's own decision: a compact bar below a window width of 920.
    const bool compact = window()->width() < AppBreakpoints::medium;
    if (m_searchTitle) {
        m_searchTitle->setVisible(!compact);
    }
}

void EmployeeManagementEntry::showSearch()
{
    m_pages->setCurrentIndex(0);
    renderSearch();
}

// A calendar of its own for each employee opened: the month shown follows
// that employee's history until the manager moves it.
void EmployeeManagementEntry::resetCalendar()
{
    delete m_calendar;
    m_shownMonth.reset();
    AttendanceCalendarGrid::Args args;
    args.onMonthChanged = [this](int month, int year) {
        m_deps.bloc->add(ManagerEvent::EmployeeAttendanceHistory{month, year});
    };
    args.selectedDayKey = m_selectedDay;
    args.onDaySelected = [this](const QString& key, const DayRecord& day) { openDay(key, day); };
    m_calendar = new AttendanceCalendarGrid(std::move(args));
    m_calendar->setMaximumWidth(760);
    m_calendarSlot->addWidget(m_calendar);
}

// The day's detail in a sheet; the day stays marked until the sheet closes.
void EmployeeManagementEntry::openDay(const QString& key, const DayRecord& day)
{
    if (m_dayPanel) {
        AppModal::dismiss(m_dayPanel);
    }
    m_selectedDay = key;
    if (m_calendar) {
        m_calendar->setSelectedDayKey(key);
    }
    m_dayPanel = DayDetailPanel::openSheet(this, key, day);
    ModalRoute* route = ModalRoute::of(m_dayPanel);
    if (!route) {
        return;
    }
    connect(route, &ModalRoute::closed, this, [this, key] {
        if (m_selectedDay == key) {
            m_selectedDay.reset();
            if (m_calendar) {
                m_calendar->setSelectedDayKey(std::nullopt);
            }
        }
    });
}

void EmployeeManagementEntry::openEmployee(const EmployeeEntity& employee)
{
    resetCalendar();
    // Until the holder has taken the choice its state is the employee seen before.
    m_opening = employee.userId;
    m_deps.bloc->add(ManagerEvent::SelectEmployee{employee});
    m_deps.bloc->add(ManagerEvent::EmployeeAttendanceHistory{});
    m_pages->setCurrentIndex(1);
    renderDetail();
}

void EmployeeManagementEntry::onState()
{
    const AttendanceManagementState& state = m_deps.bloc->state();
    // Each outcome is shown once, then its flow is idle again.
    for (const bool start : {true, false}) {
        const ActionFlow& flow = start ? state.startFlow : state.actionFlow;
        if (const Json* message = flow.message()) {
            AppFlash::show(this, {.status = AppFlashStatus::success, .title = backendMessageText(this, *message)});
            m_deps.bloc->add(ManagerEvent::UpdateLastAttendance{});
        } else if (const Failure* failure = flow.failureValue()) {
            AppFlash::show(this, {.status = AppFlashStatus::error, .title = failure->messageFor(zarvo::locale(this))});
        } else {
            continue;
        }
        if (start) {
            m_deps.bloc->add(ManagerEvent::ResetStartFlow{});
        } else {
            m_deps.bloc->add(ManagerEvent::ResetActionFlow{});
        }
    }
    if (state.loadMoreFailure && state.loadMoreFailure != m_flashed) {
        m_flashed = state.loadMoreFailure;
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = state.loadMoreFailure->messageFor(zarvo::locale(this))});
    }
    if (m_form && m_send) {
        m_send->setLoading(state.startFlow.isLoading());
    }
    renderSearch();
    renderDetail();
}

void EmployeeManagementEntry::renderSearch()
{
    if (m_barTitle && !showsDetail()) {
        m_barTitle->setText(bilingualText(this, "Find employee", "البحث عن موظف"));
    }
    if (m_list) {
        const auto& employees = m_deps.bloc->state().employees;
        const bool idle = employees.isIdle();
        const auto failed = employees.failure();
        m_idleHint->setVisible(idle);
        m_searchFailed->setVisible(!idle && failed);
        if (failed) {
            m_searchFailed->messageLabel()->setText((*failed).messageFor(zarvo::locale(this)));
        }
        m_list->setVisible(!idle && !failed);
        m_list->setState(employees);
    }
}

void EmployeeManagementEntry::renderDetail()
{
    if (!m_detail || !showsDetail()) {
        return;
    }
    const AttendanceManagementState& state = m_deps.bloc->state();
    m_name->setText(state.selectedEmployee ? state.selectedEmployee->name
                                           : bilingualText(this, "Attendance Dashboard", "لوحة معلومات الحضور"));
    const QString role = state.selectedEmployee && state.selectedEmployee->role ? attendanceRoleText(this, *state.selectedEmployee->role) : QString();
    m_role->setText(role);
    m_role->setVisible(!role.isEmpty());
    if (m_barTitle) {
        m_barTitle->setText(m_name->fullText());
    }
    // The month's shapes while it loads (never the employee seen before);
    // nothing below the title until an employee is chosen.
    const bool stale = m_opening && (!state.selectedEmployee || state.selectedEmployee->userId != *m_opening);
    const bool loading = stale || state.historyFlow.isInitial() || state.historyFlow.isLoading();
    const Failure* failed = loading ? nullptr : state.historyFlow.failure();
    m_loading->setVisible(state.selectedEmployee && loading);
    m_content->setVisible(state.selectedEmployee && !loading && !failed);
    m_failed->setVisible(state.selectedEmployee && failed);
    if (failed) {
        m_failedBanner->messageLabel()->setText(failed->messageFor(zarvo::locale(this)));
    }
    const std::optional<EmpAttendanceHist>& snapshot = state.currentMonthSnapshot;
    const AttendanceRecordPtr open = snapshot ? snapshot->openShiftBaseAtt() : nullptr;
    if (!snapshot) {
        m_live->setText(bilingualText(this, "Loading…", "جارٍ التحميل…"));
    } else if (!open) {
        m_live->setText(bilingualText(this, "Not clocked in", "لم يسجّل الحضور"));
    }
    m_live->setVisible(!open);
    if (open) {
        if (!m_liveShift) {
            m_liveShift = new LiveShiftBlock(*snapshot);
            m_liveSlot->addWidget(m_liveShift);
        } else if (!(m_liveShift->history() == *snapshot) || m_liveShift->isBlank()) {
            m_liveShift->setHistory(*snapshot);
        }
    } else if (m_liveShift) {
        delete m_liveShift;
    }

    // The buttons for the employee's state now.
    for (AppActionButton* button : m_actions) {
        button->deleteLater();
    }
    m_actions.clear();
    const bool busy = state.busy() || m_picking;
    const auto add = [&](const char* en, const char* ar, bool primary, bool spinner, std::function<void()> tap) {
        auto* button = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, en, ar),
                                                                 .onTap = std::move(tap),
                                                                 .primary = primary,
                                                                 .loading = busy && spinner,
                                                                 .enabled = !busy});
        m_buttons->layout()->addWidget(button);
        m_actions << button;
    };
    if (failed) {
        // Only Re-try, on the failed month's panel.
    } else if (snapshot && !open) {
        add("Start attendance", "بدء الحضور", true, true, [this] { openStartForm(); });
        add("Ad-hoc start", "بدء استثنائي", false, false, [this] { m_deps.bloc->add(ManagerEvent::StartAdHoc{}); });
    } else if (open) {
        const auto* flexSchedule = dynamic_cast<const FlexibleSchedule*>(snapshot->currentShift().schedule.get());
        const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(open.get());
        if (flexSchedule && flexSchedule->allowedBreakSec > 0) {
            const bool breakOpen = flex && flex->openedBreak().has_value();
            add(breakOpen ? "End Break" : "Start Break", breakOpen ? "إنهاء الاستراحة" : "بدء الاستراحة", false, true,
                [this, breakOpen] { fireAndForget(act(breakOpen ? endBreak : startBreak)); });
        }
        add("End attendance", "إنهاء الحضور", true, true, [this] { fireAndForget(act(endAttendance)); });
    }

    if (const EmpAttendanceHist* month = state.historyFlow.value()) {
        if (m_calendar && !(m_shownMonth && *m_shownMonth == *month)) {
            m_shownMonth = *month;
            m_calendar->setHistory(*month);
        }
        m_summary->setHistory(*month, ManagerMonthlySummaryBlock::viewedMonth(*month));
        m_summary->show();
    } else {
        m_summary->hide();
    }
}

QCoro::Task<void> EmployeeManagementEntry::act(int action)
{
    const AttendanceManagementState& now = m_deps.bloc->state();
    if (m_picking || now.busy() || !now.selectedEmployee || !now.currentMonthSnapshot) {
        co_return;
    }
    const AttendanceRecordPtr open = now.currentMonthSnapshot->openShiftBaseAtt();
    if (!open || !open->attendance) {
        co_return;
    }
    const EmployeeEntity employee = *now.selectedEmployee;
    const qint64 attendanceId = open->attendance->id;
    std::optional<qint64> breakId;
    if (const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(open.get())) {
        if (const std::optional<Break> openBreak = flex->openedBreak()) {
            breakId = openBreak->id;
        }
    }
    // The buttons stay disabled while the pickers are up: one tap, one request.
    m_picking = true;
    renderDetail();
    std::optional<QDateTime> picked;
    try {
        picked = co_await guardedBy(this, m_deps.pickTime(this, now.currentMonthSnapshot->initialTimePicker()));
    } catch (const std::exception&) {
        picked.reset();
    }
    m_picking = false;
    if (!picked) {
        renderDetail();
        co_return;
    }
    EmployeeAttendanceParams params{employee.userId, managerApiTime(*picked), std::nullopt, std::nullopt, std::nullopt};
    if (action == endBreak) {
        params.breakId = breakId;
        m_deps.bloc->add(ManagerEvent::EndEmployeeBreak{params});
    } else if (action == startBreak) {
        params.attendanceId = attendanceId;
        m_deps.bloc->add(ManagerEvent::StartEmployeeBreak{params});
    } else {
        params.attendanceId = attendanceId;
        m_deps.bloc->add(ManagerEvent::EndEmployeeAttendance{params});
    }
    renderDetail();
}

void EmployeeManagementEntry::openStartForm()
{
    const AttendanceManagementState& state = m_deps.bloc->state();
    if (!state.selectedEmployee || m_form) {
        return;
    }
    m_startTime = clock().now();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    auto* title = new KitLabel(bilingualText(this, "Start attendance", "بدء الحضور"), TextRole::titleMedium);
    title->setWeight(700);
    column->addWidget(title);
    column->addWidget(new KitLabel(state.selectedEmployee->name, TextRole::bodyMedium));
    auto* time = new AppActionButton(AppActionButton::Args{.label = startTimeLabel(this, m_startTime), .primary = false});
    time->setOnTap([this] {
        fireAndForget([](EmployeeManagementEntry* self) -> QCoro::Task<void> {
            const auto picked = co_await guardedQuietly(self, self->m_deps.pickTime(self, self->m_startTime));
            // The page went, the picker was cancelled, or the form closed
            // meanwhile (its button goes with it): nothing to show.
            if (!picked || !*picked || !self->m_timeButton) {
                co_return;
            }
            self->m_startTime = **picked;
            self->m_timeButton->setLabel(startTimeLabel(self, **picked));
        }(this));
    });
    column->addWidget(time);
    m_timeButton = time;
    AppInputArgs locationArgs;
    locationArgs.semanticLabel = bilingualText(this, "Location ID (optional)", "معرّف الموقع (اختياري)");
    locationArgs.hint = bilingualText(this, "Leave empty for drivers", "اتركه فارغًا للسائقين");
    locationArgs.allowedCharacter = QRegularExpression(QStringLiteral("[0-9\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9} ]"));
    locationArgs.maxLength = 16;
    locationArgs.ltrValue = true;
    m_locationField = AppInput::text(locationArgs);
    column->addWidget(m_locationField);
    m_formError = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).error; });
    column->addWidget(m_formError);
    m_send = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Send", "إرسال"), .onTap = [this] { sendStart(); }});
    column->addWidget(m_send);
    m_form = form;
    // Room for the location field's hint in a compact window too.
    form->setMinimumWidth(std::min(400, std::max(280, window()->width() - 48)));
    DialogOptions options;
    options.maxWidth = 440;
    ModalRoute* route = AppModal::openDialog(this, form, options);
    connect(route, &ModalRoute::closed, this, [this] {
        m_form = nullptr;
        m_locationField = nullptr;
        m_send = nullptr;
        m_timeButton = nullptr;
        m_formError = nullptr;
    });
}

void EmployeeManagementEntry::sendStart()
{
    const AttendanceManagementState& state = m_deps.bloc->state();
    if (!m_form || !state.selectedEmployee || state.busy()) {
        return;
    }
    m_formError->clear();
    // A location id that is no id keeps the form open with the reason; nothing is sent.
    const LocationIdInput location = readLocationId(m_locationField ? m_locationField->text() : QString());
    if (location.refusal) {
        m_formError->setText(location.refusal->of(zarvo::locale(this)));
        return;
    }
    if (const std::optional<BilingualText> ahead = futureTimeRefusal(m_startTime)) {
        m_formError->setText(ahead->of(zarvo::locale(this)));
        return;
    }
    m_send->setButtonEnabled(false);
    m_deps.bloc->add(ManagerEvent::StartOnBehalf{EmployeeStartParams{state.selectedEmployee->userId, managerApiTime(m_startTime), location.id, false}});
    AppModal::dismiss(m_form);
}

} // namespace zarvo
