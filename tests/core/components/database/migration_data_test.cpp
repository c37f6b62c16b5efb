// What the data-moving steps do to the rows of a file made at the version
// before them.

#include "migration_support.h"

#include "core/components/database/migrations/schema_changer.h"

#include <QRegularExpression>

using namespace zarvo;
using namespace zarvo::test;

namespace {

using Rows = QList<QStringList>;

// Gives the table's definition in the current schema, whatever version the file has. Tests use it
// to put a table in its final form into an older file.
QString createCurrent(const char* table) { return migration::requireTable(QLatin1String(table)).createStatement(); }

TEST(MigrationData, Step9TakesEachItemsFirstQuantityRowAndDropsTheInterimTable)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 8);
        // The three items cover one quantity row, two rows and none.
        for (int id : {1, 2, 3}) {
            file.insert("items", {{"id", id}, {"name", QStringLiteral("item %1").arg(id)}});
        }
        file.insert("item_quantities", {{"id", 1}, {"item_id", 1}, {"quantity", 5}, {"minimum_quantity", 2}});
        file.insert("item_quantities", {{"id", 2}, {"item_id", 2}, {"quantity", 7}, {"minimum_quantity", 1}});
        // A second row for item 2, with larger values and its own location. The expected 7 and 1
        // show that rows are neither summed (16) nor overwritten by the later one (9).
        file.insert("item_quantities", {{"id", 3}, {"item_id", 2}, {"quantity", 9}, {"minimum_quantity", 9}, {"location_id", 2}});
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    // Item 3 had no quantity row and gets zeros, not NULL.
    EXPECT_EQ(file.rows("SELECT id, quantity, minimum_quantity FROM items ORDER BY id"),
              (Rows{{"1", "5", "2"}, {"2", "7", "1"}, {"3", "0", "0"}}));
    // Matching on tbl_name also catches an index or trigger left over from the table, not just the
    // table itself.
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_schema WHERE tbl_name = 'item_quantities'"), "0");
}

TEST(MigrationData, Step9WithoutTheInterimTableLeavesQuantitiesAtTheirDefault)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 8);
        // Makes a version 8 file whose interim table is absent. The step has to look for the table
        // before reading it, or the whole upgrade would fail on the missing name.
        file.exec("DROP TABLE item_quantities");
        file.insert("items", {{"id", 1}, {"name", "Tea"}});
    }
    device.openAndClose();
    RawFile file(device.dbPath());
    EXPECT_EQ(file.rows("SELECT quantity, minimum_quantity FROM items"), (Rows{{"0", "0"}}));
}

TEST(MigrationData, Step12KeepsIdentifiersAndGivesTheOthersDistinctVersion4Uuids)
{
    Device device;
    {
        // Tables that step 7 made with their identifier already there.
        VersionedFile file(device.dbPath(), 11);
        // The version 11 layout has no such columns, so they are added by hand. Step 12 must then
        // skip its own adding, because SQLite refuses a duplicate column name.
        file.exec("ALTER TABLE orders ADD COLUMN uuid TEXT; ALTER TABLE customers ADD COLUMN uuid TEXT");
        // NULL and the empty string both count as having no identifier. Each occurs twice, so a
        // single value given to all rows of one kind would show up as a repeat.
        const std::vector<db::SqlValue> orderUuids{"kept-order", db::SqlValue(), "", db::SqlValue(), ""};
        for (size_t i = 0; i < orderUuids.size(); ++i) {
            file.insert("orders", {{"id", qint64(i + 1)}, {"status", "completed"}, {"uuid", orderUuids[i]}});
        }
        const std::vector<db::SqlValue> customerUuids{"kept-customer", "", db::SqlValue()};
        for (size_t i = 0; i < customerUuids.size(); ++i) {
            file.insert("customers", {{"id", qint64(i + 1)}, {"uuid", customerUuids[i]}, {"global_id", "G"},
                                      {"full_name", "C"}, {"phone_number", "05"}});
        }
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, the
    // variant.
    const QRegularExpression version4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // Shared by both tables, so an identifier used in one must not turn up in the other either.
    QSet<QString> seen;
    for (const char* table : {"orders", "customers"}) {
        const Rows rows = file.rows(QStringLiteral("SELECT uuid FROM %1 ORDER BY id").arg(QLatin1String(table)));
        ASSERT_FALSE(rows.isEmpty());
        // Row 1 of each table had an identifier and keeps it. Chopping the last letter turns
        // "orders" into "order", which gives "kept-order".
        EXPECT_EQ(rows.first().first(), QStringLiteral("kept-") + QString::fromLatin1(table).chopped(1)) << table;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QString uuid = rows[i].first();
            EXPECT_TRUE(version4.match(uuid).hasMatch()) << uuid.toStdString();
            EXPECT_EQ(uuid.size(), 36);
            // Eight digits, a dash, four digits and a dash come first, so index 14 is where the
            // version digit stands.
            EXPECT_EQ(uuid.at(14), u'4');
            EXPECT_FALSE(seen.contains(uuid));
            seen.insert(uuid);
        }
    }
    // Four orders and two customers lacked an identifier; the kept ones are not put in the set, as
    // the loop starts at the second row.
    EXPECT_EQ(seen.size(), 6);
}

