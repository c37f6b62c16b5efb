/*
 * Converts the small shared enumerations to wire text, display labels and debug names. Task
 * filters and attendance slots each have one table holding all their texts, indexed by the enum
 * value, while the smaller enums use short lists or direct choices. Labels come from these tables;
 * the message table passed in only decides the language.
 */
#include "core/constant/shared_enums.h"

#include "core/constant/app_localizations.h"

namespace zarvo {

namespace {
// The text field is compared with or read from data, while en and ar are shown on screen. They can
// differ, as with timeOff: "time-off" is shown as "Day Off".
struct Labelled {
    const char* member;
    const char* text;
    const char* en;
    const char* ar;
};

constexpr Labelled kFilters[] = {
    {"all", "All Tasks", "All Tasks", "كل المهام"},
    {"toDo", "To Do", "To Do", "للتنفيذ"},
    {"inProgress", "In Progress", "In Progress", "قيد التنفيذ"},
    {"completed", "Completed", "Completed", "مكتمل"},
};

// In member order; the wire text of absent is the fallback, never matched.
constexpr Labelled kSlots[] = {
    {"absent", "", "Absent", "غياب"},
    {"onTime", "on-time", "On Time", "في الوقت"},
    {"attended", "attended", "Attended", "حاضر"},
    {"timeOff", "time-off", "Day Off", "يوم عطلة"},
    {"incomplete", "incomplete", "in-complete", "غير مكتمل"},
    {"missingCheckout", "missing-checkout", "Missing Checkout", "تسجيل خروج مفقود"},
    {"holiday", "holiday", "Holiday", "إجازة رسمية"},
    {"late", "late", "Late", "متأخر"},
};

QString label(const Labelled& row, const AppLocalizations& table)
{
    // Any table that is not English gives the Arabic label. The Arabic texts need UTF-8 decoding;
    // Latin-1 would garble them.
    return QString::fromUtf8(table.isEnglish() ? row.en : row.ar);
}
} // namespace

QString TaskStatuses::wire(TaskStatus status)
{
    // Indexed by TaskStatus, so the order must match its declaration.
    static const char* const wires[] = {"To Do", "In Progress", "Completed"};
    return QString::fromLatin1(wires[int(status)]);
}

QString TaskStatuses::toString(TaskStatus status)
{
    static const char* const names[] = {"toDo", "inProgress", "completed"};
    return QStringLiteral("TaskStatus.") + QString::fromLatin1(names[int(status)]);
}

QString TaskStatusLocalization::statusText(TaskStatusEnum filter)
{
    return QString::fromLatin1(kFilters[int(filter)].text);
}

QString TaskStatusLocalization::localized(TaskStatusEnum filter, const AppLocalizations& table)
{
    return label(kFilters[int(filter)], table);
}

QString TaskStatusLocalization::toString(TaskStatusEnum filter)
{
    return QStringLiteral("TaskStatusEnum.") + QString::fromLatin1(kFilters[int(filter)].member);
}

SlotStatusEnum SlotStatusExtension::toSlotStatus(const QString& wire)
{
    // Lowering the input makes the match ignore case, so "On-Time" gives onTime. It works only
    // while the texts in the table are lower case.
    const QString lowered = wire.toLower();
    // The order in which the texts are compared.
    for (const SlotStatusEnum status :
         {SlotStatusEnum::onTime, SlotStatusEnum::timeOff, SlotStatusEnum::late, SlotStatusEnum::attended,
          SlotStatusEnum::incomplete, SlotStatusEnum::missingCheckout, SlotStatusEnum::holiday}) {
        if (lowered == QLatin1String(kSlots[int(status)].text)) {
            return status;
        }
    }
    // Empty text, "absent" itself and unlisted texts all end here.
    return SlotStatusEnum::absent;
}

QString SlotStatusLocalization::localized(SlotStatusEnum status, const AppLocalizations& table)
{
    return label(kSlots[int(status)], table);
}

QString SlotStatusLocalization::toString(SlotStatusEnum status)
{
    return QStringLiteral("SlotStatusEnum.") + QString::fromLatin1(kSlots[int(status)].member);
}

QString CustomerPaymentMethods::wire(CustomerPaymentMethod method)
{
    return method == CustomerPaymentMethod::cash ? QStringLiteral("cash") : QStringLiteral("credit");
}

QString CustomerPaymentMethods::toString(CustomerPaymentMethod method)
{
    // Reuses the wire text because it equals the member name; a changed wire text would change
    // this output too.
    return QStringLiteral("CustomerPaymentMethod.") + wire(method);
}

QString nameOf(IdentifierType type) { return type == IdentifierType::email ? QStringLiteral("email") : QStringLiteral("phone"); }

// The inverse of nameOf. The match is exact, so "Email" gives no value, and the caller has to
// handle that case.
std::optional<IdentifierType> identifierTypeFromName(const QString& name)
{
    if (name == QLatin1String("email")) {
        return IdentifierType::email;
    }
    if (name == QLatin1String("phone")) {
        return IdentifierType::phone;
    }
    return std::nullopt;
}

} // namespace zarvo
