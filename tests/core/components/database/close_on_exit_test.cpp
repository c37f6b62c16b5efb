// Closing the window closes the store first, and never keeps the program open.

#include "database_fixture.h"

#include "core/components/database/close_on_exit.h"
#include "host_window.h"
#include "plugins/window_manager/qt_window_manager.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

struct ExitTest : ::testing::Test {
    TempDir dir;
    host::HostWindow window;
    std::shared_ptr<host::QtWindowManager> manager = std::make_shared<host::QtWindowManager>(&window);
    // What the run has when the close is asked for.
    std::shared_ptr<AppDatabase> database;

    void SetUp() override
    {
        window.resize(320, 200);
        window.show();
        closeDatabaseOnWindowClose(*manager, [this] { return database; });
    }
};

} // namespace

TEST_F(ExitTest, TheWindowClosesOnlyAfterTheDatabaseHasClosed)
{
    database = std::make_shared<AppDatabase>(createExecutor(dir.filePath(QStringLiteral("db.sqlite"))));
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
    // One turn of the event loop and no more: no store to wait for, no timer.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window.isVisible());
}
