// Painted delivery texts in an Arabic application: the wallet hero's labels
// start at the right edge as its layout does, the card peeking out behind it
// tilts toward the end side in each language, its prices end with the riyal
// sign at the reading end, and a painted amount keeps its sign in front under
// a right-to-left painter ("-75.00", never "75.00-"); the back-end's
// Latin delivery period reads in its own order inside the Arabic details; a
// section's number is never cut short in a narrow details pane.

#include "delivery_json.h"

#include "features/orders_delivery/data/delivery_wire.h"
#include "features/orders_delivery/view/delivery_card_parts.h"
#include "features/orders_delivery/view/delivery_detail_sections.h"
#include "features/orders_delivery/view/delivery_wallet.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include "ui/layout/scopes.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zarvo {
namespace {

using delivery::WalletBalanceHero;

struct AppLanguage {
    explicit AppLanguage(const QLocale& locale) : previous(ApplicationScopes::locale()) { ApplicationScopes::setLocale(locale); }
    ~AppLanguage() { ApplicationScopes::setLocale(previous); }
    QLocale previous;
};

// The columns of row band [top, bottom) where the paint changes sharply:
// text edges, not the card's slow gradient.
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = from + 1; x < to; ++x) {
            const QColor a = image.pixelColor(x - 1, y);
            const QColor b = image.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// `widget` alone in a shown window of `width`, painted as such a window paints
// (children through their parent).
struct ShownAlone {
    ShownAlone(QWidget* widget, int width, int height)
    {
        host.setAttribute(Qt::WA_DontShowOnScreen);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(widget);
        host.resize(width, height);
        host.show();
        column->activate();
    }
    [[nodiscard]] QImage image() { return host.grab().toImage(); }
    QWidget host;
};

TEST(DeliveryScreensMirroring, TheHeroLabelsStartAtTheReadingSide)
{
    constexpr int kWidth = 380;
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        // The whole application in the language, as the app switches it:
        // painters then start in its direction.
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto* hero = new WalletBalanceHero(delivery::WalletSection{}, delivery::WalletBalance{}, true, nullptr);
        ShownAlone shown(hero, kWidth, hero->minimumHeight());
        ASSERT_EQ(hero->isRightToLeft(), arabic);
        ASSERT_EQ(hero->width(), kWidth);
        const QImage image = shown.image();
        // The "Balance" line: 20 px from the card's top edge, inside its padding.
        const auto [first, last] = inkColumns(image, 36, 52, 26, kWidth - 26);
        ASSERT_GE(first, 0) << "no label painted";
        if (arabic) {
            EXPECT_GT(first, kWidth / 2) << "the label ends at " << last;
        } else {
            EXPECT_LT(last, kWidth / 2) << "the label starts at " << first;
        }
    }
}

// How far apart two paints of the same size are: the mean difference of
// their channels, 0 for a pixel-for-pixel match.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue())
                + std::abs(p.alpha() - q.alpha());
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

TEST(DeliveryScreensMirroring, TheHerosPeekingCardTiltsTowardTheEndSideInEachLanguage)
{
    constexpr int kWidth = 380;
    QImage peek[2];
    for (const bool arabic : {false, true}) {
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto* hero = new WalletBalanceHero(delivery::WalletSection{}, delivery::WalletBalance{}, true, nullptr);
        ShownAlone shown(hero, kWidth, hero->minimumHeight());
        // The band above the card's top edge (14 px down), where only the
        // card behind it shows.
        peek[arabic] = shown.image().copy(0, 0, kWidth, 14).convertToFormat(QImage::Format_ARGB32);
    }
    const QImage mirroredArabic = peek[1].mirrored(true, false);
    EXPECT_GT(meanDifference(peek[0], peek[0].mirrored(true, false)), 1.0) << "the card behind is not tilted";
    EXPECT_LT(meanDifference(peek[0], mirroredArabic), 0.25) << "the Arabic tilt is not the English one mirrored";
}

