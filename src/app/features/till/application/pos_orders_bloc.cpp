/*
 * Applies the till's events to a list of tabs, each holding one sale's cart, tenders and view.
 * Cart, tender and keypad handlers edit a copy of the active tab through changeActiveTab, which
 * publishes it only when the edit reports a change. Removing a tab and beginning collection wait
 * for the database and then find their tab again by id, because other events run in between.
 * Beginning collection records locked quantities and enters the collecting view, from where the
 * sale is advanced, paused, cancelled or completed. New and restored tabs take their numbers from
 * one shared counter.
 */
#include "features/till/application/pos_orders_bloc.h"

#include "core/helpers/clock.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/sync/domain/draft_cleanup.h"
#include "features/till/domain/create_order_use_case.h"

#include <QPointer>
#include <QStringList>
#include <cmath>
#include <coroutine>

namespace zarvo {

namespace {

void ordersTrace(const QString& message)
{
    DevLog::channel(QStringLiteral("Orders"))(message);
}

QString tenderList(const std::vector<TenderEntity>& tenders)
{
    // Joins method, amount and status with colons for each tender, for use in traces. Without
    // tenders the result is an empty string.
    QStringList parts;
    for (const TenderEntity& tender : tenders) {
        parts.append(tender.method + u':' + tender.amount.text() + u':' + nameOf(tender.status));
    }
    return parts.join(QStringLiteral(", "));
}

// Publishes `tab` in place of the tab with the same id in the current state;
// nothing when no tab has that id.
PosOrdersState withTab(PosOrdersState state, const SectionState& tab)
{
    // The state arrives by value, so the caller's own state stays as it was until the returned
    // copy is emitted. Matching by id rather than by position finds the tab wherever it sits in
    // the list.
    for (SectionState& candidate : state.tabs) {
        if (candidate.order.id == tab.order.id) {
            candidate = tab;
            break;
        }
    }
    return state;
}

int indexOfTab(const PosOrdersState& state, const QString& tabId)
{
    // Events carry the tab id as text while the order keeps a number, so the number is written in
    // decimal for the comparison: order 12 matches "12" but not "012". Callers must test for -1
    // before using the result as an index.
    for (size_t i = 0; i < state.tabs.size(); ++i) {
        if (QString::number(state.tabs[i].order.id) == tabId) {
            return int(i);
        }
    }
    return -1;
}

// Why a tab may not be closed: money was taken or may have been. Empty when
// it may.
QString closeRefusal(const SectionState& tab, const QString& tabId)
{
    // A completed receipt lets the tab close before its tenders are looked at, since approved
    // money then belongs to a finished sale.
    if (tab.payment.completedReceiptData) {
        return {};
    }
    // One unresolved card tender is enough to refuse, and it is reported ahead of the cash held.
    const std::vector<TenderEntity> unresolved = tab.unresolvedCardTenders();
    if (!unresolved.empty()) {
        QStringList parts;
        for (const TenderEntity& tender : unresolved) {
            parts.append(tender.id + u':' + nameOf(tender.status));
        }
        return QStringLiteral("refusing to close tab ") + tabId + QStringLiteral(" — ") + QString::number(unresolved.size())
               + QStringLiteral(" card tender(s) may have taken money (") + parts.join(QStringLiteral(", ")) + u')';
    }
    int cashCount = 0;
    Halalas cash;
    // Two approved cash tenders of 20.00 and 30.00 refuse the close with a count of 2 and a sum of
    // 50.00. Cash that is not approved does not hold the tab open.
    for (const TenderEntity& tender : tab.payment.tenders) {
        if (!tender.isCard() && tender.status == TenderStatus::approved) {
            ++cashCount;
            cash += tender.amount;
        }
    }
    if (cashCount > 0) {
        return QStringLiteral("refusing to close tab ") + tabId + QStringLiteral(" — ") + QString::number(cashCount)
               + QStringLiteral(" confirmed cash tender(s) hold ") + cash.text()
               + QStringLiteral(" in the drawer. Remove the tender to abandon the sale.");
    }
    return {};
}

// The tenders collection takes: all of a free sale, else those that carry
// an amount or are already approved.
std::vector<TenderEntity> tendersToCollect(const SectionState& tab)
{
    // For a total of 50.00 with idle tenders of 50.00 and 0.00, just the first is kept. For a
    // total of 0.00 both stay; dropping the zero tender there would leave onBeginCollection with
    // nothing to collect, and it would refuse the free sale.
    const bool free = tab.total() <= Halalas();
    std::vector<TenderEntity> kept;
    for (const TenderEntity& tender : tab.payment.tenders) {
        if (free || tender.amount > Halalas() || tender.status == TenderStatus::approved) {
            kept.push_back(tender);
        }
    }
    return kept;
}

std::map<qint64, qint64> lockedQuantitiesOf(const SectionState& tab)
{
    std::map<qint64, qint64> locks;
    for (const PosCartLineEntity& line : tab.order.items) {
        // An earlier lock wins over the present quantity, so entering collection a second time
        // does not raise the floor. An item locked at 2 and since raised to 5 stays locked at 2,
        // while a line added later with 3 gets a lock of 3. Only lines now in the cart are carried
        // over.
        const auto earlier = tab.payment.lockedQuantities.find(line.itemId);
        locks[line.itemId] = earlier != tab.payment.lockedQuantities.end() ? earlier->second : line.quantity;
    }
    return locks;
}

} // namespace

PosOrdersBloc::PosOrdersBloc(std::shared_ptr<CreateOrderUseCase> createOrder, DraftCleaner deleteDraftIfUntouched)
    : Bloc(PosOrdersState{}), m_createOrder(std::move(createOrder)),
      m_deleteDraftIfUntouched(std::move(deleteDraftIfUntouched))
{
    // One queue per kind: while beginCollection or removeTab waits for the
    // database, the other kinds (tender statuses, quantities) go on.
    constexpr auto perKind = EventTransformer::perKind;
    // Order is kept within one kind of event only: two AddItem events run in turn, but a tender
    // status can be applied while onBeginCollection is suspended. A handler that waits must
    // therefore read the state again afterwards instead of emitting what it copied before.
    on(&PosOrdersBloc::onInitCounter, perKind);
    on(&PosOrdersBloc::onCreateNewOrder, perKind);
    on(&PosOrdersBloc::onSelectTab, perKind);
    on(&PosOrdersBloc::onRemoveTab, perKind);
    on(&PosOrdersBloc::onChangeView, perKind);
    on(&PosOrdersBloc::onSwitchView, perKind);
    on(&PosOrdersBloc::onAddItem, perKind);
    on(&PosOrdersBloc::onRemoveItem, perKind);
    on(&PosOrdersBloc::onUpdateQuantity, perKind);
    on(&PosOrdersBloc::onUpdateUnitPrice, perKind);
    on(&PosOrdersBloc::onApplyLineDiscount, perKind);
    on(&PosOrdersBloc::onSelectLine, perKind);
    on(&PosOrdersBloc::onSelectCustomer, perKind);
    on(&PosOrdersBloc::onClearCustomer, perKind);
    on(&PosOrdersBloc::onUpdateCatalogSelection, perKind);
    on(&PosOrdersBloc::onAddTender, perKind);
    on(&PosOrdersBloc::onUpdateTender, perKind);
    on(&PosOrdersBloc::onRemoveTender, perKind);
    on(&PosOrdersBloc::onUpdateTenderStatus, perKind);
    on(&PosOrdersBloc::onUpdatePaymentInput, perKind);
    on(&PosOrdersBloc::onSelectField, perKind);
    on(&PosOrdersBloc::onKeyInput, perKind);
    on(&PosOrdersBloc::onBeginCollection, perKind);
    on(&PosOrdersBloc::onAdvanceCollectionStep, perKind);
    on(&PosOrdersBloc::onPauseCollection, perKind);
    on(&PosOrdersBloc::onCancelCollection, perKind);
    on(&PosOrdersBloc::onSetCollectionError, perKind);
    on(&PosOrdersBloc::onCollectionComplete, perKind);
    on(&PosOrdersBloc::onRestoreDraft, perKind);
}

qint64 PosOrdersBloc::getItemQty(qint64 itemId) const
{
    // The active tab may be read only when there is one. Zero stands both for no tab and for an
    // item that is not in the cart.
    if (!state().hasTabs()) {
        return 0;
    }
    const PosCartLineEntity* line = state().activeTab().order.line(itemId);
    return line ? line->quantity : 0;
}

void PosOrdersBloc::changeActiveTab(E& emit, const std::function<bool(SectionState&)>& change)
{
    const PosOrdersState& current = emit.state();
    if (!current.hasTabs()) {
        return;
    }
    // The change works on a copy, so a callback that edits some fields and then returns false
    // leaves no trace in the published state. Returning true emits even if the values are equal to
    // the old ones.
    SectionState tab = current.activeTab();
    if (!change(tab)) {
        return;
    }
    emit(withTab(current, tab));
}

bool PosOrdersBloc::removeLine(SectionState& tab, qint64 itemId)
{
    // A line with a locked quantity cannot go while payments are locked, but a line added after
    // the lock was taken has no entry in the map and can still be removed.
    if (tab.hasLockedPayments() && tab.payment.lockedQuantities.count(itemId) > 0) {
        return false;
    }
    OrderState& order = tab.order;
    // Noted before the erase, because afterwards the line can no longer be compared with the
    // selection.
    const bool wasSelected = order.selectedItem == itemId;
    std::erase_if(order.items, [itemId](const PosCartLineEntity& line) { return line.itemId == itemId; });
    if (order.items.empty()) {
        order.selectedItem.reset();
    } else if (wasSelected || !order.selectedItem || !order.line(*order.selectedItem)) {
        // The last line takes over when the selected one was removed or the selection points at
        // nothing. With items 4, 7 and 9 in the cart, removing a selected 9 selects 7, while
        // removing 4 leaves the selection on 9.
        order.selectedItem = order.items.back().itemId;
    }
    return true;
}

// ---- tabs ----

void PosOrdersBloc::onInitCounter(PosOrdersEvents::InitCounter event, E&)
{
    // The counter holds the last number used and is only ever raised here. At 3, a last sequence
    // of 7 makes the next tab 8, while a last sequence of 2 changes nothing and the next tab is 4.
    // Lowering it could give two tabs the same id, and tabs are looked up by id.
    if (m_counter < event.lastSequence) {
        m_counter = event.lastSequence;
    }
}

void PosOrdersBloc::onCreateNewOrder(PosOrdersEvents::CreateNewOrder, E& emit)
{
    // A new tab becomes the active one, so creating it would also be a switch away from the tab
    // being collected.
    if (emit.state().switchingLocked()) {
        ordersTrace(QStringLiteral("refused createNewOrder — active tab is collecting"));
        return;
    }
    PosOrdersState next = emit.state();
    // The new tab goes in front, which moves the others up by one; the active index must be set to
    // 0 in the same emit, or it would point at a different sale than the one just opened.
    next.tabs.insert(next.tabs.begin(), SectionState::initial(++m_counter));
    next.activeTabIndex = 0;
    emit(std::move(next));
}

void PosOrdersBloc::onSelectTab(PosOrdersEvents::SelectTab event, E& emit)
{
    const PosOrdersState& current = emit.state();
    // Tested before the lock, so choosing the tab that is already active during a payment is
    // ignored without a refusal in the trace.
    if (event.index == current.activeTabIndex) {
        return;
    }
    if (current.switchingLocked()) {
        ordersTrace(QStringLiteral("refused selectTab ") + QString::number(event.index) + QStringLiteral(" — active tab is mid-payment"));
        return;
    }
    // The index comes from outside and is checked before it is stored, because activeTab reads the
    // list through the active index.
    if (event.index < 0 || event.index >= int(current.tabs.size())) {
        return;
    }
    PosOrdersState next = current;
    next.activeTabIndex = event.index;
    emit(std::move(next));
}

HandlerTask PosOrdersBloc::onRemoveTab(PosOrdersEvents::RemoveTab event, E& emit)
{
    const QString& tabId = event.tabId;
    std::optional<qint64> draftId;
    bool draftDeleted = false;
    {
        // This block ends before the wait, so the references to the current state and its tab do
        // not outlive the suspension, during which another event may replace the state. Only the
        // draft id is carried across.
        const PosOrdersState& current = emit.state();
        const int position = indexOfTab(current, tabId);
        if (position >= 0) {
            const SectionState& tab = current.tabs[size_t(position)];
            // The guard runs before the draft is touched: a sale that may hold money must not lose
            // its stored record to a close that is going to be refused.
            if (const QString refusal = closeRefusal(tab, tabId); !refusal.isEmpty()) {
                ordersTrace(refusal);
                co_return;
            }
            draftId = tab.order.draftOrderId;
        }
    }
    if (draftId) {
        try {
            const DraftCleanup result = co_await m_deleteDraftIfUntouched(*draftId);
            const QString row = QString::number(*draftId);
            // All three results let the close go on. Only a deleted draft is remembered, because a
            // tab that turns out to be kept must then stop referring to that row.
            switch (result) {
            case DraftCleanup::deleted:
                draftDeleted = true;
                ordersTrace(QStringLiteral("tab ") + tabId + QStringLiteral(" closed — draft row=") + row + QStringLiteral(" deleted"));
                break;
            case DraftCleanup::notADraft:
                ordersTrace(QStringLiteral("tab ") + tabId + QStringLiteral(" closed — row=") + row
                      + QStringLiteral(" is no longer a draft (finalized or parked), nothing to clean up"));
                break;
            case DraftCleanup::hasCharge:
                ordersTrace(QStringLiteral("tab ") + tabId + QStringLiteral(" closed — draft row=") + row
                      + QStringLiteral(" KEPT, it has a charged or in-flight tender"));
                break;
            }
        } catch (const std::exception& error) {
            // A failed clean-up is traced and the tab is still closed. Here draftDeleted stays
            // false, so a tab that is kept by the second check also keeps its draft id.
            ordersTrace(QStringLiteral("could not clean up draft row=") + QString::number(*draftId) + QStringLiteral(" on tab close: ")
                  + QString::fromUtf8(error.what()));
        }
    }
    // Other events ran while the clean-up waited: the removal applies to
    // the tabs as they are now, and the money guards are checked again.
    emit.update([&](PosOrdersState state) {
        // The position is looked up afresh, since tabs may have been added or removed during the
        // wait and the first index could now name another sale.
        const int position = indexOfTab(state, tabId);
        if (position >= 0) {
            SectionState& tab = state.tabs[size_t(position)];
            if (const QString refusal = closeRefusal(tab, tabId); !refusal.isEmpty()) {
                ordersTrace(refusal);
                // The ids are compared because a collection may have stored a different draft id
                // during the wait, and that newer one must survive.
                if (draftDeleted && tab.order.draftOrderId == draftId) {
                    // Its draft is gone: the next collection writes a new one.
                    tab.order.draftOrderId.reset();
                }
                return state;
            }
            state.tabs.erase(state.tabs.begin() + position);
        }
        // The list is never left empty by a removal: closing the last tab opens a fresh one, as
        // does a request with openFresh. The number is drawn inside the update, so it is spent
        // only when a tab is really added.
        if (state.tabs.empty() || event.openFresh) {
            state.tabs.insert(state.tabs.begin(), SectionState::initial(++m_counter));
            state.activeTabIndex = 0;
        } else {
            // Focus moves to the tab before the closed one. With three tabs, closing index 2
            // activates index 1, and closing index 0 activates what has become the new first tab.
            state.activeTabIndex = position >= 1 ? position - 1 : 0;
        }
        return state;
    });
}

void PosOrdersBloc::onChangeView(PosOrdersEvents::ChangeView, E& emit)
{
    PosOrdersState next = emit.state();
    // This flag belongs to the whole state and not to a tab, so it can be flipped with no tab open
    // and stays the same when tabs are switched.
    next.catalogView = !next.catalogView;
    emit(std::move(next));
}

void PosOrdersBloc::onSwitchView(PosOrdersEvents::SwitchView event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // Sets the view alone. Locks, draft and collection index are set up by onBeginCollection,
        // so the collecting view has to be entered through that handler.
        tab.viewMode = event.mode;
        return true;
    });
}

