// Gallery pages of the ticket screens, over a state holder whose repository
// answers from demo tickets at once (or never, or with a failure): the inbox
// with its list, the chat with its own, others' and failed bubbles, and the
// create form, the filter sheet, the detail pane and its edit dialogs; each with data, loading, empty, failed
// and long Arabic texts.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/rest_client_exception.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/ticket_models.h"
#include "features/tickets/view/chat_modal.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/create_ticket_form.h"
#include "core/forms/dynamic_filter_models.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/ticket_edit_modal.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "features/tickets/view/ticket_filter_modal.h"
#include "features/tickets/view/ticket_tasks_tab.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/layout/scopes.h"

#include <algorithm>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zarvo::gallery {

namespace {

// Picks what one kind of demo question gets back, and each question honours its own part of the
// set. The list knows all four answers. The thread tells only data from the rest, so a failure or
// never there reads as an empty thread. The metadata knows failure and empty and treats the other
// two as data.
enum class TicketsAnswer { data, never, failure, empty };

// The signed-in user's id. The session, the screens' deps, the tickets' creator and the own
// comments share it, and a comment counts as one's own only while its commentator carries this
// same id.
constexpr qint64 kMe = 15;

// Carries the text in both languages, so one failure serves English and Arabic pages alike. The
// status is the caller's, 500 for reads and saves and 503 for a refused comment.
Failure ticketsDemoFailure(int status)
{
    return Failure(CustomBackendException(BilingualText{QStringLiteral("The server could not read the tickets"),
                                                        QStringLiteral("تعذر على الخادم قراءة التذاكر")},
                                          status),
                   Failure::Icon::error);
}

// The value is read as Latin-1 and must stay a plain ASCII code. The labels are read as UTF-8,
// because Arabic read as Latin-1 would come out garbled.
TicketOptionResponse ticketsOption(const char* value, const char* en, const char* ar)
{
    return TicketOptionResponse{QString::fromLatin1(value),
                                LocalizedLabel{QString::fromUtf8(en), QString::fromUtf8(ar)}};
}

// Builds a ticket wholly from its id, so the same id gives the same ticket in the list, in
// showTicket and in a page's own SelectTicket. Id 7 gives the fourth title in Arabic, status open,
// severity high, day 2026-12-08 and two unread comments; id 12 gives the first title in English,
// processing, medium, 2026-12-04 and none unread.
Ticket demoTicket(qint64 id, bool longArabic)
{
    static const char* const titles[][2] = {
        {"Printer jams on long receipts", "الطابعة تتعطل مع الإيصالات الطويلة"},
        {"Scanner does not read codes", "الماسح لا يقرأ الرموز"},
        {"Till app freezes at close", "تطبيق نقطة البيع يتجمد عند الإغلاق"},
        {"Receipt logo is blurred", "شعار الإيصال غير واضح"},
    };
    // The remainder is the array index, so ids must not be negative: in C++ -1 % 4 is -1, which
    // lies before the first title.
    const auto& title = titles[id % 4];
    Ticket t;
    t.id = id;
    t.title = longArabic ? QString::fromUtf8("تتوقف الطابعة الحرارية في الفرع الرئيسي عن الطباعة بعد كل عشرة إيصالات طويلة تقريبًا")
                         : QString::fromUtf8(id % 2 ? title[1] : title[0]);
    t.description = longArabic ? QString::fromUtf8("يظهر عند الكاشير الأمامي منذ آخر تحديث للنظام ويتكرر في ساعات الذروة")
                               : QStringLiteral("Seen at the front counter since the last update.");
    t.status = id % 3 ? ticketsOption("open", "Open", "مفتوحة") : ticketsOption("processing", "Processing", "قيد المعالجة");
    t.severity = id % 2 ? ticketsOption("high", "High", "عالية") : ticketsOption("medium", "Medium", "متوسطة");
    t.category = ticketsOption("hardware", "Hardware", "الأجهزة");
    // The remainder keeps the day between 1 and 9, so the single digit after the fixed 0 is a
    // valid two-digit day for any positive id.
    t.createdAt = QStringLiteral("2026-12-0%1T09:30:00Z").arg(1 + id % 9);
    t.creatorUser = User{kMe, QStringLiteral("Hana Helpdesk")};
    // Both creators are the same person here. detailPane replaces this second one for a store
    // terminal, where the two differ.
    t.createdByUser = t.creatorUser;
    t.responsibleDepartment = User{7, longArabic ? QString::fromUtf8("مكتب الدعم الفني") : QStringLiteral("Support Desk")};
    t.unreadComments = id % 3 == 1 ? 2 : 0;
    // As a list's ticket arrives: its thread not read yet.
    t.msgs.pagination.hasMorePages = true;
    return t;
}

// The id also sets the minute: comment 4 is written at 09:14 and comment 1 at 09:11, so a higher
// id is a later comment. Ids above 49 would give a minute past 59. The flag mine only picks the
// commentator, and that is what decides whose bubble it is.
Chat demoChat(qint64 id, qint64 ticket, bool mine, const QString& text)
{
    Chat c;
    c.id = id;
    c.text = text;
    c.commentableId = ticket;
    // Through the decoder's own reading of the back-end's time.
    c.createdAt = TicketWire::commentTime(QStringLiteral("2025-12-02T09:%1:00Z").arg(10 + id, 2, 10, QChar(u'0')),
                                          &c.createdAtMs, &c.createdAtTime);
    c.commentator = mine ? User{kMe, QStringLiteral("Hana Helpdesk")} : User{7, QStringLiteral("Support Desk")};
    return c;
}

// A ticket id the demo back-end answers with no ticket.
constexpr qint64 kMissingTicket = 404;

// One object plays both the repository behind the holder and the metadata source of the forms, so
// a page sets its answers in one place. The switches are read when a question is asked, not when
// the object is made, so each must be set before the screen or event that asks.
class DemoTickets final : public TicketChatRepository, public TicketMetadataSource {
public:
    TicketsAnswer list = TicketsAnswer::data;
    TicketsAnswer thread = TicketsAnswer::data;
    TicketsAnswer fieldsAnswer = TicketsAnswer::data;
    // Lengthens the first ticket of the list, any ticket asked for by id, one comment of the
    // thread and the whole metadata.
    bool longArabic = false;

