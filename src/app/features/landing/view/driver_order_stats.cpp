/*
 * Turns the delivery counts into the four order figures and keeps the section showing them up to
 * date. The constructor draws the first reading, then watches the source, and each notice makes
 * follow() read it again and redraw only on a difference from m_shown.
 */
#include "features/landing/view/driver_order_stats.h"

#include "features/landing/view/order_stats_section.h"

#include <QBoxLayout>
#include <numeric>

namespace zarvo {

namespace {

int sumOf(const delivery::StatusCounts& counts)
{
    return std::accumulate(counts.begin(), counts.end(), 0, [](int sum, const auto& entry) { return sum + entry.second; });
}

int countOf(const delivery::StatusCounts& counts, const char* status)
{
    // The status must match exactly, letter case included.
    const QString key = QString::fromLatin1(status);
    const auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == key; });
    return found == counts.end() ? 0 : found->second;
}

} // namespace

OrderFigures DriverOrderStats::figuresOf(const delivery::OrderStatsReading& reading)
{
    const delivery::Statistics& stats = reading.statistics;
    // A failed load counts as settled too, so the figures stop loading and show what there is,
    // even zeros. Counts already held also keep loading off during a reload.
    const bool settled = reading.phase == delivery::ActiveOrdersPhase::loaded || reading.phase == delivery::ActiveOrdersPhase::failed;
    return OrderFigures{.total = sumOf(stats.allOrders),
                        .toDeliver = sumOf(stats.allOrdersWithAction),
                        .completed = countOf(stats.allOrdersWithoutAction, "complete"),
                        .onHold = countOf(stats.allOrdersWithoutAction, "holded"),
                        .loading = !settled && stats.allOrders.empty()};
}

DriverOrderStats::DriverOrderStats(Args args, QWidget* parent) : QWidget(parent), m_source(std::move(args.source))
{
    setObjectName(QStringLiteral("DriverOrderStats"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_section = new OrderStatsSection(args.wide, this);
    column->addWidget(m_section);
    // Without a source the section stays as it was built and nothing is watched or held.
    if (!m_source) {
        return;
    }
    m_shown = m_source->read();
    m_section->setFigures(figuresOf(m_shown));
    // Watching starts before the load is asked for, so a change the load causes at once is not
    // missed.
    m_watch = m_source->watch([this] { follow(); });
    m_source->ensureOrdersLoaded();
    m_hold = m_source->holdRealtime();
}

// Members are destroyed in reverse order of declaration: the hold, then the watch, and this
// object's share of the source after both.
DriverOrderStats::~DriverOrderStats() = default;

void DriverOrderStats::follow()
{
    // Only the counts or the list's kind of state redraw the figures.
    const delivery::OrderStatsReading now = m_source->read();
    if (now == m_shown) {
        return;
    }
    m_shown = now;
    m_section->setFigures(figuresOf(m_shown));
}

} // namespace zarvo
