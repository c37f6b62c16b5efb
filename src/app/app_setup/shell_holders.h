#pragma once

#include "core/helpers/service_locator.h"
#include "ui/layout/scopes.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace zarvo {

// The state holders many screens share, provided at the shell's root: each
// built from the container on its first read, one per application (a
// factory-registered holder too), released with the shell, newest first.
//
// The shell provides, in this order: AuthBloc (the router's), AdminSessionBloc,
// LocationBindingBloc, LocationAttendanceBloc, SelfAttendanceBloc,
// AttendanceManagementBloc, LandingBloc, NotificationsStramBloc,
// NotificationOperationsBloc, UploadNotificationHandlerBloc, TicketChatBloc,
// InventoryBloc, TasksBloc, PosSessionGateBloc, PosCatalogBloc,
// PosCustomersBloc, PosOrdersBloc, PosScannerBloc, CardPaymentBloc,
// GlobalSearchBloc.
class ShellHolders : public InheritedScope {
    Q_OBJECT
public:
    static ShellHolders* install(QWidget* host, ServiceLocator& locator);
    ~ShellHolders() override;

    // The holder for `context`'s shell; throws ServiceNotRegistered when its
    // service is not in the container.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> read(const QWidget* context)
    {
        ShellHolders* holders = nearest<ShellHolders>(context);
        if (!holders) {
            throw std::logic_error("Out of scope, not found inherited widget a ShellHolders of the exact type");
        }
        return holders->get<T>();
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> get()
    {
        const std::type_index key(typeid(T));
        if (auto it = m_instances.find(key); it != m_instances.end()) {
            return std::static_pointer_cast<T>(it->second);
        }
        std::shared_ptr<T> made = m_locator.get<T>();
        m_instances.emplace(key, made);
        m_order.push_back(key);
        return made;
    }
    // Hands a holder to the shell (the router's sign-in holder).
    template <class T>
    void provide(std::shared_ptr<T> instance)
    {
        const std::type_index key(typeid(T));
        if (m_instances.emplace(key, std::move(instance)).second) {
            m_order.push_back(key);
        }
    }

private:
    ShellHolders(QWidget* host, ServiceLocator& locator);
    ServiceLocator& m_locator;
    std::map<std::type_index, std::shared_ptr<void>> m_instances;
    std::vector<std::type_index> m_order;
};

} // namespace zarvo
