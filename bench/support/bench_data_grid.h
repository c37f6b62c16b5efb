#pragma once

// A data grid in a 1280 × 800 window of the given language, shown and laid
// out, that paints one frame at a time into a surface that outlives it, as a
// window's backing store does.

#include "ui/layout/scopes.h"
#include "ui/widgets/table/app_data_grid.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTableView>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace zarvo::bench {

struct DataGridWindow {
    DataGridWindow(QLocale::Language language, AppDataGridOptions options)
    {
        host.resize(1280, 800);
        LocaleScope::install(&host, QLocale(language));
        grid = new AppDataGrid(options, &host);
        grid->setGeometry(0, 0, 1280, 800);
        host.show();
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    void paint()
    {
        QTableView* view = grid->view();
        if (image.size() != view->viewport()->size()) {
            image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        }
        view->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    QImage image;
    QWidget host;
    AppDataGrid* grid = nullptr;
};

} // namespace zarvo::bench
