#include "features/attendance/view/location_attendance_screen.h"
#include "ui/layout/mirroring.h"

#include "features/attendance/application/location_attendance_bloc.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {

constexpr int kRowHeight = 64;

// One attendance: the name and role at the start, the check-in and the
// worked hours at the end, a status dot in the status colour.
AppPagedRowPainter rowPainter(QWidget* owner)
{
    AppPagedRowPainter painter;
    painter.height = [](const std::any&, int, int) { return kRowHeight; };
    painter.paint = [owner](QPainter* p, const QStyleOptionViewItem& option, const std::any& row, int) {
        const auto& record = *std::any_cast<AttendanceRecordEntity>(&row);
        const bool rtl = owner->isRightToLeft();
        const ColorScheme scheme = colorScheme(owner);
        const TextTheme text = textTheme(owner);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(8, 4, -8, -4);
        p->setPen(QPen(scheme.outlineVariant, 1));
        p->setBrush(scheme.surface);
        p->drawRoundedRect(card, 10, 10);
        const QRectF dot(rtl ? card.right() - 20 : card.left() + 12, card.center().y() - 4, 8, 8);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(record.colorArgb(isDark(owner))));
        p->drawEllipse(dot);
        const QRectF inner = card.adjusted(28, 8, -28, -8);
        p->setPen(scheme.onSurface);
        p->setFont(text.titleSmall().font());
        const Qt::Alignment start = startAlignment(rtl);
        const Qt::Alignment end = endAlignment(rtl);
        p->drawText(inner, start | Qt::AlignTop, record.userDetails.name);
        p->setFont(text.bodySmall().font());
        p->drawText(inner, start | Qt::AlignBottom, record.userDetails.role.value_or(QString()) + QStringLiteral(" · ") + record.status);
        const QString times = QChar(0x202A) + record.start.toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ") +
                              record.workingHours + QChar(0x202C);
        p->drawText(inner, end | Qt::AlignVCenter, times);
        p->restore();
    };
    return painter;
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
    const auto list = [this](const char* empty, const char* emptyAr, std::function<void()> more, std::function<void()> retry) {
        AppPagedListOptions options;
        options.row = rowPainter(this);
        options.emptyMessage = bilingualText(this, empty, emptyAr);
        options.onLoadMore = std::move(more);
        options.onRetry = std::move(retry);
        return new AppPagedList(std::move(options));
    };
    const std::shared_ptr<LocationAttendanceBloc> bloc = m_deps.bloc;
    m_active = list("No Active Attendees", "لا يوجد حضور نشط", [bloc] { bloc->add(LocationAttendanceEvents::LoadMoreActive{}); },
                    [bloc] { bloc->add(LocationAttendanceEvents::GetActiveAttendance{}); });
    m_history = list("No attendance yet", "لا يوجد سجل حضور بعد",
                     [bloc] { bloc->add(LocationAttendanceEvents::LoadMoreHistory{}); },
                     [bloc] { bloc->add(LocationAttendanceEvents::GetAttendanceHistory{}); });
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
    // Wide: the history first, then the roster; below 640 one above the other.
    const bool wide = width() <= 0 || width() >= 640;
    auto* lists = wide ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    lists->setSpacing(16);
    lists->addWidget(section(new KitLabel(bilingualText(this, "History", "السجل"), TextRole::titleMedium), m_history), 1);
    lists->addWidget(section(new KitLabel(bilingualText(this, "AT LOCATION NOW", "في الموقع الآن"), TextRole::titleMedium), m_active), 1);
    layout->addLayout(lists, 1);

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

void LocationAttendanceScreen::render()
{
    if (!m_active) {
        return;
    }
    const LocationAttendanceState& state = m_deps.bloc->state();
    m_active->setState(state.active);
    m_history->setState(state.history);
    const std::optional<Failure>& failed = state.activeMoreFailure ? state.activeMoreFailure : state.historyMoreFailure;
    if (failed && failed != m_flashed) {
        m_flashed = failed;
        AppFlash::show(this, {.status = AppFlashStatus::error,
                              .title = failed->messageFor(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"))});
    }
}

} // namespace zarvo
