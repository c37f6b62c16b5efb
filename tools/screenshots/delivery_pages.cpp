// Gallery pages of the delivery screens, over a state holder whose
// repositories answer from demo data at once (or never, or with a failure):
// the shell and list, the cards, the details page and pane, the on-site
// page, the overlays, the completion flow, the scan page, the wallet and
// the transfer, each loading, empty, failed, busy, disabled and with long
// Arabic texts.

#include "gallery.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/delivery_wire.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_detail_sections.h"
#include "features/orders_delivery/view/delivery_on_site_page.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/delivery_shell.h"
#include "features/orders_delivery/view/delivery_wallet.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "ui/layout/scopes.h"
#include "ui/layout/settings_controls.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/inputs/app_input.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace zarvo::gallery {

namespace {

using namespace delivery;

// ------------------------------------------------------------ demo data

Json place(int id, const char* en, const char* ar, const char* district, const char* districtAr, bool longArabic)
{
    return Json{{"id", id},
                {"name", {{"en", en}, {"ar", longArabic ? "فرع حي الملقا الشمالي بجوار مركز الخدمات العامة" : ar}}},
                {"address",
                 {{"latitude", 24.71},
                  {"longitude", 46.67},
                  {"city", {{"arabic_name", "الرياض"}, {"english_name", "Riyadh"}}},
                  {"district", {{"arabic_name", districtAr}, {"english_name", district}}}}}};
}

std::string isoIn(int minutes) { return QDateTime::currentDateTime().addSecs(qint64(minutes) * 60).toString(Qt::ISODate).toStdString(); }

Json demoOrder(int id, const char* status, const char* statusAr, const char* payment, const char* shipping, const char* total,
               std::optional<int> minutesLeft, bool paid, bool longArabic)
{
    Json order{{"order_type", "order"},
               {"id", id},
               {"reference_number", "ORD-" + std::to_string(id)},
               {"localized_status", {{"en", status}, {"ar", statusAr}}},
               {"payment_method", payment},
               {"localized_payment_method", {{"en", payment}, {"ar", "الدفع عند الاستلام"}}},
               {"shipping_method", shipping},
               {"total_price", total},
               {"created_at", "2026-12-18 09:00:00"},
               {"updated_at", "2026-12-18T09:30:00Z"},
               {"shipping_details_updated_at", "2026-12-18T09:30:00Z"},
               {"shipping",
                {{"pickup_location", place(11, "Main branch", "الفرع الرئيسي", "Olaya", "العليا", false)},
                 {"dropoff_location", place(31, "Home", "المنزل", "Al Malqa", "الملقا", longArabic)}}},
               {"customer", {{"name", longArabic ? "عبدالرحمن بن عبدالعزيز آل سعود" : "Huda Saleh"}, {"phone_number", "+966 50 000 0031"}}},
               {"latest_status",
                {{"id", 1}, {"name", status}, {"changed_by", "system"}, {"reason", "Customer not responding to calls"},
                 {"order_id", id}, {"updated_at", "2026-12-18T10:00:00Z"}}},
               {"items", Json::array({Json{{"id", 1}, {"name", "Water 12x"}, {"sku", "W-12"}, {"quantity", "2"}},
                                      Json{{"id", 2}, {"name", longArabic ? "علبة تمر سكري فاخر مع قهوة عربية" : "Dates box"},
                                           {"sku", "D-500"}, {"quantity", "1"}}})},
               {"payment", {{"method", payment}, {"is_paid", paid}, {"total_price", total}, {"payments", Json::array()}}}};
    if (minutesLeft) {
        order["delivery_period"] = {{"start", isoIn(*minutesLeft - 60)}, {"end", isoIn(*minutesLeft)}, {"display", "9:00 AM - 10:00 AM"}};
    }
    return order;
}

Json demoSub(int id, const char* ref, int orderId, const char* status, const char* statusAr, bool mine, bool driver)
{
    Json sub{{"id", id},
             {"localized_status", {{"en", status}, {"ar", statusAr}}},
             {"order_reference_number", ref},
             {"order_id", orderId},
             {"shipping",
              {{"pickup_location", place(11, "Main branch", "الفرع الرئيسي", "Olaya", "العليا", false)},
               {"dropoff_location", place(32, "Hittin hall", "قاعة حطين", "Hittin", "حطين", false)}}},
             {"created_at", "2026-12-18 09:00:00"},
             {"updated_at", "2026-12-18T09:40:00Z"},
             {"shipping_details_updated_at", "2026-12-18T09:40:00Z"},
             {"items", Json::array({Json{{"id", 3}, {"name", "Tray of sweets"}, {"sku", "T-1"}, {"quantity", "1"}}})},
             {"is_assigned_to_you", mine}};
    if (driver && !mine) {
        sub["driver"] = {{"id", 13}, {"name", "Faisal Omar"}, {"phone_number", "+966500000013"}};
    }
    return sub;
}

Json demoDashboard(bool longArabic)
{
    Json split = demoOrder(1004, "sub processing", "جارٍ المعالجة", "Pay At Location", "On Site Delivery", "87.50", std::nullopt, false,
                           longArabic);
    split["sub_orders"] = Json::array({demoSub(1041, "ORD-1004", 1004, "complete", "تم التسليم", false, true),
                                       demoSub(1042, "ORD-1004", 1004, "complete", "تم التسليم", true, true),
                                       demoSub(1043, "ORD-1004", 1004, "on the way", "في الطريق", true, true)});
    Json group{{"order_type", "sub"},
               {"reference_number", "ORD-1050"},
               {"orders", Json::array({demoSub(1051, "ORD-1050", 1050, "ready for pickup", "جاهز للاستلام", true, true),
                                       demoSub(1052, "ORD-1050", 1050, "on the way", "في الطريق", true, true)})}};
    const Json with = Json::array({demoOrder(1001, "ready for pickup", "جاهز للاستلام", "Cash On Delivery", "Home Delivery", "57.25", 25, false, longArabic),
                                   demoOrder(1002, "on the way", "في الطريق", "Cash On Delivery", "Home Delivery", "120.00", -5, false, longArabic),
                                   demoOrder(1003, "picked up", "تم الاستلام", "Credit Card", "Home Delivery", "45.50", 95, true, longArabic),
                                   split, group});
    const Json without = Json::array({demoOrder(1007, "holded", "معلق", "Cash On Delivery", "Home Delivery", "19.90", std::nullopt, false, longArabic),
                                      demoOrder(1008, "complete", "تم التسليم", "Credit Card", "Home Delivery", "210.00", std::nullopt, true, longArabic)});
    const auto status = [](const char* en, const char* ar, const char* type) { return Json{{"en", en}, {"ar", ar}, {"type", type}}; };
    return Json{{"all_orders_with_action", with},
                {"all_orders_without_action", without},
                {"wallet_balance", {{"active_total", 1250.0}, {"active_collected", 500.0}, {"inactive_total", 0}}},
                {"statuses", Json::array({status("ready for pickup", "جاهز للاستلام", "with_action"),
                                          status("picked up", "تم الاستلام", "with_action"),
                                          status("on the way", "في الطريق", "with_action"),
                                          status("complete", "تم التسليم", "without_action"),
                                          status("holded", "معلق", "without_action")})}};
}

Wallet demoWallet(int rows)
{
    Wallet wallet;
    wallet.balance = QStringLiteral("1,234.50");
    wallet.cash = Halalas(123450);
    wallet.credit = Halalas(4500);
    for (int i = 0; i < rows; ++i) {
        const bool credit = i % 3 != 2;
        wallet.transactions.items.push_back(Transaction{credit ? QStringLiteral("Huda Saleh") : QStringLiteral("Collector Ali"),
                                                        credit ? QStringLiteral("credit") : QStringLiteral("transfer"), 40 - i,
                                                        i % 4 == 0 ? QStringLiteral("credit_card") : QStringLiteral("cash"),
                                                        credit ? std::optional<QString>(QString::number(1000 + i)) : std::nullopt,
                                                        QDateTime::currentDateTime().addSecs(-3600 * i),
                                                        credit ? QStringLiteral("25.00") : QStringLiteral("-75.00")});
    }
    wallet.transactions.meta = PageMeta::url(QStringLiteral("https://demo.zarvodesk.sa/api/driver/wallet?page=2"), 40);
    return wallet;
}

enum class Answer { data, never, failure, empty };

Failure demoFailure(int status)
{
    return Failure(CustomBackendException(BilingualText{QStringLiteral("The server could not read the orders"),
                                                        QStringLiteral("تعذر على الخادم قراءة الطلبات")},
                                          status),
                   Failure::Icon::error);
}

// Repositories that answer from the demo data at once, never, or with a failure.
class DemoRepositories final : public DriverOrdersRepository, public DriverWalletRepository {
public:
    Answer orders = Answer::data;
    Answer wallet = Answer::data;
    Answer operations = Answer::never;
    bool longArabic = false;

