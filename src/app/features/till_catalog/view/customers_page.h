#pragma once

// The customers page: the tenant's customers as the device knows them,
// searched by name, e-mail or phone (locally at once, on the back-end after
// a pause), and the way to add one. Customer rows are a model and one
// painted card delegate, so a list of tens of thousands costs only the rows
// on screen.

#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/view/till_catalog_services.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QHBoxLayout;

namespace zarvo {

class AppActionButton;
class AppPageScaffold;
class AppSearchBar;

class CustomersModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setCustomers(const PosCustomerList& customers);
    [[nodiscard]] const PosCustomerEntity& customer(int row) const { return m_customers[size_t(row)]; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    PosCustomerList m_customers;
};

// One customer, as the kit's line tile draws it: an avatar, the full name,
// the e-mail under it (when there is one) and the phone at the end in the
// primary colour. Not tappable.
class CustomerCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kHeight = 64;
    static constexpr int kGap = 12;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CustomersPage : public QWidget {
    Q_OBJECT
public:
    // `prefill`: the command palette's query, searched at once.
    CustomersPage(TillCatalogServices services, std::optional<QString> prefill = std::nullopt,
                  std::function<void()> onBack = {}, QWidget* parent = nullptr);
    ~CustomersPage() override;

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QListView* list() const { return m_list; }
    [[nodiscard]] CustomersModel* model() const { return m_model; }
    [[nodiscard]] AppActionButton* addButton() const { return m_add; }
    [[nodiscard]] QWidget* floatingAddButton() const;
    [[nodiscard]] bool isCompact() const;
    enum class Shown { list, spinner, loading, empty };
    [[nodiscard]] Shown shown() const;
    [[nodiscard]] bool showsMoreSpinner() const;

    // The add-customer modal with the page's submit.
    void openAddCustomer();
    // What the add modal's form hands back for these values.
    QCoro::Task<std::optional<QString>> submitNewCustomer(QString phone, QString firstName, QString lastName, QString email);
    static constexpr std::chrono::seconds kCreateGuard{30};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void onSearchChanged(const QString& text);
    void placeToolbar();

    TillCatalogServices m_services;
    std::function<void()> m_onBack;
    bool m_bootstrapping = false;
    std::shared_ptr<LiveFeed<QString>> m_phase;
    bool m_toolbarWide = false;

    AppPageScaffold* m_scaffold = nullptr;
    QWidget* m_toolbar = nullptr;
    QHBoxLayout* m_toolbarRow = nullptr;
    AppSearchBar* m_search = nullptr;
    AppActionButton* m_add = nullptr;
    QPointer<QWidget> m_fab;
    QStackedWidget* m_stack = nullptr;
    QListView* m_list = nullptr;
    CustomersModel* m_model = nullptr;
    QWidget* m_more = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace zarvo