TEST(MigrationData, Step16RenamesTheQrColumnOnlyWhenTheOldNameIsThere)
{
    struct Case {
        const char* name;
        int version;
        const char* prepare;
        const char* column;
    };
    // The second file starts before step 11 and already has the new column, so it passes through
    // step 11 as well. The old name must still be absent at the end, with the value untouched.
    const std::vector<Case> cases{
        {"old name from step 11", 15, "", "qr_code_data"},
        {"new name already there", 10, "ALTER TABLE orders ADD COLUMN pos_order_qr_code TEXT", "pos_order_qr_code"},
    };
    for (const Case& c : cases) {
        Device device;
        {
            VersionedFile file(device.dbPath(), c.version);
            // An empty string means there is nothing to prepare.
            if (*c.prepare) {
                file.exec(QLatin1String(c.prepare));
            }
            SeedRow order{{"id", 1}, {"status", "completed"}, {QLatin1String(c.column), "QR-1"}};
            // The version 15 layout has the identifier column and the version 10 one does not.
            // Naming an absent column would make the insert fail, so the layout is asked.
            if (file.layout().table(QStringLiteral("orders"))->hasColumn(QStringLiteral("uuid"))) {
                order.emplace_back(QStringLiteral("uuid"), "o-1");
            }
            file.insert("orders", order);
        }
        device.openAndClose();
        RawFile file(device.dbPath());
        EXPECT_EQ(file.value("SELECT pos_order_qr_code FROM orders"), "QR-1") << c.name;
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('orders') WHERE name = 'qr_code_data'"), "0") << c.name;
    }
}

