/*
 * Stores function types and derives from them the keys of the item types hidden from the till. The
 * one-off read and the watch share one query and one derivation, hiddenTypesOf, so they agree on
 * what is hidden. Reads and writes go through the executor and so join a caller's transaction,
 * while the watch runs on the database itself.
 */
#include "core/components/database/daos/function_types_dao.h"

#include "core/components/database/app_database.h"
#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"

namespace zarvo {

namespace {

const QString kItemTypes = QStringLiteral("SELECT * FROM function_types WHERE entity = 'item'");

} // namespace

ItemFunctionFeatures FunctionTypesDao::itemFeaturesOf(const FunctionType& functionType)
{
    // Absent or empty text is an ordinary case, so it returns before the parser could throw and
    // fill the log.
    if (!functionType.featuresJson || functionType.featuresJson->isEmpty()) {
        return ItemFunctionFeatures::empty();
    }
    try {
        const Json json = json_reader::parse(functionType.featuresJson->toStdString());
        if (!json.is_object()) {
            return ItemFunctionFeatures::empty();
        }
        return ItemFunctionFeatures::fromMap(json);
    } catch (const std::exception& error) {
        // Malformed JSON and a single mistyped field both end here, and the whole record is
        // dropped. A type with is_available_for_pos false and a number under "stocked" therefore
        // counts as visible.
        logger().info(QStringLiteral("Function type ") + QString::number(functionType.id)
                      + QStringLiteral(": its features do not decode, none are used: ") + QString::fromUtf8(error.what()));
        return ItemFunctionFeatures::empty();
    }
}

QSet<QString> FunctionTypesDao::hiddenTypesOf(const std::vector<FunctionType>& itemTypes)
{
    QSet<QString> hidden;
    for (const FunctionType& type : itemTypes) {
        // An absent optional does not equal false, so only an explicit false hides the type.
        // Writing this as a plain negation would also hide types that never mention the flag.
        if (itemFeaturesOf(type).isAvailableForPos == false) {
            hidden.insert(type.key);
        }
    }
    return hidden;
}

QCoro::Task<qint64> FunctionTypesDao::upsert(FunctionTypesCompanion functionType)
{
    const std::optional<qint64> id = functionType.id.get();
    const db::ExecuteResult result = co_await executor().execute(db::upsertStatementFor(functionType));
    // An update leaves SQLite's last insert id alone; the key is the id given.
    co_return id ? *id : result.lastInsertRowId;
}

QCoro::Task<qint64> FunctionTypesDao::deleteById(qint64 id)
{
    co_return co_await executor().deleteWhere<FunctionType>(QStringLiteral("id = ?"), {id});
}

QCoro::Task<void> FunctionTypesDao::replaceAll(std::vector<FunctionTypesCompanion> functionTypes)
{
    db::Batch inserts;
    inserts.reserve(functionTypes.size());
    for (const FunctionTypesCompanion& functionType : functionTypes) {
        inserts.insert(functionType);
    }
    // The batch is captured by reference, which holds because this coroutine's frame stays alive
    // while it awaits the transaction. The delete has to run first, since a plain insert of an id
    // still stored would fail.
    co_await executor().transaction([&inserts](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.deleteWhere<FunctionType>();
        co_await tx.batch(std::move(inserts));
    });
}

QCoro::Task<std::vector<FunctionType>> FunctionTypesDao::byEntity()
{
    co_return co_await executor().selectRows<FunctionType>(db::Statement(kItemTypes));
}

QCoro::Task<std::optional<FunctionType>> FunctionTypesDao::option(QString key)
{
    co_return co_await executor().selectFirst<FunctionType>(db::Statement(
        QStringLiteral("SELECT * FROM function_types WHERE entity = 'location' AND key = ? LIMIT 1"), {std::move(key)}));
}

QCoro::Task<QSet<QString>> FunctionTypesDao::hiddenItemTypes()
{
    const std::vector<FunctionType> itemTypes = co_await byEntity();
    co_return hiddenTypesOf(itemTypes);
}

Watch<QSet<QString>> FunctionTypesDao::watchHiddenItemTypes()
{
    // The set is worked out afresh from the full result on each run, so a type whose flag turns
    // true drops out again.
    return database().watch<QSet<QString>>(
        db::Statement(kItemTypes),
        [](const db::QueryResult& result) { return hiddenTypesOf(db::mapRows<FunctionType>(result)); },
        {QStringLiteral("function_types")});
}

} // namespace zarvo
