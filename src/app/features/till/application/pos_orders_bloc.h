#pragma once

#include "core/state/bloc.h"
#include "features/till/application/pos_orders_event.h"
#include "features/till/application/pos_orders_state.h"

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CreateOrderUseCase;
enum class DraftCleanup;

ZARVO_EXTERN_BLOC(PosOrdersState, PosOrdersEvent);

// The till's one sale state holder: tabs, carts, tenders and collection.
// Events of one kind are handled one at a time; a handler that waits (the
// draft write of beginCollection, the draft clean-up of removeTab) lets
// other kinds run meanwhile and applies its change afterwards to the state
// as it then is. Tabs live for the run: they are not reset by sign-out or
// tenant switch.
class PosOrdersBloc final : public Bloc<PosOrdersState, PosOrdersEvent> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kApprovalWait{2000};

    using DraftCleaner = std::function<QCoro::Task<DraftCleanup>(qint64 draftId)>;

    // Made with makeHolder<PosOrdersBloc>(…).
    PosOrdersBloc(std::shared_ptr<CreateOrderUseCase> createOrder, DraftCleaner deleteDraftIfUntouched);

    // The active tab's quantity of the item; 0 without tabs or line.
    [[nodiscard]] qint64 getItemQty(qint64 itemId) const;
    // Completes once the active tab shows the tender approved, or after at
    // most kApprovalWait; never fails.
    QCoro::Task<void> approvalApplied(QString tenderId);
    [[nodiscard]] qint64 tabCounter() const { return m_counter; }

private:
    using E = Emitter<PosOrdersState>;

    void onInitCounter(PosOrdersEvents::InitCounter event, E& emit);
    void onCreateNewOrder(PosOrdersEvents::CreateNewOrder event, E& emit);
    void onSelectTab(PosOrdersEvents::SelectTab event, E& emit);
    HandlerTask onRemoveTab(PosOrdersEvents::RemoveTab event, E& emit);
    void onChangeView(PosOrdersEvents::ChangeView event, E& emit);
    void onSwitchView(PosOrdersEvents::SwitchView event, E& emit);
    void onAddItem(PosOrdersEvents::AddItem event, E& emit);
    void onRemoveItem(PosOrdersEvents::RemoveItem event, E& emit);
    void onUpdateQuantity(PosOrdersEvents::UpdateQuantity event, E& emit);
    void onUpdateUnitPrice(PosOrdersEvents::UpdateUnitPrice event, E& emit);
    void onApplyLineDiscount(PosOrdersEvents::ApplyLineDiscount event, E& emit);
    void onSelectLine(PosOrdersEvents::SelectLine event, E& emit);
    void onSelectCustomer(PosOrdersEvents::SelectCustomer event, E& emit);
    void onClearCustomer(PosOrdersEvents::ClearCustomer event, E& emit);
    void onUpdateCatalogSelection(PosOrdersEvents::UpdateCatalogSelection event, E& emit);
    void onAddTender(PosOrdersEvents::AddTender event, E& emit);
    void onUpdateTender(PosOrdersEvents::UpdateTender event, E& emit);
    void onRemoveTender(PosOrdersEvents::RemoveTender event, E& emit);
    void onUpdateTenderStatus(PosOrdersEvents::UpdateTenderStatus event, E& emit);
    void onUpdatePaymentInput(PosOrdersEvents::UpdatePaymentInput event, E& emit);
    void onSelectField(PosOrdersEvents::SelectField event, E& emit);
    void onKeyInput(PosOrdersEvents::KeyInput event, E& emit);
    HandlerTask onBeginCollection(PosOrdersEvents::BeginCollection event, E& emit);
    void onAdvanceCollectionStep(PosOrdersEvents::AdvanceCollectionStep event, E& emit);
    void onPauseCollection(PosOrdersEvents::PauseCollection event, E& emit);
    void onCancelCollection(PosOrdersEvents::CancelCollection event, E& emit);
    void onSetCollectionError(PosOrdersEvents::SetCollectionError event, E& emit);
    void onCollectionComplete(PosOrdersEvents::CollectionComplete event, E& emit);
    void onRestoreDraft(PosOrdersEvents::RestoreDraft event, E& emit);

    // Applies `change` to the active tab and publishes it by its id; a
    // change that answers false leaves the state as it is.
    static void changeActiveTab(E& emit, const std::function<bool(SectionState&)>& change);
    // The removal of a line under the lock rule; false when refused.
    static bool removeLine(SectionState& tab, qint64 itemId);

    std::shared_ptr<CreateOrderUseCase> m_createOrder;
    DraftCleaner m_deleteDraftIfUntouched;
    qint64 m_counter = 0;
};

} // namespace zarvo
