#pragma once

#include "core/zatca/unit/zatca_labels.h"

class QWidget;

namespace zarvo {

// The e-invoicing texts in one language, dates and times written in device
// time with that language's names.
[[nodiscard]] ZatcaLabels tillZatcaLabels(bool arabic);
[[nodiscard]] ZatcaLabels tillZatcaLabels(const QWidget* context);

} // namespace zarvo
