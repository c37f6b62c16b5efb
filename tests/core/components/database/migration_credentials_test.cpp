// The till session's credentials through step 31 and later openings: sealed
// in their columns, the card terminal's token out of payment_config, and no
// clear text left in the file or its WAL.

#include "migration_support.h"

#include "core/platform/platform_plugins.h"
#include "core/platform/secure_storage.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

using Rows = QList<QStringList>;

// The credentials are SqlValues because a default one is stored as NULL and "" as an empty string,
// and the tests need both.
SeedRow session(int id, const db::SqlValue& token, const db::SqlValue& jwt, const db::SqlValue& environment)
{
    return {{"id", id}, {"opened_at", 1700000000}, {"status", "open"}, {"personal_access_token", token},
            {"nearpay_jwt", jwt}, {"environment", environment}};
}

// The plain text of a sealed column value (the key is the device's).
QString opened(Device& device, const QString& stored)
{
    // The key has to be loaded before anything can be opened. A value that doesn't open comes back
    // wrapped in the marker, so a comparison fails and shows what was stored.
    waitFor(device.cipher->load());
    return device.cipher->open(stored).value_or(QStringLiteral("<not sealed: ") + stored + u'>');
}

TEST(MigrationCredentials, Step31WritesThePaymentConfigurationWithoutTheTokenAndSealsTheColumns)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 30);
        // The four sessions are one with everything, one with an environment alone, one with
        // tokens but no environment, and one with nothing but empty strings and a NULL.
        file.insert("pos_sessions", session(1, "pat-secret-1", "jwt-secret-1", "sandbox"));
        file.insert("pos_sessions", session(2, db::SqlValue(), db::SqlValue(), "production"));
        file.insert("pos_sessions", session(3, "pat-secret-3", "jwt-secret-3", db::SqlValue()));
        file.insert("pos_sessions", session(4, db::SqlValue(), "", ""));
    }
    // Runs the remaining steps and closes again, so the checks below read a file that no worker is
    // using.
    device.openAndClose();

    RawFile file(device.dbPath());
    // Either a card token or an environment is enough for a configuration: session 2 has just the
    // environment, session 3 just the token. Session 4 has neither and stays NULL. The jwt field
    // is blank even where the session had a token.
    EXPECT_EQ(file.rows("SELECT id, payment_config FROM pos_sessions ORDER BY id"),
              (Rows{{"1", R"({"provider":"nearpay","jwt":"","environment":"sandbox"})"},
                    {"2", R"({"provider":"nearpay","jwt":"","environment":"production"})"},
                    {"3", R"({"provider":"nearpay","jwt":"","environment":""})"},
                    {"4", "NULL"}}));
    const Rows tokens = file.rows("SELECT personal_access_token, nearpay_jwt FROM pos_sessions ORDER BY id");
    EXPECT_EQ(opened(device, tokens[0][0]), "pat-secret-1");
    EXPECT_EQ(opened(device, tokens[0][1]), "jwt-secret-1");
    // NULL is not sealed into something else; it stays NULL.
    EXPECT_EQ(tokens[1], (QStringList{"NULL", "NULL"}));
    EXPECT_EQ(opened(device, tokens[2][0]), "pat-secret-3");
    EXPECT_EQ(opened(device, tokens[2][1]), "jwt-secret-3");
    EXPECT_EQ(tokens[3][0], "NULL");
    // The empty token stays distinct from NULL: a NULL would reach the helper as the text "NULL"
    // and come back in the marker.
    EXPECT_EQ(opened(device, tokens[3][1]), "");

    // Overwriting a column isn't proof enough, since old bytes can survive in unused parts of
    // pages or in the WAL.
    const QByteArray bytes = fileAndWalBytes(device.dbPath());
    for (const char* secret : {"pat-secret-1", "jwt-secret-1", "pat-secret-3", "jwt-secret-3"}) {
        EXPECT_FALSE(bytes.contains(secret)) << secret;
    }
}

