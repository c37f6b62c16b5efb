#pragma once

class QWidget;

namespace zarvo {

// The store-network enrolment indicator other features place under a
// device-setup success message; it follows the app session above it.
[[nodiscard]] QWidget* makeLanEnrolmentIndicator(QWidget* parent = nullptr);

} // namespace zarvo
