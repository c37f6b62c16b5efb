// The till's painted rows in an Arabic program: the painter takes the
// application's right-to-left direction, so a row's texts must still start
// at the reading start (beside the avatar or the picture), not be mirrored
// back to the far side, in both languages. A name too long for its row is
// cut at the end of its reading, and prices are the kit's price, the riyal
// sign at the reading end.

#include "features/till_catalog/view/customers_page.h"
#include "features/till/view/order_pane.h"
#include "features/till_catalog/view/product_card.h"

#include "support/painted_text.h"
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
// A product card for "Tea" at a price, and the wide card's delegate.
QAbstractItemModel* productCardModel(QObject* parent, double price)
{
    auto* model = new CatalogItemsModel(parent);
    PosItemEntity item;
    item.id = 9;
    item.name = QStringLiteral("Tea");
    item.price = price;
    model->setItems(PosItemList(std::vector<PosItemEntity>{item}));
    return model;
}

QStyledItemDelegate* productCardDelegate(QObject* parent)
{
    auto* delegate = new ProductCardDelegate(nullptr, {}, parent);
    delegate->setForm(ProductCardForm::wide, QSize(320, 140), 72);
    return delegate;
}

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
         [](QObject* parent) { return productCardModel(parent, 5); }, productCardDelegate,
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

// One row painted by its delegate into a device that keeps its text, in an
// Arabic or an English program.
struct RecordedRow {
    RecordedRow(bool arabic, QSize size, const std::function<QAbstractItemModel*(QObject*)>& makeModel,
                const std::function<QStyledItemDelegate*(QObject*)>& makeDelegate)
        : device(size)
    {
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            test::KitWindow window(arabic, false, QSize(size.width(), 300));
            QWidget* context = window.add(new QWidget);
            window.show();
            QAbstractItemModel* model = makeModel(context);
            QStyledItemDelegate* delegate = makeDelegate(context);
            QPainter painter(&device);
            // As on a list's viewport: a painter takes its widget's direction.
            painter.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            QStyleOptionViewItem option;
            option.initFrom(context);
            option.widget = context;
            option.rect = QRect(QPoint(0, 0), size);
            option.direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
            delegate->paint(&painter, option, model->index(0, 0));
        }
        ApplicationScopes::setLocale(previous);
    }
    test::PaintedTextDevice device;
};

QAbstractItemModel* orderLineModel(QObject* parent, const QString& name, double unitPrice, int quantity)
{
    auto* model = new OrderLinesModel(parent);
    OrderLineRow row;
    row.line.itemId = 7;
    row.line.name = name;
    row.line.unitPrice = unitPrice;
    row.line.quantity = quantity;
    row.name = name;
    model->setRows({row});
    return model;
}

// A name wider than its row keeps its first words and loses its last ones,
// the ellipsis where the reading ends: at the left of an Arabic name, at the
// right of an English one, whatever the program's language.
TEST(TillRowPaint, ALongLineNameIsCutAtTheEndOfItsReadingInEitherLanguage)
{
    struct Name {
        QString text;
        QString first;
        QString last;
        bool rtl;
    };
    const Name names[] = {
        {QStringLiteral("شاي بالنعناع الطازج مع السكر والليمون"), QStringLiteral("شاي"), QStringLiteral("والليمون"), true},
        {QStringLiteral("Fresh mint tea with sugar and lemon slices"), QStringLiteral("Fresh"), QStringLiteral("slices"), false},
    };
    const QChar ellipsis(0x2026);
    for (const bool arabic : {false, true}) {
        for (const Name& name : names) {
            SCOPED_TRACE(QStringLiteral("%1 program, %2").arg(arabic ? "Arabic" : "English", name.text).toStdString());
            const RecordedRow row(arabic, QSize(300, 84),
                                  [&](QObject* parent) { return orderLineModel(parent, name.text, 5, 2); },
                                  [](QObject* parent) { return new OrderLineDelegate(parent); });
            // The name's line: 2 above the row's box, 7 inside it, 20 high.
            const std::vector<test::PaintedRun> line = row.device.lineLeftToRight(9, 29);
            QString painted;
            for (const test::PaintedRun& run : line) {
                painted += run.text;
            }
            EXPECT_TRUE(painted.contains(name.first)) << "the name lost its first word: " << painted.toStdString();
            EXPECT_FALSE(painted.contains(name.last)) << "the name was not cut: " << painted.toStdString();
            const auto cut = std::find_if(line.begin(), line.end(), [&](const test::PaintedRun& run) { return run.text.contains(ellipsis); });
            ASSERT_NE(cut, line.end()) << painted.toStdString();
            const bool withLetters = std::any_of(cut->text.begin(), cut->text.end(), [](QChar c) { return c.isLetter(); });
            if (withLetters) {
                // In the run of the name's last letters, after them.
                EXPECT_TRUE(cut->text.endsWith(ellipsis)) << cut->text.toStdString();
            } else {
                // A run of its own, beyond every letter at the name's reading end.
                for (const test::PaintedRun& run : line) {
                    if (&run != &*cut && std::any_of(run.text.begin(), run.text.end(), [](QChar c) { return c.isLetter(); })) {
                        if (name.rtl) {
                            EXPECT_LE(cut->box.right(), run.box.left() + 1) << "the ellipsis is not at the name's reading end";
                        } else {
                            EXPECT_GE(cut->box.left(), run.box.right() - 1) << "the ellipsis is not at the name's reading end";
                        }
                    }
                }
            }
        }
    }
}

