#pragma once

// The words, status class and tones the till's order screens show for a
// sale order, and which orders of a server search the till does not hold.

#include "core/error/bilingual_text.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/pos_server_order.h"
#include "ui/layout/app_colors.h"
#include "ui/widgets/app_pill.h"

#include <optional>
#include <vector>

class QWidget;

namespace zarvo {

enum class OrderStatusType { inProgress, completed };

// Completed only when the status, trimmed and lower-cased, is "completed".
[[nodiscard]] OrderStatusType posStatusType(const PosOrderEntity& order);
[[nodiscard]] BilingualText posStatusLabel(const PosOrderEntity& order);
[[nodiscard]] QString posStatusLabel(const QWidget* context, const PosOrderEntity& order);
[[nodiscard]] ToneColors posStatusTone(const QWidget* context, const PosOrderEntity& order);
[[nodiscard]] AppPillTone posStatusPillTone(const PosOrderEntity& order);
// The back-end's id: 1 or more; a local id below 1 is none.
[[nodiscard]] std::optional<qint64> posBackendOrderId(const PosOrderEntity& order);
// The id, else "Refused by server" when refused, else "Awaiting sync".
[[nodiscard]] QString posBackendOrderIdLabel(const QWidget* context, const PosOrderEntity& order, bool refused);
// The reference as stored, else "Awaiting sync".
[[nodiscard]] QString posOrderRefLabel(const QWidget* context, const PosOrderEntity& order);
// When the order was made, in device time: the language's "yMMMd" date, a
// blank, then its "jm" time ("Dec 19, 2026 11:28 AM").
[[nodiscard]] QString posOrderCreatedLabel(const QWidget* context, const PosOrderEntity& order);
// The server orders the till does not hold, by back-end id or reference, in
// the server's order. `local` is every order of the till, not a filtered view.
[[nodiscard]] std::vector<PosServerOrder> posServerOnly(const std::vector<PosOrderEntity>& local,
                                                        const std::vector<PosServerOrder>& server);

namespace OrderStatusTexts {
BilingualText completed();
BilingualText inProgress();
BilingualText awaitingSync();
BilingualText refusedByServer();
BilingualText notProvided();
} // namespace OrderStatusTexts

} // namespace zarvo