    // The page request is ignored, so each call gives the same tickets again.
    QCoro::Task<Result<TicketChat>> fetchTicket(PageRequest) override
    {
        // A result is still needed if this wait ever ends, and the next test then gives a failure,
        // so a list meant to stay loading can't turn into data.
        if (list == TicketsAnswer::never) {
            co_await UntilPageGone{};
        }
        if (list == TicketsAnswer::failure || list == TicketsAnswer::never) {
            co_return Result<TicketChat>(ticketsDemoFailure(500));
        }
        TicketChat page;
        if (list != TicketsAnswer::empty) {
            // Runs from 12 down to 5, eight tickets with the highest id first. Only ticket 12 gets
            // the long Arabic text, so the list shows it next to ordinary rows.
            for (qint64 id = 12; id > 4; --id) {
                page.tickets.push_back(demoTicket(id, longArabic && id == 12));
            }
        }
        co_return Result<TicketChat>(page);
    }
    // A missing ticket is a successful answer with nothing in it, not a failure. chatModalMissing
    // depends on that difference to show its own message.
    QCoro::Task<Result<TicketRespEntity>> showTicket(qint64 id) override
    {
        if (id == kMissingTicket) {
            co_return Result<TicketRespEntity>(TicketRespEntity{});
        }
        co_return Result<TicketRespEntity>(TicketRespEntity{demoTicket(id, longArabic)});
    }
    // Holds the form in its saving state while the wait lasts. The failure after it is there
    // because the coroutine must return a result if it is ever resumed.
    QCoro::Task<Result<TicketRespEntity>> createTicket(CreateTicketParams) override
    {
        co_await UntilPageGone{};
        co_return Result<TicketRespEntity>(ticketsDemoFailure(500));
    }
    QCoro::Task<Result<TicketRespEntity>> updateTicket(UpdateTicketParams) override
    {
        co_await UntilPageGone{};
        co_return Result<TicketRespEntity>(ticketsDemoFailure(500));
    }
    // Whatever the thread switch says, this succeeds; only the number of comments changes. Of the
    // four comments, only number 3, written by the support side, has a long Arabic form.
    QCoro::Task<Result<ChatList>> fetchChats(qint64 ticketId, PageRequest) override
    {
        ChatList chats;
        if (thread == TicketsAnswer::data) {
            // Newest first, as the back-end sends them.
            chats.comments = {
                demoChat(4, ticketId, true, QStringLiteral("Thank you, it prints again.")),
                demoChat(3, ticketId, false,
                         longArabic ? QString::fromUtf8("استبدلنا البكرة ونظفنا رأس الطباعة، يرجى التجربة مرة أخرى وإبلاغنا بالنتيجة")
                                    : QStringLiteral("We replaced the roller and cleaned the head; please try again.")),
                demoChat(2, ticketId, true, QStringLiteral("It stops after ten receipts.")),
                demoChat(1, ticketId, false, QStringLiteral("Which printer model is it?")),
            };
        }
        co_return Result<ChatList>(chats);
    }
    // Refuses at once, which is how chat() gets its failed bubble: the comment is sent like any
    // other and this answer turns it down.
    QCoro::Task<Result<Chat>> sendChat(SendChatParams) override { co_return Result<Chat>(ticketsDemoFailure(503)); }
    QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64) override { co_return Result<ApiResponse>(ApiResponse{}); }
    // The search text and the page are ignored, so the same three people come back for an
    // untouched field and for a typed search.
    QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(PageRequest) override
    {
        TenantEmployeeSearchResult found;
        for (const auto& [id, name] : std::vector<std::pair<qint64, QString>>{
                 {3, QString::fromUtf8("عمر الدعم")}, {2, QString::fromUtf8("منى القحطاني")}, {7, QString::fromUtf8("عبد الرحمن الشهري")}}) {
            User employee;
            employee.id = id;
            employee.name = name;
            found.data.employees.push_back(employee);
        }
        co_return Result<TenantEmployeeSearchResult>(found);
    }

