#pragma once

// The delivery screens' rules that need no widget: which screen an order
// opens, the on-site path and its predicates, the card texts and tones, the
// time left, the section bands, the scan decision, the action bar, the
// on-site groups, the filters sheet's fields, the wallet texts and the links
// handed to the launcher. Texts are chosen by `arabic` (the screen's
// language); the widgets pass isArabic(w).

#include "core/constant/order_status.h"
#include "core/error/bilingual_text.h"
#include "core/forms/dynamic_filter_models.h"
#include "core/helpers/money/halalas.h"
#include "features/orders_delivery/application/orders_delivery_state.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace zarvo::delivery {

// ------------------------------------------------------------ targets

// How an on-site order is handled. The rule is the printing feature's; this
// is what the delivery screens read of it.
enum class OnSitePath { split, undecided, whole };
[[nodiscard]] OnSitePath onSitePathOf(const QString& statusWire, int subOrderCount);

// None unless the order is an on-site delivery.
[[nodiscard]] std::optional<OnSitePath> onSitePath(const OrderEntity& order);
[[nodiscard]] bool isWholeOnSite(const OrderEntity& order);
[[nodiscard]] bool isWholeAwaitingReady(const OrderEntity& order);
[[nodiscard]] bool canPickUpWhole(const OrderEntity& order);
[[nodiscard]] bool canCompleteWhole(const OrderEntity& order);

enum class DeliveryOrderTarget { details, onSitePage };
[[nodiscard]] DeliveryOrderTarget deliveryTargetFor(const OrderEntity& order);

// The route arguments of the details and on-site pages.
struct OrderDetailsPageArgs {
    OrderPtr order;
    SubOrderPtr subOrder;
};
struct OnSiteOrderDetailsArgs {
    OrderPtr order;
};

[[nodiscard]] int onSiteDoneCount(const SubOrderList& subs);
[[nodiscard]] bool onSiteAllDone(const std::optional<SubOrderList>& subs);
[[nodiscard]] SubOrderList sortedById(const SubOrderList& subs);

// ------------------------------------------------------------ on-site groups

struct DriverGroups {
    SubOrderList mine;
    SubOrderList noDriver;
    SubOrderList others;
};
// Not complete before complete, then by id.
[[nodiscard]] SubOrderList actionableFirst(SubOrderList subs);
[[nodiscard]] DriverGroups groupByDriver(const SubOrderList& subs);
[[nodiscard]] QString sectionDriverLabel(const OrderEntity& sub, bool arabic);

// The action row of a section's card on the on-site page.
enum class SectionAction { otherDriver, stopped, completed, waiting, pickUp, complete };
[[nodiscard]] SectionAction sectionActionOf(const OrderEntity& sub);

// ------------------------------------------------------------ texts

[[nodiscard]] QString shippingMethodLabel(ShippingMethod method, bool arabic);
// "homeDelivery", "onSiteDelivery", …
[[nodiscard]] QString shippingMethodName(ShippingMethod method);
// The built-in label of a status (used when the back-end gave none).
[[nodiscard]] QString statusLabel(const std::optional<QString>& statusEn, bool arabic);
// A status as shown: the back-end's text in the language ("en" or "ar");
// statusLabel of the English text only when that text is missing or blank.
[[nodiscard]] QString statusText(const Json& localized, const QString& language);
[[nodiscard]] QString statusText(const QMap<QString, QString>& localized, const QString& language);
[[nodiscard]] OrderChipTone statusTone(const std::optional<QString>& statusEn);
// "cash" → Cash, "credit" → Card; anything else as it came.
[[nodiscard]] QString methodLabel(const QString& method, bool arabic);
// "#ref", kept left to right inside Arabic text.
[[nodiscard]] QString referenceText(const QString& reference, bool arabic);
// The order's "Order #ref" title on its details page.
[[nodiscard]] QString orderPageTitle(const OrderEntity* order, const OrderEntity* sub, bool arabic);
// "#SUB-15" / "#فرعي-15".
[[nodiscard]] QString subRef(qint64 id, bool arabic);

[[nodiscard]] QString addressText(const OrderAddress& address, bool arabic);
[[nodiscard]] QString locationName(const OrderLocationEntity& location, const QString& language);
[[nodiscard]] QString sourceText(const OrderShipping& shipping, const QString& language, bool arabic, bool nameOnly = false);
[[nodiscard]] QString destText(const OrderShipping& shipping, const QString& language, bool arabic, bool nameOnly = false,
                               bool showName = false);
// "Dec 18, 9:00 AM" of a wire timestamp; none when it does not parse.
[[nodiscard]] std::optional<QString> shortTimestamp(const QString& wire, bool arabic);
// The entry of a map by language code, else "" (statuses, payment methods).
[[nodiscard]] QString textIn(const QMap<QString, QString>& map, const QString& language);
using zarvo::textIn;

// ------------------------------------------------------------ time left

enum class TimerUrgency { normal, warning, overdue };
// The slot's end minus `now`; none when the end does not parse.
[[nodiscard]] std::optional<qint64> deliveryDifferenceMicros(const DeliveryTimeSlotEntity& period, const QDateTime& now);
[[nodiscard]] TimerUrgency timerUrgencyFor(qint64 differenceMicros);
// "29:59", "1:05:09", "Delayed 00:01".
[[nodiscard]] QString timeLeftText(qint64 differenceMicros, bool arabic);
// The chip shows for an order still worked on that has a slot.
[[nodiscard]] bool showsTimeLeft(const OrderEntity& order);

