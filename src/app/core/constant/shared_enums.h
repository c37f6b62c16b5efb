#pragma once

// Small enumerations of the back-end interface that several features share.

#include <QString>
#include <array>
#include <optional>

namespace zarvo {

class AppLocalizations;

enum class TaskStatus { toDo, inProgress, completed };
inline constexpr std::array kTaskStatuses = {TaskStatus::toDo, TaskStatus::inProgress, TaskStatus::completed};

struct TaskStatuses {
    // Sent to the back-end as a task's new status.
    [[nodiscard]] static QString wire(TaskStatus status);
    [[nodiscard]] static QString toString(TaskStatus status);
};

// The task list's status filter.
enum class TaskStatusEnum { all, toDo, inProgress, completed };
inline constexpr std::array kTaskStatusFilters = {TaskStatusEnum::all, TaskStatusEnum::toDo,
                                                  TaskStatusEnum::inProgress, TaskStatusEnum::completed};

struct TaskStatusLocalization {
    // Compared with a task's status text.
    [[nodiscard]] static QString statusText(TaskStatusEnum filter);
    // In the language of the message table.
    [[nodiscard]] static QString localized(TaskStatusEnum filter, const AppLocalizations& table);
    [[nodiscard]] static QString toString(TaskStatusEnum filter);
};

// One attendance slot's status.
enum class SlotStatusEnum { absent, onTime, attended, timeOff, incomplete, missingCheckout, holiday, late };
inline constexpr std::array kSlotStatuses = {SlotStatusEnum::absent,          SlotStatusEnum::onTime,
                                             SlotStatusEnum::attended,        SlotStatusEnum::timeOff,
                                             SlotStatusEnum::incomplete,      SlotStatusEnum::missingCheckout,
                                             SlotStatusEnum::holiday,         SlotStatusEnum::late};

struct SlotStatusExtension {
    // The text lowered; anything not listed is absent.
    [[nodiscard]] static SlotStatusEnum toSlotStatus(const QString& wire);
};

struct SlotStatusLocalization {
    [[nodiscard]] static QString localized(SlotStatusEnum status, const AppLocalizations& table);
    [[nodiscard]] static QString toString(SlotStatusEnum status);
};

// What a user signs in with. The member name is the stored text ("email",
// "phone").
enum class IdentifierType { email, phone };
[[nodiscard]] QString nameOf(IdentifierType type);
[[nodiscard]] std::optional<IdentifierType> identifierTypeFromName(const QString& name);

// How the customer paid when an order is completed.
enum class CustomerPaymentMethod { cash, credit };

struct CustomerPaymentMethods {
    [[nodiscard]] static QString wire(CustomerPaymentMethod method);
    [[nodiscard]] static QString toString(CustomerPaymentMethod method);
};

} // namespace zarvo