// The order line's total and the product card's price are the kit's price:
// the amount in one left-to-right run, a space and the riyal sign at the
// reading end, on the left of the amount in Arabic and on its right in
// English.
TEST(TillRowPaint, PricesCarryTheRiyalSignAtTheReadingEndOfTheAmount)
{
    struct PriceCase {
        const char* name;
        QSize size;
        std::function<QAbstractItemModel*(QObject*)> model;
        std::function<QStyledItemDelegate*(QObject*)> delegate;
        QString amount;
    };
    const std::vector<PriceCase> cases{
        {"order line", QSize(420, 84), [](QObject* parent) { return orderLineModel(parent, QStringLiteral("Tea"), 5, 2); },
         [](QObject* parent) { return new OrderLineDelegate(parent); }, QStringLiteral("10.00")},
        {"product card", QSize(320, 140),
         [](QObject* parent) { return productCardModel(parent, 7.25); }, productCardDelegate,
         QStringLiteral("7.25")},
    };
    for (const PriceCase& c : cases) {
        for (const bool arabic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (arabic ? " ar" : " en"));
            const RecordedRow row(arabic, c.size, c.model, c.delegate);
            const test::PaintedRun* amount = row.device.runWith(c.amount);
            ASSERT_NE(amount, nullptr) << "the amount is not painted";
            // The riyal sign: a shape of the glyph's size on the amount's
            // line, just beside it.
            std::vector<QRectF> signs;
            for (const QRectF& shape : row.device.shapes()) {
                const bool glyphSized = shape.width() >= 6 && shape.width() <= 16 && shape.height() >= 8 && shape.height() <= 16;
                const bool onTheLine = shape.center().y() > amount->box.top() && shape.center().y() < amount->box.bottom();
                const double gap = std::max(amount->box.left() - shape.right(), shape.left() - amount->box.right());
                if (glyphSized && onTheLine && gap < 8) {
                    signs.push_back(shape);
                }
            }
            ASSERT_EQ(signs.size(), 1u) << "no riyal sign beside the amount";
            if (arabic) {
                EXPECT_LE(signs.front().right(), amount->box.left() + 1) << "the sign is not on the amount's left";
            } else {
                EXPECT_GE(signs.front().left(), amount->box.right() - 1) << "the sign is not on the amount's right";
            }
        }
    }
}

