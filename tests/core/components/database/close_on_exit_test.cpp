// Closing the window closes the store first, and never keeps the program open.

#include "database_fixture.h"

#include "core/components/database/close_on_exit.h"
#include "core/helpers/service_locator.h"
#include "host_window.h"
#include "plugins/window_manager/qt_window_manager.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

struct ExitTest : ::testing::Test {
    TempDir dir;
    host::HostWindow window;
    std::shared_ptr<host::QtWindowManager> manager = std::make_shared<host::QtWindowManager>(&window);

    void SetUp() override
    {
        window.resize(320, 200);
        window.show();
        closeDatabaseOnWindowClose(*manager);
    }
    void TearDown() override { sl().unregister<AppDatabase>(); }
};

} // namespace

TEST_F(ExitTest, TheWindowClosesOnlyAfterTheDatabaseHasClosed)
{
    auto database = std::make_shared<AppDatabase>(createExecutor(dir.filePath(QStringLiteral("db.sqlite"))));
    sl().registerSingleton<AppDatabase>(database);
    run(database->execute(db::Statement("CREATE TEMP TABLE scratch (x)")));

    window.close();
    EXPECT_TRUE(window.isVisible()) << "the close request waits for the database";
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_TRUE(database->isClosed());
    EXPECT_TRUE(database->executor().hasWorkerStopped());
}

TEST_F(ExitTest, WithoutADatabaseTheWindowClosesAtOnce)
{
    window.close();
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
}
