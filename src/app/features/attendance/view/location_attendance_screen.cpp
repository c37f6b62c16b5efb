#include "features/attendance/view/location_attendance_screen.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/window_size.h"

#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/view/attendance_scroll_pager.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// The roster's lines and the history's cards.
AppPagedRowPainter rosterRowPainter(QWidget* owner, bool active, const LocAttendanceCompany* company)
{
    AppPagedRowPainter painter;
    painter.height = [active](const std::any&, int, int) { return active ? ActiveAttendanceCard::kHeight : AttendanceHistoryCard::kHeight; };
    painter.paint = [owner, active, company](QPainter* p, const QStyleOptionViewItem& option, const std::any& row, int) {
        const auto& record = *std::any_cast<AttendanceRecordEntity>(&row);
        if (active) {
            ActiveAttendanceCard::paint(*p, QRectF(option.rect), record, owner, *company);
        } else {
            // The card draws itself 6 and 4 inside its rectangle; in the grid
            // it stands 2.5 inside its cell, 5 from its neighbours.
            AttendanceHistoryCard::paint(*p, QRectF(option.rect).adjusted(-3.5, -1.5, 3.5, 1.5), record, owner);
        }
    };
    return painter;
}

// The list lays its items out within the room left beside a scroll bar,
// shown or not (and its frame, in styles that draw one around the contents
// only), as QListView measures it.
int historyScrollBarRoom(const QListView* view)
{
    const QStyle* style = view->style();
    const QScrollBar* bar = view->verticalScrollBar();
    int room = 0;
    if (view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && style->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar) == 0) {
        room += style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view)) {
            room += style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view) * 2;
        }
    }
    return room;
}

// The width of a history list whose grid holds `columns` whole cards: the
// cells, a pixel spare, the scroll bar's room and the list's frame.
int historyListWidth(const QListView* view, int columns)
{
    return columns * AttendanceHistoryCard::kNarrowestCell + 1 + historyScrollBarRoom(view) + view->frameWidth() * 2;
}