// ---- cart lines ----

void PosOrdersBloc::onAddItem(PosOrdersEvents::AddItem event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // Items can be added in the order view only; in the payment and collecting views the cart
        // is refused new goods, so the total does not grow this way beneath tenders already
        // entered.
        if (tab.viewMode != PosViewMode::order) {
            ordersTrace(QStringLiteral("refused addItem ") + QString::number(event.item.id) + QStringLiteral(" — tab is ")
                  + nameOf(tab.viewMode));
            return false;
        }
        OrderState& order = tab.order;
        const auto existing = std::find_if(order.items.begin(), order.items.end(),
                                           [&](const PosCartLineEntity& line) { return line.itemId == event.item.id; });
        PosCartLineEntity line;
        // A second add of the same item joins its line instead of making another. Item 7 at
        // quantity 2 added again with 3 becomes one line of 5, with the price, discount and note
        // of the old line kept and the event's price ignored.
        if (existing == order.items.end()) {
            line.itemId = event.item.id;
            line.name = event.item.name;
            line.unitPrice = event.item.price;
            line.vatRate = normalizeVatRate(event.item.taxPercent);
            line.quantity = event.quantity;
            line.image = event.item.image;
        } else {
            // The line is copied out before the erase, which invalidates the iterator, and is then
            // appended, so the item added last is also the last line in the cart.
            line = *existing;
            line.quantity += event.quantity;
            order.items.erase(existing);
        }
        order.items.push_back(std::move(line));
        order.selectedItem = event.item.id;
        // The keypad is pointed at the quantity of the added line and its text cleared, so digits
        // typed for an earlier line do not carry over to this one.
        order.activeField = KeypadMode::qty;
        order.input.clear();
        return true;
    });
}

