// The till's painted rows in an Arabic program: the painter takes the
// application's right-to-left direction, so a row's texts must still start
// at the reading start (beside the avatar or the picture), not be mirrored
// back to the far side, in both languages.

#include "features/till/view/customers_page.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/product_card.h"

#include "ui/layout/scopes.h"
#include "ui/widgets/kit_fixture.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <functional>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Paints one delegate row on a widget, as a list paints on its viewport.
struct TillRowCanvas : QWidget {
    TillRowCanvas(QStyledItemDelegate* delegate, QAbstractItemModel* model, QSize size) : delegate(delegate), model(model)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(size);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        direction = painter.layoutDirection();
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.widget = this;
        option.rect = rect();
        option.direction = layoutDirection();
        delegate->paint(&painter, option, model->index(0, 0));
    }
    QStyledItemDelegate* delegate;
    QAbstractItemModel* model;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// How far inwards from `edge` (towards the reading end) the first dark ink of
// rows `top`..`bottom` is, looking `span` pixels in; -1 when there is none.
int inkFromTextEdge(const QImage& image, int edge, bool rtl, int top, int bottom, int span)
{
    int nearest = -1;
    for (int y = top; y < bottom; ++y) {
        for (int d = 0; d < span; ++d) {
            const int x = rtl ? edge - d : edge + d;
            if (x >= 0 && x < image.width() && qGray(image.pixel(x, y)) < 150) {
                nearest = nearest < 0 ? d : std::min(nearest, d);
            }
        }
    }
    return nearest;
}

// Each row painted in an Arabic and an English program, and where its first
// text line's ink starts.
struct TillRowCase {
    const char* name;
    QSize size;
    std::function<QAbstractItemModel*(QObject*)> model;
    std::function<QStyledItemDelegate*(QObject*)> delegate;
    // The text's start edge measured from the row's start, and the band of
    // the first line.
    std::function<int(bool rtl, QSize size)> textStart;
    int top;
    int bottom;
};

TEST(TillRowPaint, InAnArabicProgramTheRowsTextStartsBesideItsPictureNotAtTheFarEnd)
{
    const std::vector<TillRowCase> cases{
        {"customer card", QSize(460, CustomerCard::kHeight + CustomerCard::kGap),
         [](QObject* parent) {
             auto* model = new CustomersModel(parent);
             PosCustomerEntity sara;
             sara.id = 4;
             sara.fullName = QStringLiteral("Sara");
             sara.phoneNumber = QStringLiteral("0511111111");
             model->setCustomers(std::vector<PosCustomerEntity>{sara});
             return model;
         },
         [](QObject* parent) { return new CustomerCard(parent); },
         // 12 inside the tile, the 40 avatar, 12 between.
         [](bool, QSize) { return 1 + 12 + 40 + 12; }, 20, 44},
        {"order line", QSize(420, 84),
         [](QObject* parent) {
             auto* model = new OrderLinesModel(parent);
             OrderLineRow row;
             row.line.itemId = 7;
             row.line.name = QStringLiteral("Tea");
             row.line.unitPrice = 5;
             row.line.quantity = 2;
             row.name = QStringLiteral("Tea");
             model->setRows({row});
             return model;
         },
         [](QObject* parent) { return new OrderLineDelegate(parent); },
         // 10 inside the row, the 40 picture, 12 between.
         [](bool, QSize) { return 10 + 40 + 12; }, 8, 30},
        {"product card", QSize(320, 140),
         [](QObject* parent) {
             auto* model = new CatalogItemsModel(parent);
             PosItemEntity item;
             item.id = 9;
             item.name = QStringLiteral("Tea");
             item.price = 5;
             model->setItems(PosItemList(std::vector<PosItemEntity>{item}));
             return model;
         },
         [](QObject* parent) {
             auto* delegate = new ProductCardDelegate(nullptr, {}, parent);
             delegate->setForm(ProductCardForm::wide, QSize(320, 140), 72);
             return delegate;
         },
         [](bool rtl, QSize size) {
             const QRectF name =
                 productCardGeometry(QRect(QPoint(0, 0), size), ProductCardForm::wide, rtl, 72, false).name;
             return int(rtl ? size.width() - 1 - name.right() : name.left());
         },
         0, 0},
    };
    for (const TillRowCase& c : cases) {
        for (const bool arabic : {false, true}) {
            const QLocale previous = ApplicationScopes::locale();
            ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
            {
                test::KitWindow window(arabic, false, QSize(c.size.width(), 300));
                QWidget* context = window.add(new QWidget);
                window.show();
                QAbstractItemModel* model = c.model(context);
                QStyledItemDelegate* delegate = c.delegate(context);
                TillRowCanvas canvas(delegate, model, c.size);
                canvas.setParent(nullptr);
                const QImage image = canvas.grab().toImage();
                EXPECT_EQ(canvas.direction, arabic ? Qt::RightToLeft : Qt::LeftToRight) << c.name;
                int top = c.top;
                int bottom = c.bottom;
                if (bottom == 0) {
                    // The name's first line, as the card lays it out.
                    const QRectF name =
                        productCardGeometry(QRect(QPoint(0, 0), c.size), ProductCardForm::wide, arabic, 72, false).name;
                    top = int(name.top());
                    bottom = int(name.top()) + 18;
                }
                const int start = c.textStart(arabic, c.size);
                const int edge = arabic ? c.size.width() - 1 - start : start;
                const int nearest = inkFromTextEdge(image, edge, arabic, top, bottom, 40);
                EXPECT_GE(nearest, 0) << c.name << (arabic ? " ar" : " en")
                                      << ": no ink at the text's start, the name is painted elsewhere";
                EXPECT_LT(nearest, 8) << c.name << (arabic ? " ar" : " en");
            }
            ApplicationScopes::setLocale(previous);
        }
    }
}

} // namespace
} // namespace zarvo