TEST(MigrationData, Step19KeepsRowOneOfEachSessionTableAndNestsTheLocation)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 18);
        // The two tenants differ in id and tenant_id alone, so tenant_id tells which row survived.
        const auto tenant = [&](int id, const char* tenantId) {
            file.insert("tenant", {{"id", id}, {"tenant_id", tenantId}, {"domain", "acme"}, {"company_name_ar", "أكمي"},
                                   {"company_name_en", "Acme"}, {"company_domain", "acme.sa"}, {"telephone_no", "0112345678"},
                                   {"secondary_color", "#000"}, {"primary_color", "#f00"}, {"gradient_start_color", "#111"},
                                   {"gradient_end_color", "#222"}, {"logo_square_path", "sq.png"},
                                   {"logo_ar_local_path", "/tmp/ar.png"}, {"is_user_device", 1}, {"device_id", "dev-1"},
                                   {"device_name", "Till 1"}, {"vat_number", "300000000000003"}});
        };
        tenant(1, "t-1");
        tenant(2, "t-2");
        // The telephone and the district are left out on purpose; they have to appear as null in
        // the nested JSON and not be missing from it.
        file.insert("location", {{"id", 1}, {"location_id", 77}, {"name_ar", "الفرع"}, {"name_en", "Branch"},
                                 {"store_code", "S1"}, {"city_id", 3}, {"latitude", 24.7136}, {"longitude", 46.6753},
                                 {"street_id", 12}, {"is_active", 1}, {"type", "store"}, {"code", "LOC-1"},
                                 {"location_token", "location-secret"}, {"location_user_id", 9}, {"email", "b@acme.sa"},
                                 {"address_text", "Olaya St"}});
        file.insert("user", {{"id", 1}, {"user_id", 7}, {"name", "Noura"}, {"email", "n@acme.sa"}, {"token", "user-secret"}});
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    // Just the row with id 1 is left, and telephone_no has become company_telephone.
    EXPECT_EQ(file.rows("SELECT tenant_id, company_telephone, is_user_device, device_id, device_name, vat_number FROM tenant"),
              (Rows{{"t-1", "0112345678", "1", "dev-1", "Till 1", "300000000000003"}}));
    // Compared as text, so key order and number format count too. is_active 1 turns into true and
    // the coordinates keep their decimals, while the token, the location's user id and its email
    // stay out of the JSON.
    EXPECT_EQ(file.value("SELECT location_json FROM tenant"),
              QStringLiteral(R"({"id":77,"nameAr":"الفرع","nameEn":"Branch","storeCode":"S1","telephone":null,"cityId":3,)"
                             R"("latitude":24.7136,"longitude":46.6753,"districtId":null,"streetId":12,"isActive":true,)"
                             R"("type":"store","code":"LOC-1","addressText":"Olaya St"})"));
    EXPECT_EQ(file.rows("SELECT id, user_id, name, email FROM user"), (Rows{{"1", "7", "Noura", "n@acme.sa"}}));
    // The location also keeps its own row beside the nested copy, including the user id and email
    // that the JSON leaves out.
    EXPECT_EQ(file.rows("SELECT location_id, name_en, latitude, location_user_id, email, address_text FROM location"),
              (Rows{{"77", "Branch", "24.7136", "9", "b@acme.sa", "Olaya St"}}));
    // The old tokens went with their columns.
    const QByteArray bytes = fileAndWalBytes(device.dbPath());
    // Looks at raw bytes, because a value from a dropped column or table can outlive it in free
    // pages or the WAL.
    EXPECT_FALSE(bytes.contains("user-secret"));
    EXPECT_FALSE(bytes.contains("location-secret"));
}

TEST(MigrationData, Steps20To28CopyTheListedTenantAndUserColumns)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 19);
        // Two tenants again, but from version 19 on both must survive, unlike in step 19, which
        // keeps one.
        for (const char* id : {"t-1", "t-2"}) {
            file.insert("tenant", {{"tenant_id", id}, {"domain", "acme"}, {"company_name_ar", "أ"}, {"company_name_en", "A"},
                                   {"company_domain", "acme.sa"}, {"secondary_color", "#0"}, {"primary_color", "#1"},
                                   {"gradient_start_color", "#2"}, {"gradient_end_color", "#3"}, {"logo_square_path", "sq"},
                                   {"role", "manager"}, {"employe_id", "E-1"}, {"permission_json", "[\"pos.sell\"]"},
                                   {"logo_en_local_path", "/tmp/en.png"}, {"can_change_location", 1},
                                   {"location_json", "{\"id\":77}"}});
        }
        // Row 5, not 1: step 28 keeps the first row whatever its id.
        file.insert("user", {{"id", 5}, {"user_id", 7}, {"name", "Noura"}, {"phone_number", "0500"}, {"can_set_location", 1}});
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    // departments_json was not seeded and ends as an empty JSON array, not as NULL.
    EXPECT_EQ(file.rows("SELECT tenant_id, role, employe_id, permission_json, location_json, departments_json FROM tenant ORDER BY tenant_id"),
              (Rows{{"t-1", "manager", "E-1", "[\"pos.sell\"]", "{\"id\":77}", "[]"},
                    {"t-2", "manager", "E-1", "[\"pos.sell\"]", "{\"id\":77}", "[]"}}));
    // The user seeded with id 5 now has id 1, with its other values unchanged.
    EXPECT_EQ(file.rows("SELECT id, user_id, name, phone_number FROM user"), (Rows{{"1", "7", "Noura", "0500"}}));
    // Each entry is a table and a column joined by a dot. The old columns were filled above, so
    // this shows that a column holding data is dropped too.
    for (const char* gone : {"tenant.logo_en_local_path", "tenant.can_change_location", "user.can_set_location"}) {
        const QStringList parts = QString::fromLatin1(gone).split(u'.');
        EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2'").arg(parts[0], parts[1])), "0")
            << gone;
    }
}