    // Unlike the repository's other answers this one returns the bare fields and not a Result, so
    // a failure has to be thrown. It surfaces where the caller awaits the task.
    QCoro::Task<TicketFieldsResponse> getFieldsData() override
    {
        if (fieldsAnswer == TicketsAnswer::failure) {
            throw ticketsDemoFailure(500).exception();
        }
        TicketFieldsResponse fields;
        // Leaves categories, statuses and severities all empty, yet counts as a successful answer.
        if (fieldsAnswer == TicketsAnswer::empty) {
            co_return fields;
        }
        // The long set keeps the codes that demoTicket uses (hardware, open, processing, medium,
        // high), so a ticket's present values can still be found among the options. The billing
        // and training categories have no types, which covers a category with nothing under it.
        if (longArabic) {
            fields.categories = {
                TicketCategoryResponse{QStringLiteral("hardware"),
                                       {TicketTypeResponse{QString::fromUtf8("الطابعات الحرارية في نقاط البيع"), 1, std::nullopt},
                                        TicketTypeResponse{QString::fromUtf8("ماسحات الرموز الشريطية اللاسلكية"), 2, std::nullopt},
                                        TicketTypeResponse{QString::fromUtf8("أدراج النقود"), 3, std::nullopt}},
                                       LocalizedLabel{QStringLiteral("Point of sale hardware"), QString::fromUtf8("أجهزة نقاط البيع والملحقات")}},
                TicketCategoryResponse{QStringLiteral("billing"), {},
                                       LocalizedLabel{QStringLiteral("Billing and invoices"), QString::fromUtf8("الفواتير والمطالبات المالية")}},
                TicketCategoryResponse{QStringLiteral("training"), {},
                                       LocalizedLabel{QStringLiteral("Staff training"), QString::fromUtf8("تدريب الموظفين على النظام")}},
            };
            fields.statuses = {ticketsOption("open", "Open", "مفتوحة"), ticketsOption("processing", "Processing", "قيد المعالجة"),
                               ticketsOption("waiting", "Waiting for the customer", "بانتظار رد العميل"),
                               ticketsOption("resolved", "Resolved", "تم الحل"), ticketsOption("closed", "Closed", "مغلقة")};
            fields.severities = {ticketsOption("low", "Low", "منخفضة"), ticketsOption("medium", "Medium", "متوسطة"),
                                 ticketsOption("high", "High", "عالية"), ticketsOption("critical", "Critical", "حرجة وتوقف العمل")};
            co_return fields;
        }
        // Hardware is the only category here with types, numbered 1 and 2. buildCreate's choice of
        // a type and buildFilter's type id 1 rely on that, so keep it first and keep its ids.
        fields.categories = {
            TicketCategoryResponse{QStringLiteral("hardware"),
                                   {TicketTypeResponse{QStringLiteral("Printer"), 1, std::nullopt},
                                    TicketTypeResponse{QStringLiteral("Scanner"), 2, std::nullopt}},
                                   LocalizedLabel{QStringLiteral("Hardware"), QString::fromUtf8("الأجهزة")}},
            TicketCategoryResponse{QStringLiteral("billing"), {}, LocalizedLabel{QStringLiteral("Billing"), QString::fromUtf8("الفواتير")}},
        };
        fields.statuses = {ticketsOption("open", "Open", "مفتوحة"), ticketsOption("processing", "Processing", "قيد المعالجة"),
                           ticketsOption("resolved", "Resolved", "تم الحل"), ticketsOption("closed", "Closed", "مغلقة")};
        fields.severities = {ticketsOption("low", "Low", "منخفضة"), ticketsOption("medium", "Medium", "متوسطة"),
                             ticketsOption("high", "High", "عالية")};
        co_return fields;
    }
    // Nothing to drop: getFieldsData builds its answer anew on each call and keeps none of it.
    void resetFieldsData() override {}
};

// Stands for the signed-in session. It remembers who registered for resets, so TicketsDemo::start
// can play the session's part and announce one itself.
class TicketsDemoSession final : public TicketSessionAccess {
public:
    SessionResettable* listener = nullptr;
    // The listener is a plain pointer that is not owned here. It is used in start() while the
    // holder that registered is alive.
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool isLocationQueue() const override { return false; }
    std::optional<qint64> meId() const override { return kMe; }
    bool canAccessTickets() const override { return true; }
};

// One holder per shown screen, kept with the screen.
struct TicketsDemo {
    // Copies of this struct share these objects through their pointers. The builder, the screen
    // and the keeper therefore all work on one repository and one holder, and a switch set through
    // any copy is seen by all.
    std::shared_ptr<DemoTickets> repo = std::make_shared<DemoTickets>();
    std::shared_ptr<TicketsDemoSession> session = std::make_shared<TicketsDemoSession>();
    // Null until start() has run, so take the struct from ticketsDemo() rather than filling it by
    // hand.
    std::shared_ptr<TicketChatBloc> bloc;

