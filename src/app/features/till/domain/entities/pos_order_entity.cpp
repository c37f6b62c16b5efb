/*
 * Decodes a customer through the strict pos_json readers, so one member of a wrong type fails the
 * whole customer, and gives it a text form for logs.
 */
#include "features/till/domain/entities/pos_order_entity.h"

#include "core/helpers/json_reader.h"
#include "features/till/domain/entities/pos_decode.h"

namespace zarvo {

PosCustomerEntity PosCustomerEntity::fromJson(const Json& json)
{
    pos_json::expectObject(json, QStringLiteral("A customer"));
    PosCustomerEntity customer;
    const Json* id = json_reader::present(json, "id");
    // Tested here because integer() needs a value to read and cannot report an absent one.
    if (!id) {
        throw PosDecodeException(QStringLiteral("A customer has no \"id\""));
    }
    customer.id = pos_json::integer(*id, "id");
    // The fallback covers absence only; a name of another type has already thrown.
    customer.fullName = pos_json::optionalText(json, "full_name").value_or(QString());
    customer.phoneNumber = pos_json::optionalText(json, "phone_number");
    customer.email = pos_json::optionalText(json, "email");
    return customer;
}

QString PosCustomerEntity::toString() const
{
    // Names and contact details stay out of logs.
    return QStringLiteral("PosCustomerEntity(id: %1)").arg(id);
}

} // namespace zarvo