TEST(MigrationData, Step27KeepsDepartmentsAndTheUserIdentity)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 26);
        // Both JSON columns hold real content here, so a step that rebuilt the table and fell back
        // on defaults would lose something visible.
        file.insert("tenant", {{"tenant_id", "t-1"}, {"domain", "acme"}, {"company_name_ar", "أ"}, {"company_name_en", "A"},
                               {"company_domain", "acme.sa"}, {"secondary_color", "#0"}, {"primary_color", "#1"},
                               {"gradient_start_color", "#2"}, {"gradient_end_color", "#3"}, {"logo_square_path", "sq"},
                               {"departments_json", R"([{"id":1,"name":"Sales","is_leader":true}])"},
                               {"user_json", R"({"user_id":7,"role":"manager"})"}, {"can_change_location", 0}});
    }
    device.openAndClose();
    RawFile file(device.dbPath());
    // The departments must not be reset to the empty array that a tenant without any gets. The
    // comparison is by text, so parsing and rewriting the JSON in another form would fail as well.
    EXPECT_EQ(file.rows("SELECT departments_json, user_json FROM tenant"),
              (Rows{{R"([{"id":1,"name":"Sales","is_leader":true}])", R"({"user_id":7,"role":"manager"})"}}));
}

TEST(MigrationData, Step33RenamesTheTenderReferenceUnlessBothColumnsExist)
{
    struct Case {
        const char* name;
        const char* prepare;
        // The reference columns to add to the common tender row; which of them exist depends on
        // the preparation.
        SeedRow references;
        Rows expected;
        bool tenderRefRemains;
    };
    // With both columns present the step neither renames nor copies: customer_ref keeps C-1, not
    // T-1, and tender_ref stays. A rename onto an existing column name would be an SQL error and
    // stop the upgrade.
    const std::vector<Case> cases{
        {"old name only", "", {{"tender_ref", "T-1"}}, {{"T-1"}}, false},
        {"both columns: nothing", "ALTER TABLE order_tenders ADD COLUMN customer_ref TEXT",
         {{"tender_ref", "T-1"}, {"customer_ref", "C-1"}}, {{"C-1"}}, true},
    };
    for (const Case& c : cases) {
        Device device;
        {
            VersionedFile file(device.dbPath(), 32);
            if (*c.prepare) {
                file.exec(QLatin1String(c.prepare));
            }
            SeedRow tender{{"id", 1}, {"order_id", 1}, {"method", "card"}, {"amount", 10.0}, {"status", "captured"}};
            // Added after the table has been prepared, since customer_ref exists only in the
            // second case.
            tender.insert(tender.end(), c.references.begin(), c.references.end());
            file.insert("order_tenders", tender);
        }
        device.openAndClose();
        RawFile file(device.dbPath());
        EXPECT_EQ(file.rows("SELECT customer_ref FROM order_tenders"), c.expected) << c.name;
        // Counts the old column by name: gone after the rename, still there when nothing was done.
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('order_tenders') WHERE name = 'tender_ref'"),
                  c.tenderRefRemains ? "1" : "0")
            << c.name;
    }
}

