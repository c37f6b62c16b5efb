#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class QAbstractScrollArea;

namespace zarvo {

class TimerHandle;

// Asks the attendance lists for their next page as they are scrolled near
// their end: once the offset reaches `nearEnd` of the largest offset and has
// moved more than `minMove` from where the last request was armed, a request
// is armed for `delay` later (one at a time); when it falls due it is sent
// only if the list can load more then. The lists' own trigger stays off.
class AttendanceScrollPager : public QObject {
public:
    struct Args {
        double nearEnd = 0.9;
        double minMove = 95;
        std::chrono::milliseconds delay{500};
        std::function<bool()> canLoadMore;
        std::function<void()> loadMore;
    };
    // The history's grid: 90 % of the way, 95 moved.
    [[nodiscard]] static Args history(std::function<bool()> canLoadMore, std::function<void()> loadMore);
    // The roster: 80 % of the way, 85 moved.
    [[nodiscard]] static Args roster(std::function<bool()> canLoadMore, std::function<void()> loadMore);

    AttendanceScrollPager(QAbstractScrollArea* area, Args args);
    ~AttendanceScrollPager() override;

    [[nodiscard]] bool isArmed() const { return bool(m_pending); }
    [[nodiscard]] double armedOffset() const { return m_armedAt; }

private:
    void onScrolled(int value);
    void fire();

    QPointer<QAbstractScrollArea> m_area;
    Args m_args;
    double m_armedAt = 0;
    std::shared_ptr<TimerHandle> m_pending;
};

} // namespace zarvo