// Lays the history's list out as a grid: the columns of the window's width
// and the list's own (historyColumns), each cell 1.6 times as wide as high (never lower
// than a card's content), 5 between the cards. The list flows from the reading
// start, so an Arabic window fills each row from the right.
class HistoryGrid final : public QStyledItemDelegate {
public:
    explicit HistoryGrid(AppPagedListView* view) : QStyledItemDelegate(view), m_view(view), m_inner(view->itemDelegate())
    {
        // Every cell, the spinner's too, is one grid cell.
        view->setItemDelegate(this);
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        // A new cell size lays the cells out again at once; the list's own
        // re-layout on resize would wait a tenth of a second.
        view->setResizeMode(QListView::Fixed);
        view->setMovement(QListView::Static);
        m_viewport = view->viewport();
        m_viewport->installEventFilter(this);
        fit();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_inner->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_view->gridSize(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the viewport's own pointer is compared: the filter also sees the
        // events of the list's teardown, when the list is no longer one.
        if (event->type() == QEvent::Resize && watched == m_viewport) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const int width = m_view->maximumViewportSize().width() - historyScrollBarRoom(m_view);
        // A row wraps once its cells reach that room's edge: a pixel spare.
        const int columns = LocationAttendanceScreen::historyColumns(int(deviceSizeWidth(m_view)), width - 1);
        const QSize cell = LocationAttendanceScreen::historyCell(width - 1, columns);
        if (cell != m_view->gridSize()) {
            m_view->setGridSize(cell);
        }
    }

    AppPagedListView* m_view;
    QPointer<QWidget> m_viewport;
    QAbstractItemDelegate* m_inner;
};

// An outlined placeholder card (primary at 20 %), as tall as its width
// allows at `aspect` when one is given.
class PlaceholderCard final : public QWidget {
public:
    PlaceholderCard(double radius, std::optional<double> aspect) : m_radius(radius), m_aspect(aspect)
    {
        if (aspect) {
            QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        }
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return m_aspect.has_value(); }
    [[nodiscard]] int heightForWidth(int width) const override { return m_aspect ? int(width / *m_aspect) : -1; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor edge = colorScheme(this).primary;
        edge.setAlphaF(0.2f);
        p.setPen(QPen(edge, 1));
        p.setBrush(Qt::NoBrush);
        const double r = std::min(m_radius, std::min(width(), height()) / 2.0);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }

private:
    double m_radius;
    std::optional<double> m_aspect;
};

// A placeholder at its own size, cut off where the list ends rather than
// squeezed into it.
QWidget* clipped(QWidget* placeholder)
{
    auto* clip = new QScrollArea;
    clip->setFrameShape(QFrame::NoFrame);
    clip->setFocusPolicy(Qt::NoFocus);
    clip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clip->setWidgetResizable(true);
    clip->viewport()->setAutoFillBackground(false);
    placeholder->setAutoFillBackground(false);
    clip->setWidget(placeholder);
    clip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return clip;
}

// While the roster's first page loads: ten outlined rows, each a circle and
// two bars.
QWidget* rosterPlaceholder(const QWidget* context)
{
    SkeletonListOptions options;
    options.itemCount = 10;
    options.separator = 8;
    options.itemBuilder = [](int) -> QWidget* {
        auto* card = new PlaceholderCard(35, std::nullopt);
        card->setFixedHeight(90);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(AppSkeleton::circle(70));
        auto* bars = new QVBoxLayout;
        bars->setSpacing(8);
        bars->addStretch(1);
        bars->addWidget(AppSkeleton::box(std::nullopt, 20, 6));
        auto* shortBar = AppSkeleton::box(std::nullopt, 10, 5);
        shortBar->setMaximumWidth(350);
        bars->addWidget(shortBar);
        bars->addStretch(1);
        row->addLayout(bars, 1);
        return card;
    };
    return clipped(AppSkeleton::list(context, std::move(options)));
}

// While the history's first page loads: fifteen outlined cards in the
// columns of the grid `width` wide, each a circle and three bars.
QWidget* historyPlaceholder(const QWidget* context, int width)
{
    SkeletonGridOptions options;
    options.itemCount = 15;
    options.columns = LocationAttendanceScreen::historyColumns(int(deviceSizeWidth(context)), width);
    options.spacing = 5;
    options.cellAspectRatio = 1.6;
    options.itemBuilder = [](int) -> QWidget* {
        auto* card = new PlaceholderCard(12, 1.6);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        column->addWidget(AppSkeleton::circle(36), 0, Qt::AlignLeading);
        column->addWidget(AppSkeleton::line(12));
        // Shorter bars below, each narrowing with a narrow card.
        for (const int widest : {120, 80}) {
            auto* bar = AppSkeleton::line(10);
            bar->setMaximumWidth(widest);
            column->addWidget(bar);
        }
        column->addStretch(1);
        return card;
    };
    return clipped(AppSkeleton::grid(context, std::move(options)));
}

} // namespace

