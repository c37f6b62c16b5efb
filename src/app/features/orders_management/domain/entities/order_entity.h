#pragma once

// The order value lives in core/orders, shared by the orders screens and the
// driver's screens; this path stays for the headers outside this feature
// that still name it.

#include "core/orders/order_entity.h"
