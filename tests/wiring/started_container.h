#pragma once

// A test with the whole container started on a temporary folder, against
// the development back-end, with the session's real keyring under a service
// of the test's own.

#include "support/backend/dev_backend.h"
#include "support/keyring_service.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include "core/helpers/service_locator.h"
#include "core/platform/platform_plugins.h"
#include "injection_container.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace zarvo::test {

class StartedContainerTest : public ::testing::Test {
protected:
    explicit StartedContainerTest(const QString& keyringService) : m_keyringService(freshKeyringService(keyringService)) {}

    void SetUp() override
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
        backend->start();
        backend->installAsClientConfiguration();
        previousStorage = PlatformPlugins::instance().secureStorage;
        PlatformPlugins::instance().secureStorage = std::make_shared<host::QtKeychainSecureStorage>(m_keyringService);
        ContainerPaths paths{folder.path(), folder.filePath(QStringLiteral("preferences.json"))};
        QCoro::waitFor(InjectionContainer::init(locator, paths));
    }
    void TearDown() override
    {
        locator.reset();
        // What the services' teardown resumes runs to its end here.
        drainEvents();
        PlatformPlugins::instance().secureStorage = previousStorage;
        devbackend::DevBackend::restoreClientConfiguration();
        backend.reset();
    }

    TempDir folder;
    std::unique_ptr<devbackend::DevBackend> backend;
    ServiceLocator locator;
    std::shared_ptr<SecureStoragePlugin> previousStorage;

private:
    QString m_keyringService;
};

} // namespace zarvo::test
