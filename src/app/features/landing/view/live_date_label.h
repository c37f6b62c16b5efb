#pragma once

// Today's date beside a calendar icon ("Wednesday, 30 December 2026"), which
// turns to the next day at local midnight by itself while it is on screen.

#include <QDateTime>
#include <QWidget>
#include <memory>

namespace zarvo {

class KitLabel;
class StrokeIconWidget;
class TimerHandle;

class LiveDateLabel : public QWidget {
    Q_OBJECT
public:
    explicit LiveDateLabel(QWidget* parent = nullptr);
    ~LiveDateLabel() override;

    [[nodiscard]] const QDateTime& shownDate() const { return m_date; }
    [[nodiscard]] QString text() const;
    // The local midnight that follows `now`.
    [[nodiscard]] static QDateTime nextMidnight(const QDateTime& now);

private:
    void takeNow();
    void scheduleRollover();
    void retext();

    QDateTime m_date;
    KitLabel* m_label = nullptr;
    StrokeIconWidget* m_icon = nullptr;
    std::shared_ptr<TimerHandle> m_rollover;
};

} // namespace zarvo
