#pragma once

#include "core/helpers/service_locator.h"

namespace zarvo {

// The printer settings over the preferences store, the receipt printer
// service over them, the printer settings modal the settings screens open
// and the orders screens' printing; nothing is built or printed at start.
void registerPrinting(ServiceLocator& locator);
// Printing owns no route: its settings open as a modal.

} // namespace zarvo
