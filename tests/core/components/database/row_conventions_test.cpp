// The conventions every row record and companion follow: how values are
// stored and read back, the integrity check, column maps, mapping with a
// table prefix, equality, and the text and JSON forms.

#include "database_fixture.h"

#include "core/components/database/executor/database_errors.h"

#include <ctime>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The trailing Z in the text makes the result a UTC time, which matters where equality and
// printing tell UTC from local. The format with milliseconds keeps fractions such as .999.
QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

PosSessionsCompanion sessionWithCredentials()
{
    PosSessionsCompanion session = PosSessionsCompanion::insert(utc("2026-01-01T08:00:00Z"), QStringLiteral("open"));
    session.id = 41;
    // Placeholders, not credentials.
    session.personalAccessToken = QStringLiteral("placeholder-access-value");
    // Assigning nullopt makes the member present with NULL, which is not the same as leaving it
    // absent. The masking test needs one credential with a value and one that is NULL.
    session.nearpayJwt = std::nullopt;
    return session;
}

} // namespace

class RowConventionsTest : public DatabaseTest {
protected:
    // Runs once, before the first test of the suite. The variable applies to the whole process,
    // and tzset() makes the C library read it again in case an earlier zone was already loaded.
    static void SetUpTestSuite()
    {
        // Local time is part of what these tests print; pin it (no DST in Riyadh).
        qputenv("TZ", "Asia/Riyadh");
        tzset();
    }
};

// The times before 1970 tell rounding down from cutting off the fraction: half a second before the
// epoch is -0.5, which must be stored as -1 and not 0, and -1.999 must become -2.
TEST_F(RowConventionsTest, DateTimesAreStoredAsWholeSecondsRoundedDownAndReadAsLocalTime)
{
    const struct {
        const char* written;
        qint64 storedSeconds;
    } cases[] = {
        {"2024-05-01T10:15:30.999Z", 1714558530},
        {"2024-05-01T10:15:30.000Z", 1714558530},
        {"1969-12-31T23:59:59.500Z", -1},
        {"1969-12-31T23:59:58.001Z", -2},
        {"1970-01-01T00:00:00.000Z", 0},
    };
    for (const auto& c : cases) {
        SyncStateCompanion state;
        state.id = 1;
        state.lastPullAt = utc(c.written);
        // Each case replaces the row with id 1, so the table holds one row and the unfiltered
        // SELECT below finds the current case.
        run(db().insert(state, db::InsertMode::replace));

        // Reads the raw number first, then the mapped row. A writing error and a reading error
        // that cancel each other out would otherwise go unnoticed.
        const auto stored = run(db().select(db::Statement("SELECT last_pull_at FROM sync_state WHERE id = 1")));
        EXPECT_EQ(stored.at(0, 0), db::SqlValue(c.storedSeconds)) << c.written;
        const auto row = run(db().selectFirst<SyncStateData>(db::Statement("SELECT * FROM sync_state")));
        // Stops the test here if the row or its time is missing, because the next lines
        // dereference both.
        ASSERT_TRUE(row && row->lastPullAt) << c.written;
        EXPECT_EQ(row->lastPullAt->toSecsSinceEpoch(), c.storedSeconds) << c.written;
        EXPECT_EQ(row->lastPullAt->time().msec(), 0) << c.written;
        EXPECT_EQ(row->lastPullAt->timeSpec(), Qt::LocalTime) << c.written;
    }
}