    QCoro::Task<Result<Dashboard>> activeOrders(DriverCancelPtr) override
    {
        if (orders == Answer::never) {
            co_await neverAnswered();
            co_return Result<Dashboard>(demoFailure(500));
        }
        if (orders == Answer::failure) {
            co_return Result<Dashboard>(demoFailure(500));
        }
        Json body = demoDashboard(longArabic);
        if (orders == Answer::empty) {
            body["all_orders_with_action"] = Json::array();
            body["all_orders_without_action"] = Json::array();
        }
        co_return Result<Dashboard>(decodeDashboard(body).dashboard);
    }
    QCoro::Task<Result<OrderActionResult>> scanOrder(QString) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> subOrderScan(QString) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> markAsPaid(MarkAsPaidParams) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams) override { return op(); }
    QCoro::Task<Result<OrderActionResult>> assignSubOrder(bool, qint64) override { return op(); }
    QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64) override
    {
        co_await neverAnswered();
        co_return Result<DriverActionResponse>(demoFailure(500));
    }
    QCoro::Task<Result<Wallet>> driverWalletHist(PageRequest, DriverCancelPtr) override
    {
        if (wallet == Answer::never) {
            co_await neverAnswered();
            co_return Result<Wallet>(demoFailure(500));
        }
        if (wallet == Answer::failure) {
            co_return Result<Wallet>(demoFailure(500));
        }
        co_return Result<Wallet>(demoWallet(wallet == Answer::empty ? 0 : 15));
    }
    QCoro::Task<Result<DriverActionResponse>> driverWalletTransfer(QString, QString, DriverCancelPtr) override
    {
        co_await neverAnswered();
        co_return Result<DriverActionResponse>(demoFailure(500));
    }

