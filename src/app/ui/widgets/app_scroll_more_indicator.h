#pragma once

// A floating more-below pill over the bottom centre of a scroll area whose
// content can be longer than its box. It takes no layout space, hides while
// the view scrolls and comes back 400 ms after scrolling stops, and is absent
// at the end of the content or when nothing overflows. A tap scrolls down by
// most of a viewport; a drag or the wheel on it scrolls the view. Under it the
// content fades into the fade colour.

#include "ui/widgets/kit_tap_target.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class KitAnimation;
class TimerHandle;

// The view's position as the label sees it.
struct ScrollMetrics {
    double offset = 0;
    double maxExtent = 0;
    double viewport = 0;
};

// How many line tops lie at or below the visible bottom (half a unit of tolerance).
[[nodiscard]] int scrollMoreCount(const QList<double>& lineTops, double visibleBottom);

class AppScrollMoreIndicator : public QWidget {
    Q_OBJECT
public:
    AppScrollMoreIndicator(QAbstractScrollArea* area, std::function<QString(const ScrollMetrics&)> label,
                           QColor fadeColor = {});
    ~AppScrollMoreIndicator() override;

    [[nodiscard]] bool hasMoreBelow() const;
    [[nodiscard]] bool isShown() const { return hasMoreBelow() && !m_scrolling; }
    [[nodiscard]] bool isScrolling() const { return m_scrolling; }
    [[nodiscard]] KitTapTarget* pill() const { return m_pill; }
    [[nodiscard]] double pillOpacity() const;
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] ScrollMetrics metrics() const;
    void scrollDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void onScrolled();
    void refresh();
    void jumpTo(double offset);

    QPointer<QAbstractScrollArea> m_area;
    std::function<QString(const ScrollMetrics&)> m_label;
    QColor m_fadeColor;
    KitTapTarget* m_pill;
    KitAnimation* m_fade;
    KitAnimation* m_scroll;
    double m_scrollFrom = 0;
    double m_scrollTo = 0;
    bool m_scrolling = false;
    bool m_selfScrolling = false;
    std::shared_ptr<TimerHandle> m_settle;
    std::optional<double> m_dragY;
};

} // namespace zarvo
