#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// The words of the scanner surfaces, passed in by each feature so that the
// kit carries no feature's vocabulary. The first nine are required; a
// surface that needs an absent one drops its element or shows empty text.
struct AppScannerLabels {
    QString pointHint;
    QString cameraOff;
    QString pause;
    QString resume;
    QString cameraPaused;
    QString cameraPausedHint;
    QString cameraUnavailable;
    QString cameraUnavailableReason;
    QString openSettings;
    std::optional<QString> useScanner;
    std::optional<QString> continuousCaption;
    std::optional<QString> singleCaption;
    std::optional<QString> hardwareSource;
    std::optional<QString> resultsTitle;
    std::optional<QString> hardwareReady;
    std::optional<QString> hardwareConnected;
    std::optional<QString> hardwareListening;
    std::optional<QString> hardwareCaptured;
    std::optional<QString> hardwarePaused;
    std::optional<QString> hardwarePausedHint;
    std::optional<QString> hardwareTriggerHint;

    bool operator==(const AppScannerLabels&) const = default;
};

} // namespace zarvo
