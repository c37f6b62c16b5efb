#pragma once

// Adding stock: the source location's catalogue searched by name, SKU or
// barcode, each item a tile that opens a panel with a quantity and "Add to
// inventory". A panel hears only the outcome of the add it sent (each add
// has its own request id), shows a refusal in place with the quantity kept,
// and sends nothing while its add is under way, so a double press adds once.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppSearchBar;
class InventoryBloc;
class KitLabel;
class QuantityStepper;
struct InventoryItemEntity;

// One item's quantity and add button.
class AddProductInlinePanel : public QWidget {
    Q_OBJECT
public:
    // The largest quantity one add takes.
    static constexpr int kMaxQuantity = 1 << 30;

    AddProductInlinePanel(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, std::function<void(qint64)> onCompleted,
                          QWidget* parent = nullptr);
    ~AddProductInlinePanel() override;

    [[nodiscard]] QuantityStepper* stepper() const { return m_stepper; }
    [[nodiscard]] AppActionButton* addButton() const { return m_add; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] int quantity() const { return m_quantity; }
    [[nodiscard]] bool isSubmitting() const { return m_request != 0; }
    void setQuantity(int quantity);
    void submit();

private:
    void onState();
    void showError(const QString& text);
    void relabel();

    std::shared_ptr<InventoryBloc> m_bloc;
    qint64 m_itemId;
    std::function<void(qint64)> m_onCompleted;
    QuantityStepper* m_stepper = nullptr;
    AppActionButton* m_add = nullptr;
    KitLabel* m_error = nullptr;
    int m_quantity = 1;
    // The add under way (0: none).
    quint64 m_request = 0;
};

// One catalogue item: its name, identifiers, price and stock, and, once
// opened, its panel.
class AddProductTile : public QWidget {
    Q_OBJECT
public:
    AddProductTile(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, QWidget* parent = nullptr);
    // The row the catalogue shows for the item now.
    void setItem(const InventoryItemEntity& item, bool isAdding);
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_panel != nullptr; }
    [[nodiscard]] AddProductInlinePanel* panel() const { return m_panel; }
    [[nodiscard]] QString titleText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<InventoryBloc> m_bloc;
    qint64 m_itemId;
    bool m_adding = false;
    QVBoxLayout* m_column = nullptr;
    KitLabel* m_name = nullptr;
    KitLabel* m_details = nullptr;
    AddProductInlinePanel* m_panel = nullptr;
};

class InventoryAddProductPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{250};

    InventoryAddProductPage(std::shared_ptr<InventoryBloc> bloc, std::function<void()> back, QWidget* parent = nullptr);
    ~InventoryAddProductPage() override;

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] AddProductTile* tile(qint64 itemId) const;
    // The feedback shown in place of the list (empty while the list shows).
    [[nodiscard]] QString feedbackText() const { return m_feedbackText; }

private:
    void render();
    void leave();

    std::shared_ptr<InventoryBloc> m_bloc;
    std::function<void()> m_back;
    AppSearchBar* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_feedback = nullptr;
    QString m_feedbackText;
    std::map<qint64, QPointer<AddProductTile>> m_tiles;
};

} // namespace zarvo
