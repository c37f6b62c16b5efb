#pragma once

// Database rows as till values, and till values as rows.

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"

#include <QDateTime>
#include <optional>

namespace zarvo {

// The open till session as the payment screens see it.
struct PosSessionEntity {
    qint64 id = 0;
    std::optional<PosConfigurationEntity> configuration;
    friend bool operator==(const PosSessionEntity&, const PosSessionEntity&) = default;
};

namespace pos_rows {

[[nodiscard]] PosCustomerEntity customerToEntity(const Customer& row);
// createdAt: completion time, else creation time, else `now`.
[[nodiscard]] PosOrderEntity orderToEntity(const OrderWithCustomer& row, const QDateTime& now);
// The tender's id is the row id in decimal (the order history's view).
[[nodiscard]] TenderEntity tenderToEntity(const OrderTender& row);
// A resumed draft's tender: its id is the intent uuid, the charge's key.
[[nodiscard]] TenderEntity draftTenderToEntity(const OrderTender& row);
[[nodiscard]] PosCartLineEntity draftLineToEntity(const OrderItem& row);
[[nodiscard]] PosOrderDetailsEntity orderLineToEntity(const OrderLine& line);
// The line's name map: the catalogue's current name, else the stored one;
// {"en": "--"} for none; a JSON object as it is; plain text in both languages.
[[nodiscard]] QMap<QString, QString> nameMapOf(const std::optional<QString>& catalogName,
                                               const std::optional<QString>& storedName);
// Throws PosDecodeException on a malformed configuration text.
[[nodiscard]] PosSessionEntity sessionToEntity(const PosSession& row);

[[nodiscard]] OrderItemsCompanion itemRow(const PosCartLineEntity& line, const QDateTime& now);
// `completed`: the terminal's answer goes into "meta" (a draft keeps none).
[[nodiscard]] OrderTendersCompanion tenderRow(const TenderEntity& tender, const QDateTime& now, bool completed);

} // namespace pos_rows
} // namespace zarvo