TEST_F(RowConventionsTest, BooleansReadFalseOnlyForZero)
{
    // A file written by another tool may hold values the CHECK would refuse.
    run(db().execute(db::Statement("PRAGMA ignore_check_constraints = ON")));
    // Stores 2, which is neither true nor false. It must read as true, since anything but 0 counts
    // as true.
    run(db().execute(db::Statement(
        "INSERT INTO location (location_id, name_ar, name_en, is_active, code) VALUES (5, 'فرع', 'Branch', 2, 'B5')")));
    run(db().execute(db::Statement("PRAGMA ignore_check_constraints = OFF")));
    EXPECT_TRUE(run(db().selectAll<LocationData>()).at(0).isActive);

    // A companion with one present member updates that column alone. The id is the row's own key,
    // 1 for the first row, and not the location_id of 5.
    LocationCompanion inactive;
    inactive.isActive = false;
    run(db().update(inactive, QStringLiteral("id = 1")));
    EXPECT_FALSE(run(db().selectAll<LocationData>()).at(0).isActive);
    EXPECT_EQ(run(db().select(db::Statement("SELECT is_active FROM location"))).at(0, 0), db::SqlValue(0));
}

// Four required fields are absent and each must be named. The email is a present NULL but is not
// reported, because that column accepts NULL.
TEST_F(RowConventionsTest, AnInsertLackingRequiredColumnsFailsBeforeAnySqlAndNamesEachField)
{
    LocationCompanion incomplete;
    incomplete.nameEn = QStringLiteral("Olaya");
    incomplete.email = std::nullopt;

    const QString text = errorText([&] { run(db().insert(incomplete)); });

    EXPECT_EQ(text, QStringLiteral("Sorry, LocationCompanion(id: Value.absent(), locationId: Value.absent(), nameAr: "
                                   "Value.absent(), nameEn: Value(Olaya), storeCode: Value.absent(), telephone: "
                                   "Value.absent(), cityId: Value.absent(), latitude: Value.absent(), longitude: "
                                   "Value.absent(), districtId: Value.absent(), streetId: Value.absent(), isActive: "
                                   "Value.absent(), type: Value.absent(), code: Value.absent(), locationUserId: "
                                   "Value.absent(), email: Value(null), addressText: Value.absent(), updatedAt: "
                                   "Value.absent()) cannot be used for that because: \n"
                                   "• locationId: This value was required, but isn't present\n"
                                   "• nameAr: This value was required, but isn't present\n"
                                   "• isActive: This value was required, but isn't present\n"
                                   "• code: This value was required, but isn't present\n"));
    // This has to come before the selectAll() below, which opens the file itself.
    EXPECT_FALSE(db().isOpen()) << "the check runs before any statement, so nothing opened the file";
    EXPECT_TRUE(run(db().selectAll<LocationData>()).empty());

    // The same companion is a valid update: an update needs no required column.
    EXPECT_EQ(run(db().update(incomplete, QStringLiteral("id = 1"))), 0);
}

// All required fields are given and then one is set to a present NULL. Unlike a missing field,
// which an update allows, this is refused by insert, update and upsert alike.
TEST_F(RowConventionsTest, APresentNullInANotNullColumnFailsOnInsertAndOnUpdate)
{
    CustomersCompanion customer = CustomersCompanion::insert(QStringLiteral("c-uuid-1"), QStringLiteral("g-1"),
                                                             QStringLiteral("Sara"), QStringLiteral("0500000000"));
    customer.isActive = std::nullopt;
    const QString reason = QStringLiteral(
        "• isActive: This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.\n");

    // Compares the end of the message only, since the text before it prints the whole companion.
    EXPECT_TRUE(errorText([&] { run(db().insert(customer)); }).endsWith(reason));
    EXPECT_TRUE(errorText([&] { run(db().update(customer, QStringLiteral("id = 1"))); }).endsWith(reason));
    EXPECT_THROW(run(db().insertOnConflictUpdate(customer)), db::InvalidDataException);
}

