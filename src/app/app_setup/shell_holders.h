#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/page_factory.h"
#include "ui/layout/scopes.h"

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace zarvo {

class AdminSessionBloc;
class AuthBloc;
class CardPaymentBloc;
class InventoryBloc;
class LocationBindingBloc;
class NotificationOperationsBloc;
class NotificationsStramBloc;
class PosOrdersBloc;
class TicketChatBloc;
class UploadNotificationHandlerBloc;
class TasksBloc;

template <class... Holders>
struct HolderList {};

// The state holders the shell shares, in the order it provides them. The
// shell's table names twenty; the others join this list as their features
// land.
using SharedHolders =
    HolderList<AuthBloc, AdminSessionBloc, PosOrdersBloc, CardPaymentBloc, LocationBindingBloc, InventoryBloc,
               NotificationsStramBloc, NotificationOperationsBloc, UploadNotificationHandlerBloc,
               TasksBloc, TicketChatBloc>;

template <class T, class List>
struct IsSharedHolder : std::false_type {};
template <class T, class... Holders>
struct IsSharedHolder<T, HolderList<Holders...>> : std::bool_constant<(std::is_same_v<T, Holders> || ...)> {};

// The state holders many screens share, provided at the shell's root: each
// built from the container on its first read, one per application (a
// factory-registered holder too), released with the shell, newest first.
// It serves those holders only: a page gets everything else through its
// constructor, from its feature's page factory, which reads the shell
// through PageDependencies.
class ShellHolders : public InheritedScope, public PageDependencies {
    Q_OBJECT
public:
    static ShellHolders* install(QWidget* host, ServiceLocator& locator);
    ~ShellHolders() override;

    // The holder for `context`'s shell; throws ServiceNotRegistered when its
    // service is not in the container.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> read(const QWidget* context)
    {
        static_assert(IsSharedHolder<T, SharedHolders>::value,
                      "the shell serves only its shared holders; a page takes its services from its factory");
        ShellHolders* holders = nearest<ShellHolders>(context);
        if (!holders) {
            throw std::logic_error("Out of scope, not found inherited widget a ShellHolders of the exact type");
        }
        return holders->get<T>();
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> get()
    {
        static_assert(IsSharedHolder<T, SharedHolders>::value, "not one of the shell's shared holders");
        return std::static_pointer_cast<T>(sharedHolder(typeid(T)));
    }
    // Hands a holder to the shell (the router's sign-in holder).
    template <class T>
    void provide(std::shared_ptr<T> instance)
    {
        static_assert(IsSharedHolder<T, SharedHolders>::value, "not one of the shell's shared holders");
        const std::type_index key(typeid(T));
        if (m_instances.emplace(key, std::move(instance)).second) {
            m_order.push_back(key);
        }
    }

    // PageDependencies: what page factories read. `SignInAccess` reads as the
    // sign-in holder.
    [[nodiscard]] ServiceLocator& locator() override { return m_locator; }
    [[nodiscard]] std::shared_ptr<void> sharedHolder(const std::type_info& type) override;

private:
    ShellHolders(QWidget* host, ServiceLocator& locator);
    ServiceLocator& m_locator;
    std::map<std::type_index, std::shared_ptr<void>> m_instances;
    std::vector<std::type_index> m_order;
};

} // namespace zarvo
