#pragma once

namespace zarvo {

class ServiceLocator;

// The employee code scanner's switches.
void registerEmployeeScanner(ServiceLocator& locator);

} // namespace zarvo
