#pragma once

#include <QString>

namespace zarvo {

// The status tab of a wire status: "pending", "processing", "ready",
// "delivered", "canceled", "na", "issue", or the wire text itself for a
// status outside them. The one place that groups statuses into tabs: lists,
// counts and moves all read it, so a sub-order in preparation ("sub
// processing") is counted and listed in "processing".
[[nodiscard]] QString orderTabKeyForStatus(const QString& wireStatus);

} // namespace zarvo