TEST_F(RowConventionsTest, ColumnMapsOfRowsDropNullsWhileCompanionsKeepPresentNulls)
{
    PosReturnRefund refund;
    refund.id = 3;
    refund.returnId = 9;
    refund.method = QStringLiteral("card");
    refund.amount = 12.5;
    QStringList rowColumns;
    // Kept in a variable while the loop runs. If entries() returns a reference, calling it on a
    // temporary map would leave the loop reading a destroyed object.
    const db::ColumnMap rowMap = refund.toColumns();
    for (const db::ColumnValue& entry : rowMap.entries()) {
        rowColumns << PosReturnRefund::tableInfo().column(entry.column).sqlName();
    }
    // The refund's other fields are unset optionals and do not appear, so a NULL cannot be written
    // through a row's own column map.
    EXPECT_EQ(rowColumns, (QStringList{"id", "return_id", "method", "amount"}));

    PosReturnRefundsCompanion companion;
    companion.source = std::nullopt;
    companion.amount = 1.0;
    const db::ColumnMap map = companion.toColumns();
    // Checks the size before indexing. The two entries are the NULL source, kept because it was
    // assigned, and the amount.
    ASSERT_EQ(map.size(), 2);
    EXPECT_TRUE(map.entries()[0].value.isNull());
    EXPECT_EQ(map.entries()[1].value, db::SqlValue(1.0));
}

TEST_F(RowConventionsTest, RowsAreReadByColumnNameWithAnOptionalTablePrefix)
{
    run(db().insert(UserCompanion::insert(7, QStringLiteral("Noura"))));
    QStringList prefixed;
    // Builds aliases such as "u.name", where the dot is part of the quoted column name, as a query
    // joining several tables would use.
    for (const db::ColumnSpec& column : UserData::tableInfo().columns()) {
        prefixed << db::quoted(column.sqlName()) + QStringLiteral(" AS \"u.") + column.sqlName() + u'"';
    }
    // The extra column called plain "name" holds 'noise'. A mapper that ignored its prefix would
    // pick that up in place of "Noura".
    const auto joined = run(db().select(db::Statement(QStringLiteral("SELECT 'noise' AS name, ") + prefixed.join(QStringLiteral(", "))
                                                      + QStringLiteral(" FROM user"))));
    const UserData viaPrefix = db().user().map(joined.row(0), QStringLiteral("u"));
    const UserData plain = run(db().selectAll<UserData>()).at(0);

    EXPECT_EQ(viaPrefix, plain);
    EXPECT_EQ(viaPrefix.name, QStringLiteral("Noura"));
    // No column starts with "x.", so a required field has no value. Mapping must throw and not
    // return a half-filled row.
    EXPECT_THROW((void)db().user().map(joined.row(0), QStringLiteral("x")), db::MappingException)
        << "a missing NOT NULL column is a mapping error";
}

TEST_F(RowConventionsTest, StoredValuesThatDoNotFitTheirColumnAreMappingErrors)
{
    // SQLite keeps text that is not a number as text even in an integer column, so the insert
    // succeeds and the problem first appears when the row is mapped.
    run(db().execute(db::Statement("INSERT INTO function_types (id, entity, key, order_index) VALUES (1, 'item', 'drug', 'three')")));
    EXPECT_THROW(run(db().selectAll<FunctionType>()), db::MappingException);

    const auto nullName = run(db().select(db::Statement("SELECT 1 AS id, NULL AS name")));
    EXPECT_THROW(Category::fromRow(nullName.row(0)), db::MappingException);

    // A real in an integer column is truncated toward zero; a decimal text is parsed.
    const auto loose = run(db().select(db::Statement("SELECT -7.9 AS id, 'a' AS entity, 'b' AS key, '12' AS order_index")));
    // The id -7.9 becomes -7, not -8: plain numbers are cut toward zero, while date-times are
    // rounded down. The text '12' becomes the number 12.
    const FunctionType type = FunctionType::fromRow(loose.row(0));
    EXPECT_EQ(type.id, -7);
    EXPECT_EQ(type.orderIndex, 12);
}