TEST(DeliveryScreensMirroring, TheHistoryTableStartsItsDetailsAndEndsItsAmountsByReadingDirection)
{
    constexpr int kWidth = 900;
    delivery::Transaction credit;
    credit.type = QStringLiteral("credit");
    credit.accountType = QStringLiteral("cash");
    credit.orderId = QStringLiteral("1000");
    credit.date = QDateTime(QDate(2026, 12, 19), QTime(13, 47));
    credit.amount = QStringLiteral("25.00");
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto* table = new delivery::WalletHistoryTable;
        table->setRows({credit, credit});
        ShownAlone shown(table, kWidth, table->heightForWidth(kWidth));
        ASSERT_EQ(table->isRightToLeft(), arabic);
        const QImage image = shown.image();
        const QRect band = table->rowRect(0);

        // The details cell sits at the start, and its title right after the tile.
        const QRectF details = table->cellRect(0, 0);
        EXPECT_EQ(details.center().x() > kWidth / 2, arabic);
        const QRectF text = details.adjusted(arabic ? 0 : 46, 0, arabic ? -46 : 0, 0); // past the tile and its gap
        const auto [textFirst, textLast] = inkColumns(image, band.top() + 8, band.bottom() - 8, int(text.left()), int(text.right()));
        ASSERT_GE(textFirst, 0) << "no title painted";
        if (arabic) {
            EXPECT_GE(textLast, int(text.right()) - 6) << "the title ends at " << textLast << ", away from its tile";
        } else {
            EXPECT_LE(textFirst, int(text.left()) + 6) << "the title starts at " << textFirst << ", away from its tile";
        }

        // The amount and its riyal sign hug the end of their column.
        const QRectF amount = table->cellRect(0, 3);
        EXPECT_EQ(amount.center().x() < kWidth / 2, arabic);
        const auto [amountFirst, amountLast] =
            inkColumns(image, band.top() + 8, band.bottom() - 8, int(amount.left()) - 2, int(amount.right()) + 2);
        ASSERT_GE(amountFirst, 0) << "no amount painted";
        if (arabic) {
            EXPECT_LE(amountFirst, int(amount.left()) + 4);
        } else {
            EXPECT_GE(amountLast, int(amount.right()) - 4);
        }
        EXPECT_EQ(table->rowTexts(0).at(3), QStringLiteral("+25.00"));
    }
}