void PosOrdersBloc::onRemoveItem(PosOrdersEvents::RemoveItem event, E& emit)
{
    // The result of removeLine is passed on, so a refusal because of a locked quantity publishes
    // nothing.
    changeActiveTab(emit, [&](SectionState& tab) { return removeLine(tab, event.itemId); });
}

void PosOrdersBloc::onUpdateQuantity(PosOrdersEvents::UpdateQuantity event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        qint64 quantity = event.qty;
        // The lock acts as a floor and is applied before the test for zero. An item locked at 2
        // and set to 0 ends at 2 and is not removed; set to 5, it becomes 5. With the tests the
        // other way round, a zero would go to removeLine and be refused there.
        if (tab.hasLockedPayments()) {
            const auto lock = tab.payment.lockedQuantities.find(event.itemId);
            if (lock != tab.payment.lockedQuantities.end() && lock->second > quantity) {
                quantity = lock->second;
            }
        }
        if (quantity <= 0) {
            return removeLine(tab, event.itemId);
        }
        for (PosCartLineEntity& line : tab.order.items) {
            if (line.itemId == event.itemId) {
                line.quantity = quantity;
                // An event without a note leaves the present note alone, so changing a quantity
                // from the keypad does not erase it. An empty text does replace it.
                if (event.note) {
                    line.note = event.note;
                }
                return true;
            }
        }
        return false;
    });
}

