/*
 * Turns scanned codes into items on the active order, one code at a time. Each code is cleaned,
 * then passes the cooldown, the payment check and the repeat check before the catalogue is asked
 * for it. Codes dropped by the cooldown or as repeats leave the state untouched. Order and
 * quantity are checked again after the lookup, because the order can change while it runs.
 */
#include "features/till_catalog/application/pos_scanner_bloc.h"

#include "core/error/failure.h"
#include "core/helpers/clock.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"

namespace zarvo {

namespace {

// Both windows are converted to microseconds, the unit of the arrival times they are compared
// with.
constexpr qint64 kCooldownMicros = std::chrono::microseconds(PosScannerBloc::kCooldown).count();
constexpr qint64 kRepeatMicros = std::chrono::microseconds(PosScannerBloc::kRepeatWindow).count();

QString stateText(const char* name, const QString& fields = {})
{
    return QStringLiteral("PosScannerState.") + QString::fromLatin1(name) + u'(' + fields + u')';
}

// U+FEFF, the byte order mark, does not count as a space in Qt and is named separately.
bool isTrimmable(QChar ch) { return ch.isSpace() || ch == QChar(0xFEFF); }

} // namespace

namespace PosScannerEvents {
QString Opened::toString() const { return QStringLiteral("PosScannerEvent.opened()"); }
QString BarcodeReceived::toString() const
{
    return QStringLiteral("PosScannerEvent.barcodeReceived(barcode: ") + barcode + u')';
}
QString Dismissed::toString() const { return QStringLiteral("PosScannerEvent.dismissed()"); }
} // namespace PosScannerEvents

namespace PosScannerStates {
QString Idle::toString() const { return stateText("idle"); }
QString Waiting::toString() const { return stateText("waiting"); }
QString Searching::toString() const { return stateText("searching", QStringLiteral("barcode: ") + barcode); }
QString Found::toString() const { return stateText("found", QStringLiteral("item: ") + item.toString()); }
QString NotFound::toString() const { return stateText("notFound", QStringLiteral("barcode: ") + barcode); }
QString Error::toString() const { return stateText("error", QStringLiteral("message: ") + message.en); }
QString RejectedDuringPayment::toString() const
{
    return stateText("rejectedDuringPayment",
                     QStringLiteral("barcode: ") + barcode + QStringLiteral(", attempt: ") + QString::number(attempt));
}
} // namespace PosScannerStates

PosScannerBloc::PosScannerBloc(std::shared_ptr<OrderEntry> orders, std::shared_ptr<WatchCatalogUseCase> catalog)
    : Bloc(PosScannerStates::Idle{}), m_orders(std::move(orders)), m_catalog(std::move(catalog))
{
    // Codes one after another in arrival order; opened and dismissed on
    // their own queues, so they may land while a lookup runs.
    constexpr auto perKind = EventTransformer::perKind;
    on(&PosScannerBloc::onOpened, perKind);
    on(&PosScannerBloc::onBarcodeReceived, perKind);
    on(&PosScannerBloc::onDismissed, perKind);
}

PosScannerBloc::~PosScannerBloc() = default;

// Works in two passes: characters up to U+0020 (controls and the plain space) go wherever they
// stand, other Unicode spaces only at the ends. " 12 34\r\n" becomes "1234", while a no-break
// space between digits stays. The result is empty when nothing else was in the code.
QString PosScannerBloc::normalizeBarcode(const QString& code)
{
    QString cleaned;
    cleaned.reserve(code.size());
    for (QChar ch : code) {
        if (ch.unicode() > 0x20) {
            cleaned += ch;
        }
    }
    qsizetype start = 0;
    qsizetype end = cleaned.size();
    while (start < end && isTrimmable(cleaned[start])) {
        ++start;
    }
    while (end > start && isTrimmable(cleaned[end - 1])) {
        --end;
    }
    return cleaned.mid(start, end - start);
}

BilingualText PosScannerBloc::noOrderText()
{
    return {QStringLiteral("Open an order before scanning"), QStringLiteral("افتح طلبًا قبل المسح")};
}

void PosScannerBloc::onOpened(PosScannerEvents::Opened, E& emit)
{
    emit(PosScannerStates::Waiting{});
}

// A lookup in progress is not stopped; its result is still emitted after this state.
void PosScannerBloc::onDismissed(PosScannerEvents::Dismissed, E& emit)
{
    emit(PosScannerStates::Idle{});
}

// The scan is recorded even when it is a repeat, so the window slides: a code seen again and again
// at intervals within the window stays a repeat, however long ago it first came. Only the last
// code is remembered, so A, B, A holds no repeat.
bool PosScannerBloc::isDuplicateScan(const QString& code, qint64 nowMicros)
{
    const bool repeat = m_lastScan && m_lastScan->first == code && nowMicros - m_lastScan->second <= kRepeatMicros;
    m_lastScan = std::pair(code, nowMicros);
    return repeat;
}

void PosScannerBloc::refuse(const QString& code, qint64 arrivedMicros, E& emit)
{
    // The maximum keeps a cooldown that already ends later from being shortened.
    m_cooldownEndMicros = std::max(m_cooldownEndMicros.value_or(0), arrivedMicros + kCooldownMicros);
    // The rising number lets two refusals of the same code be told apart.
    ++m_refusals;
    emit(PosScannerStates::RejectedDuringPayment{code, m_refusals});
}

HandlerTask PosScannerBloc::onBarcodeReceived(PosScannerEvents::BarcodeReceived event, E& emit)
{
    const QString code = normalizeBarcode(event.barcode);
    if (code.isEmpty()) {
        co_return;
    }
    // Both windows count from the code's arrival: codes that came a second
    // apart stay a second apart however long the lookup before them took.
    const qint64 now = event.arrivedMicros;
    // A code arriving exactly at the end of the cooldown passes.
    if (m_cooldownEndMicros && now < *m_cooldownEndMicros) {
        co_return;
    }
    if (std::holds_alternative<PosScannerStates::Searching>(state())) {
        co_return;
    }
    const std::optional<OrderEntry::Order> sale = m_orders->activeOrder();
    // Comes before the repeat check, so a refused code is not remembered and can be scanned again
    // once the order takes items. Without an active order the lookup still runs, and the missing
    // order is reported after it.
    if (sale && !sale->takingItems) {
        refuse(code, now, emit);
        co_return;
    }
    if (isDuplicateScan(code, now)) {
        co_return;
    }
    m_cooldownEndMicros = now + kCooldownMicros;
    emit(PosScannerStates::Searching{code});

    std::optional<PosItemEntity> item;
    try {
        item = co_await m_catalog->findByBarcode(code);
    } catch (const std::exception&) {
        const Failure failure = Failure::fromException(std::current_exception());
        logFailure(failure, QStringLiteral("[Scanner] the lookup of a scanned code"));
        emit(PosScannerStates::Error{failure.text()});
        co_return;
    }
    if (!item) {
        emit(PosScannerStates::NotFound{code});
        co_return;
    }
    // Found only once the sale took it: with no tab, or a tab that left its
    // order view during the lookup, the add would be dropped.
    if (!m_orders->activeOrder()) {
        emit(PosScannerStates::Error{noOrderText()});
        co_return;
    }
    // The quantity tells whether the order took the item: from 2 to 3 means found, still 2 means
    // refused. That refusal counts from the same arrival, so it leaves the cooldown set above as
    // it is.
    const qint64 before = m_orders->quantityOf(item->id);
    m_orders->addItem(*item, 1);
    if (m_orders->quantityOf(item->id) <= before) {
        refuse(code, now, emit);
        co_return;
    }
    emit(PosScannerStates::Found{*item});
}

ZARVO_BLOC_TEMPLATES(PosScannerState, PosScannerEvent);

} // namespace zarvo