private:
    // An answer that does not come while the page is drawn: the holder shows
    // the work as under way; once the page is gone the wait ends in a failure.
    static UntilPageGone neverAnswered() { return {}; }
    QCoro::Task<Result<OrderActionResult>> op()
    {
        if (operations == Answer::failure) {
            co_return Result<OrderActionResult>(demoFailure(422));
        }
        co_await neverAnswered();
        co_return Result<OrderActionResult>(demoFailure(500));
    }
};

class DemoSession final : public DeliverySessionAccess {
public:
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return true; }
    bool isSettled() const override { return true; }
};

// One holder per shown screen, kept with the screen.
struct Demo {
    std::shared_ptr<DemoRepositories> repos = std::make_shared<DemoRepositories>();
    std::shared_ptr<DemoSession> session = std::make_shared<DemoSession>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;

    DeliveryScreenDeps deps()
    {
        if (!bloc) {
            bloc = makeHolder<OrdersDeliveryBloc>(
                DeliveryUseCases::over(repos, repos),
                session, realtime);
            session->listener->onSessionReset(true);
        }
        DeliveryScreenDeps deps;
        deps.bloc = bloc;
        deps.mapsHost = QStringLiteral("maps.google.com");
        return deps;
    }
    [[nodiscard]] OrderPtr order(qint64 id) const { return bloc->state().heldOrder(id); }
    [[nodiscard]] SubOrderPtr sub(qint64 id) const
    {
        if (const SubOrderPtr s = bloc->state().heldSub(id)) {
            return s;
        }
        if (const OrderPtr parent = bloc->state().onSiteParentOfSub(id)) {
            for (const SubOrderPtr& s : parent->subOrders) {
                if (s->id == id) {
                    return s;
                }
            }
        }
        return nullptr;
    }
};

// Keeps a holder alive as long as the widget that shows it.
class DemoKeeper final : public QObject {
public:
    DemoKeeper(Demo demo, QObject* parent) : QObject(parent), m_demo(std::move(demo)) {}

private:
    Demo m_demo;
};

