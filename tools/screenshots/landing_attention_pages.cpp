// Gallery page of the personal home's attention panel in its four states:
// hidden (a session that sees no feed, compact home), waiting for a session
// that is still settling, all clear, and the three feeds with their cards.
// The feeds are the features' own feed objects, filled in place.

#include "demo_session.h"
#include "gallery.h"
#include "gallery_widgets.h"

#include "features/landing/view/attention_panel.h"
#include "features/orders_delivery/domain/delivery_landing.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/tickets/domain/tickets_landing.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Builds one gallery page that shows the attention panel in five situations. The three stub
// classes take the place of the features: their actions do nothing, so a click starts no request
// and opens no screen, and each stub owns the feed it hands out. For a panel, attentionPage makes
// a fresh set of stubs, lets a fill callback write loading flags, items and lists into them, and
// only then builds the panel on them. Sessions and stubs are held in static variables, so they
// outlive the page and later variants add to or reuse them.
class GalleryTasks final : public TasksEntry {
public:
    void initialEvent() override {}
    void refreshLandingPriority() override {}
    void ensureDropdowns() override {}
    // Hands out the address of the member feed, so the pointer is good only while this stub lives;
    // the static list in attentionPage sees to that.
    LandingFeed<TaskEntity>* landingPriority() override { return &feed; }
    std::optional<DropdownsLists> dropdownsLists() const override { return lists; }
    void selectTask(TaskEntity, bool, bool) override {}
    void selectTaskById(qint64) override {}
    std::optional<TaskEntity> selectedTask() const override { return std::nullopt; }
    bool isSelectionLoading() const override { return false; }
    std::optional<Failure> selectionFailure() const override { return std::nullopt; }
    // The callback is dropped, so no watcher hears of a later change to the lists. They have to be
    // filled before the panel is built.
    Subscription watch(std::function<void()>) override { return Subscription(); }

    LandingFeed<TaskEntity> feed{std::chrono::milliseconds(500)};
    // Empty until the page fills it, which happens for the cards panel alone.
    std::optional<DropdownsLists> lists;
};

class GalleryDelivery final : public DeliveryLanding {
public:
    LandingFeed<delivery::Entry>& landingOrders() override { return feed; }
    void ensureLandingOrders() override {}
    DeliveryOpening openOrder(const delivery::OrderPtr&, bool) override { return {}; }
    DeliveryOpening openSubOrder(const delivery::SubOrderPtr&, bool) override { return {}; }

    LandingFeed<delivery::Entry> feed{std::chrono::milliseconds(300)};
};

class GalleryTickets final : public TicketsLanding {
public:
    LandingFeed<Ticket>& landingTickets() override { return feed; }
    void refreshLandingTickets() override {}

    LandingFeed<Ticket> feed{std::chrono::milliseconds(300)};
};

// Every panel's feeds live as long as the gallery.
struct Feeds {
    // Shared pointers, because the panel gets its own copies of them and because the list that
    // holds these sets may move them as it grows. The stubs and their feeds stay at the same
    // address through such a move.
    std::shared_ptr<GalleryTasks> tasks = std::make_shared<GalleryTasks>();
    std::shared_ptr<GalleryDelivery> delivery = std::make_shared<GalleryDelivery>();
    std::shared_ptr<GalleryTickets> tickets = std::make_shared<GalleryTickets>();
};

Json attentionOption(const char* en, const char* ar) { return Json{{"en", en}, {"ar", ar}}; }

// A task has a single name, so it is picked by language here. Status and priority stay English in
// both languages: they are the same words as the "en" values in attentionDemoLists, which carries
// the Arabic wording beside them.
std::vector<TaskEntity> attentionDemoTasks(bool arabic)
{
    const auto task = [arabic](qint64 id, const char* en, const char* ar, const char* status, const char* priority,
                               std::optional<int> dueIn) {
        TaskEntity t;
        t.id = id;
        t.name = QString::fromUtf8(arabic ? ar : en);
        t.status = QString::fromUtf8(status);
        t.priority = QString::fromUtf8(priority);
        t.type = QStringLiteral("Task");
        // No value leaves the due date unset, as for task 42. Task 41 passes 1 and is due one day
        // after the device's present time, so its date moves with the clock.
        if (dueIn) {
            t.dueDate = deviceNow().addDays(*dueIn);
        }
        return t;
    };
    return {task(41, "Restock the cold drinks shelf", "إعادة تعبئة رف المشروبات الباردة", "To Do", "High", 1),
            task(42, "Count the back store", "جرد المستودع الخلفي", "In Progress", "Normal", std::nullopt)};
}

