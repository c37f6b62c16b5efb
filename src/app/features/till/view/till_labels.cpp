/*
 * Builds the till's ZatcaLabels with localizedDeviceDate as date function, the language coming
 * from a flag or widget.
 */
#include "features/till/view/till_labels.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

ZatcaLabels tillZatcaLabels(bool arabic)
{
    return ZatcaLabels(arabic, &localizedDeviceDate);
}

ZatcaLabels tillZatcaLabels(const QWidget* context) { return tillZatcaLabels(isAr(context)); }

} // namespace zarvo
