/*
 * Lets staff search a paged list of drivers, choose one and assign it to an order or sub-order.
 * The drawer itself only shows the state it is given through setDrivers and reports taps through
 * the callbacks in its Args; openAssignDriver connects those callbacks to the bloc and feeds each
 * state change back in. rebuild picks between skeleton, error, empty text and card grid, and the
 * grid builds its cards on demand from m_shownItems, which therefore has to be set before the grid
 * is told a count. The chosen driver is held apart from the list, in m_chosen.
 */
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"

#include "features/orders_management/view/orders_texts.h"
#include "ui/layout/mirroring.h"

#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/common/text_helpers.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

namespace zarvo {

namespace {

// One driver: name on the first line, "#id" and the phone (left to right)
// below, the phone on a line of its own when the card is too narrow for the
// whole number beside the id. Painted, so a page of cards costs no child
// widgets.
class DriverCard final : public KitTapTarget {
public:
    DriverCard(DriverEntity driver, bool chosen, std::function<void()> onTap)
        : m_driver(std::move(driver)), m_chosen(chosen)
    {
        setObjectName(QStringLiteral("driverCard"));
        setAccessibleName(m_driver.name);
        setOnTap(std::move(onTap));
        setMinimumHeight(78);
    }
    // Repaints in place, so moving the choice to another card needs no card to be rebuilt.
    void setChosen(bool chosen)
    {
        if (chosen != m_chosen) {
            m_chosen = chosen;
            update();
        }
    }
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] qint64 driverId() const { return m_driver.id; }
    [[nodiscard]] QSize sizeHint() const override { return {200, 78}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Both heights leave 8 below the last line: beside the id the phone's line is 50 to 70, so 78;
    // on its own line it is 76 to 96, so 104.
    [[nodiscard]] int heightForWidth(int width) const override { return phoneBesideId(width) ? 78 : 104; }
    [[nodiscard]] bool phoneBesideId(int width) const
    {
        // Has to use the same font and offsets as paintEvent, or the height and the painting would
        // disagree. The first 18 is the 10 inset plus an 8 gap after the id chip, the second the
        // phone's 14 icon plus 4. With an id chip of 60 and a number of 90 the sum is 187, so the
        // card must be at least 197 wide.
        const QFontMetrics fm(chipFont());
        // A pixel spare: the advance is rounded, the ellipsis is not.
        return 18 + idWidth(fm) + 18 + fm.horizontalAdvance(phoneText(m_driver.phoneNumber)) + 1 <= width - 10;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // Pulled in by half the thickest pen (1.2), so the border is not cut off at the widget's
        // edge.
        const QRectF box = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
        p.setPen(QPen(m_chosen ? scheme.primary : scheme.outlineVariant, m_chosen ? 1.2 : 1.0));
        p.setBrush(m_chosen ? alphaBlend(withAlpha(scheme.primary, 0.03), scheme.surface) : scheme.surface);
        p.drawRoundedRect(box, 8, 8);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Positions are written for left to right and flipped here: in a card 200 wide the tile at
        // 10 to 38 moves to 162 to 190. The size stays the same, only the side changes.
        const auto mirror = [&](QRectF r) {
            return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r;
        };
        const QRectF tile = mirror(QRectF(10, 12, 28, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.primary, 0.08));
        p.drawRoundedRect(tile, 7, 7);
        paintStrokeIcon(p, tile.adjusted(6, 6, -6, -6), orderGlyph(QStringLiteral("person")), scheme.primary);
        QFont nameFont = font();
        nameFont.setWeight(QFont::Medium);
        p.setFont(nameFont);
        p.setPen(scheme.onSurface);
        // Starts 8 after the tile and ends 10 before the card's edge, since 46 plus the width less
        // 56 is the width less 10. Longer names are elided to that room.
        const QRectF nameBox = mirror(QRectF(46, 12, width() - 56, 28));
        p.drawText(nameBox, Qt::AlignVCenter | startAlignment(rtl),
                   QFontMetrics(nameFont).elidedText(m_driver.name, Qt::ElideRight, int(nameBox.width())));
        const QFont small = chipFont();
        p.setFont(small);
        const QFontMetrics fm(small);
        const QString id = idText();
        const QString phone = phoneText(m_driver.phoneNumber);
        const double idChipWidth = idWidth(fm);
        const bool beside = phoneBesideId(width());
        const double phoneLeft = beside ? 18 + idChipWidth : 10;
        const double phoneTop = beside ? 50 : 76;
        // Unfilled, the phone's chip takes the rest of its line.
        const double phoneWidth = std::max(18.0, width() - 10 - phoneLeft);
        // Laid out left to right, then mirrored as a whole in Arabic.
        const QRectF idChip(10, 50, idChipWidth, 20);
        const QRectF phoneChip(phoneLeft, phoneTop, phoneWidth, 20);
        const Qt::Alignment start = Qt::AlignVCenter | startAlignment(rtl);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.primary, 0.06));
        p.drawRoundedRect(mirror(idChip), 6, 6);
        paintStrokeIcon(p, mirror(QRectF(idChip.left() + 4, 53, 14, 14)), orderGlyph(QStringLiteral("idCard")),
                        scheme.primary);
        p.setPen(scheme.primary);
        // The 22 skips a 4 inset, the 14 icon and a 4 gap; with 4 at the far side that makes the
        // 26 idWidth adds, so the id fits without eliding.
        p.drawText(mirror(idChip.adjusted(22, 0, -4, 0)), start, id);
        paintStrokeIcon(p, mirror(QRectF(phoneChip.left(), phoneTop + 3, 14, 14)), orderGlyph(QStringLiteral("phone")),
                        scheme.outline);
        p.setPen(scheme.outline);
        // A phone number reads left to right in both languages.
        const QRectF phoneText = mirror(phoneChip.adjusted(18, 0, 0, 0));
        // The isolate marks are added after eliding, so the closing one cannot be cut away with
        // the end of a long number. A card too narrow even for the phone's own line still shows an
        // ellipsis.
        p.drawText(phoneText, start,
                   QChar(0x2066) + fm.elidedText(phone, Qt::ElideRight, int(phoneText.width())) + QChar(0x2069));
    }

private:
    [[nodiscard]] QFont chipFont() const
    {
        QFont small = font();
        // A font sized in pixels reports a point size of -1, so each kind is scaled in its own
        // unit. The pixel branch keeps a floor of 9: 20 becomes 17, while 10 would become 8 and is
        // raised to 9.
        if (small.pointSizeF() > 0) {
            small.setPointSizeF(small.pointSizeF() * 0.85);
        } else if (small.pixelSize() > 0) {
            small.setPixelSize(std::max(9, int(small.pixelSize() * 0.85)));
        }
        return small;
    }
    [[nodiscard]] QString idText() const { return QStringLiteral("#") + QString::number(m_driver.id); }
    // The id chip is filled, so it pads its icon and text; the phone has no
    // fill and gives all its room to the number.
    [[nodiscard]] double idWidth(const QFontMetrics& fm) const { return fm.horizontalAdvance(idText()) + 26; }