// Builds a signed document whose invoice uuid and number follow from its id, so rows differ even
// where unit and counter repeat. Id 10 gives inv-10 and INV-10.
SeedRow document(int id, const char* unit, int series, int icv, const char* fingerprint)
{
    SeedRow row{{"id", id},
                {"unit_key", unit},
                {"icv", icv},
                {"invoice_uuid", QStringLiteral("inv-%1").arg(id)},
                {"invoice_number", QStringLiteral("INV-%1").arg(id)},
                {"document_type", "simplified_invoice"},
                {"pih", "P"},
                {"invoice_hash", "H"},
                {"signature", "S"},
                {"qr_tlv_base64", "Q"},
                {"signed_xml_base64", "X"},
                {"issued_at_utc", 1700000000},
                {"certificate_fingerprint", fingerprint}};
    // Series 0 leaves the column out, for tables that don't have it yet; naming it there would
    // make the insert fail.
    if (series > 0) {
        row.emplace_back("icv_series", series);
    }
    return row;
}

// Derives the tenant from the key, so U1 belongs to t-U1 and no two units share a tenant. The
// fingerprint column is named even for NULL, so the table must already have it.
SeedRow unit(const char* key, const db::SqlValue& fingerprint)
{
    return {{"tenant_id", QString(QStringLiteral("t-") + QLatin1String(key))}, {"environment", "simulation"}, {"unit_key", key},
            {"state", "ready"}, {"pending_action", "none"}, {"series_certificate_fingerprint", fingerprint}};
}

TEST(MigrationData, Step42KeepsDocumentIdsAndTakesTheLatestSeriesFingerprint)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 41);
        // Documents as step 38 made them when it ran on a file: with series.
        file.exec(QStringLiteral("DROP TABLE zatca_documents; ") + createCurrent("zatca_documents"));
        // The version 41 layout lacks this column, and the units below name it. Step 42 therefore
        // meets a file in which its column already exists.
        file.exec("ALTER TABLE zatca_egs ADD COLUMN series_certificate_fingerprint TEXT");
        file.insert("zatca_documents", document(10, "U1", 1, 1, "FP-1a"));
        file.insert("zatca_documents", document(11, "U1", 1, 2, "FP-1b"));
        // Id 20 has the higher counter of series 2, while the larger id 21 has the lower one.
        // Picking the latest document by id would give the wrong fingerprint.
        file.insert("zatca_documents", document(20, "U1", 2, 2, "FP-2b"));
        file.insert("zatca_documents", document(21, "U1", 2, 1, "FP-2a"));
        file.insert("zatca_documents", document(30, "U3", 1, 1, "FP-3"));
        // Deleting the row leaves the table's id counter at 30 while the highest remaining id is
        // 21, so a counter worked out afresh from the rows would differ.
        file.exec("DELETE FROM zatca_documents WHERE id = 30");
        file.insert("zatca_egs", unit("U1", db::SqlValue()));
        file.insert("zatca_egs", unit("U2", db::SqlValue()));
        // This unit has a fingerprint already and no documents; the step must leave it alone.
        file.insert("zatca_egs", unit("U4", "FP-kept"));
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    // Ids and series come through as they were. Numbering the rows again would change 20 and 21.
    EXPECT_EQ(file.rows("SELECT id, icv_series, icv FROM zatca_documents ORDER BY id"),
              (Rows{{"10", "1", "1"}, {"11", "1", "2"}, {"20", "2", "2"}, {"21", "2", "1"}}));
    // For U1 series 2 beats series 1, and within it counter 2 beats counter 1, which gives FP-2b.
    // U2 has no documents to take one from and stays NULL.
    EXPECT_EQ(file.rows("SELECT unit_key, series_certificate_fingerprint FROM zatca_egs ORDER BY unit_key"),
              (Rows{{"U1", "FP-2b"}, {"U2", "NULL"}, {"U4", "FP-kept"}}));
    // A document id once handed out is not handed out again.
    EXPECT_EQ(file.value("SELECT seq FROM sqlite_sequence WHERE name = 'zatca_documents'"), "30");
    // Rebuilding a table in SQLite drops its indexes with the old one, so the index has to be made
    // again.
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_schema WHERE name = 'zatca_documents_order_uuid'"), "1");
}