LocationAttendanceScreen::LocationAttendanceScreen(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("LocationAttendanceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &LocationAttendanceScreen::render);
    onScopesChanged(this, [this] { build(); });
    build();
    // The corner stack stands over the page at every width.
    m_floating = pinAttendanceCorner(this, [this] { refresh(); }, m_deps.chat, m_chatWatch);
    refresh();
}

void LocationAttendanceScreen::refresh()
{
    m_deps.bloc->add(LocationAttendanceEvents::Reset{});
    m_deps.bloc->add(LocationAttendanceEvents::GetAttendanceHistory{});
    m_deps.bloc->add(LocationAttendanceEvents::GetActiveAttendance{});
}

void LocationAttendanceScreen::build()
{
    if (m_scaffold) {
        delete m_scaffold;
    }
    // The lists went with the scaffold; the new history's placeholder must
    // not measure the old one.
    m_active = nullptr;
    m_history = nullptr;
    // The lists' own load-more trigger stays off: each asks for its next
    // page through a pager that waits for the scrolling to settle.
    const auto list = [this](bool active, const char* empty, const char* emptyAr, std::function<void()> retry) {
        AppPagedListOptions options;
        options.row = rosterRowPainter(this, active, &m_deps.company);
        options.emptyMessage = bilingualText(this, empty, emptyAr);
        options.onRetry = std::move(retry);
        options.skeleton = [this, active] {
            if (active) {
                return rosterPlaceholder(this);
            }
            // The history's own width once laid out; before that its share
            // of the page (seven tenths of it side by side).
            const int shown = m_history ? m_history->width() : 0;
            return historyPlaceholder(this, shown > 0 ? shown : (width() >= 640 ? width() * 7 / 10 : width()) - 40);
        };
        return new AppPagedList(std::move(options));
    };
    const std::shared_ptr<LocationAttendanceBloc> bloc = m_deps.bloc;
    m_active = list(true, "No Active Attendees", "لا يوجد حضور نشط", [bloc] { bloc->add(LocationAttendanceEvents::GetActiveAttendance{}); });
    m_history = list(false, "No Attendance History", "لا يوجد سجل حضور",
                     [bloc] { bloc->add(LocationAttendanceEvents::GetAttendanceHistory{}); });
    new AttendanceScrollPager(m_active->listView(),
                              AttendanceScrollPager::roster([bloc] { return bloc->state().active.canLoadMore(); },
                                                            [bloc] { bloc->add(LocationAttendanceEvents::LoadMoreActive{}); }));
    new AttendanceScrollPager(m_history->listView(),
                              AttendanceScrollPager::history([bloc] { return bloc->state().history.canLoadMore(); },
                                                             [bloc] { bloc->add(LocationAttendanceEvents::LoadMoreHistory{}); }));
    layOutAsHistoryGrid(m_history->listView());
    for (const bool active : {true, false}) {
        AppPagedList* shown = active ? m_active : m_history;
        connect(shown->listView(), &QListView::clicked, this, [this, active](const QModelIndex& index) { openDetails(active, index.row()); });
    }
    const auto section = [](KitLabel* title, QWidget* content) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        title->setWeight(700);
        column->addWidget(title);
        column->addWidget(content, 1);
        return box;
    };
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* heading = new KitLabel(bilingualText(this, "Attendance Dashboard", "لوحة معلومات الحضور"), TextRole::headlineSmall);
    heading->setWeight(800);
    layout->addWidget(heading);
    // Wide: the history first, then the roster; below 640 each in its tab,
    // the roster's first.
    const bool wide = width() <= 0 || width() >= 640;
    m_wide = wide;
    m_history->listView()->setMinimumWidth(historyListWidth(m_history->listView(), 1));
    QWidget* history = section(new KitLabel(bilingualText(this, "History", "السجل"), TextRole::titleMedium), m_history);
    QWidget* roster = section(new KitLabel(bilingualText(this, "AT LOCATION NOW", "في الموقع الآن"), TextRole::titleMedium), m_active);
    if (wide) {
        // Side by side the history takes 7 shares and the roster 3, the
        // history never narrower than one whole card, the roster than a line
        // that keeps its chip and a name's start.
        auto* lists = new QHBoxLayout;
        lists->setSpacing(16);
        m_active->listView()->setMinimumWidth(ActiveAttendanceCard::minimumWidth(this) + historyScrollBarRoom(m_active->listView()));
        lists->addWidget(history, 7);
        lists->addWidget(roster, 3);
        layout->addLayout(lists, 1);
    } else {
        // The tab names the list: the lists' own titles would repeat it.
        history->layout()->itemAt(0)->widget()->hide();
        roster->layout()->itemAt(0)->widget()->hide();
        auto* tabsRow = new QVBoxLayout;
        tabsRow->setContentsMargins(0, 0, 0, 0);
        m_tabsRow = tabsRow;
        layout->addLayout(tabsRow);
        layout->addWidget(roster, 1);
        layout->addWidget(history, 1);
    }
    m_rosterTab = wide ? nullptr : roster;
    m_historyTab = wide ? nullptr : history;
    showTab();

    AdaptivePageParams params;
    params.title = bilingualText(this, "Attendance", "الحضور");
    params.showBack = true;
    params.onBack = m_deps.back;
    params.child = body;
    auto* scaffold = AppPageScaffold::adaptive(this, std::move(params));
    m_scaffold = scaffold;
    this->layout()->addWidget(scaffold);
    render();
}

AppStatusTabs* LocationAttendanceScreen::compactTabs() const { return m_tabs.data(); }