    // The order matters. The holder must exist first, because registering with the session is what
    // fills the listener that the next line dereferences. The reset is announced before the
    // tickets are asked for, so that the first fetch comes after it.
    void start()
    {
        bloc = makeHolder<TicketChatBloc>(TicketUseCases::over(repo), session, repo);
        session->listener->onSessionReset(false);
        bloc->add(TicketChatEvents::FetchTickets{true, false});
    }
};

// Ties a demo's life to a widget. As a child object it is deleted after the widget's own
// destructor has run, so the holder is still there while the screen takes itself down.
class TicketsDemoKeeper final : public QObject {
public:
    TicketsDemoKeeper(TicketsDemo demo, QObject* parent) : QObject(parent), m_demo(std::move(demo)) {}

private:
    TicketsDemo m_demo;
};

// Hands back the concrete widget type, so callers can go on to ask for things such as chat(),
// tabs() or isLoading(). The keeper needs no variable: the widget is its parent and deletes it.
template <class W>
W* ticketsKeep(W* widget, const TicketsDemo& demo)
{
    new TicketsDemoKeeper(demo, widget);
    return widget;
}

// Sets the switches before start(), since start() already sends the first fetch. The metadata
// switch is not among the parameters and stays at data; filterSheet sets it afterwards.
TicketsDemo ticketsDemo(TicketsAnswer list = TicketsAnswer::data, TicketsAnswer thread = TicketsAnswer::data, bool longArabic = false)
{
    TicketsDemo d;
    d.repo->list = list;
    d.repo->thread = thread;
    d.repo->longArabic = longArabic;
    d.start();
    return d;
}

// A screen at its size, or at the window's width where the window is
// narrower (the compact variant shows the screen as a phone would).
QWidget* ticketsFramed(const Variant& variant, const QString& caption, QWidget* screen, int width, int height)
{
    // The 16 is the page's left and right margin of 8 each. In a window 400 wide, a screen meant
    // for 1200 becomes 384; in one 1280 wide it keeps its 1200.
    screen->setFixedSize(std::min(width, variant.width - 16), height);
    return captioned(caption, screen, false, -1);
}

// The samples are arguments, so they are built before this host exists and join its locale scope
// only when the layout adopts them. The list may be empty: buildEdit starts that way and adds its
// samples later.
QWidget* ticketsPage(const Variant& variant, QList<QWidget*> widgets)
{
    auto* host = new QWidget;
    LocaleScope::install(host, variant.locale);
    host->setLayoutDirection(variant.locale.textDirection());
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(16);
    for (QWidget* widget : widgets) {
        // The alignment keeps each sample at its own width instead of stretching it over the
        // column. Leading follows the layout direction, so samples sit at the right on an Arabic
        // page.
        column->addWidget(widget, 0, Qt::AlignLeading);
    }
    return host;
}

// The repository is passed a second time as the metadata source, so the screen's forms and its
// list draw on the same demo data.
TicketsScreen* inbox(const TicketsDemo& d)
{
    TicketsPageDeps deps;
    deps.bloc = d.bloc;
    deps.metadata = d.repo;
    deps.me = kMe;
    deps.canCreate = true;
    return ticketsKeep(new TicketsScreen(std::move(deps)), d);
}

// Each sample has a holder of its own. With a shared one, the failed or unanswered list would show
// in the other samples too.
QWidget* buildInbox(const Variant& variant)
{
    // Never read again: it works through its lifetime, so it must be a named variable that stands
    // before the screens are built. The other builders do the same.
    const VariantLanguage language(variant);
    return ticketsPage(variant, {ticketsFramed(variant, QStringLiteral("Inbox (wide)"), inbox(ticketsDemo()), 1200, 640),
                                 ticketsFramed(variant, QStringLiteral("Inbox (compact)"), inbox(ticketsDemo()), 480, 640),
                                 ticketsFramed(variant, QStringLiteral("Loading"), inbox(ticketsDemo(TicketsAnswer::never)), 900, 480),
                                 ticketsFramed(variant, QStringLiteral("Empty"), inbox(ticketsDemo(TicketsAnswer::empty)), 900, 480),
                                 ticketsFramed(variant, QStringLiteral("Failed"), inbox(ticketsDemo(TicketsAnswer::failure)), 900, 480),
                                 ticketsFramed(variant, QStringLiteral("Long Arabic texts"), inbox(ticketsDemo(TicketsAnswer::data, TicketsAnswer::data, true)), 1200, 420)});
}

// Runs the holder's queued work until `done` (its answers all come at once).
void ticketsSettle(const std::function<bool()>& done)
{
    // Tests before each turn, so a condition that already holds costs nothing. The turns are a
    // count and not a time: processEvents returns when nothing is queued, so work that needs real
    // time may not be finished after 200 of them. Running out is silent, and the caller goes on
    // with whatever state there is.
    for (int turn = 0; turn < 200 && !done(); ++turn) {
        QCoreApplication::processEvents();
    }
}