template <class W>
W* keep(W* widget, const Demo& demo)
{
    new DemoKeeper(demo, widget);
    return widget;
}

class FixedSettings final : public SettingsControls {
public:
    FixedSettings(QWidget* host, const Variant& variant) : SettingsControls(host), m_locale(variant.locale), m_dark(variant.dark) {}
    [[nodiscard]] QLocale settingsLocale() const override { return m_locale; }
    [[nodiscard]] AppThemeMode settingsThemeMode() const override { return m_dark ? AppThemeMode::dark : AppThemeMode::light; }
    [[nodiscard]] DensityPreference settingsDensity() const override { return DensityPreference::comfortable; }
    void setLocale(const QLocale&) override {}
    void setThemeMode(AppThemeMode) override {}
    void switchTheme() override {}

private:
    QLocale m_locale;
    bool m_dark;
};

// A page that holds the application's language at its variant's while it
// lives, as the running program has it from its settings: the screens build
// their parts before these are placed under the page and read it then. The
// page's screens go first, then the language is put back.
class LanguagePage final : public QWidget {
public:
    explicit LanguagePage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
    }
    ~LanguagePage() override
    {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        ApplicationScopes::setLocale(m_previous);
    }

private:
    QLocale m_previous;
};

// Opens the page being built: its language holds from here on.
class BuildLanguage {
public:
    explicit BuildLanguage(const Variant& variant) { s_page = new LanguagePage(variant); }
    ~BuildLanguage() { s_page = nullptr; }
    BuildLanguage(const BuildLanguage&) = delete;
    BuildLanguage& operator=(const BuildLanguage&) = delete;

    static LanguagePage* s_page;
};

LanguagePage* BuildLanguage::s_page = nullptr;

QWidget* framed(const QString& caption, QWidget* screen, int height)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    if (height > 0) {
        screen->setFixedHeight(height);
    }
    column->addWidget(screen);
    return box;
}

QWidget* page(QList<QWidget*> widgets, const Variant& variant)
{
    QWidget* host = BuildLanguage::s_page ? static_cast<QWidget*>(BuildLanguage::s_page) : new LanguagePage(variant);
    BuildLanguage::s_page = nullptr;
    new FixedSettings(host, variant);
    auto* box = new QVBoxLayout(host);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(16);
    for (QWidget* w : widgets) {
        box->addWidget(w);
    }
    return host;
}

// A modal's content framed as its panel would show it.
QWidget* panel(QWidget* content, int width = 460)
{
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(content);
    card->setMaximumWidth(width);
    return card;
}

Demo demo(Answer orders = Answer::data, bool longArabic = false)
{
    Demo d;
    d.repos->orders = orders;
    d.repos->longArabic = longArabic;
    d.deps();
    return d;
}

// ------------------------------------------------------------ pages

QWidget* buildList(const Variant& variant)
{
    const BuildLanguage language(variant);
    QList<QWidget*> frames;
    for (const auto& [caption, answer] : {std::pair{"Orders", Answer::data}, std::pair{"Loading", Answer::never},
                                          std::pair{"Empty", Answer::empty}, std::pair{"Failed", Answer::failure}}) {
        Demo d = demo(answer);
        frames << framed(QString::fromLatin1(caption), keep(new OrdersDeliveryPage(d.deps()), d), 760);
    }
    Demo filtered = demo();
    filtered.bloc->add(DeliveryEvents::SearchOrder{QStringLiteral("1001")});
    frames << framed(QStringLiteral("Search result"), keep(new OrdersDeliveryPage(filtered.deps()), filtered), 520);
    return page(frames, variant);
}

QWidget* buildCards(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    Demo wide = demo();
    wide.bloc->add(DeliveryEvents::SelectOrder{wide.sub(1052)});
    Demo arabic = demo(Answer::data, true);
    return page({framed(QStringLiteral("Cards (compact)"), keep(new OrdersListView(d.deps(), false), d), 1500),
                 framed(QStringLiteral("Cards (wide, a section selected)"), keep(new OrdersListView(wide.deps(), true), wide), 1500),
                 framed(QStringLiteral("Long names"), keep(new OrdersListView(arabic.deps(), false), arabic), 900)},
                variant);
}