void LocationAttendanceScreen::showTab()
{
    if (m_tabs) {
        m_tabs->hide();
        m_tabs->deleteLater();
    }
    if (!m_tabsRow || !m_rosterTab || !m_historyTab) {
        return;
    }
    auto* tabs = new AppStatusTabs({AppStatusTab{.key = QStringLiteral("now"), .label = bilingualText(this, "AT LOCATION NOW", "في الموقع الآن")},
                                    AppStatusTab{.key = QStringLiteral("history"), .label = bilingualText(this, "History", "السجل")}},
                                   m_tab, [this](const QString& key) { selectTab(key); }, false, true);
    tabs->setObjectName(QStringLiteral("locationAttendanceTabs"));
    m_tabs = tabs;
    m_tabsRow->addWidget(tabs);
    const bool now = m_tab != QLatin1String("history");
    m_rosterTab->setVisible(now);
    m_historyTab->setVisible(!now);
}

void LocationAttendanceScreen::selectTab(const QString& key)
{
    if (m_wide || key == m_tab || (key != QLatin1String("now") && key != QLatin1String("history"))) {
        return;
    }
    m_tab = key;
    // The tab's list shown anew loads again, as it does when the page opens.
    if (key == QLatin1String("history")) {
        m_deps.bloc->add(LocationAttendanceEvents::Reset{});
        m_deps.bloc->add(LocationAttendanceEvents::GetAttendanceHistory{});
    } else {
        m_deps.bloc->add(LocationAttendanceEvents::GetActiveAttendance{});
    }
    // The tapped tab's row goes once its tap is over.
    QMetaObject::invokeMethod(this, [this] { showTab(); }, Qt::QueuedConnection);
}

AppPagedRowPainter LocationAttendanceScreen::historyPainter(QWidget* owner) { return rosterRowPainter(owner, false, nullptr); }

void LocationAttendanceScreen::layOutAsHistoryGrid(AppPagedListView* view) { new HistoryGrid(view); }

void LocationAttendanceScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Across 640 the lists change places: built again, fed from the holder's state.
    if ((width() >= 640) != m_wide) {
        build();
    }
}

int LocationAttendanceScreen::historyColumns(int windowWidth, int gridWidth)
{
    const int byWindow = WindowSizes::fromWidth(windowWidth) >= WindowSize::large ? 3 : 2;
    return std::clamp(gridWidth / AttendanceHistoryCard::kNarrowestCell, 1, byWindow);
}

QSize LocationAttendanceScreen::historyCell(int width, int columns)
{
    const int across = std::max(1, width / std::max(1, columns));
    return {across, std::max(AttendanceHistoryCard::kHeight, int(std::lround((across - 5) / 1.6)) + 5)};
}

std::vector<AttendanceRecordEntity> LocationAttendanceScreen::rosterOrder(std::vector<AttendanceRecordEntity> records)
{
    std::stable_partition(records.begin(), records.end(), [](const AttendanceRecordEntity& one) { return !one.end.has_value(); });
    return records;
}

void LocationAttendanceScreen::openDetails(bool active, int row)
{
    if (!m_deps.detailsOnTap) {
        return;
    }
    AppPagedListModel* model = (active ? m_active : m_history)->listView()->pagedModel();
    if (row < 0 || row >= model->rows()) {
        return;
    }
    if (const auto* record = std::any_cast<AttendanceRecordEntity>(&model->row(row))) {
        if (m_details) {
            AppModal::dismiss(m_details);
        }
        m_details = LocAttendanceDetailsModal::show(this, *record, m_deps.company);
    }
}

void LocationAttendanceScreen::render()
{
    if (!m_active || !m_history) {
        return;
    }
    const LocationAttendanceState& state = m_deps.bloc->state();
    if (const auto* loaded = state.active.asLoaded()) {
        m_active->setState(PagedAsync<AttendanceRecordEntity>::loaded(rosterOrder(*loaded->items), loaded->meta, loaded->isLoadingMore));
    } else {
        m_active->setState(state.active);
    }
    m_history->setState(state.history);
    const std::optional<Failure>& failed = state.activeMoreFailure ? state.activeMoreFailure : state.historyMoreFailure;
    if (failed && failed != m_flashed) {
        m_flashed = failed;
        AppFlash::show(this, {.status = AppFlashStatus::error,
                              .title = failed->messageFor(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"))});
    }
}

} // namespace zarvo