// Takes the demo by value, which copies only pointers. The waits may capture the local d by
// reference because they finish before this returns, while the pane's keeper holds a copy of its
// own.
QWidget* chat(TicketsDemo d, bool failedComment)
{
    ticketsSettle([&d] { return d.bloc->state().streaming.isLoaded(); });
    d.bloc->add(TicketChatEvents::SelectTicket{demoTicket(12, d.repo->longArabic)});
    // FetchChat names no ticket, so the selection has to be sent first.
    d.bloc->add(TicketChatEvents::FetchChat{});
    // demoTicket sets hasMorePages to true, so its fall to false is the sign that the thread was
    // read. Waiting for a comment instead would use up all the turns on the empty thread.
    ticketsSettle([&d] { return d.bloc->state().selectedTicket && !d.bloc->state().selectedTicket->msgs.pagination.hasMorePages; });
    if (failedComment) {
        // The id must be that of the ticket selected above. The text reaches sendChat, which
        // refuses it.
        d.bloc->add(TicketChatEvents::SendChat{SendChatParams{QStringLiteral("Still jams at the cutter"), 12}});
    }
    return ticketsKeep(new ChatPane(d.bloc, kMe, false), d);
}

// The chat modal's content, its ticket asked for by id as another screen does.
QWidget* chatModal(TicketsDemo d)
{
    ticketsSettle([&d] { return d.bloc->state().streaming.isLoaded(); });
    // The content is made before the ticket is asked for, so it is there to take in the answer, as
    // when the modal opens first and its ticket arrives later.
    auto* content = ticketsKeep(new TicketChatModalContent(ChatModalDeps{.bloc = d.bloc, .me = kMe}, 12), d);
    d.bloc->add(TicketChatEvents::SelectTicketById{12});
    // The thread may be asked for only once the ticket has arrived and the content has its chat,
    // because FetchChat relies on the selection.
    ticketsSettle([content] { return content->chat() != nullptr; });
    d.bloc->add(TicketChatEvents::FetchChat{});
    // Waiting for a comment is enough here, since buildChat gives this sample a thread with data.
    ticketsSettle([&d] { return d.bloc->state().selectedTicket && !d.bloc->state().selectedTicket->msgs.comments.empty(); });
    return content;
}

// The chat modal's content for a ticket id the back-end has no ticket for.
QWidget* chatModalMissing(TicketsDemo d)
{
    ticketsSettle([&d] { return d.bloc->state().streaming.isLoaded(); });
    auto* content = ticketsKeep(new TicketChatModalContent(ChatModalDeps{.bloc = d.bloc, .me = kMe}, kMissingTicket), d);
    d.bloc->add(TicketChatEvents::SelectTicketById{kMissingTicket});
    // showTicket succeeds with an empty entity for this id. The wait is therefore for the
    // content's own error and not for a failed request.
    ticketsSettle([content] { return content->openingError() != nullptr; });
    return content;
}

QWidget* buildChat(const Variant& variant)
{
    const VariantLanguage language(variant);
    return ticketsPage(variant, {ticketsFramed(variant, QStringLiteral("Thread, a comment that failed"), chat(ticketsDemo(), true), 720, 560),
                                 ticketsFramed(variant, QStringLiteral("In the chat modal, opened by the ticket's id"),
                                               chatModal(ticketsDemo(TicketsAnswer::data, TicketsAnswer::data, true)), 480, 520),
                                 ticketsFramed(variant, QStringLiteral("In the chat modal, a ticket id with no ticket"), chatModalMissing(ticketsDemo()), 480, 320),
                                 ticketsFramed(variant, QStringLiteral("No comments yet"), chat(ticketsDemo(TicketsAnswer::data, TicketsAnswer::empty), false), 720, 320),
                                 ticketsFramed(variant, QStringLiteral("Long Arabic texts"), chat(ticketsDemo(TicketsAnswer::data, TicketsAnswer::data, true), false), 720, 480)});
}