QWidget* buildDetails(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    Demo sub = demo();
    Demo held = demo();
    Demo pane = demo();
    pane.bloc->add(DeliveryEvents::SelectOrder{pane.order(1001)});
    Demo emptyPane = demo();
    return page({framed(QStringLiteral("Cash on delivery, not on its way"),
                        keep(new OrderDetailsPage(d.deps(), OrderDetailsPageArgs{d.order(1001), nullptr}), d), 1100),
                 framed(QStringLiteral("A section"), keep(new OrderDetailsPage(sub.deps(), OrderDetailsPageArgs{nullptr, sub.sub(1051)}), sub), 900),
                 framed(QStringLiteral("On hold"), keep(new OrderDetailsPage(held.deps(), OrderDetailsPageArgs{held.order(1007), nullptr}), held), 1100),
                 framed(QStringLiteral("Not found"), keep(new OrderDetailsPage(d.deps(), std::nullopt), d), 640),
                 framed(QStringLiteral("Wide pane"), keep(new DeliveryOrderDetailPane(pane.deps()), pane), 1100),
                 framed(QStringLiteral("Wide pane, nothing selected"), keep(new DeliveryOrderDetailPane(emptyPane.deps()), emptyPane), 360)},
                variant);
}

QWidget* buildOnSite(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    Demo loading = demo();
    OrderPtr bare = loading.order(1004)->withSubOrders({});
    loading.repos->orders = Answer::never;
    loading.bloc->add(DeliveryEvents::Initialize{true, {OrderTarget::list}});
    loading.bloc->add(DeliveryEvents::ListActiveOrders{});
    return page({framed(QStringLiteral("On site, three sections"), keep(new OnSiteOrderPage(d.deps(), OnSiteOrderDetailsArgs{d.order(1004)}), d), 1700),
                 framed(QStringLiteral("No sections yet, loading"), keep(new OnSiteOrderPage(loading.deps(), OnSiteOrderDetailsArgs{bare}), loading), 900),
                 framed(QStringLiteral("Missing"), keep(new OnSiteOrderPage(d.deps(), std::nullopt), d), 640)},
                variant);
}

QWidget* buildOverlays(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    auto* collect = new CollectPaymentForm(d.order(1004), d.deps());
    auto* chosen = new CollectPaymentForm(d.order(1004), d.deps());
    chosen->choice()->option(CustomerPaymentMethod::cash)->activate();
    auto* busy = new CollectPaymentForm(d.order(1001), d.deps());
    busy->choice()->option(CustomerPaymentMethod::credit)->activate();
    busy->submit();
    Demo issueDemo = demo();
    auto* issue = new OrderIssueContent(issueDemo.order(1001), issueDemo.deps());
    auto* other = new OrderIssueContent(issueDemo.order(1001), issueDemo.deps());
    other->select(11);
    Demo failing = demo();
    failing.repos->operations = Answer::failure;
    auto* failed = new OrderIssueContent(failing.order(1001), failing.deps());
    failed->select(9);
    failed->report();
    return page({framed(QStringLiteral("Collect payment"), keep(panel(collect), d), 0),
                 framed(QStringLiteral("Cash chosen"), keep(panel(chosen), d), 0),
                 framed(QStringLiteral("Recording"), keep(panel(busy), d), 0),
                 framed(QStringLiteral("Report an issue"), keep(panel(issue, 520), issueDemo), 0),
                 framed(QStringLiteral("Other reason"), keep(panel(other, 520), issueDemo), 0),
                 framed(QStringLiteral("Failed report"), keep(panel(failed, 520), failing), 0)},
                variant);
}

