#pragma once

// What a feature attaches to the application shell once the shell stands:
// a shared holder that must live from the start rather than from its first
// screen, a service that needs the shell's window or router. Modules add
// theirs while they register; the shell runs each once, in the order added,
// after its router exists.

#include "core/routing/page_factory.h"

#include <QObject>
#include <functional>
#include <vector>

namespace zarvo {

class AppRouter;

class ShellAttachments {
public:
    struct Shell {
        // The shell's own widget (flashes shown over it outlive any page).
        QObject* window = nullptr;
        PageDependencies& holders;
        AppRouter* router = nullptr;
    };
    using Attach = std::function<void(const Shell& shell)>;

    void add(Attach attach) { m_attachments.push_back(std::move(attach)); }
    void attachAll(const Shell& shell) const
    {
        for (const Attach& attach : m_attachments) {
            attach(shell);
        }
    }

    // The container's list, made on first use.
    [[nodiscard]] static std::shared_ptr<ShellAttachments> of(ServiceLocator& locator)
    {
        if (!locator.isRegistered<ShellAttachments>()) {
            locator.registerSingleton<ShellAttachments>(std::make_shared<ShellAttachments>());
        }
        return locator.get<ShellAttachments>();
    }

private:
    std::vector<Attach> m_attachments;
};

} // namespace zarvo