TEST(MigrationCredentials, AnOpeningSealsWhatAnEarlierProgramLeftInClear)
{
    struct Case {
        const char* name;
        db::SqlValue nearpayJwt;
        const char* config;
        const char* expectedJwt;
        const char* expectedConfig;
    };
    // The column's token wins over the one in the configuration, which is moved across just when
    // the column is NULL. Other keys, such as terminal_id, must survive the blanking.
    const std::vector<Case> cases{
        {"token only in the configuration", db::SqlValue(),
         R"({"provider":"nearpay","jwt":"jwt-in-config","environment":"production","terminal_id":"T-9"})", "jwt-in-config",
         R"({"provider":"nearpay","jwt":"","environment":"production","terminal_id":"T-9"})"},
        {"token in both", "jwt-in-column", R"({"provider":"nearpay","jwt":"jwt-in-config","environment":"sandbox"})",
         "jwt-in-column", R"({"provider":"nearpay","jwt":"","environment":"sandbox"})"},
        {"configuration already clean", "jwt-in-column", R"({"provider":"nearpay","jwt":"","environment":"sandbox"})",
         "jwt-in-column", R"({"provider":"nearpay","jwt":"","environment":"sandbox"})"},
    };
    for (const Case& c : cases) {
        Device device;
        {
            // The file is already at the newest version, so no step runs and the sealing has to
            // come from the opening itself.
            VersionedFile file(device.dbPath(), 44);
            // The environment "x" differs from those in the configurations, so a configuration
            // rebuilt from the columns would be noticed.
            SeedRow row = session(7, "pat-in-clear", c.nearpayJwt, "x");
            row.emplace_back("payment_config", c.config);
            file.insert("pos_sessions", row);
        }
        device.openAndClose();

        RawFile file(device.dbPath());
        const Rows rows = file.rows("SELECT personal_access_token, nearpay_jwt, payment_config FROM pos_sessions");
        EXPECT_EQ(opened(device, rows[0][0]), "pat-in-clear") << c.name;
        EXPECT_EQ(opened(device, rows[0][1]), QLatin1String(c.expectedJwt)) << c.name;
        EXPECT_EQ(rows[0][2], QLatin1String(c.expectedConfig)) << c.name;
        const QByteArray bytes = fileAndWalBytes(device.dbPath());
        for (const char* secret : {"pat-in-clear", "jwt-in-config", "jwt-in-column"}) {
            EXPECT_FALSE(bytes.contains(secret)) << c.name << " " << secret;
        }

        // Sealed values are left as they are at the next opening.
        device.openAndClose();
        // Compares the stored text and not the opened one, so a value sealed a second time would
        // show.
        EXPECT_EQ(file.rows("SELECT personal_access_token, nearpay_jwt, payment_config FROM pos_sessions"), rows) << c.name;
    }
}

TEST(MigrationCredentials, WithoutASecureStoreTheSealingFailsAndNothingIsWrittenInItsPlace)
{
    ASSERT_FALSE(PlatformPlugins::instance().secureStorage) << "this test needs no registered secure store";
    Device device;
    // No keyring: the cipher's key cannot be had.
    device.cipher = std::make_shared<ColumnCipher>(CacheManager(std::shared_ptr<SecureStoragePlugin>()));
    {
        VersionedFile file(device.dbPath(), 30);
        file.insert("pos_sessions", session(1, "pat-secret", "jwt-secret", "sandbox"));
    }
    EXPECT_THROW(device.openAndClose(), SecureStorageException);
    {
        RawFile file(device.dbPath());
        // Step 31 is undone as a whole: neither the version nor the new column remains, and a
        // later opening starts again from version 30.
        EXPECT_EQ(file.value("PRAGMA user_version"), "30");
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('pos_sessions') WHERE name = 'payment_config'"), "0");
    }
    ASSERT_EQ(device.crash->reports.size(), size_t(1));
    // The report names the version being reached, 31, while the file itself stays at 30.
    EXPECT_EQ(device.crash->reports[0].second.values.value("failed_at_version"), 31);

    // A file with no credentials to seal needs no key.
    Device empty;
    empty.cipher = device.cipher;
    { VersionedFile file(empty.dbPath(), 30); }
    // Succeeds with the same keyless cipher that failed above, so the key is asked for no earlier
    // than the first value to seal.
    empty.openAndClose();
    EXPECT_EQ(RawFile(empty.dbPath()).value("PRAGMA user_version"), "44");
}

} // namespace
