#pragma once

// Narrowing the stock: a panel that edits a draft of the filter (status,
// item types, categories) and hands it to the holder only on "Apply
// filters", and a bar of the filter in force as removable chips that act on
// it at once.

#include "features/inventory/domain/inventory_entities.h"

#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppLabeledDropdown;
class InventoryBloc;
class KitLabel;

class InventoryFilterPanel : public QWidget {
    Q_OBJECT
public:
    // `close` takes the panel away (its sheet); the draft goes with it.
    InventoryFilterPanel(std::shared_ptr<InventoryBloc> bloc, std::function<void()> close, QWidget* parent = nullptr);
    ~InventoryFilterPanel() override;

    void setClose(std::function<void()> close) { m_close = std::move(close); }
    [[nodiscard]] const InventoryFilter& draft() const { return m_draft; }
    void setDraft(InventoryFilter draft);
    // The status choices offered, in order.
    [[nodiscard]] QList<InventoryActiveFilter> statusChoices() const;
    void toggleType(const ItemTypeEntity& type);
    void toggleCategory(const InventoryCategoryEntity& category);
    // "Apply filters": the draft goes to the holder, then the panel closes.
    void apply();
    // "Reset": the filter in force is cleared, then the panel closes.
    void reset();
    [[nodiscard]] QString summaryText() const;

private:
    void rebuild();

    std::shared_ptr<InventoryBloc> m_bloc;
    std::function<void()> m_close;
    InventoryFilter m_draft;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    QString m_summary;
};

class InventoryActiveFiltersBar : public QWidget {
    Q_OBJECT
public:
    explicit InventoryActiveFiltersBar(std::shared_ptr<InventoryBloc> bloc, QWidget* parent = nullptr);
    ~InventoryActiveFiltersBar() override;

    // The chips' labels, in order.
    [[nodiscard]] QStringList chipLabels() const { return m_labels; }
    [[nodiscard]] bool offersClearAll() const { return m_clearAll != nullptr; }
    [[nodiscard]] QWidget* clearAllControl() const { return m_clearAll; }
    // Removes the chip at `index` as its cross does.
    void removeChip(int index);
    void clearAll();

private:
    void render();

    std::shared_ptr<InventoryBloc> m_bloc;
    InventoryFilter m_shown;
    bool m_rendered = false;
    QStringList m_labels;
    std::vector<std::function<void()>> m_removers;
    QWidget* m_clearAll = nullptr;
};

// The label of a chip or a choice in the window's language.
[[nodiscard]] QString inventoryStatusLabel(InventoryActiveFilter status, const QString& languageCode);
[[nodiscard]] QString inventoryTypeName(const ItemTypeEntity& type, const QString& languageCode);

} // namespace zarvo