// ------------------------------------------------------------ cards

enum class AmountBadgeKind { collect, paid, plain };
[[nodiscard]] AmountBadgeKind amountBadgeKind(const OrderEntity& order);

struct BandRow {
    QString title;
    QString subtitle;
    std::optional<QString> statusEn; // none: no chip
    QString statusText;
    bool selected = false;
    SubOrderPtr sub; // the tap's target; none for the "+N" row
};
struct BandModel {
    QString key; // keeps the band's fold across rebuilds
    QString text;
    double progress = 0;
    std::vector<BandRow> rows;
    [[nodiscard]] bool anySelected() const;
};
[[nodiscard]] QString deliveredOf(int delivered, int total, bool arabic);
[[nodiscard]] BandModel orderBand(const OrderEntity& order, bool arabic, const QString& language);
[[nodiscard]] BandModel groupBand(const SubGroup& group, std::optional<qint64> selectedSub, bool arabic,
                                  const QString& language);
// The group's on-site main order in the full lists.
[[nodiscard]] OrderPtr onSiteMainOf(const SubGroup& group, const EntryList& withAction, const EntryList& withoutAction);
// The rows of the list: a group whose reference is an on-site order's card is left out.
[[nodiscard]] EntryList cardRows(const EntryList& rows);

// ------------------------------------------------------------ scanning

struct ScanChoice {
    enum Kind { scanOrder, scanSubOrder, assignSubOrder };
    Kind kind = scanOrder;
    QString raw;
    qint64 id = 0;
    bool isOnsite = true;
    bool operator==(const ScanChoice&) const = default;
};
[[nodiscard]] ScanChoice chooseScanOperation(const QString& scanned, const EntryList& withAction,
                                             const EntryList& withoutAction);

// ------------------------------------------------------------ action bar

struct ActionBarRule {
    bool showNotice = false;
    bool pickupLabel = false;
    bool enabled = false;
    enum Press { pickUpWhole, completeOrder, scanSub, completeSub } press = completeOrder;
};
[[nodiscard]] ActionBarRule actionBarRule(const OrderEntity* order, const OrderEntity* sub, bool needsNotify);
// The order's completion asks for a notice first.
[[nodiscard]] bool notifyFirst(const OrderEntity& order, bool needsNotify);

// ------------------------------------------------------------ filters

struct DestinationOption {
    BilingualText city;
    BilingualText district;
    [[nodiscard]] QString key() const { return city.en + u'|' + district.en; }
};
[[nodiscard]] std::vector<DestinationOption> availableDestinations(const OrdersDeliveryState& state);
[[nodiscard]] std::vector<OrderLocationEntity> availableResponsibleLocations(const OrdersDeliveryState& state);
[[nodiscard]] QString responsibleLocationLabel(const OrderLocationEntity& location, bool arabic);
[[nodiscard]] QList<DynamicFilterField> filterFields(const std::vector<DestinationOption>& destinations,
                                                     const std::vector<OrderLocationEntity>& locations,
                                                     const std::vector<Json>& statuses, bool arabic);
[[nodiscard]] Json filterValuesOf(const OrderFilters& filters);
[[nodiscard]] OrderFilters parseFilterValues(const Json& values);

// ------------------------------------------------------------ wallet

// A figure as the back-end wrote it ("1,234.5", "-20") written as every
// figure is (Halalas::text: "1234.50", "-20.00"), read by the wire's money
// rule; a text that is no amount stays as sent.
[[nodiscard]] QString walletAmount(const QString& sent);
[[nodiscard]] bool isCredit(const Transaction& transaction);
[[nodiscard]] QString transactionTitle(const Transaction& transaction, bool arabic);
enum class WalletTone { warning, info, success, danger, neutral };
struct MethodChip {
    QString label;
    WalletTone tone = WalletTone::neutral;
};
[[nodiscard]] MethodChip methodChipOf(const QString& accountType, bool arabic);
// collected = active collected + inactive total, total = active total +
// inactive total, each at least 0.
[[nodiscard]] CollectionProgress walletProgress(const WalletBalance& balance);

// ------------------------------------------------------------ links

// Digits and "+" only, led by "+".
[[nodiscard]] QString dialable(const QString& phone);
[[nodiscard]] QUrl telUrl(const QString& phone);
[[nodiscard]] QUrl whatsappUrl(const QString& phone, const QString& message);
// None when a coordinate is missing, not finite or out of range, or the
// host is not a plain host name.
[[nodiscard]] std::optional<QUrl> mapsUrl(std::optional<double> latitude, std::optional<double> longitude,
                                          const QString& host);
// 24 → "24.0", 46.5 → "46.5".
[[nodiscard]] QString coordinateText(double value);
// The launcher is handed only our three shapes of link.
[[nodiscard]] bool isAllowedDeliveryLink(const QUrl& url, const QString& mapsHost);

// ------------------------------------------------------------ sub-order steps

// The current step of a section's timeline (on site: 3 steps, else 4).
[[nodiscard]] int subOrderStep(const OrderEntity& sub, bool onSite);

} // namespace zarvo::delivery