    DriverEntity m_driver;
    bool m_chosen = false;
};

// The width of one card when `columns` share `width`.
double cellFor(int width, int columns)
{
    // The gaps between columns come off first and the rest is split evenly: were the gap 10, a
    // width of 410 in two columns would give cards of 200. `columns` must be at least 1, and a
    // width of 0 before the first layout counts as 1.
    return (std::max(1, width) - (columns - 1) * double(AssignDriverDrawer::kGap)) / columns;
}

} // namespace

AssignDriverDrawer::AssignDriverDrawer(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("assignDriverDrawer"));
    if (!m_args.compact) {
        setMinimumWidth(360);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_search = new AppSearchBar({.label = bilingualText(texts(), "Search Driver", "البحث عن سائق"),
                                 .hint = bilingualText(texts(), "Search by name, phone, ID", "البحث بالاسم أو الهاتف أو الهوية"),
                                 .onChanged = [this](const QString& text) {
                                     // Each callback in Args may be left empty, so it is tested
                                     // before it is called.
                                     if (m_args.onSearch) {
                                         m_args.onSearch(text);
                                     }
                                 },
                                 .debounce = kSearchDebounce,
                                 .height = 44});
    m_search->setObjectName(QStringLiteral("driverSearch"));
    column->addWidget(m_search);

    auto* bodyHost = new QWidget;
    // The stack shows one page at a time: the placeholder for loading, error and empty, or the
    // scroll area with the cards.
    m_body = new QStackedLayout(bodyHost);
    m_placeholder = new QWidget;
    // rebuild casts this widget's layout to QVBoxLayout without a check, so it must stay one.
    new QVBoxLayout(m_placeholder);
    m_body->addWidget(m_placeholder);
    m_scroll = new QScrollArea;
    useKitScrollBars(m_scroll);
    m_scroll->setObjectName(QStringLiteral("driverGrid"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    // Only the cards near the view are widgets: a page appended builds
    // nothing out of sight and leaves the cards shown as they are.
    m_grid = new editor_pieces::LazyCardGrid(
        m_scroll, kGap, 0,
        [this](size_t index, double) -> QWidget* {
            // Reads the list at the moment a card is built, so m_shownItems must already be the
            // list the grid's count came from.
            const DriverEntity& driver = (*m_shownItems)[index];
            // A card built late, for instance after scrolling, takes its mark from m_chosen here.
            // The tap handler captures its own copy of the driver, so it stays valid after the
            // list is replaced.
            return new DriverCard(driver, m_chosen && m_chosen->id == driver.id, [this, driver] { choose(driver); });
        },
        [this](size_t index) { return QString::number((*m_shownItems)[index].id); }, [this] { fitColumns(); });
    // The cards come with the holder's answers, after the search: Tab still reads them next.
    m_grid->setTabLead([this] { return m_search; });
    innerColumn->addWidget(m_grid);
    m_moreRing = new KitLabel(QStringLiteral("…"), TextRole::bodySmall);
    innerColumn->addWidget(m_moreRing, 0, Qt::AlignHCenter);
    innerColumn->addStretch(1);
    m_scroll->setWidget(inner);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AssignDriverDrawer::onScrolled);
    // Needed for a change of the viewport's height, which the drawer's own resizeEvent does not
    // report when only the inner layout moved.
    m_scroll->viewport()->installEventFilter(this);
    m_body->addWidget(m_scroll);
    bodyHost->setMinimumHeight(240);
    column->addWidget(bodyHost, 1);

    m_assign = new AppActionButton({.label = bilingualText(texts(), "Assign", "تعيين"),
                                    .onTap = [this] {
                                        if (m_chosen && m_args.onAssign) {
                                            m_args.onAssign(*m_chosen);
                                        }
                                    },
                                    .style = AppButtonStyles::primaryOf()});
    m_assign->setObjectName(QStringLiteral("assignDriver"));
    column->addWidget(m_assign);
    // Comes last because it touches the stack, the grid, the ring and the assign button, all of
    // which must exist by then.
    rebuild();
}

void AssignDriverDrawer::setDrivers(const DriversSection& drivers)
{
    // The bloc's listener calls this on every state change, also for changes that have nothing to
    // do with drivers; an equal section ends here without touching a widget.
    if (drivers == m_args.drivers) {
        return;
    }
    m_args.drivers = drivers;
    rebuild();
}

void AssignDriverDrawer::rebuild()
{
    const PagedAsync<DriverEntity>& list = m_args.drivers.list;
    auto* place = static_cast<QVBoxLayout*>(m_placeholder->layout());
    while (QLayoutItem* item = place->takeAt(0)) {
        // Stretches and spacings have no widget; deleting null does nothing, so they need no case
        // of their own. takeAt hands over the item, so it is deleted too.
        delete item->widget();
        delete item;
    }
    // Idle counts as loading, so the skeleton also stands there before the first request has
    // started.
    if (list.isIdle() || list.isLoading()) {
        place->addWidget(AppSkeleton::grid(this, {.itemCount = 6, .cellAspectRatio = 2.6, .columns = 2}));
        m_body->setCurrentWidget(m_placeholder);
    } else if (list.isError()) {
        place->addStretch(1);
        auto* icon = new AppIconTile({.icon = AppGlyphs::alertTriangle(),
                                      .tintOf = [](const QWidget* w) { return colorScheme(w).outline; },
                                      .background = Qt::transparent,
                                      .size = 32,
                                      .iconSize = 32,
                                      .outlined = false});
        icon->setObjectName(QStringLiteral("driversError"));
        place->addWidget(icon, 0, Qt::AlignHCenter);
        place->addSpacing(16);
        auto* retry = new AppActionButton({.label = textIn(texts(), OrdersTexts::retry()),
                                           .icon = orderGlyph(QStringLiteral("reload")),
                                           .onTap = [this] {
                                               if (m_args.onRetry) {
                                                   m_args.onRetry();
                                               }
                                           },
                                           .primary = false});
        retry->setObjectName(QStringLiteral("driversRetry"));
        place->addWidget(retry, 0, Qt::AlignHCenter);
        place->addStretch(1);
        m_body->setCurrentWidget(m_placeholder);
    } else if (list.itemsOrEmpty().empty()) {
        auto* empty = new KitLabel(bilingualText(texts(), "No drivers found", "لا يوجد سائقون"), TextRole::bodyMedium,
                                   [](const QWidget* w) { return colorScheme(w).outline; });
        empty->setObjectName(QStringLiteral("noDrivers"));
        place->addWidget(empty, 1, Qt::AlignCenter);
        m_body->setCurrentWidget(m_placeholder);
    } else {
        // Cards are made again only when the list itself changed, never for
        // a change of the assignment's progress; a page added at the end
        // builds only what comes into view.
        m_body->setCurrentWidget(m_scroll);
        const auto items = list.sharedItems();
        // Compares the shared pointers, not the drivers: while the list object is the same, a
        // change in the assignment's progress leaves the grid as it is.
        if (items != m_shownItems) {
            const auto before = m_shownItems;
            m_shownItems = items;
            // The new list must begin with the old one, id by id: 4, 7, 9 followed by 4, 7, 9, 12
            // is an added page, while 4, 9, 12 is a new list. The size test comes first because
            // std::equal would otherwise read past the end of a shorter new list.
            const bool appended = before && before->size() <= items->size() &&
                                  std::equal(before->begin(), before->end(), items->begin(),
                                             [](const DriverEntity& a, const DriverEntity& b) { return a.id == b.id; });
            // The count must also match the old list, as growing the grid relies on it having
            // shown all of that list; otherwise it is laid out afresh.
            if (appended && m_grid->count() == before->size()) {
                m_grid->setCount(items->size());
            } else {
                m_columns = columnsFor(gridWidth());
                m_grid->reset(items->size(), m_columns, cellFor(gridWidth(), m_columns));
            }
        }
    }
    // Forgetting the list makes the next loaded one count as new, so the grid is filled again even
    // if it is the very same object. m_chosen is left alone, so a choice outlasts a search and its
    // card is marked again when it returns.
    if (!list.isLoaded() || list.itemsOrEmpty().empty()) {
        m_shownItems.reset();
        m_grid->reset(0, m_columns, m_grid->cellWidth());
    }
    m_moreRing->setVisible(list.isLoadingMore());
    refreshAssign();
}

int AssignDriverDrawer::gridWidth() const
{
    // The grid's own width once laid out: the viewport's can run ahead of it
    // while a scroll bar comes and goes.
    if (m_grid->width() > 0 && m_grid->isVisibleTo(this)) {
        return m_grid->width();
    }
    return m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : width();
}

void AssignDriverDrawer::fitColumns()
{
    const int width = gridWidth();
    const int columns = columnsFor(width);
    // Both have to be compared: a slightly wider drawer can keep its two columns and still need
    // wider cards. With neither changed the grid is left as it is.
    if (columns != m_columns || cellFor(width, columns) != m_grid->cellWidth()) {
        m_columns = columns;
        // No list is held while the placeholder shows; the grid then just takes over the new
        // columns with a count of 0.
        m_grid->reset(m_shownItems ? m_shownItems->size() : 0, columns, cellFor(width, columns));
    }
}

void AssignDriverDrawer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

bool AssignDriverDrawer::eventFilter(QObject* watched, QEvent* event)
{
    // A taller view uncovers rows the grid has not built yet.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        m_grid->place();
    }
    // The event is passed on, so the scroll area still handles its viewport's resize.
    return QWidget::eventFilter(watched, event);
}

