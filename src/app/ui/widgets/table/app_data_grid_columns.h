#pragma once

// The grid's columns as a table page's detail pane hides and shows them:
// the adapter TableWithDetail works through, and the one call that keeps it
// attached to the grid from its first layout on.

#include "ui/widgets/app_page_view.h"

namespace zarvo {

class AppDataGrid;

class AppDataGridColumns final : public DataGridColumnState {
public:
    explicit AppDataGridColumns(AppDataGrid* grid) : m_grid(grid) {}
    [[nodiscard]] QStringList fields() const override;
    [[nodiscard]] bool isHidden(const QString& field) const override;
    void setHidden(const QString& field, bool hidden) override;
    [[nodiscard]] bool isAttached() const override;

    // Attaches the grid to the frame now and each time it has laid out its
    // rows again; the adapter lives as long as the grid.
    static void attach(TableWithDetail* frame, AppDataGrid* grid);

private:
    AppDataGrid* m_grid;
};

} // namespace zarvo
