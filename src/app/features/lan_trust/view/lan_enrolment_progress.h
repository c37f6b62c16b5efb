#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class LanReadinessNotifier;
class TimerHandle;

// Follows the store-network enrolment under a device-setup success message,
// as the app session reports it. The readiness this system produces (not
// applicable, not enrolled) shows nothing: the view then has no size.
// Once on screen it gives the enrolment 25 s before counting as timed out.
class LanEnrolmentProgress : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTimeout{25};

    explicit LanEnrolmentProgress(QWidget* parent = nullptr);
    ~LanEnrolmentProgress() override;

    [[nodiscard]] bool timedOut() const { return m_timedOut; }
    // Whether it follows an app session's readiness.
    [[nodiscard]] bool isFollowing() const { return bool(m_readiness); }
    [[nodiscard]] QSize sizeHint() const override { return {0, 0}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void rebuild();

    std::shared_ptr<TimerHandle> m_timer;
    bool m_timedOut = false;
    QPointer<LanReadinessNotifier> m_readiness;
};

} // namespace zarvo
