#include "ui/widgets/table/app_data_grid_columns.h"

#include "ui/widgets/table/app_data_grid.h"

#include <QPointer>
#include <memory>

namespace zarvo {

QStringList AppDataGridColumns::fields() const
{
    QStringList out;
    for (const AppGridColumn& column : m_grid->allColumns()) {
        out << column.field;
    }
    return out;
}

bool AppDataGridColumns::isHidden(const QString& field) const
{
    for (const AppGridColumn& column : m_grid->visibleColumns()) {
        if (column.field == field) {
            return false;
        }
    }
    return true;
}

void AppDataGridColumns::setHidden(const QString& field, bool hidden) { m_grid->hideColumn(field, hidden); }

bool AppDataGridColumns::isAttached() const { return m_grid->isLoaded(); }

void AppDataGridColumns::attach(TableWithDetail* frame, AppDataGrid* grid)
{
    // Held by the connection, so it goes with the grid (or the frame); the
    // frame is told of the grid only while both live.
    auto columns = std::make_shared<AppDataGridColumns>(grid);
    // Read by its run-time type: a grid going with its frame is destroyed
    // once the frame's own part has gone, when the frame is a plain widget.
    const QPointer<QObject> target(frame);
    const auto frameNow = [target] { return qobject_cast<TableWithDetail*>(target.data()); };
    const auto attachNow = [frameNow, columns] {
        if (TableWithDetail* live = frameNow()) {
            live->attachGrid(columns.get());
        }
    };
    QObject::connect(grid, &AppDataGrid::loaded, frame, attachNow);
    QObject::connect(grid, &QObject::destroyed, frame, [frameNow] {
        if (TableWithDetail* live = frameNow()) {
            live->attachGrid(nullptr);
        }
    });
    attachNow();
}

} // namespace zarvo