void PosOrdersBloc::onUpdateUnitPrice(PosOrdersEvents::UpdateUnitPrice event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // The price is fixed once payments are locked, for a change would move the total the
        // tenders were made for. Negative values, NaN and infinity are ignored, while zero is
        // accepted.
        if (!std::isfinite(event.price) || event.price < 0 || tab.hasLockedPayments()) {
            return false;
        }
        for (PosCartLineEntity& line : tab.order.items) {
            if (line.itemId == event.itemId) {
                line.unitPrice = event.price;
                return true;
            }
        }
        return false;
    });
}

void PosOrdersBloc::onApplyLineDiscount(PosOrdersEvents::ApplyLineDiscount event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // NaN must be caught before the clamp, which would let it through because its comparisons
        // with both limits are false. Other values are brought into range: 120 becomes 100, -5
        // becomes 0, and infinity becomes 100.
        if (tab.hasLockedPayments() || std::isnan(event.percent)) {
            return false;
        }
        const double percent = std::clamp(event.percent, 0.0, 100.0);
        for (PosCartLineEntity& line : tab.order.items) {
            if (line.itemId == event.itemId) {
                line.discountPercent = percent;
                return true;
            }
        }
        return false;
    });
}

void PosOrdersBloc::onSelectLine(PosOrdersEvents::SelectLine event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // The event gives a position in the cart, but the selection is stored as an item id. It
        // thus stays on the same goods when onAddItem moves a line to the end.
        if (event.index < 0 || event.index >= tab.lineCount()) {
            return false;
        }
        tab.order.selectedItem = tab.order.items[size_t(event.index)].itemId;
        tab.order.activeField = KeypadMode::qty;
        tab.order.input.clear();
        return true;
    });
}

void PosOrdersBloc::onSelectCustomer(PosOrdersEvents::SelectCustomer event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        tab.order.selectedCustomer = event.customer;
        return true;
    });
}

void PosOrdersBloc::onClearCustomer(PosOrdersEvents::ClearCustomer, E& emit)
{
    changeActiveTab(emit, [](SectionState& tab) {
        tab.order.selectedCustomer.reset();
        return true;
    });
}