DropdownsLists attentionDemoLists()
{
    DropdownsLists lists;
    lists.statuses = {attentionOption("To Do", "للتنفيذ"), attentionOption("In Progress", "قيد التنفيذ")};
    lists.priorities = {attentionOption("High", "عالية"), attentionOption("Normal", "عادية")};
    lists.types = {attentionOption("Task", "مهمة")};
    return lists;
}

delivery::EntryList attentionDemoOrders()
{
    using namespace delivery;
    // One shipping object is shared by all the orders and sub-orders below, so a change to it
    // shows in each of them.
    const auto shipping = std::make_shared<Shipping>(
        Shipping{.pickupLocation = ShippingLocation{.id = 11, .name = BilingualText{QStringLiteral("Main branch"), QStringLiteral("الفرع الرئيسي")}}});
    const OrderItemEntity item{.name = BilingualText{QStringLiteral("Arabic coffee"), QStringLiteral("Arabic coffee")}};
    const auto order = [&](const char* reference, ShippingMethod method, const char* en, const char* ar, int items) {
        const auto o = newOrder(1400, QString::fromLatin1(reference));
        mainToFill(*o).shippingMethod = ShippingMethods::wire(method);
        o->status = QString::fromUtf8(en);
        // The English text is read back from the status, so the status has to be set first; the
        // other way round this entry would be empty.
        o->driverPart->localizedStatus = {{QStringLiteral("en"), o->status}, {QStringLiteral("ar"), QString::fromUtf8(ar)}};
        o->driverPart->createdAt = QStringLiteral("2026-12-29T09:30:00");
        o->driverPart->shipping = shipping;
        // The round brackets ask for a number of copies: 3 for ORD-1401 gives three equal items.
        // The count must not be negative, since the cast would turn it into a huge size.
        o->items = ItemList(std::size_t(items), item);
        return OrderPtr(o);
    };
    const auto sub = [&](qint64 id, const char* reference) {
        const auto s = newSubOrder(id, 0, QString::fromLatin1(reference));
        s->status = QStringLiteral("Processing");
        s->driverPart->localizedStatus = {{QStringLiteral("en"), s->status}, {QStringLiteral("ar"), QStringLiteral("قيد المعالجة")}};
        s->driverPart->createdAt = QStringLiteral("2026-12-29T10:05:00");
        s->driverPart->shipping = shipping;
        s->items = {item};
        return SubOrderPtr(s);
    };
    const auto group = [](const char* reference, SubOrderList subs) {
        return SubGroupPtr(std::make_shared<SubGroup>(SubGroup{QString::fromLatin1(reference), std::move(subs)}));
    };
    // Covers both kinds of entry: two plain orders, then a group of three sub-orders and a group
    // of one. ORD-1004 is there twice on purpose of the data, as an order and as a group with the
    // same reference.
    return {order("ORD-1401", ShippingMethod::homeDelivery, "Ready For Pickup", "جاهز للاستلام", 3),
            order("ORD-1004", ShippingMethod::onSiteDelivery, "Processing", "قيد المعالجة", 2),
            group("ORD-1004", {sub(1041, "ORD-1004"), sub(1042, "ORD-1004"), sub(1043, "ORD-1004")}),
            group("ORD-1010", {sub(1101, "ORD-1010")})};
}

std::vector<Ticket> demoTickets(bool arabic)
{
    const auto label = [](const char* en, const char* ar) {
        return LocalizedLabel{QString::fromUtf8(en), QString::fromUtf8(ar)};
    };
    Ticket first;
    first.id = 7;
    first.title = arabic ? QStringLiteral("الطابعة لا تطبع الإيصالات") : QStringLiteral("The receipt printer stopped printing");
    first.status = {QStringLiteral("open"), label("Open", "مفتوحة")};
    first.severity = {QStringLiteral("high"), label("High", "عالية")};
    first.category = {QStringLiteral("hardware"), label("Hardware", "الأجهزة")};
    first.createdAt = QStringLiteral("2026-12-28 14:20:00");
    first.unreadComments = 2;
    // Starts as a full copy, so the category and the creation time carry over. Whatever should
    // differ must be set again, including the unread count, which would otherwise stay at 2.
    Ticket second = first;
    second.id = 8;
    second.title = arabic ? QStringLiteral("تحديث أسعار العروض") : QStringLiteral("Update the offer prices");
    second.status = {QStringLiteral("processing"), label("Processing", "قيد المعالجة")};
    second.severity = {QStringLiteral("low"), label("Low", "منخفضة")};
    second.unreadComments = 0;
    return {first, second};
}

