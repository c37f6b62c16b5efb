#pragma once

namespace zarvo {
struct PlatformPlugins;
}

namespace zarvo::host {

class HostWindow;

// Registers the Linux implementations of the platform plug-ins, in the order
// the host has always registered them.
void registerPluginLibraries(PlatformPlugins& plugins, HostWindow& window);

} // namespace zarvo::host
