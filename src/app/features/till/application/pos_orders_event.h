/*
 * Defines the messages of the sale state holder as plain value structs and joins them in the
 * variant PosOrdersEvent. A sender fills a struct, the variant carries it, and the bloc has a
 * handler per alternative. A new event needs its struct here, a toString in the source file, an
 * entry in the variant and a handler. CreateNewOrder stands first in the variant, so a
 * default-constructed PosOrdersEvent holds that one.
 */
#pragma once

#include "features/till/domain/entities/catalog_entities.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/application/pos_orders_state.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// What the till's screens send to PosOrdersBloc. Text forms read
// "PosOrdersEvent.selectTab(index: 1)".
namespace PosOrdersEvents {

// Gives an event memberwise equality and its text form. The defaulted operator needs every member
// type to be comparable itself. Neither declaration adds a constructor, so the structs stay
// aggregates and can be built with braces. The macro brings its own semicolons, which is why its
// uses have none.
#define ZARVO_POS_EVENT_COMMON(Name)                                                                                   \
    friend bool operator==(const Name&, const Name&) = default;                                                       \
    [[nodiscard]] QString toString() const;

struct CreateNewOrder {
    ZARVO_POS_EVENT_COMMON(CreateNewOrder)
};
// The index is a position in the tab list. New tabs go in front, so a tab at index 0 is at index 1
// after the next one is opened.
struct SelectTab {
    int index = 0;
    ZARVO_POS_EVENT_COMMON(SelectTab)
};
struct ChangeView {
    ZARVO_POS_EVENT_COMMON(ChangeView)
};
// Names the tab by id and not by position: removal can wait for the draft clean-up, and tabs
// opened or selected meanwhile would make a stored position point elsewhere.
struct RemoveTab {
    QString tabId;
    bool openFresh = false;
    ZARVO_POS_EVENT_COMMON(RemoveTab)
};
struct AddItem {
    PosItemEntity item;
    qint64 quantity = 1;
    ZARVO_POS_EVENT_COMMON(AddItem)
};
struct RemoveItem {
    qint64 itemId = 0;
    ZARVO_POS_EVENT_COMMON(RemoveItem)
};
struct UpdateQuantity {
    qint64 itemId = 0;
    qint64 qty = 0;
    std::optional<QString> note{};
    ZARVO_POS_EVENT_COMMON(UpdateQuantity)
};
// Equality compares the double exactly, so prices computed as 0.1 + 0.2 and written as 0.3 make
// two unequal events.
struct UpdateUnitPrice {
    qint64 itemId = 0;
    double price = 0;
    ZARVO_POS_EVENT_COMMON(UpdateUnitPrice)
};
struct ApplyLineDiscount {
    qint64 itemId = 0;
    double percent = 0;
    ZARVO_POS_EVENT_COMMON(ApplyLineDiscount)
};
// The amount is riyals as entered; it becomes whole halalas once, here.
struct AddTender {
    QString method;
    double amount = 0;
    // Chosen by the sender, so that UpdateTender, UpdateTenderStatus and a wait on approvalApplied
    // can name the same tender later.
    QString id;
    ZARVO_POS_EVENT_COMMON(AddTender)
};
// Unlike the other tender events, this one goes by position in the list of tenders, which is kept
// in the order added.
struct RemoveTender {
    int index = 0;
    ZARVO_POS_EVENT_COMMON(RemoveTender)
};
struct UpdateTender {
    QString tenderId;
    double amount = 0;
    ZARVO_POS_EVENT_COMMON(UpdateTender)
};
struct SelectLine {
    int index = 0;
    ZARVO_POS_EVENT_COMMON(SelectLine)
};
struct SelectCustomer {
    PosCustomerEntity customer;
    ZARVO_POS_EVENT_COMMON(SelectCustomer)
};
struct ClearCustomer {
    ZARVO_POS_EVENT_COMMON(ClearCustomer)
};
struct SelectField {
    KeypadMode field = KeypadMode::qty;
    ZARVO_POS_EVENT_COMMON(SelectField)
};
struct KeyInput {
    QString input;
    ZARVO_POS_EVENT_COMMON(KeyInput)
};
struct UpdateCatalogSelection {
    std::optional<qint64> selectedCategoryId{};
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId{};
    ZARVO_POS_EVENT_COMMON(UpdateCatalogSelection)
};
struct SwitchView {
    PosViewMode mode = PosViewMode::order;
    ZARVO_POS_EVENT_COMMON(SwitchView)
};
struct UpdatePaymentInput {
    QString amountBuffer;
    std::optional<QString> selectedTenderId{};
    bool isPreFilled = false;
    ZARVO_POS_EVENT_COMMON(UpdatePaymentInput)
};
struct UpdateTenderStatus {
    QString tenderId;
    TenderStatus status = TenderStatus::idle;
    std::optional<QString> transactionUuid{};
    std::optional<QString> approvalCode{};
    std::optional<QString> cardScheme{};
    std::optional<QString> receiptData{};
    std::optional<QString> rawPayload{};
    ZARVO_POS_EVENT_COMMON(UpdateTenderStatus)
};
// Its handler waits for the draft write, so events of other kinds sent after this one can be
// applied before the collection has begun.
struct BeginCollection {
    ZARVO_POS_EVENT_COMMON(BeginCollection)
};
struct AdvanceCollectionStep {
    ZARVO_POS_EVENT_COMMON(AdvanceCollectionStep)
};
struct SetCollectionError {
    std::optional<QString> error{};
    ZARVO_POS_EVENT_COMMON(SetCollectionError)
};
// The defaulted equality compares the pointers, so two receipts with the same content at different
// addresses make unequal events.
struct CollectionComplete {
    std::shared_ptr<const ReceiptData> receiptData;
    ZARVO_POS_EVENT_COMMON(CollectionComplete)
};
struct CancelCollection {
    ZARVO_POS_EVENT_COMMON(CancelCollection)
};
struct PauseCollection {
    ZARVO_POS_EVENT_COMMON(PauseCollection)
};
struct InitCounter {
    qint64 lastSequence = 0;
    ZARVO_POS_EVENT_COMMON(InitCounter)
};
// Holds its own copies of lines and tenders, so the event does not depend on the source of the
// draft staying alive while it is queued.
struct RestoreDraft {
    qint64 draftOrderId = 0;
    std::vector<PosCartLineEntity> cartLines;
    std::vector<TenderEntity> tenders;
    ZARVO_POS_EVENT_COMMON(RestoreDraft)
};

#undef ZARVO_POS_EVENT_COMMON

} // namespace PosOrdersEvents