// The box is made without a parent. Adding the label and the body to its layout makes them its
// children, and they are deleted with it.
QWidget* attentionTitled(const QString& title, QWidget* body)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = new KitLabel(title, TextRole::labelLarge, [](const QWidget* w) { return colorScheme(w).outline; });
    galleryWords(label);
    column->addWidget(label);
    column->addWidget(body);
    return box;
}

class AttentionGround final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pageBackground(this)); }
};

QWidget* attentionPage(const Variant& variant)
{
    // A named local, so it lives until the whole page is built; an unnamed one would end on this
    // line.
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    static std::vector<Feeds> kept;
    static std::shared_ptr<AppSessionBloc> none = demoSession(DemoDevice::personalTwoTenants);
    // Same demo device as the session above, but a separate one: the settling flag is set on it,
    // and sharing it would put the hidden panel into the waiting state too.
    static std::shared_ptr<AppSessionBloc> settlingNone = demoSession(DemoDevice::personalTwoTenants);
    static std::shared_ptr<AppSessionBloc> all = demoSession(DemoDevice::personalAllFeeds);
    settlingNone->settling().set(true);

    auto* page = new AttentionGround;
    page->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    // Fills the feeds before the panel is constructed, so the panel meets its state from the start
    // instead of changing to it.
    const auto panel = [&](std::shared_ptr<AppSessionBloc> session, bool hide, const std::function<void(Feeds&)>& fill) {
        // The reference is good until the next set is added, which may move the list's storage. It
        // is used within this call only, and the panel takes the shared pointers.
        Feeds& feeds = kept.emplace_back();
        fill(feeds);
        return new AttentionPanel(AttentionPanel::Deps{.session = std::move(session),
                                                       .tasks = feeds.tasks,
                                                       .delivery = feeds.delivery,
                                                       .tickets = feeds.tickets},
                                  hide);
    };
    const auto nothing = [](Feeds&) {};
    auto* states = new QHBoxLayout;
    states->setSpacing(24);
    states->addWidget(attentionTitled(QStringLiteral("Hidden (compact home, no feed)"), panel(none, true, nothing)), 1, Qt::AlignTop);
    states->addWidget(attentionTitled(QStringLiteral("Waiting (session settling)"), panel(settlingNone, false, nothing)), 1, Qt::AlignTop);
    states->addWidget(attentionTitled(QStringLiteral("All clear"), panel(all, false, nothing)), 1, Qt::AlignTop);
    column->addLayout(states);
    // The delivery feed is left untouched, so this panel mixes two loading feeds with an idle one.
    column->addWidget(attentionTitled(QStringLiteral("Loading, tasks and tickets on their way"), panel(all, false, [](Feeds& feeds) {
                          feeds.tasks->feed.loading().set(true);
                          feeds.tickets->feed.loading().set(true);
                      })));
    column->addWidget(attentionTitled(QStringLiteral("Cards"), panel(all, false, [arabic](Feeds& feeds) {
                          feeds.tasks->lists = attentionDemoLists();
                          feeds.tasks->feed.items().set(std::make_shared<const std::vector<TaskEntity>>(attentionDemoTasks(arabic)));
                          feeds.delivery->feed.meta().set(FeedMeta{true, 9});
                          feeds.delivery->feed.items().set(std::make_shared<const delivery::EntryList>(attentionDemoOrders()));
                          feeds.tickets->feed.items().set(std::make_shared<const std::vector<Ticket>>(demoTickets(arabic)));
                      })));
    column->addStretch(1);
    return page;
}

} // namespace

// Only describes the page. The panels and sessions are made when the gallery calls the function
// with a variant.
QList<Page> landingAttentionPages()
{
    return {{QStringLiteral("landing-attention"), QStringLiteral("Attention panel: hidden, waiting, all clear, cards"), {},
             [](const Variant& v) { return attentionPage(v); }}};
}

} // namespace zarvo::gallery
