#pragma once

// The item table inside a detail section: a tinted heading band over rows of
// flexed cells, separated by hairlines or striped, optionally tappable per
// row; when columns carry minimum widths it scrolls sideways (heading and
// rows together) instead of squeezing.

#include "ui/layout/text_theme.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace zarvo {

struct AppDetailColumn {
    QString label;
    QWidget* header = nullptr; // replaces `label`; the table takes it
    int flex = 1;
    std::optional<double> width;
    std::optional<double> minWidth;
    Qt::Alignment align = Qt::AlignLeading;
    bool fill = true;
};

class AppDetailItemsTable : public QWidget {
    Q_OBJECT
public:
    enum class RowAlignment { start, center, baseline };
    struct Args {
        QList<AppDetailColumn> columns;
        // One widget per column, in column order; the table takes them.
        QList<QList<QWidget*>> rows;
        bool showHeader = true;
        QMargins headerInsets{12, 8, 12, 8};
        QColor headerColor;
        std::optional<TextStyle> headerStyle;
        double headerGap = 0;
        QMargins rowInsets{12, 10, 12, 10};
        std::optional<double> rowMinHeight;
        double columnSpacing = 8;
        RowAlignment rowAlignment = RowAlignment::center;
        bool striped = false;
        double stripeRadius = 0;
        std::function<QColor(int)> rowColor;
        QColor rowDivider;
        double rowDividerWidth = 1;
        std::function<void(int)> onRowTap;
    };
    explicit AppDetailItemsTable(Args args, QWidget* parent = nullptr);
    ~AppDetailItemsTable() override;

    struct Layout {
        double tableWidth = 0;
        bool fits = true;
        QList<double> widths; // empty: no column has a minimum width
    };
    // Column widths for `available` (infinite: negative), as the table lays
    // them out.
    [[nodiscard]] static Layout computeLayout(const Args& args, double available);

    [[nodiscard]] bool isScrolling() const;
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* rowWidget(int index) const;
    [[nodiscard]] QWidget* headerWidget() const;
    [[nodiscard]] QColor rowFill(int index) const;
    [[nodiscard]] bool rowHasDivider(int index) const;
    [[nodiscard]] QColor bandColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DetailTableBody;
    friend class DetailRow;
    Args m_args;
    class DetailTableBody* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zarvo