// The wallet, and an order's card in the list, write their amounts as
// every screen does, in each language: two decimals without grouping,
// whatever grouping the back-end sent, and in text the currency of the
// screen's language at the reading end.
TEST(DeliveryScreensMirroring, TheWalletWritesItsAmountsAsEveryScreenDoesInEachLanguage)
{
    delivery::WalletSection wallet;
    wallet.transactions = PagedAsync<delivery::Transaction>::loaded({}, nullptr);
    wallet.balance = QStringLiteral("1,234.5");
    wallet.cash = Halalas(123450);
    wallet.credit = Halalas(100000);
    delivery::WalletBalance figures;
    figures.activeTotal = Halalas(200000);
    figures.activeCollected = Halalas(100000);
    delivery::Transaction credit;
    credit.type = QStringLiteral("credit");
    credit.accountType = QStringLiteral("cash");
    credit.orderId = QStringLiteral("1000");
    credit.date = QDateTime(QDate(2026, 12, 19), QTime(13, 47));
    credit.amount = QStringLiteral("1250");
    delivery::Transaction debit = credit;
    debit.type = QStringLiteral("debit");
    debit.amount = QStringLiteral("-1,000.5");
    struct Case {
        bool arabic;
        QString balanceName;
        QString tracker;
        QStringList historyEnds;
        QString cardEnd;
        QString wrongCurrency;
    };
    const Case cases[] = {
        {false, QStringLiteral("Balance \u20661234.50\u2069 SAR"), QStringLiteral("50% of \u20662000.00\u2069 SAR"),
         {QStringLiteral(", \u2066+1250.00\u2069 SAR"), QStringLiteral(", \u2066-1000.50\u2069 SAR")},
         QStringLiteral(", \u20661250.00\u2069 SAR"), QStringLiteral("ر.س")},
        {true, QStringLiteral("الرصيد \u20661234.50\u2069 ر.س"), QStringLiteral("50% من \u20662000.00\u2069 ر.س"),
         {QStringLiteral(", \u2066+1250.00\u2069 ر.س"), QStringLiteral(", \u2066-1000.50\u2069 ر.س")},
         QStringLiteral(", \u20661250.00\u2069 ر.س"), QStringLiteral("SAR")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const AppLanguage language(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const std::unique_ptr<WalletBalanceHero> hero = std::make_unique<WalletBalanceHero>(wallet, figures, true, nullptr);
        EXPECT_EQ(hero->accessibleName(), c.balanceName);
        EXPECT_EQ(hero->property("cash").toString(), QStringLiteral("1234.50"));
        EXPECT_EQ(hero->property("remaining").toString(), QStringLiteral("1000.00"));
        EXPECT_EQ(delivery::percentOfText(delivery::walletProgress(figures), c.arabic), c.tracker);

        delivery::WalletHistoryTable table;
        table.setRows({credit, debit});
        EXPECT_EQ(table.rowTexts(0).at(3), QStringLiteral("+1250.00"));
        EXPECT_EQ(table.rowTexts(1).at(3), QStringLiteral("-1000.50"));
        const QStringList lines = table.accessibleDescription().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_TRUE(lines[row].endsWith(c.historyEnds[row])) << lines[row].toStdString();
            EXPECT_FALSE(lines[row].contains(c.wrongCurrency)) << lines[row].toStdString();
        }

        // An order's card in the list is read out with its total the same way.
        auto order = delivery::newOrder(0, QStringLiteral("ORD-1050"));
        delivery::mainToFill(*order).totalPrice = QStringLiteral("1,250");
        delivery::OrdersListModel cards;
        cards.arabic = c.arabic;
        cards.language = c.arabic ? QStringLiteral("ar") : QStringLiteral("en");
        cards.setRows({std::any(delivery::CardRow{.entry = delivery::OrderPtr(order)})}, false);
        const QString card = cards.data(cards.index(0, 0), Qt::AccessibleTextRole).toString();
        EXPECT_TRUE(card.endsWith(c.cardEnd)) << card.toStdString();
        // Painted, an amount as the back-end wrote it shows as every figure.
        QWidget context;
        const std::unique_ptr<QWidget> badge(delivery::makeAmountBadge(&context, delivery::mainOf(*order).totalPrice, delivery::AmountBadgeKind::collect));
        const auto* badgePrice = badge->findChild<SarPrice*>();
        ASSERT_NE(badgePrice, nullptr);
        EXPECT_EQ(badgePrice->amountText(), QStringLiteral("\u20661250.00\u2069"));
    }
}

TEST(DeliveryScreensMirroring, TheHerosPricesEndWithTheRiyalSignAtTheReadingEnd)
{
    constexpr int kWidth = 380;
    delivery::WalletSection wallet;
    wallet.transactions = PagedAsync<delivery::Transaction>::loaded({}, nullptr);
    wallet.balance = QStringLiteral("1,234.50");
    wallet.cash = Halalas(123450);
    delivery::WalletBalance figures;
    figures.activeTotal = Halalas(200000);
    figures.activeCollected = Halalas(123450);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        auto* hero = new WalletBalanceHero(wallet, figures, true, nullptr);
        ShownAlone shown(hero, kWidth, hero->minimumHeight());
        const QImage image = shown.image();
        // The balance, the cash and card tiles and the remaining amount.
        ASSERT_EQ(hero->paintedPrices().size(), 4u);
        for (const delivery::PaintedPrice& price : hero->paintedPrices()) {
            ASSERT_TRUE(price.box.contains(price.sign.center()));
            // The figures take the rest of the box, on the sign's reading-start side.
            const QRectF figures = arabic ? price.box.adjusted(price.sign.width() + 1, 0, 0, 0)
                                          : price.box.adjusted(0, 0, -price.sign.width() - 1, 0);
            const auto [first, last] = inkColumns(image, int(price.box.top()), int(price.box.bottom()), int(figures.left()),
                                                  int(figures.right()));
            EXPECT_GE(first, 0) << "no figures beside the sign";
            if (arabic) {
                EXPECT_NEAR(price.sign.left(), price.box.left(), 0.5) << "the sign ends the reading, on the left";
            } else {
                EXPECT_NEAR(price.sign.right(), price.box.right(), 0.5);
            }
        }
    }
}

