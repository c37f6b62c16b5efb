// Gallery pages of the notification centre, over holders whose repository
// answers at once: the page (wide and compact), the bell's sheet and the
// badge's forms, the detail pane beside the list, the answer prompts, the
// selection modal's body as a table (wide), as cards (narrow), answered
// (read-only) and after a refusal; the upload modal's body with a file over
// the limit, after Send without a file, and answered, listing what was
// uploaded.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/rest_client_exception.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/domain/notification_use_cases.h"
#include "features/notifications/domain/notifications_repository.h"
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/selection_notification_modal.h"
#include "features/notifications/view/upload_files_notification_modal.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_bar/app_bars.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace zarvo::gallery {

namespace {

// Answers at once: the listed notifications of a scope (one page), a
// refusal of every answer, and two uploaded files.
class DemoNotifications final : public NotificationsRepository {
public:
    // The unread count is passed in and not worked out from the list, so a caller that lists
    // notifications has to hand over a matching number; the pages here take it from unreadOf.
    explicit DemoNotifications(std::vector<NotificationPtr> listed = {}, int unreadCount = 0)
        : m_listed(std::move(listed)), m_unreadCount(unreadCount)
    {
    }
    // Looks at the status filter alone. The position asked for is ignored, so a request for a
    // later page would get the same notifications again.
    QCoro::Task<Result<NotificationResponseEntity>> getNotifications(PageRequest page) override
    {
        const std::string status = page.filters.value("status", std::string());
        NotificationResponseEntity out;
        out.unreadCount = m_unreadCount;
        for (const NotificationPtr& notification : m_listed) {
            // An empty status lets everything through. "read" keeps the read ones, and any other
            // word keeps the unread: for a read notification and the status "unread" the test is
            // false == true, so it is left out.
            if (status.empty() || (status == "read") == notification->isRead()) {
                out.notifications.notifications.push_back(notification);
            }
        }
        co_return out;
    }
    // An empty object is enough to count as success here; the list itself is not changed, so a
    // later fetch still returns the same unread notifications.
    QCoro::Task<Result<Json>> markAllAsRead() override { co_return Json::object(); }
    QCoro::Task<Result<Json>> sendResponse(SendNotificationResponseParams) override
    {
        // Whatever is sent comes back as this 422 in both languages. buildSelection depends on it
        // for its refused sample, so making this succeed would change that page.
        co_return Failure(CustomBackendException(BilingualText{QStringLiteral("A quantity is more than the order asks for."),
                                                               QStringLiteral("إحدى الكميات أكبر مما يطلبه الطلب.")},
                                                 422),
                          Failure::Icon::error);
    }
    QCoro::Task<Result<UserFileRespModel>> getUserFile(QString) override
    {
        // The argument is ignored, so each answered upload shows the same two files, a PDF and a
        // picture.
        co_return UserFileRespModel{std::vector<FileModel>{
            {QStringLiteral("5f2a9c01d3_delivery-note-signed.pdf"), QStringLiteral("https://demo.zarvodesk.sa/media/a.pdf")},
            {QStringLiteral("b77e0412aa_shelf-photo.jpg"), QStringLiteral("https://demo.zarvodesk.sa/media/b.jpg")}}};
    }

private:
    std::vector<NotificationPtr> m_listed;
    int m_unreadCount;
};

// The screens' holders over the demo repository; the list holder lists
// `listed` (with that unread count), and every opener and right is there.
NotificationScreenDeps demoDeps(std::vector<NotificationPtr> listed = {}, int unreadCount = 0)
{
    // One repository stands behind the four use cases below. They hold it by shared pointer, so it
    // lives on after this function has returned, for as long as a holder keeps its use case.
    const auto repository = std::make_shared<DemoNotifications>(std::move(listed), unreadCount);
    NotificationScreenDeps deps;
    deps.operations = makeHolder<NotificationOperationsBloc>(std::make_shared<GetUploadedFilesUsecase>(repository),
                                                             std::make_shared<NotificationMarkAllReadUseCase>(repository),
                                                             std::make_shared<NotificationSendResponseUseCase>(repository));
    deps.upload = makeHolder<UploadNotificationHandlerBloc>();
    // Takes the operations holder as an argument, so that one has to exist first. Each call of
    // demoDeps makes new holders, and pages use this to keep the state of one sample out of
    // another.
    deps.list = makeHolder<NotificationsStramBloc>(std::make_shared<GetNotificationsListUseCase>(repository), deps.operations,
                                                   nullptr);
    // Asks for the first page of notifications. The callers run settle before they return, which
    // gives the answer time to reach the widgets.
    deps.list->start();
    deps.rights = [] { return NotificationRights{true, true, true}; };
    // The openers are empty functions, not missing ones: the actions that need an opener can be
    // shown, and using one leads nowhere.
    deps.openTicket = [](qint64) {};
    deps.openTask = [](qint64) {};
    deps.openDeliveryPage = [] {};
    return deps;
}

// With nlohmann's braces, a list whose entries are pairs starting with a string becomes an object,
// so this gives {"en": ..., "ar": ...} and not an array of arrays. The nested maps below rely on
// the same rule.
Json bilingual(const char* en, const char* ar) { return Json{{"en", en}, {"ar", ar}}; }

// Goes through the wire parser instead of filling the entity by hand, so the sample has the shape
// a received notification would have. Each call gives a new entity, so one body's notification is
// not shared with the next.
std::shared_ptr<DynamicSelectionNotificationEntity> demoSelection(bool read)
{
    // The second row sends its quantity as the string "2" while the others send the numbers 3 and
    // 5, so both forms pass through the parser. The columns differ too: the name and quantity are
    // marked as part of the response, the SKU is not, and the quantity alone is a drop-down.
    Json map = {{"id", "ntf-g1"},
                {"type", "flutter-selection"},
                {"version", "1"},
                {"title", bilingual("Confirm order items", "تأكيد عناصر الطلب")},
                {"message", bilingual("Order ORD-1001 is waiting: which items are available?",
                                      "الطلب ORD-1001 بالانتظار: ما العناصر المتوفرة؟")},
                {"metadata", {{"priority", "high"}, {"created_at", "2026-12-31T09:30:00"}, {"updated_at", "2026-12-31T09:30:00"}}},
                {"key", "selection"},
                {"selection_details",
                 Json::array({{{"drop_down", false}, {"type", "text"}, {"key", "name"}, {"display", bilingual("Item", "الصنف")}, {"response", true}},
                              {{"drop_down", true}, {"type", "number"}, {"key", "quantity"}, {"display", bilingual("Quantity", "الكمية")}, {"response", true}},
                              {{"drop_down", false}, {"type", "text"}, {"key", "sku"}, {"display", bilingual("SKU", "رمز الصنف")}, {"response", false}}})},
                {"data", Json::array({{{"name", bilingual("Arabic coffee", "قهوة عربية")}, {"quantity", 3}, {"sku", "CF-0012"}},
                                      {{"name", bilingual("Dates box, large", "علبة تمر كبيرة")}, {"quantity", "2"}, {"sku", "DT-0440"}},
                                      {{"name", bilingual("Cardamom, 250 g", "هيل 250 غ")}, {"quantity", 5}, {"sku", "CD-0250"}}})},
                {"payload", {{"request_id", 71}}},
                {"method", "post"},
                {"url", "/api/notifications/answer/ntf-g1"}};
    // The read time is the one difference between the open and the answered sample. When unread,
    // the key is absent, not null.
    if (read) {
        map["metadata"]["read_at"] = "2026-12-31T10:00:00";
    }
    // The cast gives null if the parser makes another kind of entity from the map, so the "type"
    // above has to stay one that the parser turns into this class.
    return std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(notification_wire::notificationEntityFromMap(map));
}

// Built like demoSelection, with the file rules in upload_details. Its max_file_size belongs
// together with the sizes that buildUpload adds, 48,213 and 3,481,002: that page's caption
// promises a file over the limit, so change the limit and the sizes with each other in mind.
std::shared_ptr<DynamicUploadFilesNotificationEntity> demoUpload(bool read)
{
    Json map = {{"id", "ntf-g2"},
                {"type", "flutter-uploadfile"},
                {"title", bilingual("Upload the delivery note", "ارفع مذكرة التسليم")},
                {"message", bilingual("Upload the signed delivery note of today's supplier visit.",
                                      "ارفع مذكرة التسليم الموقعة لزيارة المورد اليوم.")},
                {"metadata", {{"priority", "medium"}, {"created_at", "2026-12-31T09:30:00"}, {"updated_at", "2026-12-31T09:30:00"}}},
                {"upload_details", {{"accepted_file_types", Json::array({"pdf", "png", "jpg", "txt"})}, {"max_file_size", 1024}, {"file_field", "documents"}}},
                {"payload", {{"request_id", 72}}},
                {"method", "post"},
                {"url", "/api/notifications/answer/ntf-g2"}};
    if (read) {
        map["metadata"]["read_at"] = "2026-12-31T10:00:00";
    }
    return std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(notification_wire::notificationEntityFromMap(map));
}

// A modal's body at its width (the window's, where that is narrower) and
// tall enough to show it whole, its caption above it.
QWidget* framed(const Variant& variant, const QString& caption, QWidget* body, int width, int height)
{
    PageColorScope::install(body);
    // The 16 is the two side margins of 8 that pageOf sets. A body meant for 640 gets 384 on a
    // window 400 wide, and keeps its 640 from 656 upwards.
    body->setFixedWidth(std::min(width, variant.width - 16));
    // A least height and not a fixed one: a body that needs more room can still grow. buildSheet
    // fixes the height itself afterwards for that reason.
    body->setMinimumHeight(height);
    return captioned(caption, body, false, -1);
}

// Stacks the samples from top to bottom in one host, which becomes their parent through the layout
// and so deletes them with itself. The caller gets the host without a parent.
QWidget* pageOf(const Variant& variant, const QList<QWidget*>& widgets)
{
    auto* host = new QWidget;
    LocaleScope::install(host, variant.locale);
    // Qt passes the direction on to children that have not set one of their own, so setting it
    // here turns the samples right-to-left for Arabic.
    host->setLayoutDirection(variant.locale.textDirection());
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(16);
    for (QWidget* widget : widgets) {
        // Leading alignment keeps a widget at its own width instead of stretching it across the
        // host, and it follows the direction: left in English, right in Arabic.
        column->addWidget(widget, 0, Qt::AlignLeading);
    }
    column->addStretch();
    return host;
}

// Runs the event loop by hand until answers, layouts and deletions have had their turn. The pages
// call it after building, and again after a change they make to a finished page.
void settle()
{
    // Handling one event often posts another, such as an answer that leads to a rebuild, so a
    // single round would stop too early. The fixed number of rounds keeps a timer that repeats
    // from holding the page up for ever.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        // processEvents by itself does not carry out deleteLater calls made outside a running
        // event loop. Without this line, widgets replaced during a rebuild could still be there
        // when the page is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* buildSelection(const Variant& variant)
{
    const VariantLanguage language(variant);
    const NotificationScreenDeps deps = demoDeps();
    // Has holders of its own, while the other three bodies share deps: the refusal is then kept in
    // a separate operations holder and cannot show up in the samples beside it.
    auto* refused = new SelectionNotificationBody(demoDeps(), demoSelection(false), [] {});
    QWidget* page = pageOf(variant, {framed(variant, QStringLiteral("Unread, as a table (520 wide and more)"),
                                            new SelectionNotificationBody(deps, demoSelection(false), [] {}), 640, 440),
                                     framed(variant, QStringLiteral("Unread, as cards (below 520)"),
                                            new SelectionNotificationBody(deps, demoSelection(false), [] {}), 420, 760),
                                     framed(variant, QStringLiteral("Answered, read-only"),
                                            new SelectionNotificationBody(deps, demoSelection(true), [] {}), 640, 400),
                                     framed(variant, QStringLiteral("Refused: the back-end's message, the choices kept"), refused, 640, 500)});
    // The choice comes before the submit, so that the sample has something to keep when the
    // refusal arrives. The submit starts the request and settle lets its 422 come back, so nothing
    // may be returned between the two.
    refused->list()->toggle(1);
    refused->submitBar()->submit();
    settle();
    return page;
}

QWidget* buildUpload(const Variant& variant)
{
    const VariantLanguage language(variant);
    // Three separate sets of holders, because the chosen files live in the upload holder. With one
    // shared set, the files added below would also appear in the sample that is sent without a
    // file.
    const NotificationScreenDeps withFiles = demoDeps();
    const NotificationScreenDeps none = demoDeps();
    auto* chosen = new UploadFilesNotificationBody(withFiles, demoUpload(false));
    auto* empty = new UploadFilesNotificationBody(none, demoUpload(false));
    const NotificationScreenDeps answered = demoDeps();
    auto* tapped = new UploadedFilePreviewPage({}, 300);
    // Puts the preview page straight into the state its caption describes, without a list to tap
    // on.
    tapped->showFile(QString(), QStringLiteral("shelf-photo.jpg"), QStringLiteral("jpg"));
    QWidget* page = pageOf(variant, {framed(variant, QStringLiteral("Unread, a file over the limit among the chosen"), chosen, 640, 460),
                                     framed(variant, QStringLiteral("Send without a file"), empty, 640, 360),
                                     framed(variant, QStringLiteral("Answered: the uploaded files"),
                                            new UploadFilesNotificationBody(answered, demoUpload(true)), 640, 280),
                                     framed(variant, QStringLiteral("Answered, on a compact window: the review sheet's files"),
                                            new UploadedFilesSheetPage(answered, demoUpload(true), {}, 300), 400, 260),
                                     framed(variant, QStringLiteral("The review sheet's second page, a file tapped"), tapped, 400, 240)});
    settle();
    // Added after the first settle, so that the body is already built and reacts to the event as
    // it would to a user's choice. Each size is written twice, in the value and in its file; keep
    // the two alike.
    withFiles.upload->add(UploadNotificationHandlerEvents::AddFile{
        {FileValue{.size = 48'213, .file = {QStringLiteral("/tmp/delivery-note.pdf"), QStringLiteral("delivery-note.pdf"), 48'213}, .hash = QStringLiteral("h1")},
         FileValue{.size = 3'481'002, .file = {QStringLiteral("/tmp/shelf-photo.jpg"), QStringLiteral("shelf-photo.jpg"), 3'481'002}, .hash = QStringLiteral("h2")}}});
    // Nothing was added to this body's holder, so the submit runs with no file chosen. The settle
    // that follows is shared with the files added above.
    empty->submitBar()->submit();
    settle();
    return page;
}

// One notification of a kind as the list receives it.
NotificationPtr demoOfKind(const char* id, const char* type, const char* priority, bool read, Json fields)
{
    // Here read_at is present even for an unread notification, with the value null, while
    // demoSelection and demoUpload leave the key out. Between them the samples cover both ways of
    // saying unread.
    Json metadata = {{"created_at", "2026-12-31T09:30:00"}, {"updated_at", "2026-12-31T09:30:00"},
                     {"read_at", read ? Json("2026-12-31T09:31:00") : Json()}};
    // A null priority leaves the key out altogether, as the inventory alert in demoKinds does.
    if (priority) {
        metadata["priority"] = priority;
    }
    Json map = {{"id", id}, {"type", type}, {"version", "1"}, {"metadata", metadata}};
    // The fields are written last and win over the base keys. A "metadata" among them would
    // replace the whole object above, with its times and priority.
    for (const auto& [key, value] : fields.items()) {
        map[key] = value;
    }
    // The result can be empty; buildTiles and demoListed skip such entries, whereas the prompt
    // page hands its notification straight to a pane.
    return notification_wire::notificationEntityFromMap(map);
}

// A notification of each kind, unread and read, and a long message, with
// what each shows.
std::vector<std::pair<QString, NotificationPtr>> demoKinds()
{
    // The order here is the order of the tiles and of the listed notifications. Four are unread
    // and two read, which makes the count from unreadOf 4. Other pages look entries up by id:
    // buildPane needs ntf-t2 as the read task, buildPrompts needs ntf-t4 as the one with options.
    // The ticket's id is sent as a number and the task's as a string, so both forms are parsed.
    return {
        {QStringLiteral("Ticket, unread (high)"),
         demoOfKind("ntf-t1", "tickets", "high", false,
                    {{"title", bilingual("Ticket assigned to you", "تم إسناد تذكرة إليك")},
                     {"message", bilingual("The receipt printer at Main branch is jammed.", "طابعة الإيصالات في الفرع الرئيسي عالقة.")},
                     {"ticket_id", 1}})},
        {QStringLiteral("Task, read (low)"),
         demoOfKind("ntf-t2", "tasks", "low", true,
                    {{"title", bilingual("New task", "مهمة جديدة")},
                     {"message", bilingual("Count the stock of the cold room before Thursday.", "جرد مخزون غرفة التبريد قبل الخميس.")},
                     {"task_id", "17"}})},
        {QStringLiteral("Delivery order, unread (critical)"),
         demoOfKind("ntf-t3", "delivery-orders", "critical", false,
                    {{"title", bilingual("Order to deliver", "طلب للتوصيل")},
                     {"message", bilingual("Order ORD-1001 is ready for pickup.", "الطلب ORD-1001 جاهز للاستلام.")},
                     {"order_id", 1001},
                     {"opt", "insert"}})},
        {QStringLiteral("Options, unread (medium)"),
         demoOfKind("ntf-t4", "flutter-option", "medium", false,
                    {{"title", bilingual("Approve the price change", "الموافقة على تغيير السعر")},
                     {"message", bilingual("The price of Arabic coffee goes from 12.00 to 14.50. Do you approve?",
                                           "يتغير سعر القهوة العربية من 12.00 إلى 14.50. هل توافق؟")},
                     {"key", "actions"},
                     {"actions", Json::array({{{"color", "#2E7D32"}, {"display", bilingual("Approve", "موافقة")}, {"value", "approve"}},
                                              {{"color", "#C62828"}, {"display", bilingual("Reject", "رفض")}, {"value", "reject"}}})},
                     {"actions_key", "decision"},
                     {"payload", {{"request_id", 71}}},
                     {"method", "post"},
                     {"url", "/api/notifications/answer/ntf-t4"}})},
        {QStringLiteral("Inventory alert, read (no priority)"),
         demoOfKind("ntf-t5", "inventory.alert", nullptr, true,
                    {{"title", bilingual("Low stock", "مخزون منخفض")},
                     {"message", bilingual("Dates box is below its minimum at Main branch.", "علبة التمر أقل من الحد الأدنى في الفرع الرئيسي.")}})},
        {QStringLiteral("Information, unread, a long message"),
         demoOfKind("ntf-t6", "flutter-information", "low", false,
                    {{"title", bilingual("Opening hours", "ساعات العمل")},
                     {"icon", "info"},
                     {"message",
                      bilingual("Opening hours: from next week the store opens at 8 in the morning and closes at midnight on "
                                "weekdays, and opens at 1 in the afternoon on Friday. Staff rosters follow the new hours; check "
                                "your shifts with your manager and tell them of any clash before Sunday.",
                                "ساعات العمل: ابتداءً من الأسبوع القادم يفتح المتجر الساعة 8 صباحًا ويغلق منتصف الليل في أيام "
                                "الأسبوع، ويفتح الساعة 1 ظهرًا يوم الجمعة. تتبع جداول الموظفين الساعات الجديدة؛ راجع نوباتك مع "
                                "مديرك وأبلغه بأي تعارض قبل الأحد.")}})},
    };
}

// The list's tiles of each kind, unread and read, and a long message;
// every opener present and every right held, so each kind shows
// its action.
QWidget* buildTiles(const Variant& variant)
{
    const VariantLanguage language(variant);
    NotificationScreenDeps deps = demoDeps();
    deps.rights = [] { return NotificationRights{true, true, true}; };
    deps.openTicket = [](qint64) {};
    deps.openTask = [](qint64) {};
    deps.openDeliveryPage = [] {};
    // Shared by the tiles and made before there is a page to own it, so it has no parent until the
    // end of this function.
    auto* notifier = new OptionNotifier;
    const std::vector<std::pair<QString, NotificationPtr>> tiles = demoKinds();
    QList<QWidget*> frames;
    for (const auto& [caption, notification] : tiles) {
        if (notification) {
            auto* tile = new NotificationTile(notification, deps, notifier, true, false, [] {});
            // The page is laid out in one screen's height: each tile keeps
            // the height it asks for at its width.
            tile->setFixedWidth(std::min(440, variant.width - 16));
            tile->adjustSize();
            // A tile whose text wraps has a height that depends on its width, so it is asked for
            // the height at the width just fixed. The size hint serves only tiles that do not
            // depend on their width.
            const int height = tile->hasHeightForWidth() ? tile->heightForWidth(tile->width()) : tile->sizeHint().height();
            // framed fixes the width again by the same rule, 440 or the window less 16, so the
            // height measured above still fits. Changing one 440 without the other would leave
            // tiles too tall or too short.
            frames << framed(variant, caption, tile, 440, height);
        }
    }
    QWidget* page = pageOf(variant, frames);
    // Now the page owns the notifier and deletes it with itself.
    notifier->setParent(page);
    settle();
    return page;
}


// The listed notifications of the page, the sheet and the pane: each kind,
// read and unread.
std::vector<NotificationPtr> demoListed()
{
    // Builds the kinds anew on each call, so two pages do not share notifications, and drops the
    // captions and empty entries. unreadOf and findListed can therefore use each pointer without a
    // test.
    std::vector<NotificationPtr> out;
    for (const auto& [caption, notification] : demoKinds()) {
        if (notification) {
            out.push_back(notification);
        }
    }
    return out;
}

int unreadOf(const std::vector<NotificationPtr>& listed)
{
    return int(std::count_if(listed.begin(), listed.end(), [](const NotificationPtr& n) { return !n->isRead(); }));
}

// The page at a size, laid out for it (a hidden widget is told its size
// only when shown).
NotificationsPage* sizedPage(const NotificationScreenDeps& deps, QSize size)
{
    // Returned without a parent; pageOf takes it over through the captioned box.
    auto* page = new NotificationsPage(deps);
    PageColorScope::install(page);
    page->setFixedSize(size);
    // The invalid old size says that there was no size before. sendEvent delivers at once and does
    // not take the event over, which is why it can live on the stack, and the page has chosen its
    // form for this size before it is returned.
    QResizeEvent resize(size, QSize());
    QCoreApplication::sendEvent(page, &resize);
    return page;
}

// Gives back a pointer to the very object in the list, not a copy, so the page that was given the
// same list is asked to select one of its own notifications. An unknown id gives null.
NotificationPtr findListed(const std::vector<NotificationPtr>& listed, const char* id)
{
    for (const NotificationPtr& notification : listed) {
        if (notification->notificationId == QLatin1String(id)) {
            return notification;
        }
    }
    return nullptr;
}

// The notifications page: wide (the list beside the detail pane) and
// compact (one list), each kind read and unread, the unread tab counting.
QWidget* buildPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const std::vector<NotificationPtr> listed = demoListed();
    // Each page gets its own holders, so the two load their lists separately, but both are given
    // the same notifications.
    const NotificationScreenDeps wide = demoDeps(listed, unreadOf(listed));
    const NotificationScreenDeps compact = demoDeps(listed, unreadOf(listed));
    // The first page reaches the 920 of its caption only on a window of at least 936, because 16
    // go to the margins. At 1280 it is 1100 wide, at 1000 it is 984, and at 400 it is 384.
    QWidget* page = pageOf(variant, {captioned(QStringLiteral("Wide (920 and more): the list beside the pane"),
                                               sizedPage(wide, {std::min(1100, variant.width - 16), 620}), false, -1),
                                     captioned(QStringLiteral("Compact: one list"), sizedPage(compact, {std::min(400, variant.width - 16), 720}), false, -1)});
    settle();
    return page;
}

