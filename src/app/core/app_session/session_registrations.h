#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionPrefs;
class PreferencesDao;
class ServiceLocator;

// The session entries, loaded from the secure store before anything reads
// them or the schema upgrade runs. A secure store that cannot be read leaves
// the credentials absent (nobody is signed in) and is logged; it never falls
// back to plain text.
QCoro::Task<std::shared_ptr<AppSessionPrefs>> loadAppSessionPrefs(std::shared_ptr<PreferencesDao> preferences);

// The session's services: its entries, bearer tokens, data sources,
// repository and state holder, and the views of it the transport, the
// features and the till's sync gate read.
void registerAppSession(ServiceLocator& locator, std::shared_ptr<AppSessionPrefs> prefs);

} // namespace zarvo