void PosOrdersBloc::onUpdateCatalogSelection(PosOrdersEvents::UpdateCatalogSelection event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // All three values are replaced together, so the sender must pass on those it wants to
        // keep. They belong to the tab, which lets each sale return to its own category and
        // search.
        tab.catalog.selectedCategoryId = event.selectedCategoryId;
        tab.catalog.searchQuery = event.searchQuery;
        tab.catalog.preSearchCategoryId = event.preSearchCategoryId;
        return true;
    });
}

// ---- tenders and keypads ----

void PosOrdersBloc::onAddTender(PosOrdersEvents::AddTender event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // Checked before the conversion to Halalas, since NaN and infinity have no amount they
        // could be turned into.
        if (!std::isfinite(event.amount)) {
            ordersTrace(QStringLiteral("refused addTender ") + event.method + QStringLiteral(" — the amount is not a number"));
            return false;
        }
        TenderEntity tender;
        tender.id = event.id;
        tender.method = event.method;
        tender.amount = halalasOf(event.amount);
        tab.payment.tenders.push_back(tender);
        ordersTrace(QStringLiteral("addTender ") + event.method + u' ' + tender.amount.text() + QStringLiteral(" id=") + event.id
              + QStringLiteral(" (now ") + QString::number(tab.payment.tenders.size()) + QStringLiteral(" tender(s) on order ")
              + QString::number(tab.order.id) + u')');
        if (tender.isCard()) {
            const auto approved = std::count_if(tab.payment.tenders.begin(), tab.payment.tenders.end(), [](const TenderEntity& t) {
                return t.isCard() && t.status == TenderStatus::approved;
            });
            // This is a warning in the trace and no refusal: the tender stays on the order, so
            // paying the rest with a second card remains possible.
            if (approved > 0) {
                ordersTrace(QStringLiteral("added a CARD tender while ") + QString::number(approved)
                      + QStringLiteral(" card tender(s) on this order are already approved — order ")
                      + QString::number(tab.order.id) + QStringLiteral(" can now be charged more than once."));
            }
        }
        return true;
    });
}

void PosOrdersBloc::onUpdateTender(PosOrdersEvents::UpdateTender event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        if (!std::isfinite(event.amount)) {
            return false;
        }
        // The cap is worked out once, before the loop changes the tenders it belongs to.
        const Halalas cap = tab.cardCapFor(event.tenderId);
        const Halalas amount = halalasOf(event.amount);
        bool changed = false;
        for (TenderEntity& tender : tab.payment.tenders) {
            if (tender.id != event.tenderId) {
                continue;
            }
            if (tender.isCard()) {
                // A card that is being charged or was charged carries the
                // amount the terminal was asked for.
                if (tender.status != TenderStatus::idle && tender.status != TenderStatus::declined) {
                    ordersTrace(QStringLiteral("refusing to change card tender ") + tender.id + QStringLiteral(" (")
                          + nameOf(tender.status) + QStringLiteral(") — its charge has started"));
                    continue;
                }
                // With a cap of 80.00, a card amount of 100.00 is cut to 80.00 while 60.00 is
                // taken as entered. Cash below has no cap, so a customer may hand over more than
                // is due.
                if (amount > cap) {
                    ordersTrace(QStringLiteral("capped card tender ") + tender.id + u' ' + amount.text() + QStringLiteral(" → ")
                          + cap.text());
                    tender.amount = cap;
                } else {
                    tender.amount = amount;
                }
                changed = true;
                continue;
            }
            // A confirmation counts for the exact amount only. Approved cash of 50.00 that is
            // entered again as 50.00 stays approved; entered as 60.00 it goes back to idle and has
            // to be confirmed again.
            if (tender.status == TenderStatus::approved && amount != tender.amount) {
                ordersTrace(QStringLiteral("cash tender ") + tender.id + QStringLiteral(" re-opened: amount ") + tender.amount.text()
                      + QStringLiteral(" → ") + amount.text() + QStringLiteral(" clears its confirmation"));
                tender.status = TenderStatus::idle;
            }
            tender.amount = amount;
            changed = true;
        }
        // Stays false when no tender has the id or the card was refused, so nothing is published
        // in those cases.
        return changed;
    });
}

void PosOrdersBloc::onRemoveTender(PosOrdersEvents::RemoveTender event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        std::vector<TenderEntity>& tenders = tab.payment.tenders;
        if (event.index < 0 || event.index >= int(tenders.size())) {
            return false;
        }
        const TenderEntity& tender = tenders[size_t(event.index)];
        // Approved cash passes this test, and removing it is how a tab held back by closeRefusal
        // becomes free to close. Cards that are approved or await a re-check stay.
        if (tender.needsRecheck() || (tender.isCard() && tender.status == TenderStatus::approved)) {
            ordersTrace(QStringLiteral("refusing to remove card tender ") + tender.id + QStringLiteral(" (") + nameOf(tender.status)
                  + QStringLiteral(") — it may have taken money"));
            return false;
        }
        tenders.erase(tenders.begin() + event.index);
        return true;
    });
}