// The bell's forms (no badge, a count, a clamped count) and the side sheet
// it opens: the unread list, its count and "Mark all as read".
QWidget* buildSheet(const Variant& variant)
{
    const VariantLanguage language(variant);
    const std::vector<NotificationPtr> listed = demoListed();
    auto* bells = new QWidget;
    auto* row = new QHBoxLayout(bells);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    // One value for each form of the badge: 0 for none, 9 for a count shown in full and 120 for a
    // count that is clamped.
    for (const int count : {0, 9, 120}) {
        auto* bell = new NotificationTab(count);
        row->addWidget(captioned(QString::number(count) + QStringLiteral(" unread"), bell, false, -1));
    }
    row->addStretch();
    PageColorScope::install(bells);
    const NotificationScreenDeps deps = demoDeps(listed, unreadOf(listed));
    auto* sheet = new NotificationsSheetContent(deps, [] {});
    QWidget* page = pageOf(variant, {captioned(QStringLiteral("The bell: none, 9 and 120 unread"), bells, false, -1),
                                     framed(variant, QStringLiteral("The bell's sheet (at most 480 wide)"), sheet, 480, 620)});
    // framed set 620 as the least height only. Fixing it also stops the sheet from growing past
    // 620 when the list is long.
    sheet->setFixedHeight(620);
    settle();
    return page;
}

