#pragma once

#include <memory>

namespace zarvo {

class PreferencesStore;
class ServiceLocator;

// The loaded preferences store and the typed entries over it.
void registerPreferences(ServiceLocator& locator, std::shared_ptr<PreferencesStore> store);
// REST client, base-URL resolver, document fetcher, trusted time, realtime
// link, push notifications, card terminal.
void registerTransport(ServiceLocator& locator);

} // namespace zarvo