TEST(MigrationData, Step42GivesDocumentsWithoutSeriesTheFirstAndTheSeriesKey)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 41);
        // Series 0 keeps icv_series out of the insert, because the plain version 41 table has no
        // such column.
        file.insert("zatca_documents", document(1, "U1", 0, 1, "FP-a"));
        file.insert("zatca_documents", document(2, "U1", 0, 2, "FP-b"));
        // Written out instead of using unit(), which names the fingerprint column that this table
        // lacks.
        file.insert("zatca_egs", {{"tenant_id", "t-1"}, {"environment", "simulation"}, {"unit_key", "U1"},
                                  {"state", "ready"}, {"pending_action", "none"}});
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    EXPECT_EQ(file.rows("SELECT id, icv_series, icv FROM zatca_documents ORDER BY id"), (Rows{{"1", "1", "1"}, {"2", "1", "2"}}));
    // Both documents land in series 1, so the higher counter, 2, decides and its fingerprint is
    // taken.
    EXPECT_EQ(file.value("SELECT series_certificate_fingerprint FROM zatca_egs"), "FP-b");
    // The same counter again in a second series is now allowed.
    file.exec(QStringLiteral("INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, "
                             "document_type, pih, invoice_hash, signature, qr_tlv_base64, signed_xml_base64, "
                             "issued_at_utc, certificate_fingerprint) VALUES ('U1', 2, 1, 'x', 'x', 'x', 'x', 'x', "
                             "'x', 'x', 'x', 0, 'x')"));
    // The third row was accepted although U1 already had counter 1 in series 1, so the unique key
    // now includes the series.
    EXPECT_EQ(file.value("SELECT count(*) FROM zatca_documents"), "3");
}

TEST(MigrationData, Step44FindsItsTablesPresentAndChangesNothing)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 43);
        // These tables come from the current schema, so step 44 finds them in their final form and
        // must not create them a second time.
        for (const char* table : {"pos_returns", "pos_return_lines", "pos_return_refunds"}) {
            file.exec(createCurrent(table));
        }
        // Just one of the two indexes is made here. The step has to accept this one and add the
        // other.
        file.exec("CREATE INDEX pos_returns_order_uuid ON pos_returns (order_uuid)");
        file.insert("pos_returns", {{"id", 3}, {"uuid", "r-1"}, {"order_uuid", "o-1"}, {"original_invoice_uuid", "i-1"},
                                    {"original_invoice_number", "INV-1"}, {"credit_note_number", "CN-1"},
                                    {"reason", "damaged"}, {"pos_session_id", 5}, {"subtotal", 10.0},
                                    {"discount_amount", 0.0}, {"taxable_amount", 10.0}, {"tax_amount", 1.5},
                                    {"total_price", 11.5}, {"completed_at", 1700000000}});
        file.insert("pos_return_refunds", {{"return_id", 3}, {"method", "cash"}, {"amount", 11.5}});
    }
    // Taken before the opening and compared afterwards, which covers the stored rows without
    // naming each column. A table dropped and made anew would lose the return and its refund.
    const QStringList before = dumpData(device.dbPath());
    device.openAndClose();
    EXPECT_EQ(dumpData(device.dbPath()), before);
    RawFile file(device.dbPath());
    // One index was there before and two are now, so the missing one was added even though the
    // tables existed.
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'pos_returns_%' AND type = 'index'"), "2");
}

} // namespace