// The wide page's detail pane beside the list: a read ticket chosen, and
// nothing chosen yet.
QWidget* buildPane(const Variant& variant)
{
    const VariantLanguage language(variant);
    const std::vector<NotificationPtr> listed = demoListed();
    const NotificationScreenDeps chosen = demoDeps(listed, unreadOf(listed));
    // Kept in a variable because the choice is made later, once the page has been laid out and its
    // list has had time to load.
    NotificationsPage* withTask = sizedPage(chosen, {std::min(1100, variant.width - 16), 520});
    QWidget* page = pageOf(variant, {captioned(QStringLiteral("A read task chosen: its header, message and action"), withTask, false, -1),
                                     captioned(QStringLiteral("Nothing chosen"),
                                               sizedPage(demoDeps(listed, unreadOf(listed)), {std::min(1100, variant.width - 16), 420}),
                                               false, -1)});
    settle();
    // ntf-t2 is the read task of demoKinds, as the caption says. It is selected after the first
    // settle, when the list's answer has arrived, and the second settle lets the pane fill.
    withTask->select(findListed(listed, "ntf-t2"));
    settle();
    return page;
}

// The answer prompts of the detail pane: an options notification's buttons,
// the same with an option pressed (asking to confirm), and the actions of a
// selection and an upload notification.
QWidget* buildPrompts(const Variant& variant)
{
    const VariantLanguage language(variant);
    const NotificationScreenDeps deps = demoDeps();
    auto* notifier = new OptionNotifier;
    const std::vector<NotificationPtr> listed = demoListed();
    // Captures by reference, which is fine because it is called only inside this function. The
    // panes it makes share one set of holders and one notifier.
    const auto pane = [&](const NotificationPtr& notification) {
        auto* detail = new NotificationDetailPane(deps, notifier);
        detail->setNotification(notification);
        return detail;
    };
    // An id of its own keeps this notification apart from ntf-t4 in the pane above it. The second
    // option's colour is a word that cannot be read as one, so the page also shows a button whose
    // colour is unusable.
    NotificationDetailPane* armed = pane(demoOfKind("ntf-p1", "flutter-option", "high", false, {
        {"title", bilingual("Approve the refund", "الموافقة على الاسترداد")},
        {"message", bilingual("Refund 45.00 SAR on receipt R-2208?", "استرداد 45.00 ريال للإيصال R-2208؟")},
        {"key", "actions"},
        {"actions", Json::array({{{"color", "#2E7D32"}, {"display", bilingual("Approve", "موافقة")}, {"value", "approve"}},
                                 {{"color", "not-a-colour"}, {"display", bilingual("Ask the manager", "اسأل المدير")}, {"value", "ask"}},
                                 {{"color", "#C62828"}, {"display", bilingual("Reject", "رفض")}, {"value", "reject"}}})},
        {"actions_key", "decision"},
        {"payload", {{"request_id", 73}}},
        {"method", "post"},
        {"url", "/api/notifications/answer/ntf-p1"}}));
    QWidget* page = pageOf(variant, {framed(variant, QStringLiteral("Options: one button per option"), pane(findListed(listed, "ntf-t4")), 640, 260),
                                     framed(variant, QStringLiteral("An option pressed: Confirm or Cancel"), armed, 640, 260),
                                     framed(variant, QStringLiteral("Selection: opens its modal"), pane(demoSelection(false)), 640, 220),
                                     framed(variant, QStringLiteral("Upload: opens its modal"), pane(demoUpload(false)), 640, 220)});
    notifier->setParent(page);
    settle();
    // The buttons are looked for after the first settle, and the test covers a pane that has none.
    // Arming index 0 stands for a press on "Approve"; the settle after it lets the pane change to
    // Confirm and Cancel.
    if (armed->optionActions()) {
        armed->optionActions()->arm(0);
    }
    settle();
    return page;
}

} // namespace

QList<Page> notificationsPages()
{
    // Nothing is built here: an entry holds the address of its builder, which runs when it is
    // called with a variant. Each call makes fresh widgets and holders, so the same page can be
    // built for several variants.
    return {
        {QStringLiteral("notifications-selection"), QStringLiteral("Selection answer: table, cards, read-only, refused"), {}, &buildSelection},
        {QStringLiteral("notifications-upload"), QStringLiteral("Upload answer: chosen files, no file, uploaded files"), {}, &buildUpload},
        {QStringLiteral("notifications-tiles"), QStringLiteral("List tiles: each kind, read and unread, a long message"), {}, &buildTiles},
        {QStringLiteral("notifications-page"), QStringLiteral("Notifications page: wide and compact, read and unread"), {}, &buildPage},
        {QStringLiteral("notifications-sheet"), QStringLiteral("The bell's badge (0, 9, 120) and its sheet"), {}, &buildSheet},
        {QStringLiteral("notifications-pane"), QStringLiteral("The wide page's detail pane beside the list"), {}, &buildPane},
        {QStringLiteral("notifications-prompts"), QStringLiteral("Answer prompts: options, selection, upload"), {}, &buildPrompts},
    };
}

} // namespace zarvo::gallery
