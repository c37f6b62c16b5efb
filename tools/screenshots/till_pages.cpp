// Gallery pages of the till's shell: the whole till page in the window's
// width (the order pane beside the catalogue, or in the bottom drawer of a
// narrow window), with a sale in its tabs, and its payment stage. The
// catalogue's slot holds a stand-in panel until the catalogue's screens
// take it.

#include "gallery.h"
#include "sale_samples.h"

#include "features/point_of_sale/view/pos_shell_page.h"
#include "features/point_of_sale/view/zatca_renewal_surfaces.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

namespace ev = PosOrdersEvents;

// Where the catalogue's pane stands: a search box's outline and a grid of
// empty tiles, so the picture shows the space the page gives it.
class CatalogStandIn : public QWidget {
public:
    CatalogStandIn() { setObjectName(QStringLiteral("catalogStandIn")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor line = colorScheme(this).outlineVariant;
        painter.setPen(QPen(line, 1));
        painter.setBrush(colorScheme(this).surfaceContainerLow);
        const QRectF search(16.5, 16.5, width() - 33, 44);
        painter.drawRoundedRect(search, 12, 12);
        const int columns = std::max(2, (width() - 16) / 180);
        const double tile = (width() - 16.0 - 16 * columns) / columns;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < columns; ++column) {
                painter.drawRoundedRect(QRectF(16.5 + column * (tile + 16), 80.5 + row * (tile * 0.8 + 16), tile, tile * 0.8), 14,
                                        14);
            }
        }
    }
};

TillServices tillServices(Sale& s)
{
    TillServices services;
    services.checkout = s.services;
    services.lastSequence = []() -> QCoro::Task<qint64> { co_return 41; };
    services.activeSession = []() -> QCoro::Task<std::optional<TillSession>> {
        TillSession session;
        session.id = 7;
        session.cashierInfo = QStringLiteral(R"({"name":"Noura Al-Harbi","role":"Cashier"})");
        co_return session;
    };
    services.catalogPane = [](CatalogPaneArgs) -> QWidget* { return new CatalogStandIn; };
    services.cameraCached = [] { return std::optional<bool>(false); };
    return services;
}

QWidget* shellSample(const QString& caption, Sale& s, const Variant& variant, int height)
{
    auto* page = new PosShellPage(tillServices(s));
    page->setFixedSize(variant.width - 24, height);
    settle();
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    column->addWidget(page);
    auto* keeper = new Keeper(box);
    keeper->held.push_back(s.orders);
    keeper->held.push_back(s.card);
    return box;
}

QWidget* buildShell(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool compact = variant.width < 600;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    {
        Sale s = sale();
        basket(s);
        s.send(ev::CreateNewOrder{});
        s.send(ev::AddItem{item(3, "Cardamom", "هيل", 9.5), 3});
        settle();
        layout->addWidget(shellSample(QStringLiteral("Two sales, the second in front"), s, variant, compact ? 760 : 800));
    }
    {
        Sale s = sale();
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        settle();
        layout->addWidget(shellSample(QStringLiteral("Paying"), s, variant, compact ? 900 : 760));
    }
    settle();
    return page;
}

} // namespace

QList<Page> tillPages()
{
    return {
        {QStringLiteral("pos-shell"), QStringLiteral("Till page"), {}, &buildShell},
    };
}

} // namespace zarvo::gallery