TEST_F(RowConventionsTest, EqualityComparesEveryFieldAndTheUtcKindOfDateTimes)
{
    const QDateTime instant = utc("2024-05-01T10:15:30.250Z");
    SyncStateData a;
    a.id = 1;
    a.lastCursor = QStringLiteral("c9");
    a.lastPullAt = instant;
    // Equal rows must also hash alike, or they could not be used as keys in a QHash or QSet.
    SyncStateData b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    b.lastPullAt = instant.toLocalTime();
    EXPECT_NE(a, b) << "same instant, but one is UTC and the other local";
    b.lastPullAt = instant;
    b.lastCursor = std::nullopt;
    EXPECT_NE(a, b);

    PosReturnRefund nan;
    nan.method = QStringLiteral("cash");
    // NaN is not equal to itself, and the row's comparison keeps that rule, so a row holding NaN
    // differs even from itself.
    nan.amount = std::nan("");
    EXPECT_NE(nan, nan);

    SyncStateCompanion c1;
    c1.lastCursor = QStringLiteral("c9");
    SyncStateCompanion c2 = c1;
    EXPECT_EQ(c1, c2);
    // Changes lastPushAt from absent to a present NULL. The two must differ because one leaves the
    // column alone in an update and the other writes NULL.
    c2.lastPushAt = std::nullopt;
    EXPECT_NE(c1, c2) << "a present NULL is not an absent member";
}