void PosOrdersBloc::onUpdateTenderStatus(PosOrdersEvents::UpdateTenderStatus event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        for (TenderEntity& tender : tab.payment.tenders) {
            if (tender.id != event.tenderId) {
                continue;
            }
            ordersTrace(QStringLiteral("tender ") + tender.id + u' ' + nameOf(tender.status) + QStringLiteral(" → ")
                  + nameOf(event.status) + QStringLiteral(" (") + tender.method + u' ' + tender.amount.text() + u')');
            // Leaving the approved state is recorded with the transaction's uuid but not
            // prevented; the new status is stored in either case. A caller must not take this
            // event for a refund.
            if (tender.status == TenderStatus::approved && event.status != TenderStatus::approved) {
                ordersTrace(QStringLiteral("tender ") + tender.id + QStringLiteral(" is leaving APPROVED for ") + nameOf(event.status)
                      + QStringLiteral(" (uuid=") + tender.transactionUuid.value_or(QStringLiteral("-"))
                      + QStringLiteral("). The charge itself is not undone by this — only the local record."));
            }
            // The emit that follows is what approvalApplied listens for when the new status is
            // approved.
            tender.status = event.status;
        }
        return true;
    });
}

void PosOrdersBloc::onUpdatePaymentInput(PosOrdersEvents::UpdatePaymentInput event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // Buffer, selected tender and the pre-filled flag are replaced as one, so they cannot
        // describe different tenders between two events.
        tab.payment.amountBuffer = event.amountBuffer;
        tab.payment.selectedTenderId = event.selectedTenderId;
        tab.payment.isPreFilled = event.isPreFilled;
        return true;
    });
}

void PosOrdersBloc::onSelectField(PosOrdersEvents::SelectField event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        OrderState& order = tab.order;
        // The field is set even if no line is selected; only the text is then left empty.
        order.activeField = event.field;
        const PosCartLineEntity* line = order.selectedItem ? order.line(*order.selectedItem) : nullptr;
        if (!line) {
            order.input.clear();
            return true;
        }
        switch (event.field) {
        case KeypadMode::qty:
            order.input = QString::number(line->quantity);
            break;
        case KeypadMode::price:
            order.input = moneyText(line->unitPrice);
            break;
        case KeypadMode::discount:
            // The discount is shown in whole percent, so 12.5 appears as 13 and 7.4 as 7. The line
            // keeps its exact value, since only the keypad text is written here.
            order.input = QString::number(qint64(std::round(line->discountPercent)));
            break;
        }
        return true;
    });
}

void PosOrdersBloc::onKeyInput(PosOrdersEvents::KeyInput event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        // Stores the typed text without reading it as a number. The line itself changes through
        // the quantity, price and discount events.
        tab.order.input = event.input;
        return true;
    });
}

// ---- collection ----

HandlerTask PosOrdersBloc::onBeginCollection(PosOrdersEvents::BeginCollection, E& emit)
{
    if (!emit.state().hasTabs()) {
        co_return;
    }
    // A copy is taken because the draft is built from it and written while other events may change
    // the tab. The filter comes first, so remaining() is asked about the same tenders the
    // collection would take.
    SectionState formed = emit.state().activeTab();
    formed.payment.tenders = tendersToCollect(formed);
    if (formed.payment.tenders.empty()) {
        ordersTrace(QStringLiteral("refused beginCollection — no tender carries an amount to collect"));
        co_return;
    }
    // A sale that is not fully covered does not start, and neither the tab nor the database is
    // touched.
    if (formed.remaining() > Halalas()) {
        co_return;
    }
    const SaleTotals totals = formed.totals();
    ordersTrace(QStringLiteral("beginCollection order=") + QString::number(formed.order.id) + QStringLiteral(" total=")
          + totals.total.text() + QStringLiteral(" tenders=") + tenderList(formed.payment.tenders));
    const auto approved = std::count_if(formed.payment.tenders.begin(), formed.payment.tenders.end(),
                                        [](const TenderEntity& t) { return t.status == TenderStatus::approved; });
    if (approved > 0) {
        ordersTrace(QStringLiteral("beginCollection with ") + QString::number(approved)
              + QStringLiteral(" already-approved tender(s) — this is a re-entry into collection, not a fresh sale."));
    }

    // Stays empty if the write fails, which is how the later steps tell a new row id from none.
    std::optional<qint64> written;
    DraftParams draft;
    draft.cartLines = formed.order.items;
    if (formed.order.selectedCustomer) {
        draft.customerId = formed.order.selectedCustomer->id;
    }
    // An id from an earlier attempt or a restored draft is handed along, so createDraft knows
    // which row this sale already has.
    draft.draftOrderId = formed.order.draftOrderId;
    draft.tenders = formed.payment.tenders;
    draft.discountTotal = totals.discountTotal;
    draft.subtotal = totals.subtotal;
    draft.taxTotal = totals.taxTotal;
    draft.total = totals.total;
    try {
        written = co_await m_createOrder->createDraft(std::move(draft));
        ordersTrace(QStringLiteral("draft written → row=") + QString::number(*written) + QStringLiteral(" for order ")
              + QString::number(formed.order.id) + QStringLiteral(" with ") + QString::number(formed.payment.tenders.size())
              + QStringLiteral(" tender(s)"));
    } catch (const std::exception& error) {
        // A failed write is logged as an error but does not stop the sale. The tab keeps the draft
        // id it had, or goes on without one.
        logger().error(QStringLiteral("[Orders] draft write FAILED (") + QString::fromUtf8(error.what())
                           + QStringLiteral(") — the sale continues but a crash during payment will leave no record of the charge"),
                       LoggedError::current());
    }
    if (!written && formed.order.draftOrderId) {
        ordersTrace(QStringLiteral("draft refresh failed for row=") + QString::number(*formed.order.draftOrderId)
              + QStringLiteral(" — keeping the existing draft id rather than losing the sale"));
    }

    // Tender statuses, quantities and the like may have changed while the
    // draft was written: the collection's own change is applied to the tab
    // as it is now.
    const qint64 tabId = formed.order.id;
    emit.update([&](PosOrdersState state) {
        for (SectionState& tab : state.tabs) {
            // The tab is matched by id, because it may have moved or lost the focus during the
            // write. If it was closed meanwhile, no tab matches and the state is returned
            // unchanged.
            if (tab.order.id != tabId) {
                continue;
            }
            // Stored before the check below and on the tab itself, so the id is kept even when the
            // collection does not start, and the next attempt passes it on to createDraft.
            if (written) {
                tab.order.draftOrderId = written;
            }
            SectionState next = tab;
            // Both conditions are tested again on the tab's present contents. If an item was added
            // during the write and something is now left to pay, the tab stays in its old view
            // with its tenders as they are.
            next.payment.tenders = tendersToCollect(tab);
            if (next.payment.tenders.empty() || next.remaining() > Halalas()) {
                ordersTrace(QStringLiteral("collection of order ") + QString::number(tabId)
                      + QStringLiteral(" not started — the sale changed while its draft was written"));
                break;
            }
            // These fields change together with the view: the steps start at the first tender, and
            // an error or receipt left from an earlier run would otherwise belong to the new one.
            // The locks are read from the tab, whose older locks take precedence.
            next.payment.collectionIndex = 0;
            next.payment.lockedQuantities = lockedQuantitiesOf(tab);
            next.payment.collectionError.reset();
            next.payment.completedReceiptData.reset();
            next.viewMode = PosViewMode::collecting;
            tab = std::move(next);
            break;
        }
        return state;
    });
}

