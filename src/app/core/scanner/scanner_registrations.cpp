#include "core/scanner/scanner_registrations.h"

#include "core/cache/preferences_dao.h"
#include "core/helpers/service_locator.h"
#include "core/scanner/scanner_prefs.h"

namespace zarvo {

void registerEmployeeScanner(ServiceLocator& locator)
{
    // The employee code scanner's switches; other scanner screens keep their
    // own under other prefixes.
    locator.registerLazySingleton<ScannerPrefs>([&locator] {
        return std::make_shared<ScannerPrefs>(locator.get<PreferencesDao>(), QStringLiteral("emp_scanner"));
    });
}

} // namespace zarvo
