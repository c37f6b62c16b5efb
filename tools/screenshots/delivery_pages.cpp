// Gallery pages of the delivery screens, over a state holder whose
// repositories answer from demo data at once (or never, or with a failure):
// the shell and list, the cards, the details page and pane, the on-site
// page, the overlays, the completion flow, the scan page, the wallet and
// the transfer, each loading, empty, failed, busy, disabled and with long
// Arabic texts.

#include "gallery.h"
#include "gallery_widgets.h"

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

// The delivery feature's names are written out: a using-directive here would reach the next files of a unity batch.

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

Json deliveryDemoOrder(int id, const char* status, const char* statusAr, const char* payment, const char* shipping, const char* total,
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
    Json split = deliveryDemoOrder(1004, "sub processing", "جارٍ المعالجة", "Pay At Location", "On Site Delivery", "87.50", std::nullopt, false,
                                   longArabic);
    split["sub_orders"] = Json::array({demoSub(1041, "ORD-1004", 1004, "complete", "تم التسليم", false, true),
                                       demoSub(1042, "ORD-1004", 1004, "complete", "تم التسليم", true, true),
                                       demoSub(1043, "ORD-1004", 1004, "on the way", "في الطريق", true, true)});
    Json group{{"order_type", "sub"},
               {"reference_number", "ORD-1050"},
               {"orders", Json::array({demoSub(1051, "ORD-1050", 1050, "ready for pickup", "جاهز للاستلام", true, true),
                                       demoSub(1052, "ORD-1050", 1050, "on the way", "في الطريق", true, true)})}};
    const Json with = Json::array({deliveryDemoOrder(1001, "ready for pickup", "جاهز للاستلام", "Cash On Delivery", "Home Delivery", "57.25", 25, false, longArabic),
                                   deliveryDemoOrder(1002, "on the way", "في الطريق", "Cash On Delivery", "Home Delivery", "120.00", -5, false, longArabic),
                                   deliveryDemoOrder(1003, "picked up", "تم الاستلام", "Credit Card", "Home Delivery", "45.50", 95, true, longArabic),
                                   split, group});
    const Json without = Json::array({deliveryDemoOrder(1007, "holded", "معلق", "Cash On Delivery", "Home Delivery", "19.90", std::nullopt, false, longArabic),
                                      deliveryDemoOrder(1008, "complete", "تم التسليم", "Credit Card", "Home Delivery", "210.00", std::nullopt, true, longArabic)});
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

delivery::Wallet demoWallet(int rows)
{
    delivery::Wallet wallet;
    wallet.balance = QStringLiteral("1,234.50");
    wallet.cash = Halalas(123450);
    wallet.credit = Halalas(4500);
    for (int i = 0; i < rows; ++i) {
        const bool credit = i % 3 != 2;
        wallet.transactions.items.push_back(delivery::Transaction{credit ? QStringLiteral("Huda Saleh") : QStringLiteral("Collector Ali"),
                                                                  credit ? QStringLiteral("credit") : QStringLiteral("transfer"), 40 - i,
                                                                  i % 4 == 0 ? QStringLiteral("credit_card") : QStringLiteral("cash"),
                                                                  credit ? std::optional<QString>(QString::number(1000 + i)) : std::nullopt,
                                                                  QDateTime::currentDateTime().addSecs(-3600 * i),
                                                                  credit ? QStringLiteral("25.00") : QStringLiteral("-75.00")});
    }
    wallet.transactions.meta = PageMeta::url(QStringLiteral("https://demo.zarvodesk.sa/api/driver/wallet?page=2"), 40);
    return wallet;
}

enum class DeliveryAnswer { data, never, failure, empty };

Failure deliveryDemoFailure(int status)
{
    return Failure(CustomBackendException(BilingualText{QStringLiteral("The server could not read the orders"),
                                                        QStringLiteral("تعذر على الخادم قراءة الطلبات")},
                                          status),
                   Failure::Icon::error);
}

// Repositories that answer from the demo data at once, never, or with a failure.
class DemoRepositories final : public DriverOrdersRepository, public DriverWalletRepository {
public:
    DeliveryAnswer orders = DeliveryAnswer::data;
    DeliveryAnswer wallet = DeliveryAnswer::data;
    DeliveryAnswer operations = DeliveryAnswer::never;
    bool longArabic = false;

    QCoro::Task<Result<delivery::Dashboard>> activeOrders(DriverCancelPtr) override
    {
        if (orders == DeliveryAnswer::never) {
            co_await neverAnswered();
            co_return Result<delivery::Dashboard>(deliveryDemoFailure(500));
        }
        if (orders == DeliveryAnswer::failure) {
            co_return Result<delivery::Dashboard>(deliveryDemoFailure(500));
        }
        Json body = demoDashboard(longArabic);
        if (orders == DeliveryAnswer::empty) {
            body["all_orders_with_action"] = Json::array();
            body["all_orders_without_action"] = Json::array();
        }
        co_return Result<delivery::Dashboard>(delivery::decodeDashboard(body).dashboard);
    }
    QCoro::Task<Result<delivery::OrderActionResult>> scanOrder(QString) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> subOrderScan(QString) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> setOnTheWay(qint64) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> markAsPaid(delivery::MarkAsPaidParams) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> completeOrder(delivery::CompleteOrderParams) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> deliveryIssue(delivery::OrderIssueParam) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> uploadSubPOD(delivery::OrderUploadPodParams) override { return op(); }
    QCoro::Task<Result<delivery::OrderActionResult>> assignSubOrder(bool, qint64) override { return op(); }
    QCoro::Task<Result<delivery::DriverActionResponse>> resendCustomerOTP(qint64) override
    {
        co_await neverAnswered();
        co_return Result<delivery::DriverActionResponse>(deliveryDemoFailure(500));
    }
    QCoro::Task<Result<delivery::Wallet>> driverWalletHist(PageRequest, DriverCancelPtr) override
    {
        if (wallet == DeliveryAnswer::never) {
            co_await neverAnswered();
            co_return Result<delivery::Wallet>(deliveryDemoFailure(500));
        }
        if (wallet == DeliveryAnswer::failure) {
            co_return Result<delivery::Wallet>(deliveryDemoFailure(500));
        }
        co_return Result<delivery::Wallet>(demoWallet(wallet == DeliveryAnswer::empty ? 0 : 15));
    }
    QCoro::Task<Result<delivery::DriverActionResponse>> driverWalletTransfer(QString, QString, DriverCancelPtr) override
    {
        co_await neverAnswered();
        co_return Result<delivery::DriverActionResponse>(deliveryDemoFailure(500));
    }

private:
    // An answer that does not come while the page is drawn: the holder shows
    // the work as under way; once the page is gone the wait ends in a failure.
    static UntilPageGone neverAnswered() { return {}; }
    QCoro::Task<Result<delivery::OrderActionResult>> op()
    {
        if (operations == DeliveryAnswer::failure) {
            co_return Result<delivery::OrderActionResult>(deliveryDemoFailure(422));
        }
        co_await neverAnswered();
        co_return Result<delivery::OrderActionResult>(deliveryDemoFailure(500));
    }
};

class DeliveryDemoSession final : public DeliverySessionAccess {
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
struct DeliveryDemo {
    std::shared_ptr<DemoRepositories> repos = std::make_shared<DemoRepositories>();
    std::shared_ptr<DeliveryDemoSession> session = std::make_shared<DeliveryDemoSession>();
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
    [[nodiscard]] delivery::OrderPtr order(qint64 id) const { return bloc->state().heldOrder(id); }
    [[nodiscard]] delivery::SubOrderPtr sub(qint64 id) const
    {
        if (const delivery::SubOrderPtr s = bloc->state().heldSub(id)) {
            return s;
        }
        if (const delivery::OrderPtr parent = bloc->state().onSiteParentOfSub(id)) {
            for (const delivery::SubOrderPtr& s : delivery::mainOf(*parent).subOrders.items) {
                if (s->id == id) {
                    return s;
                }
            }
        }
        return nullptr;
    }
};

// Keeps a holder alive as long as the widget that shows it.
class DeliveryDemoKeeper final : public QObject {
public:
    DeliveryDemoKeeper(DeliveryDemo demo, QObject* parent) : QObject(parent), m_demo(std::move(demo)) {}

private:
    DeliveryDemo m_demo;
};

template <class W>
W* deliveryKeep(W* widget, const DeliveryDemo& demo)
{
    new DeliveryDemoKeeper(demo, widget);
    return widget;
}

class DeliveryFixedSettings final : public SettingsControls {
public:
    DeliveryFixedSettings(QWidget* host, const Variant& variant) : SettingsControls(host), m_locale(variant.locale), m_dark(variant.dark) {}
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
class DeliveryBuildLanguage {
public:
    explicit DeliveryBuildLanguage(const Variant& variant) { s_page = new LanguagePage(variant); }
    ~DeliveryBuildLanguage() { s_page = nullptr; }
    DeliveryBuildLanguage(const DeliveryBuildLanguage&) = delete;
    DeliveryBuildLanguage& operator=(const DeliveryBuildLanguage&) = delete;

    static LanguagePage* s_page;
};

LanguagePage* DeliveryBuildLanguage::s_page = nullptr;

QWidget* deliveryFramed(const QString& caption, QWidget* screen, int height)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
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

QWidget* deliveryPage(QList<QWidget*> widgets, const Variant& variant)
{
    QWidget* host = DeliveryBuildLanguage::s_page ? static_cast<QWidget*>(DeliveryBuildLanguage::s_page) : new LanguagePage(variant);
    DeliveryBuildLanguage::s_page = nullptr;
    new DeliveryFixedSettings(host, variant);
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

DeliveryDemo deliveryDemo(DeliveryAnswer orders = DeliveryAnswer::data, bool longArabic = false)
{
    DeliveryDemo d;
    d.repos->orders = orders;
    d.repos->longArabic = longArabic;
    d.deps();
    return d;
}

// ------------------------------------------------------------ pages

QWidget* buildList(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    QList<QWidget*> frames;
    for (const auto& [caption, answer] : {std::pair{"Orders", DeliveryAnswer::data}, std::pair{"Loading", DeliveryAnswer::never},
                                          std::pair{"Empty", DeliveryAnswer::empty}, std::pair{"Failed", DeliveryAnswer::failure}}) {
        DeliveryDemo d = deliveryDemo(answer);
        frames << deliveryFramed(QString::fromLatin1(caption), deliveryKeep(new delivery::OrdersDeliveryPage(d.deps()), d), 760);
    }
    DeliveryDemo filtered = deliveryDemo();
    filtered.bloc->add(delivery::DeliveryEvents::SearchOrder{QStringLiteral("1001")});
    frames << deliveryFramed(QStringLiteral("Search result"), deliveryKeep(new delivery::OrdersDeliveryPage(filtered.deps()), filtered), 520);
    return deliveryPage(frames, variant);
}

QWidget* buildCards(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    DeliveryDemo wide = deliveryDemo();
    wide.bloc->add(delivery::DeliveryEvents::SelectOrder{wide.sub(1052)});
    DeliveryDemo arabic = deliveryDemo(DeliveryAnswer::data, true);
    return deliveryPage({deliveryFramed(QStringLiteral("Cards (compact)"), deliveryKeep(new delivery::OrdersListView(d.deps(), false), d), 1500),
                         deliveryFramed(QStringLiteral("Cards (wide, a section selected)"), deliveryKeep(new delivery::OrdersListView(wide.deps(), true), wide), 1500),
                         deliveryFramed(QStringLiteral("Long names"), deliveryKeep(new delivery::OrdersListView(arabic.deps(), false), arabic), 900)},
                        variant);
}

QWidget* deliveryBuildDetails(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    DeliveryDemo sub = deliveryDemo();
    DeliveryDemo held = deliveryDemo();
    DeliveryDemo pane = deliveryDemo();
    pane.bloc->add(delivery::DeliveryEvents::SelectOrder{pane.order(1001)});
    DeliveryDemo emptyPane = deliveryDemo();
    return deliveryPage({deliveryFramed(QStringLiteral("Cash on delivery, not on its way"),
                                        deliveryKeep(new delivery::OrderDetailsPage(d.deps(), delivery::OrderDetailsPageArgs{d.order(1001), nullptr}), d), 1100),
                         deliveryFramed(QStringLiteral("A section"), deliveryKeep(new delivery::OrderDetailsPage(sub.deps(), delivery::OrderDetailsPageArgs{nullptr, sub.sub(1051)}), sub), 900),
                         deliveryFramed(QStringLiteral("On hold"), deliveryKeep(new delivery::OrderDetailsPage(held.deps(), delivery::OrderDetailsPageArgs{held.order(1007), nullptr}), held), 1100),
                         deliveryFramed(QStringLiteral("Not found"), deliveryKeep(new delivery::OrderDetailsPage(d.deps(), std::nullopt), d), 640),
                         deliveryFramed(QStringLiteral("Wide pane"), deliveryKeep(new delivery::DeliveryOrderDetailPane(pane.deps()), pane), 1100),
                         deliveryFramed(QStringLiteral("Wide pane, nothing selected"), deliveryKeep(new delivery::DeliveryOrderDetailPane(emptyPane.deps()), emptyPane), 360)},
                        variant);
}

QWidget* buildOnSite(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    DeliveryDemo loading = deliveryDemo();
    delivery::OrderPtr bare = delivery::withSubOrders(*loading.order(1004), {});
    loading.repos->orders = DeliveryAnswer::never;
    loading.bloc->add(delivery::DeliveryEvents::Initialize{true, {delivery::OrderTarget::list}});
    loading.bloc->add(delivery::DeliveryEvents::ListActiveOrders{});
    return deliveryPage({deliveryFramed(QStringLiteral("On site, three sections"), deliveryKeep(new delivery::OnSiteOrderPage(d.deps(), delivery::OnSiteOrderDetailsArgs{d.order(1004)}), d), 1700),
                         deliveryFramed(QStringLiteral("No sections yet, loading"), deliveryKeep(new delivery::OnSiteOrderPage(loading.deps(), delivery::OnSiteOrderDetailsArgs{bare}), loading), 900),
                         deliveryFramed(QStringLiteral("Missing"), deliveryKeep(new delivery::OnSiteOrderPage(d.deps(), std::nullopt), d), 640)},
                        variant);
}

QWidget* buildOverlays(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    auto* collect = new delivery::CollectPaymentForm(d.order(1004), d.deps());
    auto* chosen = new delivery::CollectPaymentForm(d.order(1004), d.deps());
    chosen->choice()->option(CustomerPaymentMethod::cash)->activate();
    auto* busy = new delivery::CollectPaymentForm(d.order(1001), d.deps());
    busy->choice()->option(CustomerPaymentMethod::credit)->activate();
    busy->submit();
    DeliveryDemo issueDemo = deliveryDemo();
    auto* issue = new delivery::OrderIssueContent(issueDemo.order(1001), issueDemo.deps());
    auto* other = new delivery::OrderIssueContent(issueDemo.order(1001), issueDemo.deps());
    other->select(11);
    DeliveryDemo failing = deliveryDemo();
    failing.repos->operations = DeliveryAnswer::failure;
    auto* failed = new delivery::OrderIssueContent(failing.order(1001), failing.deps());
    failed->select(9);
    failed->report();
    return deliveryPage({deliveryFramed(QStringLiteral("Collect payment"), deliveryKeep(panel(collect), d), 0),
                         deliveryFramed(QStringLiteral("Cash chosen"), deliveryKeep(panel(chosen), d), 0),
                         deliveryFramed(QStringLiteral("Recording"), deliveryKeep(panel(busy), d), 0),
                         deliveryFramed(QStringLiteral("Report an issue"), deliveryKeep(panel(issue, 520), issueDemo), 0),
                         deliveryFramed(QStringLiteral("Other reason"), deliveryKeep(panel(other, 520), issueDemo), 0),
                         deliveryFramed(QStringLiteral("Failed report"), deliveryKeep(panel(failed, 520), failing), 0)},
                        variant);
}

QWidget* buildCompletion(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    auto* notify = new delivery::OrderDeliveryActionBar(d.order(1001), nullptr, true, d.deps(), [] {});
    auto* ready = new delivery::OrderDeliveryActionBar(d.order(1002), nullptr, true, d.deps(), [] {});
    auto* section = new delivery::OrderDeliveryActionBar(d.order(1004), d.sub(1043), false, d.deps(), [] {});
    auto* flow = new delivery::CompleteFlow(d.order(1002), d.deps());
    auto* cod = new delivery::CompletePaymentStep(d.order(1002), true, {}, d.deps());
    auto* codChosen = new delivery::CompletePaymentStep(d.order(1002), true, {}, d.deps());
    codChosen->choice()->option(CustomerPaymentMethod::cash)->activate();
    auto* prepaid = new delivery::CompletePaymentStep(d.order(1003), false, {}, d.deps());
    auto* proof = new delivery::ProofOfDeliveryContent(d.sub(1043), d.deps());
    return deliveryPage({deliveryFramed(QStringLiteral("Action bar: notify first"), deliveryKeep(notify, d), 0),
                         deliveryFramed(QStringLiteral("Action bar: on the way"), deliveryKeep(ready, d), 0),
                         deliveryFramed(QStringLiteral("Action bar: a section"), deliveryKeep(section, d), 0),
                         deliveryFramed(QStringLiteral("Customer's code"), deliveryKeep(panel(flow, 520), d), 0),
                         deliveryFramed(QStringLiteral("Payment (cash on delivery)"), deliveryKeep(panel(cod, 520), d), 0),
                         deliveryFramed(QStringLiteral("Payment, cash chosen"), deliveryKeep(panel(codChosen, 520), d), 0),
                         deliveryFramed(QStringLiteral("Paid online"), deliveryKeep(panel(prepaid, 520), d), 0),
                         deliveryFramed(QStringLiteral("Proof of delivery"), deliveryKeep(panel(proof, 520), d), 0)},
                        variant);
}

QWidget* buildScan(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    auto* busy = new delivery::ScanOrderPage(d.deps(), true);
    busy->onScan(QStringLiteral("ORDER-1001"));
    return deliveryPage({deliveryFramed(QStringLiteral("Scan orders"), deliveryKeep(new delivery::ScanOrderPage(d.deps(), false), d), 720),
                         deliveryFramed(QStringLiteral("One section, a code taken"), deliveryKeep(busy, d), 720)},
                        variant);
}

QWidget* buildWallet(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    QList<QWidget*> frames;
    for (const auto& [caption, answer] : {std::pair{"Wallet", DeliveryAnswer::data}, std::pair{"Loading", DeliveryAnswer::never},
                                          std::pair{"Empty", DeliveryAnswer::empty}, std::pair{"Failed", DeliveryAnswer::failure}}) {
        DeliveryDemo d;
        d.repos->wallet = answer;
        d.deps();
        frames << deliveryFramed(QString::fromLatin1(caption), deliveryKeep(new delivery::WalletPage(d.deps()), d), 900);
    }
    return deliveryPage(frames, variant);
}

QWidget* buildTransfer(const Variant& variant)
{
    const DeliveryBuildLanguage language(variant);
    DeliveryDemo d = deliveryDemo();
    auto* dialog = new delivery::WalletTransferDialog(d.deps());
    auto* filled = new delivery::WalletTransferDialog(d.deps());
    filled->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    DeliveryDemo sending = deliveryDemo();
    auto* busy = new delivery::WalletTransferDialog(sending.deps());
    busy->codeInput()->setText(QStringLiteral("COLLECT-DEMO"));
    busy->submit();
    return deliveryPage({deliveryFramed(QStringLiteral("Transfer page"), deliveryKeep(new delivery::TransferWalletPage(d.deps()), d), 720),
                         deliveryFramed(QStringLiteral("Dialog"), deliveryKeep(panel(dialog, 480), d), 0),
                         deliveryFramed(QStringLiteral("Dialog, a code typed"), deliveryKeep(panel(filled, 480), d), 0),
                         deliveryFramed(QStringLiteral("Dialog, transferring"), deliveryKeep(panel(busy, 480), sending), 0),
                         deliveryFramed(QStringLiteral("Manual entry"), deliveryKeep(panel(new delivery::ManualCollectForm(d.deps(), {}), 480), d), 0)},
                        variant);
}

} // namespace

QList<Page> deliveryPages()
{
    return {
        {QStringLiteral("delivery-list"), QStringLiteral("Delivery shell and list"), {}, &buildList},
        {QStringLiteral("delivery-cards"), QStringLiteral("Delivery order cards"), {}, &buildCards},
        {QStringLiteral("delivery-details"), QStringLiteral("Delivery details page and pane"), {}, &deliveryBuildDetails},
        {QStringLiteral("delivery-onsite"), QStringLiteral("On-site order page"), {}, &buildOnSite},
        {QStringLiteral("delivery-overlays"), QStringLiteral("Collect-payment and issue overlays"), {}, &buildOverlays},
        {QStringLiteral("delivery-completion"), QStringLiteral("Action bar and completion flow"), {}, &buildCompletion},
        {QStringLiteral("delivery-scan"), QStringLiteral("Scan order page"), {}, &buildScan},
        {QStringLiteral("delivery-wallet"), QStringLiteral("Wallet page"), {}, &buildWallet},
        {QStringLiteral("delivery-transfer"), QStringLiteral("Wallet transfer"), {}, &buildTransfer},
    };
}

} // namespace zarvo::gallery