QWidget* buildCompletion(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    auto* notify = new OrderDeliveryActionBar(d.order(1001), nullptr, true, d.deps(), [] {});
    auto* ready = new OrderDeliveryActionBar(d.order(1002), nullptr, true, d.deps(), [] {});
    auto* section = new OrderDeliveryActionBar(d.order(1004), d.sub(1043), false, d.deps(), [] {});
    auto* flow = new CompleteFlow(d.order(1002), d.deps());
    auto* cod = new CompletePaymentStep(d.order(1002), true, {}, d.deps());
    auto* codChosen = new CompletePaymentStep(d.order(1002), true, {}, d.deps());
    codChosen->choice()->option(CustomerPaymentMethod::cash)->activate();
    auto* prepaid = new CompletePaymentStep(d.order(1003), false, {}, d.deps());
    auto* proof = new ProofOfDeliveryContent(d.sub(1043), d.deps());
    return page({framed(QStringLiteral("Action bar: notify first"), keep(notify, d), 0),
                 framed(QStringLiteral("Action bar: on the way"), keep(ready, d), 0),
                 framed(QStringLiteral("Action bar: a section"), keep(section, d), 0),
                 framed(QStringLiteral("Customer's code"), keep(panel(flow, 520), d), 0),
                 framed(QStringLiteral("Payment (cash on delivery)"), keep(panel(cod, 520), d), 0),
                 framed(QStringLiteral("Payment, cash chosen"), keep(panel(codChosen, 520), d), 0),
                 framed(QStringLiteral("Paid online"), keep(panel(prepaid, 520), d), 0),
                 framed(QStringLiteral("Proof of delivery"), keep(panel(proof, 520), d), 0)},
                variant);
}

QWidget* buildScan(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    auto* busy = new ScanOrderPage(d.deps(), true);
    busy->onScan(QStringLiteral("ORDER-1001"));
    return page({framed(QStringLiteral("Scan orders"), keep(new ScanOrderPage(d.deps(), false), d), 720),
                 framed(QStringLiteral("One section, a code taken"), keep(busy, d), 720)},
                variant);
}

QWidget* buildWallet(const Variant& variant)
{
    const BuildLanguage language(variant);
    QList<QWidget*> frames;
    for (const auto& [caption, answer] : {std::pair{"Wallet", Answer::data}, std::pair{"Loading", Answer::never},
                                          std::pair{"Empty", Answer::empty}, std::pair{"Failed", Answer::failure}}) {
        Demo d;
        d.repos->wallet = answer;
        d.deps();
        frames << framed(QString::fromLatin1(caption), keep(new WalletPage(d.deps()), d), 900);
    }
    return page(frames, variant);
}

QWidget* buildTransfer(const Variant& variant)
{
    const BuildLanguage language(variant);
    Demo d = demo();
    auto* dialog = new WalletTransferDialog(d.deps());
    auto* filled = new WalletTransferDialog(d.deps());
    filled->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    Demo sending = demo();
    auto* busy = new WalletTransferDialog(sending.deps());
    busy->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    busy->submit();
    return page({framed(QStringLiteral("Transfer page"), keep(new TransferWalletPage(d.deps()), d), 720),
                 framed(QStringLiteral("Dialog"), keep(panel(dialog, 480), d), 0),
                 framed(QStringLiteral("Dialog, a code typed"), keep(panel(filled, 480), d), 0),
                 framed(QStringLiteral("Dialog, transferring"), keep(panel(busy, 480), sending), 0),
                 framed(QStringLiteral("Manual entry"), keep(panel(new ManualCollectForm(d.deps(), {}), 480), d), 0)},
                variant);
}

} // namespace

QList<Page> deliveryPages()
{
    return {
        {QStringLiteral("delivery-list"), QStringLiteral("Delivery shell and list"), {}, &buildList},
        {QStringLiteral("delivery-cards"), QStringLiteral("Delivery order cards"), {}, &buildCards},
        {QStringLiteral("delivery-details"), QStringLiteral("Delivery details page and pane"), {}, &buildDetails},
        {QStringLiteral("delivery-onsite"), QStringLiteral("On-site order page"), {}, &buildOnSite},
        {QStringLiteral("delivery-overlays"), QStringLiteral("Collect-payment and issue overlays"), {}, &buildOverlays},
        {QStringLiteral("delivery-completion"), QStringLiteral("Action bar and completion flow"), {}, &buildCompletion},
        {QStringLiteral("delivery-scan"), QStringLiteral("Scan order page"), {}, &buildScan},
        {QStringLiteral("delivery-wallet"), QStringLiteral("Wallet page"), {}, &buildWallet},
        {QStringLiteral("delivery-transfer"), QStringLiteral("Wallet transfer"), {}, &buildTransfer},
    };
}

} // namespace zarvo::gallery