TEST_F(RowConventionsTest, TextFormsListEveryFieldInColumnOrder)
{
    // A local time with milliseconds. It prints as 13:45:07.250 without a suffix, while the UTC
    // time further down ends in Z.
    const QDateTime local = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7, 250), Qt::LocalTime);
    UserData user;
    user.id = 1;
    user.userId = 7;
    user.name = QStringLiteral("Noura");
    user.phoneNumber = QStringLiteral("+966500000000");
    user.updatedAt = local;
    EXPECT_EQ(user.toString(), QStringLiteral("UserData(id: 1, userId: 7, name: Noura, email: null, phoneNumber: "
                                              "+966500000000, updatedAt: 2024-05-01 13:45:07.250)"));

    CategoryItem link;
    link.categoryId = 3;
    link.itemId = 17;
    EXPECT_EQ(link.toString(), QStringLiteral("CategoryItem(categoryId: 3, itemId: 17)"));
    // The companion has a rowid member that the row type lacks, and the text form lists it even
    // when it is absent.
    CategoryItemsCompanion linkCompanion = CategoryItemsCompanion::insert(3, 17);
    EXPECT_EQ(linkCompanion.toString(),
              QStringLiteral("CategoryItemsCompanion(categoryId: Value(3), itemId: Value(17), rowid: Value.absent())"));

    DatasetSyncProgressCompanion progress = DatasetSyncProgressCompanion::insert(QStringLiteral("items"));
    progress.isComplete = true;
    progress.updatedAt = utc("2024-05-01T10:15:30.000Z");
    EXPECT_EQ(progress.toString(),
              QStringLiteral("DatasetSyncProgressCompanion(datasetName: Value(items), lastCursor: Value.absent(), "
                             "totalRecords: Value.absent(), downloadedRecords: Value.absent(), isComplete: Value(true), "
                             "updatedAt: Value(2024-05-01 10:15:30.000Z), rowid: Value.absent())"));

    // A whole number keeps ".0", so 10 prints as "10.0". Very large and very small values switch
    // to an exponent: 123456789012345680000 and 0.000001 are still written out, while 1e21 and
    // 1.5e-7 are not.
    const struct {
        double value;
        const char* text;
    } reals[] = {{10, "10.0"}, {0.1, "0.1"}, {-0.5, "-0.5"}, {31.05, "31.05"}, {1e21, "1e+21"},
                 {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"}, {123456789012345680000.0, "123456789012345680000.0"}};
    for (const auto& r : reals) {
        EXPECT_EQ(db::textOf(r.value), QString::fromLatin1(r.text)) << r.text;
    }
}

TEST_F(RowConventionsTest, JsonFormsUseFieldNamesAndMillisecondsSinceTheEpoch)
{
    ZatcaDocumentAck ack;
    ack.id = 4;
    ack.invoiceUuid = QStringLiteral("0b4c3c1e-7d0a-4a44-9b0e-3f1f0e8c2a11");
    ack.accepted = true;
    ack.retryable = false;
    ack.reportingStatus = QStringLiteral("accepted");
    ack.nextIcvExpected = 12;
    ack.attempts = 1;
    ack.lastAttemptAt = utc("2024-05-01T10:15:30.000Z");
    // One second before the epoch must come out as -1000, which shows that milliseconds keep their
    // sign.
    ack.updatedAt = utc("1969-12-31T23:59:59.000Z");
    // Compares the whole text, so field order counts as well. Unset fields such as code and
    // message are written as null and not left out.
    EXPECT_EQ(ack.toJson().dump(),
              R"({"id":4,"invoiceUuid":"0b4c3c1e-7d0a-4a44-9b0e-3f1f0e8c2a11","accepted":true,"code":null,)"
              R"("message":null,"retryable":false,"reportingStatus":"accepted","nextIcvExpected":12,"attempts":1,)"
              R"("lastAttemptAt":1714558530000,"updatedAt":-1000})");

    Order order;
    order.id = -3;
    order.uuid = QStringLiteral("draft-1");
    order.status = QStringLiteral("draft");
    order.qrCodeData = QStringLiteral("AQ==");
    EXPECT_EQ(order.toJson()["qrCodeData"], "AQ==") << "keyed by field name, not by pos_order_qr_code";
    // The order has few fields set, yet the JSON has a key for each of its 44 columns.
    EXPECT_EQ(order.toJson().size(), size_t(44));
}

TEST_F(RowConventionsTest, TillSessionCredentialsAreMaskedInTextAndJsonForms)
{
    const PosSessionsCompanion companion = sessionWithCredentials();
    // Stores the session and reads it back, so the check covers a row mapped from the database as
    // well as the companion it came from.
    run(db().insert(companion));
    const PosSession session = run(db().selectAll<PosSession>()).at(0);

    EXPECT_EQ(session.personalAccessToken, QStringLiteral("placeholder-access-value")) << "the row itself keeps the value";
    for (const QString& text : {session.toString(), companion.toString(), QString::fromStdString(session.toJson().dump())}) {
        EXPECT_FALSE(text.contains(QStringLiteral("placeholder-access-value"))) << text.toStdString();
    }
    // A NULL credential prints as null and not as ***, so the text still shows whether a value is
    // there.
    EXPECT_TRUE(session.toString().contains(QStringLiteral("personalAccessToken: ***, nearpayJwt: null")));
    EXPECT_TRUE(companion.toString().contains(QStringLiteral("personalAccessToken: Value(***), nearpayJwt: Value(null)")));
    EXPECT_EQ(session.toJson()["personalAccessToken"], "***");
    EXPECT_TRUE(session.toJson()["nearpayJwt"].is_null());
}

TEST_F(RowConventionsTest, ARowBecomesACompanionWithEveryMemberPresent)
{
    Order order;
    order.id = -3;
    order.uuid = QStringLiteral("draft-1");
    order.status = QStringLiteral("draft");
    const OrdersCompanion companion = order.toCompanion();
    // Counts 44 although most fields were never set: toCompanion() turns an empty field into a
    // present NULL, whereas the row's own toColumns() would drop it.
    EXPECT_EQ(companion.toColumns().size(), 44);
    EXPECT_TRUE(companion.note.isNull());
    EXPECT_EQ(companion.uuid.value(), QStringLiteral("draft-1"));

    run(db().insert(OrdersCompanion::insert(QStringLiteral("draft-1"), QStringLiteral("draft"))));
    // Gives the note a value first, so that the update has something to clear; a note that was
    // already NULL would prove nothing.
    run(db().execute(db::Statement("UPDATE orders SET note = 'wrap it'")));
    OrdersCompanion rewrite = companion;
    // Makes the id absent again. Left as it was, the update would also write -3 over the stored
    // row's key. The row is found by its uuid instead.
    rewrite.id = db::Value<qint64>();
    run(db().update(rewrite, QStringLiteral("uuid = ?"), {QStringLiteral("draft-1")}));
    EXPECT_FALSE(run(db().selectAll<Order>()).at(0).note.has_value()) << "a present NULL writes NULL";
}