using PosOrdersEvent = std::variant<
    PosOrdersEvents::CreateNewOrder, PosOrdersEvents::SelectTab, PosOrdersEvents::ChangeView, PosOrdersEvents::RemoveTab,
    PosOrdersEvents::AddItem, PosOrdersEvents::RemoveItem, PosOrdersEvents::UpdateQuantity,
    PosOrdersEvents::UpdateUnitPrice, PosOrdersEvents::ApplyLineDiscount, PosOrdersEvents::AddTender,
    PosOrdersEvents::RemoveTender, PosOrdersEvents::UpdateTender, PosOrdersEvents::SelectLine,
    PosOrdersEvents::SelectCustomer, PosOrdersEvents::ClearCustomer, PosOrdersEvents::SelectField,
    PosOrdersEvents::KeyInput, PosOrdersEvents::UpdateCatalogSelection, PosOrdersEvents::SwitchView,
    PosOrdersEvents::UpdatePaymentInput, PosOrdersEvents::UpdateTenderStatus, PosOrdersEvents::BeginCollection,
    PosOrdersEvents::AdvanceCollectionStep, PosOrdersEvents::SetCollectionError, PosOrdersEvents::CollectionComplete,
    PosOrdersEvents::CancelCollection, PosOrdersEvents::PauseCollection, PosOrdersEvents::InitCounter,
    PosOrdersEvents::RestoreDraft>;

} // namespace zarvo
