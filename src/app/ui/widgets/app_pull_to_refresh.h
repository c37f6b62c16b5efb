#pragma once

// Pull-to-refresh around a list: dragging the list down while it is
// scrolled to the top pulls a round indicator in from the top edge; let go
// past the trigger distance, the refresh runs and the indicator spins until
// it ends. A drag that starts below the top scrolls the list as usual.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QAbstractScrollArea;

namespace zarvo {

class AppSpinner;

class AppPullToRefresh : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;
    AppPullToRefresh(QWidget* child, Refresh onRefresh, QWidget* parent = nullptr);
    // A refresh that ends when the call returns.
    static AppPullToRefresh* forCallback(QWidget* child, std::function<void()> onRefresh, QWidget* parent = nullptr);

    static constexpr double kTrigger = 80;
    static constexpr double kStroke = 2.5;
    static constexpr double kIndicator = 40;

    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    // How far the list is pulled (after the drag's resistance), 0 at rest.
    [[nodiscard]] double pull() const { return m_pull; }
    [[nodiscard]] QWidget* indicator() const { return m_indicator; }
    // Runs the refresh as a completed pull does; does nothing while one runs
    // or while pulling is off.
    void refresh();
    // Off: a drag scrolls the list only, no indicator is drawn and nothing
    // refreshes (a refresh already running ends as it would).
    void setPullEnabled(bool enabled);
    // The list inside the child that scrolls (a column whose lower part is a
    // list): a drag on it pulls too, and the page is pulled only while that
    // list stands at its top. By default the child itself, when it scrolls.
    void followScrollArea(QAbstractScrollArea* area);
    [[nodiscard]] bool isPullEnabled() const { return m_enabled; }

Q_SIGNALS:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool atTop() const;
    void setPull(double pull);
    void placeIndicator();
    QCoro::Task<void> run();

    QWidget* m_child;
    Refresh m_onRefresh;
    QWidget* m_indicator;
    AppSpinner* m_spinner;
    QWidget* m_watched;
    QPointer<QAbstractScrollArea> m_followed;
    std::optional<double> m_pressY;
    bool m_pulling = false;
    bool m_refreshing = false;
    bool m_enabled = true;
    double m_pull = 0;
};

} // namespace zarvo