// The order line's second row marks the currency as the line's total does,
// with the riyal sign: the quantity, "×", the unit price and the sign at
// the reading end, in the window's direction, and no currency written in
// letters beside the total's sign; the read-out names the currency in words.
TEST(TillRowPaint, AnOrderLinesQuantityAndPriceCarryTheRiyalSignAsItsTotalDoes)
{
    struct Case {
        bool arabic;
        const char* currency;
    };
    for (const Case& c : {Case{false, "SAR"}, Case{true, "ر.س"}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const RecordedRow row(c.arabic, QSize(420, 84),
                              [](QObject* parent) { return orderLineModel(parent, QStringLiteral("Tea"), 1234.5, 2); },
                              [](QObject* parent) { return new OrderLineDelegate(parent); });
        // The row under the name: 2 above the row's box, 7 inside it, the
        // name's 20, then its own 18.
        const std::vector<test::PaintedRun> line = row.device.lineLeftToRight(29, 47);
        QStringList runs;
        for (const test::PaintedRun& run : line) {
            runs << run.text;
        }
        const auto at = [&](const std::function<bool(const QString&)>& holds) -> std::optional<QRectF> {
            for (const test::PaintedRun& run : line) {
                if (holds(QString(run.text).remove(QChar(0x2066)).remove(QChar(0x2069)).trimmed())) {
                    return run.box;
                }
            }
            return std::nullopt;
        };
        const std::optional<QRectF> quantity = at([](const QString& t) { return t == u"2" || t.startsWith(u"2 ×"); });
        const std::optional<QRectF> price = at([](const QString& t) { return t.contains(u"1234.50"); });
        ASSERT_TRUE(quantity && price) << runs.join(u'|').toStdString();
        const QString letters = QString::fromUtf8(c.currency).left(c.arabic ? 1 : 3);
        EXPECT_FALSE(runs.join(QString()).contains(letters)) << "the currency in letters: " << runs.join(u'|').toStdString();
        // The riyal sign: a glyph-sized shape on the price's line, just beside it.
        std::vector<QRectF> signs;
        for (const QRectF& shape : row.device.shapes()) {
            const bool glyphSized = shape.width() >= 6 && shape.width() <= 16 && shape.height() >= 8 && shape.height() <= 16;
            const bool onTheLine = shape.center().y() > price->top() && shape.center().y() < price->bottom();
            const double gap = std::max(price->left() - shape.right(), shape.left() - price->right());
            if (glyphSized && onTheLine && gap < 8) {
                signs.push_back(shape);
            }
        }
        ASSERT_EQ(signs.size(), 1u) << "no riyal sign beside the unit price: " << runs.join(u'|').toStdString();
        // Read from its start the row meets the quantity, the price, then the sign.
        const auto before = [&](double a, double b) { return c.arabic ? a > b : a < b; };
        EXPECT_TRUE(before(quantity->center().x(), price->center().x())) << runs.join(u'|').toStdString();
        EXPECT_TRUE(before(price->center().x(), signs.front().center().x())) << runs.join(u'|').toStdString();

        QWidget pane;
        LocaleScope::install(&pane, QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        QAbstractItemModel* model = orderLineModel(&pane, QStringLiteral("Tea"), 1234.5, 2);
        const QString read = model->data(model->index(0, 0), Qt::AccessibleTextRole).toString().remove(QChar(0x2066)).remove(QChar(0x2069));
        EXPECT_TRUE(read.contains(QStringLiteral("2 × 1234.50 ") + QString::fromUtf8(c.currency) + u','))
            << "the read-out does not name the currency: " << read.toStdString();
    }
}

// An order line is read out with its amounts as every text writes them:
// two decimals without grouping and the window's currency at the reading end.
TEST(TillRowPaint, AnOrderLineIsReadOutWithItsAmountsAndTheWindowsCurrency)
{
    for (const auto& [arabic, read] :
         {std::pair{false, QStringLiteral("Tea, 2 × \u20661234.50\u2069 SAR, \u20662469.00\u2069 SAR")},
          std::pair{true, QStringLiteral("Tea, 2 × \u20661234.50\u2069 ر.س, \u20662469.00\u2069 ر.س")}}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        QWidget pane;
        LocaleScope::install(&pane, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        QAbstractItemModel* model = orderLineModel(&pane, QStringLiteral("Tea"), 1234.5, 2);
        EXPECT_EQ(model->data(model->index(0, 0), Qt::AccessibleTextRole).toString(), read);
    }
}

} // namespace
} // namespace zarvo