// Three forms on three holders, so that the submit on the second can't change what the first and
// third show.
QWidget* buildCreate(const Variant& variant)
{
    const VariantLanguage language(variant);
    TicketsDemo d = ticketsDemo();
    auto* form = ticketsKeep(new CreateTicketForm(CreateTicketForm::Deps{.bloc = d.bloc, .metadata = d.repo}), d);
    TicketsDemo refused = ticketsDemo();
    auto* blank = ticketsKeep(new CreateTicketForm(CreateTicketForm::Deps{.bloc = refused.bloc, .metadata = refused.repo}), refused);
    // The options come from the metadata, which arrives after the form is built. Choosing an index
    // in a combo box that is still empty would select nothing.
    ticketsSettle([blank] { return blank->category()->count() > 0 && blank->priority()->count() > 0; });
    // Spaces only, while the other fields below are filled in, so the title is the one thing left
    // for the form to object to.
    blank->title()->setText(QStringLiteral("    "));
    blank->description()->setPlainText(QStringLiteral("Long receipts jam at the cutter"));
    // Category goes before type, because the metadata hangs the types under a category and the
    // first category is the one that has them.
    blank->category()->setCurrentIndex(0);
    blank->type()->setCurrentIndex(0);
    blank->priority()->setCurrentIndex(1);
    blank->submit();
    // A store terminal names who raises the ticket from today's roster.
    TicketsDemo store = ticketsDemo();
    // Gives the same two people for any page or search text. The lambda captures nothing, and that
    // matters for a coroutine: captures live in the lambda object and not in the coroutine's
    // frame, so they would be gone if the object died before the task ended.
    RemoteOptionsFetcher roster = [](const DynamicFilterRemote&, int, const QString&) -> QCoro::Task<RemoteOptionsPage> {
        RemoteOptionsPage page;
        for (const auto& [id, name] : {std::pair<qint64, const char*>{4, "Layla Employee"}, {3, "Sami Staff"}}) {
            DynamicFilterOption option;
            option.value = id;
            option.labelEn = QString::fromUtf8(name);
            page.items.append(option);
        }
        co_return page;
    };
    auto* terminal = ticketsKeep(new CreateTicketForm(CreateTicketForm::Deps{.bloc = store.bloc,
                                                                             .metadata = store.repo,
                                                                             .creators = std::move(roster)}),
                                 store);
    return ticketsPage(variant, {ticketsFramed(variant, QStringLiteral("Create Ticket"), form, 520, 560),
                                 ticketsFramed(variant, QStringLiteral("A title of spaces"), blank, 520, 560),
                                 ticketsFramed(variant, QStringLiteral("On a store terminal: Created By"), terminal, 520, 640)});
}

// Order counts here: the metadata switches and the starting filter must both be in place before
// the sheet is built, since the sheet takes its labels from the one and its ticks from the other.
QWidget* filterSheet(TicketsAnswer fields, bool longArabic, const TicketFilter& start)
{
    TicketsDemo d = ticketsDemo();
    d.repo->fieldsAnswer = fields;
    d.repo->longArabic = longArabic;
    d.bloc->add(TicketChatEvents::UpdateFilter{start});
    // Sending the event does not mean it has been handled. Without this wait the sheet could be
    // built over the old filter and show the wrong ticks.
    ticketsSettle([&d, &start] { return d.bloc->filter() == start; });
    auto* page = ticketsKeep(new TicketFilterPage(TicketFilterPage::Deps{.bloc = d.bloc, .metadata = d.repo}), d);
    // Waits for the end of loading rather than for options, so it also ends for the empty and the
    // failed metadata.
    ticketsSettle([page] { return !page->isLoading(); });
    return page;
}

QWidget* buildFilter(const Variant& variant)
{
    const VariantLanguage language(variant);
    // Type id 1 is Printer under hardware in the short metadata, so the tick lands on one type and
    // not on its whole category.
    const TicketFilter chosen(TicketFilter::Sets{.statuses = {QStringLiteral("open")},
                                                 .severities = {QStringLiteral("high")},
                                                 .typeIds = {1}});
    // Names categories and no types. In the long metadata hardware has three types and billing
    // none, so both kinds of category are shown as held.
    const TicketFilter wholeCategory(TicketFilter::Sets{.categories = {QStringLiteral("hardware"), QStringLiteral("billing")}});
    return ticketsPage(variant, {ticketsFramed(variant, QStringLiteral("A status, a priority and one type ticked"),
                                               filterSheet(TicketsAnswer::data, false, chosen), 420, 520),
                                 ticketsFramed(variant, QStringLiteral("Nothing ticked"), filterSheet(TicketsAnswer::data, false, {}), 420, 520),
                                 ticketsFramed(variant, QStringLiteral("No metadata offered"), filterSheet(TicketsAnswer::empty, false, {}), 420, 220),
                                 ticketsFramed(variant, QStringLiteral("The metadata failed"), filterSheet(TicketsAnswer::failure, false, {}), 420, 220),
                                 ticketsFramed(variant, QStringLiteral("Long Arabic labels, a whole category held"),
                                               filterSheet(TicketsAnswer::data, true, wholeCategory), 420, 620)});
}

