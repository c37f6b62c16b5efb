// Painted delivery texts in an Arabic application: the wallet hero's labels
// start at the right edge as its layout does, and a painted amount keeps its sign in front
// under a right-to-left painter ("-75.00", never "75.00-").

#include "features/orders_delivery/view/delivery_wallet.h"

#include "ui/layout/scopes.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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

TEST(DeliveryScreensMirroring, AnAmountPaintsTheSameUnderEitherDirection)
{
    QFont font;
    font.setPixelSize(16);
    for (const QString& amount : {QStringLiteral("-75.00"), QStringLiteral("+25.00"), QStringLiteral("1,234.50")}) {
        SCOPED_TRACE(amount.toStdString());
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            images[i] = QImage(200, 40, QImage::Format_ARGB32_Premultiplied);
            images[i].fill(Qt::white);
            QPainter p(&images[i]);
            p.setLayoutDirection(i == 0 ? Qt::LeftToRight : Qt::RightToLeft);
            delivery::paintAmount(p, QPointF(10, 28), amount, font, Qt::black);
        }
        EXPECT_TRUE(images[0] == images[1]);
    }
}

} // namespace
} // namespace zarvo
