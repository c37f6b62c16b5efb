#pragma once

// The scanner desk's state: where the current resolution stands, the scan
// feed (newest first, at most kMaxScanFeedItems), the desk's switches and
// what is known of the scanner hardware.

#include "core/error/failure.h"
#include "core/scanner/scanner_result.h"
#include "features/employee_scanner/domain/scan_entry.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class RestClientException;

inline constexpr int kMaxScanFeedItems = 20;

enum class ScanFailureKind { unrecognized, notFound, integrity, permission, network, unsupportedVersion, unknown };

[[nodiscard]] QString nameOf(ScanFailureKind kind);

// What a failed request means to the desk. A ConnectionException is a
// network failure only when no answer came: the client raises it with the
// answer's status for an error body that is no JSON (an HTML 403 page), and
// then the status decides as for any other answer: 401 and 403 permission,
// 404 notFound, 409 integrity, 422 unrecognized, anything else unknown.
[[nodiscard]] ScanFailureKind scanFailureKindOf(const RestClientException& exception);

namespace ScanFlows {
struct Idle {
    bool operator==(const Idle&) const = default;
};
struct Ready {
    bool operator==(const Ready&) const = default;
};
// `feedId` is the feed item that the resolution will fill.
struct Resolving {
    ScannerResult scan;
    int feedId = 0;
    bool operator==(const Resolving&) const = default;
};
struct Failed {
    ScanFailureKind kind = ScanFailureKind::unknown;
    Failure failure;
    ScannerResult scan;
    bool operator==(const Failed&) const = default;
};
} // namespace ScanFlows

using ScanFlow = std::variant<ScanFlows::Idle, ScanFlows::Ready, ScanFlows::Resolving, ScanFlows::Failed>;

namespace ScanFeedItems {
struct Loading {
    int id = 0;
    ScannerResult result;
    QDateTime at;
    bool operator==(const Loading&) const = default;
};
struct Success {
    int id = 0;
    ScannerResult result;
    QDateTime at;
    ScanEntry entry;
    bool operator==(const Success&) const = default;
};
struct Error {
    int id = 0;
    ScannerResult result;
    QDateTime at;
    ScanFailureKind kind = ScanFailureKind::unknown;
    bool operator==(const Error&) const = default;
};
} // namespace ScanFeedItems

using ScanFeedItem = std::variant<ScanFeedItems::Loading, ScanFeedItems::Success, ScanFeedItems::Error>;

[[nodiscard]] int idOf(const ScanFeedItem& item);
[[nodiscard]] const ScannerResult& resultOf(const ScanFeedItem& item);
[[nodiscard]] const QDateTime& atOf(const ScanFeedItem& item);

struct EmployeeScannerState {
    ScanFlow flow = ScanFlows::Idle{};
    std::vector<ScannerSource> activeSources;
    bool hardwareDetected = false;
    bool hasBuiltInScanner = false;
    std::vector<ScanFeedItem> feed;
    bool continuous = true;
    bool paused = false;
    bool soundOn = true;
    bool hapticsOn = true;
    ScannerInputSurface surface = ScannerInputSurface::camera;
    std::optional<ScannerResult> lastScan;
    std::optional<QString> scannerName;

    [[nodiscard]] bool isResolving() const { return std::holds_alternative<ScanFlows::Resolving>(flow); }
    [[nodiscard]] bool isIdle() const { return std::holds_alternative<ScanFlows::Idle>(flow); }
    // Waiting for scans: started, not resolving, not paused.
    [[nodiscard]] bool isLive() const { return !isIdle() && !isResolving() && !paused; }
    [[nodiscard]] const ScanFeedItem* itemWithId(int id) const;

    bool operator==(const EmployeeScannerState&) const = default;
    // The shape: the flow's kind, the feed's kinds and ids, the switches;
    // never a scanned code.
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
