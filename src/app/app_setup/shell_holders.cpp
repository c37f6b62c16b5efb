/*
 * Makes each shared state holder on its first request and keeps that instance until the shell
 * ends. Requests look in m_instances first, then in a fixed table of builders that ask the
 * container. m_order records the order of arrival, which the destructor follows backwards.
 */
#include "app_setup/shell_holders.h"

#include "core/payments/card_payment_bloc.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/tickets/application/ticket_chat_bloc.h"

#include <functional>

namespace zarvo {

namespace {
using Builder = std::function<std::shared_ptr<void>(ServiceLocator&)>;

// Expands the list into one table entry per holder. typeid needs complete classes, hence the
// feature headers above. The shared_ptr<void> keeps the original deleter, so a holder is still
// destroyed as its real type.
template <class... Holders>
std::map<std::type_index, Builder> buildersOf(HolderList<Holders...>)
{
    return {{std::type_index(typeid(Holders)),
             [](ServiceLocator& locator) { return std::shared_ptr<void>(locator.get<Holders>()); }}...};
}

const std::map<std::type_index, Builder>& builders()
{
    // Built once and usable by any shell, because the entries capture no container and receive it
    // on each call.
    static const std::map<std::type_index, Builder> table = buildersOf(SharedHolders{});
    return table;
}
} // namespace

ShellHolders::ShellHolders(QWidget* host, ServiceLocator& locator) : InheritedScope(host), m_locator(locator) {}

ShellHolders* ShellHolders::install(QWidget* host, ServiceLocator& locator)
{
    return new ShellHolders(host, locator);
}

std::shared_ptr<void> ShellHolders::sharedHolder(const std::type_info& type)
{
    const std::type_index key(type);
    if (auto it = m_instances.find(key); it != m_instances.end()) {
        return it->second;
    }
    // The sign-in holder as core and other features see it: the pointer to
    // its SignInAccess part.
    if (key == std::type_index(typeid(SignInAccess))) {
        // The inner cast moves the address to the SignInAccess part before the type is dropped;
        // the caller casts back from void to exactly that type. The instance is stored under
        // AuthBloc's key, so both names reach one holder.
        return std::static_pointer_cast<void>(std::static_pointer_cast<SignInAccess>(get<AuthBloc>()));
    }
    const auto builder = builders().find(key);
    if (builder == builders().end()) {
        throw std::logic_error(std::string("The shell does not share ") + type.name()
                               + "; take it from the container in the page's factory");
    }
    // Recorded only once the builder has returned: if it throws, no entry is left and the next
    // request tries again.
    std::shared_ptr<void> made = builder->second(m_locator);
    m_instances.emplace(key, made);
    m_order.push_back(key);
    return made;
}

ShellHolders::~ShellHolders()
{
    // Each holder leaves both containers before it is released, so its destructor runs with them
    // consistent. reset() drops the shell's share only; a holder still owned elsewhere lives on.
    while (!m_order.empty()) {
        const std::type_index key = m_order.back();
        m_order.pop_back();
        std::shared_ptr<void> instance = std::move(m_instances.at(key));
        m_instances.erase(key);
        instance.reset();
    }
}

} // namespace zarvo
