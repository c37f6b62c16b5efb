#pragma once

// Reloading the till's categories, products and customers on demand, and
// watching them arrive: per dataset its count and state, the overall
// percentage, the time spent and a status line. Opened while a download
// runs, it follows that download; a failing reload is retried after 5, 10,
// 20, 30 and 60 s, then given up.

#include "features/till/view/till_services.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;

namespace zarvo {

class KitLabel;
class TimerHandle;

struct ReloadServices {
    std::function<QCoro::Task<void>()> reloadAll;
    Listen<QString> bootstrapPhase;
    Listen<std::vector<DatasetProgress>> datasetProgress;
};

class ReloadDataOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Status { idle, loading, done, failed };
    enum class ItemStatus { waiting, active, done };
    static constexpr std::chrono::milliseconds kCountTick{50};

    explicit ReloadDataOverlay(ReloadServices services, QWidget* parent = nullptr);
    ~ReloadDataOverlay() override;

    // Opens the overlay over `context` (a dialog at most 500 wide, not closed
    // by a tap outside); completes when it closes.
    static QCoro::Task<void> show(QWidget* context, ReloadServices services);

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] qint64 elapsedSeconds() const { return m_elapsed; }
    [[nodiscard]] bool isStalled() const { return m_stalled; }
    [[nodiscard]] int retryAttempts() const { return m_attempts; }
    [[nodiscard]] double overallFraction() const;
    [[nodiscard]] qint64 shownCount(const QString& dataset) const;
    [[nodiscard]] ItemStatus itemStatus(const QString& dataset) const;
    [[nodiscard]] QString statusLine() const;
    [[nodiscard]] QString subtitle() const;
    // The footer's end: the elapsed time, "Retry" or "Reload Data".
    [[nodiscard]] QString footerAction() const;
    // The row of a dataset as shown: "Products 120 / 300 · Loading…".
    [[nodiscard]] QStringList rowTexts() const;

    void startReload();
    // "9s", "1m 05s", "1h 02m 05s"; in Arabic "9ث", "1د 05ث", "1س 02د 05ث".
    [[nodiscard]] static QString formatElapsed(qint64 seconds, bool arabic);
    [[nodiscard]] static BilingualText displayName(const QString& dataset);

private:
    void onPhase(const QString& phase);
    void onProgress(const std::vector<DatasetProgress>& rows);
    void ensureTimers();
    void stopTimers();
    void tick();
    void countStep();
    QCoro::Task<void> fire();
    void render();
    void renderFooter();
    [[nodiscard]] std::optional<QString> activeDatasetName() const;

    ReloadServices m_services;
    Status m_status = Status::idle;
    std::map<QString, DatasetProgress> m_progress;
    std::map<QString, qint64> m_shown;
    qint64 m_elapsed = 0;
    std::optional<QDateTime> m_startedAt;
    QDateTime m_lastProgress;
    bool m_stalled = false;
    int m_attempts = 0;
    std::shared_ptr<TimerHandle> m_tick;
    std::shared_ptr<TimerHandle> m_count;
    std::shared_ptr<TimerHandle> m_retry;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_footer;
    std::optional<Status> m_footerStatus;
    QPointer<KitLabel> m_elapsedLabel;
};

} // namespace zarvo
