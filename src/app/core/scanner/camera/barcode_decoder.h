#pragma once

#include "core/scanner/camera/barcode_capture.h"

#include <QImage>

class QVideoFrame;

namespace zarvo {

// Reads the code in one grey picture (QImage::Format_Grayscale8). Retail
// codes (EAN-13/8, UPC-A/E), Code 128, Code 39, ITF, QR and Data Matrix, in
// any of the four orientations. A UPC-A code reads as its 12 digits, the
// way keyboard-emulating scanners send it.
[[nodiscard]] BarcodeCapture decodeLuminance(const QImage& grey);

// The luminance of a video frame as a grey picture: the frame's own
// luminance plane when it has one, its pixels weighted when it is RGB, the
// frame's conversion to an image otherwise. A null image when the frame
// cannot be read.
[[nodiscard]] QImage luminanceOf(const QVideoFrame& frame);

} // namespace zarvo