void PosOrdersBloc::onAdvanceCollectionStep(PosOrdersEvents::AdvanceCollectionStep, E& emit)
{
    changeActiveTab(emit, [](SectionState& tab) {
        const int i = tab.payment.collectionIndex;
        ordersTrace(QStringLiteral("advanceCollectionStep ") + QString::number(i) + QStringLiteral(" → ") + QString::number(i + 1)
              + QStringLiteral(" of ") + QString::number(tab.payment.tenders.size()));
        // The index is not held within the list. With two tenders it goes from 0 to 1 to 2, and 2
        // means that no tender is left. An old error is cleared, as it concerned the step just
        // left.
        tab.payment.collectionIndex = i + 1;
        tab.payment.collectionError.reset();
        return true;
    });
}

void PosOrdersBloc::onPauseCollection(PosOrdersEvents::PauseCollection, E& emit)
{
    changeActiveTab(emit, [](SectionState& tab) {
        // Tenders and locked quantities stay as they are. A later start begins again at index 0,
        // and tendersToCollect keeps the approved tenders, so each step has to look at the status
        // before it charges.
        tab.payment.collectionIndex = 0;
        tab.payment.collectionError.reset();
        tab.viewMode = PosViewMode::payment;
        return true;
    });
}

void PosOrdersBloc::onCancelCollection(PosOrdersEvents::CancelCollection, E& emit)
{
    changeActiveTab(emit, [](SectionState& tab) {
        int cards = 0;
        int recheck = 0;
        // The loop only counts and traces. No tender is reset or removed, since going back to the
        // payment view does not undo a charge.
        for (const TenderEntity& tender : tab.payment.tenders) {
            if (!tender.isCard()) {
                continue;
            }
            ++cards;
            if (tender.status == TenderStatus::approved) {
                ordersTrace(QStringLiteral("refusing to reset settled tender ") + tender.id + QStringLiteral(" on cancelCollection (uuid=")
                      + tender.transactionUuid.value_or(QStringLiteral("-"))
                      + QStringLiteral("). The charge stands; a sale with money on it is finished or parked by a person, "
                                       "never torn down here. A caller reaching this line is a new dispatcher that has "
                                       "not been taught the rule."));
            }
            if (tender.needsRecheck()) {
                ++recheck;
            }
        }
        if (recheck > 0) {
            ordersTrace(QStringLiteral("cancelCollection kept ") + QString::number(recheck)
                  + QStringLiteral(" unanswered card tender(s) — the next charge attempt refuses them until a re-check answers"));
        }
        ordersTrace(QStringLiteral("cancelCollection order=") + QString::number(tab.order.id) + QStringLiteral(" — ")
              + QString::number(cards) + QStringLiteral(" card tender(s) kept as-is"));
        // Unlike a pause, this also drops a completed receipt. With the receipt gone, closeRefusal
        // looks at the tenders again, so approved money once more keeps the tab from closing.
        tab.payment.collectionIndex = 0;
        tab.payment.collectionError.reset();
        tab.payment.completedReceiptData.reset();
        tab.viewMode = PosViewMode::payment;
        return true;
    });
}

void PosOrdersBloc::onSetCollectionError(PosOrdersEvents::SetCollectionError event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        ordersTrace(event.error ? QStringLiteral("collectionError SET: ") + *event.error
                          : QStringLiteral("collectionError CLEARED (pane auto-start is re-armed)"));
        // An event without an error clears the stored one, so the same handler serves both for
        // reporting a failure and for allowing a retry.
        tab.payment.collectionError = event.error;
        return true;
    });
}