// Holds the cards built so far, which can be fewer than listed() counts.
QList<QWidget*> AssignDriverDrawer::cards() const
{
    return m_grid->widgets();
}

QWidget* AssignDriverDrawer::cardOf(int index) const
{
    // The sign is tested before the cast, since -1 as size_t would turn into a huge index.
    return index < 0 ? nullptr : m_grid->widgetOf(size_t(index));
}

QWidget* AssignDriverDrawer::showCard(int index)
{
    return index < 0 ? nullptr : m_grid->reveal(size_t(index));
}

void AssignDriverDrawer::chooseAt(int index)
{
    // With no list shown, or an index outside it, nothing is chosen. The card itself need not be
    // built, as the driver is taken from the list.
    if (m_shownItems && index >= 0 && size_t(index) < m_shownItems->size()) {
        choose((*m_shownItems)[size_t(index)]);
    }
}

int AssignDriverDrawer::listed() const
{
    return int(m_grid->count());
}

// Marks the cards that exist now; those built later read m_chosen when they are made. The
// static_cast holds because the grid's factory creates nothing but DriverCard.
void AssignDriverDrawer::choose(const DriverEntity& driver)
{
    m_chosen = driver;
    for (QWidget* card : m_grid->widgets()) {
        auto* driverCard = static_cast<DriverCard*>(card);
        driverCard->setChosen(driverCard->driverId() == driver.id);
    }
    refreshAssign();
}

