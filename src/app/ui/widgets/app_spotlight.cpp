#include "ui/widgets/app_spotlight.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QScrollArea>

namespace zarvo {

namespace {

QPixmap blurred(const QPixmap& source, double radius)
{
    if (source.isNull()) {
        return source;
    }
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(source);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QPixmap out(source.size());
    out.setDevicePixelRatio(source.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    scene.render(&painter, QRectF(), QRectF(QPointF(0, 0), QSizeF(source.size()) / source.devicePixelRatio()));
    return out;
}

// The lifted card: rounded 12, its content in the page palette and a
// scroll view.
class SpotlightCard : public QWidget {
public:
    explicit SpotlightCard(QWidget* content)
    {
        auto* scroll = new QScrollArea(this);
        useKitScrollBars(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        PageColorScope::install(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = AppRadius::all(12).path(QRectF(rect()));
        painter.fillPath(path.translated(0, 4), QColor(0, 0, 0, 40));
        painter.fillPath(path, pageBackground(this));
    }
};

} // namespace

ModalRoute* AppSpotlight::open(QWidget* anchor, QWidget* content)
{
    ModalHost* host = ModalHost::of(anchor);
    const QRectF anchorRect(anchor->mapTo(host->window(), QPoint(0, 0)), QSizeF(anchor->size()));
    const QPixmap sharp = host->window()->grab();
    const QPixmap soft = blurred(sharp, kBlur * 2);
    const QColor scrim = colors(anchor).overlayScrim;

    ModalRouteRequest request;
    request.kind = ModalRouteKind::spotlight;
    request.panel = new SpotlightCard(content);
    request.dismissible = false;
    request.title = anchor->accessibleName();
    request.enterDuration = std::chrono::milliseconds(300);
    request.exitDuration = std::chrono::milliseconds(300);
    request.place = [anchorRect](const QRectF& area, QWidget* panel) {
        const EdgeInsets padding = AppPageScaffold::mediaPadding(panel);
        const BoxConstraints limits = ModalLayout::anchorConstraints(anchorRect, area.size(), padding);
        const double h = limits.constrainHeight(panel->layout()->hasHeightForWidth()
                                                    ? panel->layout()->heightForWidth(int(anchorRect.width()))
                                                    : panel->sizeHint().height());
        const QSizeF card(anchorRect.width(), h);
        return QRectF(ModalLayout::anchorPosition(anchorRect, area.size(), padding, card), card);
    };
    request.motion = [](const QRectF& rest, double t) {
        const double s = 0.98 + 0.02 * t;
        const QSizeF size = rest.size() * s;
        return QRectF(rest.center() - QPointF(size.width() / 2, size.height() / 2), size);
    };
    request.opacity = [](double t) { return t; };
    request.paintBarrier = [sharp, soft, scrim](QPainter& painter, const QRect& area, double t) {
        painter.drawPixmap(area, sharp);
        painter.setOpacity(t);
        painter.drawPixmap(area, soft);
        painter.setOpacity(1);
        painter.fillRect(area, withAlpha(scrim.isValid() ? scrim : QColor(Qt::black), kScrimAlpha * t));
    };
    return host->push(std::move(request), anchor);
}

QCoro::Task<void> AppSpotlight::show(QWidget* anchor, QWidget* content)
{
    const ModalResultFuture closed = open(anchor, content)->result();
    co_await AppModal::resultAs<std::any>(closed);
}

} // namespace zarvo
