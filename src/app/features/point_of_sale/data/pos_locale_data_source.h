#pragma once

#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/typed/watched_query.h"
#include "features/point_of_sale/domain/entities/catalog_entities.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class AppDatabase;

// A live list of items that never shows a type the tenant hides from the
// till: each new set of hidden types replaces the item query (a set equal to
// the current one is dropped), and only the newest query's results pass.
class PosItemsStream : public QObject {
    Q_OBJECT
public:
    using QueryFor = std::function<Watch<std::vector<Item>>(const QSet<QString>& hiddenTypes)>;

    PosItemsStream(Watch<QSet<QString>> hiddenTypes, QueryFor queryFor);

    // Values from now on while `context` lives.
    void listen(QObject* context, std::function<void(const std::vector<PosItemEntity>&)> onValue,
                std::function<void(const LoggedError&)> onError = {});
    // Item queries made so far (one per distinct hidden set).
    [[nodiscard]] int queriesMade() const { return m_queriesMade; }

Q_SIGNALS:
    void itemsChanged(const std::vector<zarvo::PosItemEntity>& items);
    void failed(const zarvo::LoggedError& error);

private:
    void onHiddenTypes(const QSet<QString>& hidden);

    Watch<QSet<QString>> m_hiddenTypes;
    QueryFor m_queryFor;
    std::optional<QSet<QString>> m_current;
    // The current item query (a watch lives as long as it is held) and the
    // context its results are delivered in.
    std::optional<Watch<std::vector<Item>>> m_query;
    std::unique_ptr<QObject> m_queryContext;
    bool m_started = false;
    int m_queriesMade = 0;
};

// The till's catalogue, read only from the device's database.
class POSLocaleDataSource {
public:
    explicit POSLocaleDataSource(AppDatabase& database) : m_database(database) {}

    [[nodiscard]] Watch<std::vector<PosCategoryEntity>> watchRootCategories();
    [[nodiscard]] Watch<std::vector<PosCategoryEntity>> watchSubcategories(qint64 categoryId);
    [[nodiscard]] std::shared_ptr<PosItemsStream> watchItemsByCategory(std::optional<qint64> categoryId);
    [[nodiscard]] std::shared_ptr<PosItemsStream> searchItems(QString text);
    [[nodiscard]] std::shared_ptr<PosItemsStream> searchItemsInCategory(QString text, qint64 categoryId);
    // Inactive items included; hidden types never.
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code);

private:
    AppDatabase& m_database;
};

} // namespace zarvo