void AssignDriverDrawer::refreshAssign()
{
    const bool assigning = m_args.drivers.assign.isLoading();
    m_assign->setLoading(assigning);
    // Needs a choice and no assignment under way, so the button goes off while one is sent and
    // comes back after a failure with the choice still in place.
    m_assign->setButtonEnabled(m_chosen.has_value() && !assigning);
}

void AssignDriverDrawer::onScrolled()
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Asks for the next page shortly before the end is reached. This runs on every move of the
    // bar, so canLoadMore is what holds back a request when none is due.
    if (bar->maximum() - bar->value() <= kLoadMoreDistance && m_args.drivers.list.canLoadMore() && m_args.onLoadMore) {
        m_args.onLoadMore();
    }
    m_grid->place();
}

QWidget* openAssignDriver(QWidget* context, std::shared_ptr<OrdersBloc> bloc, const OrderRef& order, bool orderLevel,
                          bool compact, OrderChangeRight right, AssignDriverDone done)
{
    // Without the right nothing is built and null is returned, so callers must be ready for no
    // drawer.
    if (!ensureOrderChangeRight(right, context)) {
        return nullptr;
    }
    const bool main = orderLevel || order->type == OrderType::order;
    // As it was when the drawer opened: the toast says whether it replaced one.
    const bool hadDriver = main ? order->hasOrderDriver() : order->hasAssignedDriver();
    // Must equal the action the assignment's flow carries, because the listener below compares the
    // two; a sub-order's assignment is recognised by having none.
    const std::optional<QString> action =
        main ? std::optional(QStringLiteral("assign_order_driver")) : std::optional<QString>();
    // Set from the tap that sends until this order's own answer arrives: a
    // second tap meanwhile sends nothing.
    auto awaiting = std::make_shared<bool>(false);
    // The callbacks hold the bloc weakly, so an open drawer does not keep it alive; once it is
    // gone they do nothing.
    const std::weak_ptr<OrdersBloc> weak = bloc;
    AssignDriverDrawer::Args args;
    args.compact = compact;
    args.context = context;
    args.drivers = bloc->state().drivers;
    // Search, retry and the opening request pass true; the request from scrolling is the one that
    // passes false.
    args.onSearch = [weak](const QString& text) {
        if (const auto b = weak.lock()) {
            b->add(OrdersEvents::GetDrivers{text, true});
        }
    };
    args.onLoadMore = [weak] {
        if (const auto b = weak.lock()) {
            b->add(OrdersEvents::GetDrivers{QString(), false});
        }
    };
    args.onRetry = [weak] {
        if (const auto b = weak.lock()) {
            b->add(OrdersEvents::GetDrivers{QString(), true});
        }
    };
    args.onAssign = [weak, order, main, awaiting, right, opener = QPointer<QWidget>(context)](const DriverEntity& driver) {
        const auto b = weak.lock();
        if (!b || *awaiting) {
            return;
        }
        // Asked again at the tap, as the right may have changed while the drawer was open. This
        // returns before `awaiting` is set, so a later tap can still send.
        if (!right.granted()) {
            ensureOrderChangeRight(right, opener);
            return;
        }
        *awaiting = true;
        // The two kinds go out as different events: a main order by its id, a sub-order by its
        // wire key in a JSON body. order->id goes along in both, and the listener matches the
        // answer by it.
        if (main) {
            b->add(OrdersEvents::AssignOrderDriver{order->id, driver.id, order->status});
        } else {
            AssignDriverParams params;
            params.body = Json{{"sub_order_id", order->subOrderWireKey().toStdString()}, {"driver_id", driver.id}};
            b->add(OrdersEvents::AssignDriver{std::move(params), order->status, order->id});
        }
    };
    auto* drawer = new AssignDriverDrawer(std::move(args));
    bloc->add(OrdersEvents::GetDrivers{QString(), true});
    // Starts from the flow as it stands, so the result of an earlier assignment is not taken for a
    // change.
    auto last = std::make_shared<OperationFlow>(bloc->state().drivers.assign);
    const QPointer<QWidget> screen = context;
    // The drawer is the connection's context, so the listener goes when the drawer is deleted.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, drawer,
                     [drawer, weak, order, action, awaiting, last, screen, main, hadDriver, done = std::move(done)] {
        const auto b = weak.lock();
        if (!b) {
            return;
        }
        const DriversSection& drivers = b->state().drivers;
        // Comes before the checks on the assignment, because list changes must reach the drawer
        // even when the assignment has not moved.
        drawer->setDrivers(drivers);
        if (drivers.assign == *last) {
            return;
        }
        *last = drivers.assign;
        // Accepts nothing but the finished answer to this drawer's own tap. The type is compared
        // as well as the id, so an order and a sub-order with the same id are told apart. A
        // loading step is passed over with `awaiting` still set, so the wait goes on to the
        // result.
        if (!*awaiting || drivers.assign.action() != action || drivers.assign.orderId() != order->id ||
            drivers.assign.orderType() != order->type || drivers.assign.isLoading()) {
            return;
        }
        *awaiting = false;
        // The screen may be gone before the answer comes; the drawer then supplies the language.
        const QWidget* texts = screen ? screen.data() : drawer;
        if (const auto* loaded = drivers.assign.asLoaded()) {
            const QString message = loaded->message.of(zarvo::locale(texts)).trimmed();
            // A main order's flash has a title of its own and shows even without a message; a
            // sub-order's has the back-end's message as its title, so an empty one shows no flash.
            if (main) {
                AppFlash::show(drawer, {.status = AppFlashStatus::success,
                                        .title = hadDriver ? textIn(texts, OrdersTexts::driverChanged())
                                                           : textIn(texts, OrdersTexts::driverAssigned()),
                                        .message = message});
            } else if (!message.isEmpty()) {
                AppFlash::show(drawer, {.status = AppFlashStatus::success, .title = message});
            }
            // Copies: closing may take the drawer, and this connection, with it.
            const DriverAssignmentOutcome outcome{.assigned = true, .order = loaded->updatedOrder};
            const AssignDriverDone report = done;
            // Staff may have dismissed the drawer while the answer was on its way; a route already
            // closing is not closed twice.
            if (ModalRoute* route = ModalRoute::of(drawer); route && !route->isClosing()) {
                route->close();
            }
            if (report) {
                report(outcome);
            }
        } else if (const auto* failed = drivers.assign.asFailed()) {
            // A failure leaves the drawer open with its choice, so staff can try again. `done`
            // hears of it even when there is no message to show, and so can be called more than
            // once for one drawer.
            if (const QString message = refusalMessage(failed->failure, texts); !message.isEmpty()) {
                AppFlash::show(drawer, {.status = AppFlashStatus::error, .title = message});
            }
            if (done) {
                done({.assigned = false, .order = nullptr});
            }
        }
    });
    AdaptiveModalOptions options;
    // Both wordings end in a space, because the order's reference is joined straight on.
    options.title = (hadDriver ? bilingualText(context, "Change Driver ", "تغيير السائق ")
                               : bilingualText(context, "Assign Driver ", "تعيين سائق ")) +
                    orderRef(*order, isAr(context));
    options.desktop = ModalShape::dialog;
    options.maxWidth = 480;
    AppModal::openAdaptive(context, drawer, std::move(options));
    return drawer;
}

} // namespace zarvo
