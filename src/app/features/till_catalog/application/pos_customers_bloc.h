#pragma once

#include "core/error/bilingual_text.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/pos_order_repository_contract.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class PosCustomerUseCase;

// How one create request ended: the customer made or found, or the failure.
struct PosCustomerCreationOutcome {
    int requestId = 0;
    std::optional<PosCustomerCreation> result;
    std::optional<BilingualText> failure;
    friend bool operator==(const PosCustomerCreationOutcome&, const PosCustomerCreationOutcome&) = default;
};

// What the customers page and the till's customer picker show. Every state
// carries the list to show (shared, never copied); `searching` the query whose back-end answer is
// awaited, `error` its message. A finished create request leaves its outcome
// on the state it ends in, for whoever sent it.
struct PosCustomersState {
    enum class Kind { initial, loading, loaded, searching, creating, error };
    Kind kind = Kind::initial;
    PosCustomerList customers;
    QString query;
    BilingualText message;
    std::optional<PosCustomerCreationOutcome> creation;

    [[nodiscard]] bool isSearching() const { return kind == Kind::searching; }
    friend bool operator==(const PosCustomersState&, const PosCustomersState&) = default;
    // Ids and counts only: names, numbers, e-mails and queries stay out of logs.
    [[nodiscard]] QString toString() const;
};

namespace PosCustomersEvents {

#define ZARVO_CUSTOMERS_EVENT_COMMON(Name)                                                                              \
    friend bool operator==(const Name&, const Name&) = default;                                                       \
    [[nodiscard]] QString toString() const;

struct Started {
    ZARVO_CUSTOMERS_EVENT_COMMON(Started)
};
struct CreateRequested {
    QString phoneNumber;
    QString firstName;
    QString lastName;
    std::optional<QString> email;
    // Names the request's outcome on the state (0: nobody waits for it).
    int requestId = 0;
    ZARVO_CUSTOMERS_EVENT_COMMON(CreateRequested)
};
struct Updated {
    std::vector<PosCustomerEntity> customers;
    ZARVO_CUSTOMERS_EVENT_COMMON(Updated)
};
struct StreamFailed {
    BilingualText message;
    ZARVO_CUSTOMERS_EVENT_COMMON(StreamFailed)
};
struct Searched {
    QString query;
    ZARVO_CUSTOMERS_EVENT_COMMON(Searched)
};
struct SearchCleared {
    ZARVO_CUSTOMERS_EVENT_COMMON(SearchCleared)
};

#undef ZARVO_CUSTOMERS_EVENT_COMMON

} // namespace PosCustomersEvents

using PosCustomersEvent =
    std::variant<PosCustomersEvents::Started, PosCustomersEvents::CreateRequested, PosCustomersEvents::Updated,
                 PosCustomersEvents::StreamFailed, PosCustomersEvents::Searched, PosCustomersEvents::SearchCleared>;

ZARVO_EXTERN_BLOC(PosCustomersState, PosCustomersEvent);

// The till's customers: the device's rows as the sync engine keeps them,
// searched locally at once and on the back-end, whose answer is merged in
// while its query is still the one in force; and customers made by phone.
// One holder for the run, shared by the customers page and the picker.
class PosCustomersBloc final : public Bloc<PosCustomersState, PosCustomersEvent> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{400};

    // Made with makeHolder<PosCustomersBloc>(…).
    explicit PosCustomersBloc(std::shared_ptr<PosCustomerUseCase> customers);
    ~PosCustomersBloc() override;

    // For a search field: each keystroke restarts a 400 ms wait before the
    // search; a blank text clears the search at once.
    void searchDebounced(const QString& text);
    // Every customer the stream delivered last, whatever the search.
    [[nodiscard]] const PosCustomerList& fullList() const { return m_full; }
    [[nodiscard]] const QString& currentQuery() const { return m_query; }

    // Asks for a customer by phone and waits for how the request ended (at
    // most `guard`; none then). Made and found customers are told apart.
    QCoro::Task<std::optional<PosCustomerCreationOutcome>> create(QString phoneNumber, QString firstName,
                                                                  QString lastName, std::optional<QString> email,
                                                                  std::chrono::milliseconds guard);

    void close() override;

private:
    using E = Emitter<PosCustomersState>;

    void onStarted(PosCustomersEvents::Started event, E& emit);
    HandlerTask onCreateRequested(PosCustomersEvents::CreateRequested event, E& emit);
    void onUpdated(PosCustomersEvents::Updated event, E& emit);
    void onStreamFailed(PosCustomersEvents::StreamFailed event, E& emit);
    HandlerTask onSearched(PosCustomersEvents::Searched event, E& emit);
    void onSearchCleared(PosCustomersEvents::SearchCleared event, E& emit);

    std::shared_ptr<PosCustomerUseCase> m_customers;
    std::unique_ptr<QObject> m_subscription;
    // The live feed itself: listening does not keep its query running.
    std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> m_watch;
    std::unique_ptr<Debouncer> m_debounce;
    PosCustomerList m_full;
    QString m_query;
    int m_nextRequest = 0;
};

} // namespace zarvo
