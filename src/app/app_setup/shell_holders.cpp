#include "app_setup/shell_holders.h"

namespace zarvo {

ShellHolders::ShellHolders(QWidget* host, ServiceLocator& locator) : InheritedScope(host), m_locator(locator) {}

ShellHolders* ShellHolders::install(QWidget* host, ServiceLocator& locator)
{
    return new ShellHolders(host, locator);
}

ShellHolders::~ShellHolders()
{
    while (!m_order.empty()) {
        const std::type_index key = m_order.back();
        m_order.pop_back();
        std::shared_ptr<void> instance = std::move(m_instances.at(key));
        m_instances.erase(key);
        instance.reset();
    }
}

} // namespace zarvo
