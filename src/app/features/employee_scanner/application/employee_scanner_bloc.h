#pragma once

#include "core/state/bloc.h"
#include "features/employee_scanner/application/employee_scanner_state.h"

#include <QHash>
#include <QMetaObject>
#include <memory>

namespace zarvo {

class ScanArbiter;
class ScannerPrefs;
class ResolveScanUseCase;

namespace EmployeeScannerEvents {
// The page armed the desk over `arbiter` (again, on a re-arm).
struct Started {
    std::shared_ptr<ScanArbiter> arbiter;
    bool builtInScannerPresent = false;
    bool cameraAvailable = false;
    bool operator==(const Started&) const = default;
};
struct ScanDetected {
    ScannerResult result;
    bool operator==(const ScanDetected&) const = default;
    // The source only: a scanned code stays out of logs.
    [[nodiscard]] QString toString() const;
};
struct ScanningPaused {
    bool operator==(const ScanningPaused&) const = default;
};
struct ScanningResumed {
    bool operator==(const ScanningResumed&) const = default;
};
struct ContinuousToggled {
    bool operator==(const ContinuousToggled&) const = default;
};
struct SoundToggled {
    bool operator==(const SoundToggled&) const = default;
};
struct HapticsToggled {
    bool operator==(const HapticsToggled&) const = default;
};
struct FeedCleared {
    bool operator==(const FeedCleared&) const = default;
};
struct FeedItemDismissed {
    int id = 0;
    bool operator==(const FeedItemDismissed&) const = default;
};
struct RetryRequested {
    int id = 0;
    bool operator==(const RetryRequested&) const = default;
};
struct ExternalScannerDetected {
    QString name;
    bool operator==(const ExternalScannerDetected&) const = default;
};
struct HardwareResumed {
    bool operator==(const HardwareResumed&) const = default;
};
struct SurfaceChanged {
    ScannerInputSurface surface = ScannerInputSurface::hardware;
    bool operator==(const SurfaceChanged&) const = default;
};
// The record behind a feed item changed: its card, and every card of the same
// record, is read again.
struct UpdateReviewedRecord {
    int id = 0;
    bool operator==(const UpdateReviewedRecord&) const = default;
};
} // namespace EmployeeScannerEvents

using EmployeeScannerEvent =
    std::variant<EmployeeScannerEvents::Started, EmployeeScannerEvents::ScanDetected, EmployeeScannerEvents::ScanningPaused,
                 EmployeeScannerEvents::ScanningResumed, EmployeeScannerEvents::ContinuousToggled,
                 EmployeeScannerEvents::SoundToggled, EmployeeScannerEvents::HapticsToggled,
                 EmployeeScannerEvents::FeedCleared, EmployeeScannerEvents::FeedItemDismissed,
                 EmployeeScannerEvents::RetryRequested, EmployeeScannerEvents::ExternalScannerDetected,
                 EmployeeScannerEvents::HardwareResumed, EmployeeScannerEvents::SurfaceChanged,
                 EmployeeScannerEvents::UpdateReviewedRecord>;

ZARVO_EXTERN_BLOC(EmployeeScannerState, EmployeeScannerEvent);

// The scanner desk's holder. Takes every scan the arbiter accepts and
// resolves one at a time: the arbiter is locked from a resolution's start to
// its end (continuous mode) or until the user resumes (single mode, where
// every ended resolution pauses the desk). A scan, a retry or a refresh that
// arrives while one of its kind runs is dropped. The feed keeps one card per
// record: a card of the same type and id as an older one takes its place at
// the top. The three switches are stored under the prefs' prefix, each true
// when never set. Make it with makeHolder; the page owns the arbiter.
class EmployeeScannerBloc final : public Bloc<EmployeeScannerState, EmployeeScannerEvent> {
    Q_OBJECT
public:
    EmployeeScannerBloc(std::shared_ptr<ResolveScanUseCase> resolve, std::shared_ptr<ScannerPrefs> prefs);
    ~EmployeeScannerBloc() override;

    // Drops the arbiter's scans and disarms its trigger, then closes.
    void close() override;

    [[nodiscard]] const std::shared_ptr<ScanArbiter>& arbiter() const { return m_arbiter; }

private:
    using Emit = Emitter<EmployeeScannerState>;
    HandlerTask onStarted(EmployeeScannerEvents::Started event, Emit& emit);
    HandlerTask onScanDetected(EmployeeScannerEvents::ScanDetected event, Emit& emit);
    HandlerTask onRetryRequested(EmployeeScannerEvents::RetryRequested event, Emit& emit);
    HandlerTask onUpdateReviewedRecord(EmployeeScannerEvents::UpdateReviewedRecord event, Emit& emit);
    HandlerTask resolveInto(int id, ScannerResult result, bool continuousAtStart, Emit& emit);
    void emitFailure(int id, const ScannerResult& result, const Failure& failure, ScanFailureKind kind,
                     bool continuousAtStart, Emit& emit);
    [[nodiscard]] std::vector<ScanFeedItem> placeItem(std::vector<ScanFeedItem> feed, int id, ScanFeedItem item) const;
    [[nodiscard]] std::vector<ScanFeedItem> successFeed(std::vector<ScanFeedItem> feed, ScanEntry entry, int id,
                                                        const ScannerResult& result);
    void syncTrigger();
    void forget(const std::vector<ScanFeedItem>& items, std::optional<int> onlyId);
    void lockArbiter();
    void unlockArbiter();
    void dropSubscription();

    std::shared_ptr<ResolveScanUseCase> m_resolve;
    std::shared_ptr<ScannerPrefs> m_prefs;
    std::shared_ptr<ScanArbiter> m_arbiter;
    QMetaObject::Connection m_scans;
    int m_sequence = 0;
    // Feed id → the id of the newer card of the same record that took its place.
    QHash<int, int> m_aliases;
};

} // namespace zarvo