// Starts from ticket 12, fills in the values demoTicket leaves out, then lets the rights and the
// sparse flag change it. The ticket goes through the holder before the pane is built, so the pane
// shows what the holder keeps and not this local copy.
QWidget* detailPane(TicketDetailRights rights, bool longArabic, bool detailsTab, bool compact, bool sparse = false)
{
    TicketsDemo d = ticketsDemo(TicketsAnswer::data, TicketsAnswer::data, longArabic);
    ticketsSettle([&d] { return d.bloc->state().streaming.isLoaded(); });
    Ticket ticket = demoTicket(12, longArabic);
    ticket.participants = {User{kMe, QStringLiteral("Hana Helpdesk")}, User{7, QStringLiteral("Support Desk")}};
    ticket.responsibleUser = User{7, longArabic ? QString::fromUtf8("عبد الرحمن بن عبد العزيز الشمري") : QStringLiteral("Omar Support")};
    ticket.ticketType = ticketsOption("printer", "Printer", "الطابعة");
    ticket.updatedAt = QStringLiteral("2026-12-09T11:45:00Z");
    // The ticket's creator stays user 15 while the account that sent it becomes user 21, the till.
    // With both the same there would be no second name to show.
    if (rights.storeDevice) {
        ticket.createdByUser = User{21, QStringLiteral("Till 2")};
    }
    // Comes after the filling above so that it can undo it. Status, severity, category, creator
    // and creation time remain.
    if (sparse) {
        ticket.participants.clear();
        ticket.responsibleUser.reset();
        ticket.responsibleDepartment.reset();
        ticket.ticketType.reset();
        ticket.updatedAt.reset();
        ticket.description.clear();
    }
    d.bloc->add(TicketChatEvents::SelectTicket{ticket});
    d.bloc->add(TicketChatEvents::FetchChat{});
    // The pane below dereferences selectedTicket, so the selection must have landed by this point.
    ticketsSettle([&d] { return d.bloc->state().selectedTicket && !d.bloc->state().selectedTicket->msgs.pagination.hasMorePages; });
    TicketDetailDeps deps{.bloc = d.bloc, .metadata = d.repo, .me = kMe, .rights = rights};
    // The callback is given only together with its right, and does nothing here, so pressing an
    // edit control changes no ticket.
    if (rights.canEdit) {
        deps.edit = [](TicketEditRow, const Ticket&, QWidget*) {};
    }
    if (rights.showTasks) {
        // An empty widget takes the tab's place; the cards themselves have a sample of their own
        // in taskCards.
        deps.tasksTab = [](qint64) { return new QWidget; };
    }
    auto* pane = ticketsKeep(new TicketDetailPane(std::move(deps), *d.bloc->state().selectedTicket, compact,
                                                  compact ? std::function<void()>([] {}) : std::function<void()>()),
                             d);
    // Only a pane that may edit is waited for. For a reader the condition holds at once, so no
    // turns are spent on statuses.
    ticketsSettle([pane, rights] { return !rights.canEdit || pane->statusesLoaded(); });
    if (detailsTab) {
        // Tab 0 is the chat, which stays in front when detailsTab is false.
        pane->tabs()->setCurrentIndex(1);
    }
    return pane;
}

// Cards of a ticket's Tasks tab, each status in the page's language as the
// tasks side's status labels give it, the names as the back-end wrote
// them for that page; the last name runs long.
QWidget* taskCards(const Variant& variant)
{
    // The English text doubles as the key: each task below carries one of these texts as its
    // status. On an Arabic page, In Progress is thus shown as its ar text. A task status that is
    // not in this list would have no translation to find.
    const std::vector<Json> statuses = {Json{{"en", "To Do"}, {"ar", "قيد الانتظار"}},
                                        Json{{"en", "In Progress"}, {"ar", "قيد التنفيذ"}},
                                        Json{{"en", "Completed"}, {"ar", "مكتملة"}}};
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* column = new QWidget;
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(8);
    const std::vector<std::pair<QString, QString>> tasks = {
        {arabic ? QString::fromUtf8("استبدال بكرة الطابعة") : QStringLiteral("Replace the printer roller"), QStringLiteral("In Progress")},
        {arabic ? QString::fromUtf8("الاتصال بالمندوب") : QStringLiteral("Call the courier"), QStringLiteral("To Do")},
        {QString::fromUtf8("مراجعة إعدادات الطابعة الحرارية في جميع نقاط البيع بالفرع الرئيسي وتحديث برامج التشغيل"),
         QStringLiteral("Completed")},
    };
    qint64 id = 70;
    for (const auto& [name, status] : tasks) {
        TaskEntity task;
        // Counts up before use, so the cards get ids 71, 72 and 73.
        task.id = ++id;
        task.name = name;
        task.status = status;
        cards->addWidget(new TicketTaskCard(task, TaskEntity::getLocalizedValue(status, statuses, status, arabic), [] {}));
    }
    // Takes up the spare height, so the cards keep their own height at the top of the frame.
    cards->addStretch();
    return column;
}

// Rights not named in an initialiser keep their defaults. The reader therefore has neither editing
// nor tasks, and the store terminal may edit but has no Tasks tab.
QWidget* buildDetail(const Variant& variant)
{
    const VariantLanguage language(variant);
    const TicketDetailRights editor{.canEdit = true, .showTasks = true};
    const TicketDetailRights reader{};
    const TicketDetailRights store{.canEdit = true, .storeDevice = true};
    return ticketsPage(variant, {ticketsFramed(variant, QStringLiteral("Details, may edit (three tabs)"), detailPane(editor, false, true, false), 720, 760),
                                 ticketsFramed(variant, QStringLiteral("Chat, read-only status"), detailPane(reader, false, false, false), 720, 480),
                                 ticketsFramed(variant, QStringLiteral("Compact, on a store terminal (Via)"), detailPane(store, false, true, true), 420, 760),
                                 ticketsFramed(variant, QStringLiteral("Missing values"), detailPane(reader, false, true, false, true), 720, 700),
                                 ticketsFramed(variant, QStringLiteral("Long Arabic texts"), detailPane(editor, true, true, false), 720, 760),
                                 ticketsFramed(variant, QStringLiteral("Tasks tab, each status in the page's language"), taskCards(variant), 480, 280)});
}