TEST(DeliveryScreensMirroring, AnAmountKeepsItsMinusInFrontUnderEitherDirection)
{
    QFont font;
    font.setPixelSize(20);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "ltr" : "rtl");
        QImage image(220, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        const delivery::PaintedPrice price = delivery::paintAmount(p, 10, 30, QStringLiteral("-75.00"), font, Qt::black, direction);
        p.end();
        // The figures alone: the box less the sign.
        const QRectF rest = direction == Qt::LeftToRight ? price.box.adjusted(0, 0, -price.sign.width() - 1, 0)
                                                         : price.box.adjusted(price.sign.width() + 1, 0, 0, 0);
        const auto [first, last] = inkColumns(image, 0, 40, int(rest.left()), int(rest.right()));
        ASSERT_GE(first, 0);
        // How many rows hold ink in column x: a minus is a thin bar, a 0 is tall.
        const auto inkRows = [&image](int x) {
            int rows = 0;
            for (int y = 0; y < image.height(); ++y) {
                rows += qGray(image.pixel(x, y)) < 160;
            }
            return rows;
        };
        EXPECT_LE(inkRows(first + 1), 3) << "the figures do not start with the minus";
        EXPECT_GE(inkRows(last - 1), 6) << "the figures do not end with a digit";
    }
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Where `label` paints the character at `index`, as its paragraph in its own direction lays it out.
qreal xOf(const QLabel* label, int index)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setTextDirection(label->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.lineAt(0).cursorToX(index);
}

TEST(DeliveryScreensMirroring, TheDeliveryPeriodKeepsItsOrderInsideTheArabicDetails)
{
    Json json = test::orderJson(1001, "ORD-1001", "ready for pickup");
    json["delivery_period"] = {{"start", "2026-12-18 09:00:00"}, {"end", "2026-12-18 10:00:00"}, {"display", "9:00 AM - 10:00 AM"}};
    const delivery::OrderPtr order = delivery::decodeOrder(json);
    ASSERT_NE(order, nullptr);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        delivery::DetailSectionsArgs args;
        args.order = order;
        DeliveryScreenDeps deps;
        deps.mapsHost = QStringLiteral("maps.example.com");
        auto* sections = new delivery::DeliveryDetailSections(args, deps);
        ShownAlone shown(sections, 900, 1400);
        const QLabel* period = nullptr;
        for (const QLabel* label : sections->findChildren<QLabel*>()) {
            period = label->text().contains(QStringLiteral("9:00 AM - 10:00 AM")) ? label : period;
        }
        ASSERT_NE(period, nullptr);
        ASSERT_EQ(period->isRightToLeft(), arabic);
        const QString text = period->text();
        // Read inside each piece (its edges are where the directions meet):
        // nine, its marker, then ten, from the left in either language.
        const auto inside = [&](const char* piece) { return xOf(period, int(text.indexOf(QLatin1String(piece))) + 1); };
        EXPECT_LT(inside("9:00"), inside("AM -"));
        EXPECT_LT(inside("AM -"), inside("10:00"));
    }
}

TEST(DeliveryScreensMirroring, ASectionsNumberIsShownWholeInANarrowPane)
{
    // An on-site order in three sections; the widest number has five digits.
    const delivery::OrderPtr order = delivery::decodeOrder(test::orderJson(1004, "ORD-1004"));
    ASSERT_NE(order, nullptr);
    delivery::SubOrderList subs;
    for (const int id : {1041, 1042, 10433}) {
        subs.push_back(delivery::decodeSubOrder(test::subOrderJson(id, "ORD-1004", 1004, "delivered")));
        ASSERT_NE(subs.back(), nullptr);
    }
    for (const bool arabic : {false, true}) {
        const AppLanguage language(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        // The details pane beside the list, from its narrowest to a window's half.
        for (const int width : {420, 520, 640}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 px").arg(arabic ? "ar" : "en").arg(width).toStdString());
            delivery::DetailSectionsArgs args;
            args.order = order;
            args.onSiteSubs = subs;
            auto* sections = new delivery::DeliveryDetailSections(args, DeliveryScreenDeps{});
            ShownAlone shown(sections, width, 1600);
            QStringList numbers;
            for (const AppCopyableText* cell : sections->findChildren<AppCopyableText*>()) {
                const KitLabel* label = cell->textWidget();
                if (!label->fullText().contains(arabic ? QStringLiteral("فرعي") : QStringLiteral("SUB"))) {
                    continue;
                }
                numbers << label->fullText();
                EXPECT_FALSE(label->text().contains(u'\u2026')) << "shown as " << label->text().toStdString();
                EXPECT_GE(label->width(), std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->fullText())))
                    << label->fullText().toStdString();
            }
            EXPECT_EQ(numbers.size(), 3) << numbers.join(u' ').toStdString();
        }
    }
}

} // namespace
} // namespace zarvo