void PosOrdersBloc::onCollectionComplete(PosOrdersEvents::CollectionComplete event, E& emit)
{
    changeActiveTab(emit, [&](SectionState& tab) {
        ordersTrace(QStringLiteral("collectionComplete order=") + QString::number(tab.order.id) + QStringLiteral(" — receipt ")
              + (event.receiptData ? event.receiptData->reference : QStringLiteral("null")));
        // Once a receipt is stored, closeRefusal lets the tab go. An event without one leaves the
        // tenders guarded as before. The view is not changed here, so leaving the collecting view
        // takes another event.
        tab.payment.completedReceiptData = event.receiptData;
        tab.payment.collectionError.reset();
        return true;
    });
}

void PosOrdersBloc::onRestoreDraft(PosOrdersEvents::RestoreDraft event, E& emit)
{
    // The restored sale gets a new tab number, while the draft id ties it to its stored row, so a
    // later collection or close works on that row.
    SectionState tab = SectionState::initial(++m_counter);
    tab.order.draftOrderId = event.draftOrderId;
    for (const PosCartLineEntity& line : event.cartLines) {
        // Keeps one line for each item, as the lookups by item id expect. A later line replaces an
        // earlier one and is not added to it: item 7 with 2 and then with 3 gives a line of 3.
        auto existing = std::find_if(tab.order.items.begin(), tab.order.items.end(),
                                     [&](const PosCartLineEntity& l) { return l.itemId == line.itemId; });
        if (existing == tab.order.items.end()) {
            tab.order.items.push_back(line);
        } else {
            *existing = line;
        }
    }
    // Tenders come back with the statuses they were stored with, so approved ones are again
    // subject to the guards on closing and removing.
    tab.payment.tenders = event.tenders;
    tab.viewMode = PosViewMode::payment;
    PosOrdersState next = emit.state();
    next.tabs.insert(next.tabs.begin(), tab);
    next.activeTabIndex = 0;
    ordersTrace(QStringLiteral("restored draft row=") + QString::number(event.draftOrderId) + QStringLiteral(" as tab ")
          + QString::number(tab.order.id) + QStringLiteral(" — ") + QString::number(tab.order.items.size())
          + QStringLiteral(" line(s), ") + tenderList(tab.payment.tenders));
    emit(std::move(next));
}

// ---- approval ----

QCoro::Task<void> PosOrdersBloc::approvalApplied(QString tenderId)
{
    // Looks at the active tab only, so an approval on another tab does not count. The id is copied
    // into the lambda, which is also used by the signal handler after this call has suspended.
    const auto approved = [tenderId](const PosOrdersState& state) {
        if (!state.hasTabs()) {
            return false;
        }
        for (const TenderEntity& tender : state.activeTab().payment.tenders) {
            if (tender.id == tenderId && tender.status == TenderStatus::approved) {
                return true;
            }
        }
        return false;
    };
    // Without this test an approval already in the state would wait for a further state change or
    // for the timer. The code from here to the connect does not suspend.
    if (approved(state())) {
        co_return;
    }
    // Resumed by the first state that shows the approval, or by the timer.
    struct Wait {
        std::coroutine_handle<> handle;
        bool done = false;
        std::unique_ptr<QObject> context = std::make_unique<QObject>();
        std::shared_ptr<TimerHandle> timer;
        bool timedOut = false;
    };
    // Shared between this coroutine and its awaiter, while the callbacks hold it weakly. A timer
    // that fires after the coroutine is gone finds nothing to resume.
    auto wait = std::make_shared<Wait>();
    struct Awaiter {
        PosOrdersBloc* bloc;
        std::shared_ptr<Wait> wait;
        std::function<bool(const PosOrdersState&)> approved;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            wait->handle = handle;
            std::weak_ptr<Wait> weak = wait;
            const auto finish = [weak](bool timedOut) {
                // The local strong pointer keeps the record alive while resume() runs the
                // coroutine to its end, which releases the other owners.
                const std::shared_ptr<Wait> w = weak.lock();
                if (!w || w->done) {
                    return;
                }
                // Set before resuming, because the signal and the timer can both arrive, and
                // resuming the same coroutine twice is undefined behaviour.
                w->done = true;
                w->timedOut = timedOut;
                if (w->timer) {
                    w->timer->cancel();
                }
                QObject::disconnect(w->context.get(), nullptr, nullptr, nullptr);
                w->handle.resume();
            };
            QPointer<PosOrdersBloc> guard(bloc);
            // The handler runs for each state change but finishes only when the tender shows as
            // approved. The QPointer turns null if the bloc is deleted, so its state is not read
            // then.
            QObject::connect(bloc, &BlocBase::stateChanged, wait->context.get(), [guard, approved = approved, finish] {
                if (guard && approved(guard->state())) {
                    finish(false);
                }
            });
            wait->timer = clock().schedule(kApprovalWait, false, nullptr, [finish] { finish(true); });
        }
        void await_resume() const noexcept {}
    };
    co_await Awaiter{this, wait, approved};
    // The call returns normally after a timeout too, and the caller gets no result that tells the
    // cases apart. A caller that needs the approval has to look at the tender itself.
    if (wait->timedOut) {
        ordersTrace(QStringLiteral("tender ") + tenderId + QStringLiteral(" still not approved after 2s — finalizing with the tab as it stands"));
    }
}

ZARVO_BLOC_TEMPLATES(PosOrdersState, PosOrdersEvent);

} // namespace zarvo