// An edit dialog's frame as it sits in its modal, its title above it.
QWidget* editFrame(const Variant& variant, const QString& title, const std::function<QWidget*(EditFrame*)>& body)
{
    auto* box = new QWidget;
    LocaleScope::install(box, variant.locale);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    galleryWords(heading);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    auto* frame = new EditFrame;
    // The frame needs a scope of its own although the box has one. Its body is built on the next
    // line, while the frame has no parent yet and so can't reach the box's scope.
    LocaleScope::install(frame, variant.locale);
    // The body is made by a callback because the forms take the frame they sit in, and the frame
    // exists only here.
    frame->setBody(body(frame));
    column->addWidget(frame);
    return box;
}

// All six dialogs share one holder. Each sample keeps its own share of it, so it lives until the
// last sample is gone.
QWidget* buildEdit(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool ar = variant.locale.language() == QLocale::Arabic;
    const auto pick = [ar](const char* en, const char* arabic) { return ar ? QString::fromUtf8(arabic) : QString::fromUtf8(en); };
    TicketsDemo d = ticketsDemo();
    const TicketEditDeps deps{.bloc = d.bloc, .metadata = d.repo, .employees = std::make_shared<TenantEmployeeSearchUseCase>(d.repo)};
    const Ticket ticket = demoTicket(12, false);
    auto* host = ticketsPage(variant, {});
    const auto keep = [&d](QWidget* w) { return ticketsKeep(w, d); };
    // These builders may capture locals by reference because editFrame runs them before it
    // returns.
    QWidget* description = editFrame(variant, pick(" Description", " الوصف"), [&](EditFrame* frame) {
        return new EditTextForm(frame, pick(" Description", " الوصف"), ticket.description, true,
                                TicketEditModal::textSave(deps, frame, [](const QString&) { return UpdateTicketParams{}; }));
    });
    QWidget* priority = editFrame(variant, pick("  Priority", "درجة الأهمية"), [&](EditFrame* frame) {
        return new EditOptionsForm(frame, TicketEditModal::optionsForm(deps, [](const QString&) { return UpdateTicketParams{}; }, frame,
                                                                       TicketEditModal::severities(deps), ticket.severity.value));
    });
    QWidget* category = editFrame(variant, pick(" Category", " الفئة"), [&](EditFrame* frame) {
        return new EditOptionsForm(frame, TicketEditModal::categoryForm(deps, frame, ticket.category.value,
                                                                        std::make_shared<std::optional<QString>>()));
    });
    QWidget* type = editFrame(variant, pick(" Type", " النوع"), [&](EditFrame* frame) {
        return new EditOptionsForm(frame, TicketEditModal::typeForm(deps, frame, ticket.category.value, false, ticket.id,
                                                                    QStringLiteral("Printer")));
    });
    QWidget* assignee = editFrame(variant, pick("Assigned To", "تم التعيين لـ"), [&](EditFrame* frame) {
        return new EditOptionsForm(frame, TicketEditModal::assigneeForm(deps, frame, std::nullopt, ticket.id));
    });
    // Filled in by the builder during editFrame, so it is set by the time ask() is called below.
    // It is not owned here; the frame has the form.
    EditOptionsForm* searchedForm = nullptr;
    QWidget* searched = editFrame(variant, pick("Assigned To, searched", "تم التعيين لـ، بعد البحث"), [&](EditFrame* frame) {
        searchedForm = new EditOptionsForm(frame, TicketEditModal::assigneeForm(deps, frame, std::nullopt, ticket.id));
        return searchedForm;
    });
    // Puts the form through a typed search. The demo answers with its usual three people, none of
    // whom has this letter in the name, so the rows shown are the answer as it came and not a
    // local match.
    searchedForm->ask(QStringLiteral("o"));
    for (QWidget* sample : {description, priority, category, type, assignee, searched}) {
        sample->setFixedWidth(std::min(440, variant.width - 16));
        host->layout()->addWidget(keep(sample));
    }
    // The condition is never true, so all 200 turns run. Six forms load here, each at its own
    // pace, and no single condition is waited for.
    ticketsSettle([] { return false; });
    return host;
}

} // namespace

// The builders are handed over as function pointers, so listing the pages creates no widget and no
// holder. A page's demo comes to life only when its builder is called for a variant.
QList<Page> ticketsPages()
{
    return {
        {QStringLiteral("tickets-inbox"), QStringLiteral("Ticket inbox"), {}, &buildInbox},
        {QStringLiteral("tickets-chat"), QStringLiteral("Ticket chat"), {}, &buildChat},
        {QStringLiteral("tickets-create"), QStringLiteral("Create ticket form"), {}, &buildCreate},
        {QStringLiteral("tickets-filter"), QStringLiteral("Ticket filter sheet"), {}, &buildFilter},
        {QStringLiteral("tickets-detail"), QStringLiteral("Ticket detail pane"), {}, &buildDetail},
        {QStringLiteral("tickets-edit"), QStringLiteral("Ticket edit dialogs"), {}, &buildEdit},
    };
}

} // namespace zarvo::gallery
