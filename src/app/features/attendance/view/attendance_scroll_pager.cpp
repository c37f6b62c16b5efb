/*
 * Turns scroll bar movement into delayed page requests: onScrolled() filters the offsets and arms
 * a timer, and fire() asks the list again before loading.
 */
#include "features/attendance/view/attendance_scroll_pager.h"

#include "core/helpers/clock.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <cmath>

namespace zarvo {

AttendanceScrollPager::Args AttendanceScrollPager::history(std::function<bool()> canLoadMore, std::function<void()> loadMore)
{
    return {.nearEnd = 0.9, .minMove = 95, .canLoadMore = std::move(canLoadMore), .loadMore = std::move(loadMore)};
}

AttendanceScrollPager::Args AttendanceScrollPager::roster(std::function<bool()> canLoadMore, std::function<void()> loadMore)
{
    return {.nearEnd = 0.8, .minMove = 85, .canLoadMore = std::move(canLoadMore), .loadMore = std::move(loadMore)};
}

AttendanceScrollPager::AttendanceScrollPager(QAbstractScrollArea* area, Args args) : QObject(area), m_area(area), m_args(std::move(args))
{
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AttendanceScrollPager::onScrolled);
}

AttendanceScrollPager::~AttendanceScrollPager()
{
    // A request not yet due is never sent.
    if (m_pending) {
        m_pending->cancel();
    }
}

void AttendanceScrollPager::onScrolled(int value)
{
    const QScrollBar* bar = m_area ? m_area->verticalScrollBar() : nullptr;
    // A maximum of 0 means nothing can scroll; without this test the offset 0 would count as the
    // end.
    if (!bar || bar->maximum() <= 0 || value < m_args.nearEnd * bar->maximum()) {
        return;
    }
    // With the history's settings and a maximum of 1000, reaching 900 arms a request; a later stop
    // at 950 has moved only 50 and is ignored.
    if (std::abs(double(value) - m_armedAt) <= m_args.minMove || m_pending) {
        return;
    }
    m_armedAt = value;
    m_pending = clock().schedule(m_args.delay, false, this, [this] { fire(); });
}

void AttendanceScrollPager::fire()
{
    // Cleared before loading, so scrolling caused by the new page can arm the next request.
    m_pending.reset();
    if (m_args.canLoadMore && m_args.canLoadMore() && m_args.loadMore) {
        m_args.loadMore();
    }
}

} // namespace zarvo
