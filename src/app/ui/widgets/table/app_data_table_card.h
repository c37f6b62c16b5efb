#pragma once

// The full table surface of a list page: a bordered card with a search
// toolbar (search bar, optional scanner glyph, optional filter button and the
// columns menu), an AppDataGrid body with loading, error and empty states,
// and optional footers (a cursor footer, an offset paginator). Once the grid
// has been shown it stays: a reload keeps the last settled rows under a thin
// progress bar, a later error keeps them on screen.

#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/table/app_data_grid.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>


class QHBoxLayout;

namespace zarvo {

class AppSearchBar;
class AppLinearBar;
class KitGlyphButton;

// The offset paginator's inputs (only for back-ends that report page counts).
struct AppTablePagination {
    int currentPage = 1;
    int totalPages = 1;
    int totalItems = 0;
    int pageSize = 10;
    QList<int> pageSizeOptions{10, 15, 25, 50, 100};
    std::function<void(int)> onPageChanged;
    std::function<void(int)> onPageSizeChanged;
};

// The paginator row under the grid.
class AppTablePaginator : public QWidget {
    Q_OBJECT
public:
    explicit AppTablePaginator(AppTablePagination pagination, QWidget* parent = nullptr);
    void setPagination(AppTablePagination pagination);

    [[nodiscard]] QString rangeText() const;
    // Ascending page numbers, 0 for an elided run.
    [[nodiscard]] static QList<int> windowedPages(int currentPage, int totalPages);
    [[nodiscard]] static QList<int> pageSizeItems(int current, const QList<int>& options);

    // The per-page choice: the kit's dropdown, its menu inside the window.
    [[nodiscard]] AppMenuButtonBase* pageSizeMenu() const { return m_sizes; }
    [[nodiscard]] const QList<int>& pageSizesOffered() const { return m_sizeItems; }
    [[nodiscard]] QWidget* nextButton() const { return m_next; }
    [[nodiscard]] QList<QWidget*> pageButtons() const { return m_pages; }

private:
    void rebuild();
    AppTablePagination m_p;
    AppMenuButtonBase* m_sizes = nullptr;
    QList<int> m_sizeItems;
    QWidget* m_next = nullptr;
    QList<QWidget*> m_pages;
    // One row on a wide window; on a compact one the pages go to a second row.
    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_compact = false;
};

struct AppDataTableCardOptions {
    GridMode gridMode = GridMode::normal;
    double gridCornerRadius = 0;
    std::function<void(const AppGridSelectedEvent&)> onSelected;
    // Called after the card has applied its column choices to a new grid.
    std::function<void(AppDataGrid*)> onStateManager;
    QString searchHint;
    std::function<void(const QString&)> onSearch;
    std::chrono::milliseconds searchDebounce{0};
    bool showScanner = false;
    // Trailing actions inside the search field (taken over).
    QList<QWidget*> searchActions;
    QWidget* filterButton = nullptr;
    // Shown under the toolbar's row, inside the card (taken over).
    QWidget* underToolbar = nullptr;
    std::function<QWidget*()> loadingState;
    std::function<QWidget*()> emptyState;
    bool columnTitlesWhenEmpty = true;
    QWidget* footer = nullptr;
};

class AppDataTableCard : public QWidget {
    Q_OBJECT
public:
    // What an owner passes on every render.
    struct Inputs {
        QList<AppGridColumn> columns;
        QList<AppGridRow> rows;
        // Part of it is the locale code: a new key builds a new grid.
        QString gridKey;
        bool isLoading = false;
        std::function<QWidget*()> errorState;
        std::optional<AppTablePagination> pagination;
    };

    explicit AppDataTableCard(AppDataTableCardOptions options, QWidget* parent = nullptr);
    ~AppDataTableCard() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] KitGlyphButton* columnsButton() const { return m_columnsButton; }
    [[nodiscard]] AppDataGrid* grid() const { return m_grid; }
    [[nodiscard]] AppTablePaginator* paginator() const { return m_paginator; }
    [[nodiscard]] bool isProgressShown() const;
    // What the body shows: the grid, or the state widget before it.
    [[nodiscard]] QWidget* bodyWidget() const;
    [[nodiscard]] const QSet<QString>& hiddenFields() const { return m_hidden; }

    // The columns menu: one entry per column whose field does not begin with
    // "_", in the grid's order.
    struct ColumnEntry {
        QString field;
        QString title;
        bool visible = true;
    };
    [[nodiscard]] QList<ColumnEntry> columnEntries() const;
    AnchoredMenu* openColumnsMenu();
    void toggleColumn(const QString& field);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderBody();
    void onGridStateManager(AppDataGrid* grid);
    void placeProgress();
    void setBodyState(QWidget* state);

    AppDataTableCardOptions m_options;
    Inputs m_inputs;
    QList<AppGridColumn> m_settledColumns;
    QList<AppGridRow> m_settledRows;
    QSet<QString> m_hidden;
    bool m_gridShown = false;
    QString m_gridKey;
    AppSearchBar* m_search = nullptr;
    KitGlyphButton* m_columnsButton = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_state;
    QPointer<AppDataGrid> m_grid;
    AppLinearBar* m_progress = nullptr;
    QWidget* m_paginatorDivider = nullptr;
    AppTablePaginator* m_paginator = nullptr;
    QPointer<AnchoredMenu> m_menu;
};

} // namespace zarvo
