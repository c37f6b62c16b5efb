#pragma once

#include <QList>
#include <QMetaType>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

// One code found in a camera picture.
struct DetectedBarcode {
    // The decoded text; none when the code was found but not read.
    std::optional<QString> rawValue;
    QString format;

    bool operator==(const DetectedBarcode&) const = default;
};

// Everything one picture yielded, in the decoder's order.
struct BarcodeCapture {
    QList<DetectedBarcode> barcodes;

    bool operator==(const BarcodeCapture&) const = default;
};

// Where a view looks for codes: the view's size and the window inside it
// (its coordinates). The view shows the picture covering it, scaled to fill
// both sides with the overflow cropped evenly, as the preview draws it.
struct ScanRegion {
    QSizeF view;
    QRectF window;

    bool operator==(const ScanRegion&) const = default;
};

// The pixels of a picture of `picture` size that lie under the region's
// window once the picture covers the view; empty when none do.
[[nodiscard]] QRect scanRegionInPicture(const ScanRegion& region, QSize picture);

// Why the camera cannot be used. Only permissionDenied changes what the
// screens offer (a way to the system's privacy settings).
enum class CameraErrorCode { permissionDenied, cameraBusy, noCamera, unsupported, genericError };

[[nodiscard]] QString textForm(CameraErrorCode code);

struct CameraFailure {
    CameraErrorCode code = CameraErrorCode::genericError;
    QString message;

    bool operator==(const CameraFailure&) const = default;
};

// The camera component's own failure kind: what its start and stop throw.
class CameraScanException : public std::runtime_error {
public:
    explicit CameraScanException(CameraFailure failure)
        : std::runtime_error(failure.message.toStdString()), m_failure(std::move(failure))
    {
    }
    [[nodiscard]] const CameraFailure& failure() const { return m_failure; }

private:
    CameraFailure m_failure;
};

// The failure an errno from opening a camera device means.
[[nodiscard]] CameraErrorCode cameraErrorForErrno(int error);

} // namespace zarvo

Q_DECLARE_METATYPE(zarvo::BarcodeCapture)
Q_DECLARE_METATYPE(zarvo::CameraFailure)
