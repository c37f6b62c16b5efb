/*
 * Turns feed deliveries, searches and create requests into successive states of one customer list.
 * The live feed's callbacks come back as events that refill m_full, the unfiltered list, while
 * m_query holds the trimmed query in force. That query decides whether a delivery reaches the
 * screen and whether a back-end answer still counts. A search shows its local matches first and
 * the merged list once the back-end has answered; a create request carries a number by which its
 * sender recognises the outcome on the state.
 */
#include "features/till_catalog/application/pos_customers_bloc.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "core/state/state_wait.h"
#include "features/till_catalog/domain/customer_phone.h"

#include <QStringList>

namespace zarvo {

namespace {

using Kind = PosCustomersState::Kind;

// There is no default case, so a compiler that checks switches can report a Kind added without a
// name. The empty return serves values outside the enum.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::initial:
        return QStringLiteral("initial");
    case Kind::loading:
        return QStringLiteral("loading");
    case Kind::loaded:
        return QStringLiteral("loaded");
    case Kind::searching:
        return QStringLiteral("searching");
    case Kind::creating:
        return QStringLiteral("creating");
    case Kind::error:
        return QStringLiteral("error");
    }
    return {};
}

// Builds the common text form: eventText("searched", "query: 3 characters") gives
// "PosCustomersEvent.searched(query: 3 characters)".
QString eventText(const char* name, const QString& fields = {})
{
    return QStringLiteral("PosCustomersEvent.") + QString::fromLatin1(name) + u'(' + fields + u')';
}

QString customerCountOf(size_t n) { return QString::number(n) + QStringLiteral(" customers"); }

// Query, message and creation outcome are wiped on each transition, so nothing of the previous
// state leaks into the next. A caller that needs one of them must set it after this call.
PosCustomersState with(PosCustomersState s, Kind kind, PosCustomerList customers)
{
    s.kind = kind;
    s.customers = std::move(customers);
    s.query.clear();
    s.message = {};
    s.creation.reset();
    return s;
}

// The same list, in another state.
PosCustomersState keeping(PosCustomersState s, Kind kind)
{
    // The list is taken out first: inside one call, the order in which s is moved and s.customers
    // is read would be unspecified.
    PosCustomerList customers = std::move(s.customers);
    return with(std::move(s), kind, std::move(customers));
}

} // namespace

// A finished request reads like "PosCustomersState.loaded(customers: 3 customers, request: 2,
// customer: 17, created: true)".
QString PosCustomersState::toString() const
{
    QStringList fields{QStringLiteral("customers: ") + customerCountOf(customers.size())};
    if (creation) {
        fields << QStringLiteral("request: %1").arg(creation->requestId);
        if (creation->result) {
            fields << QStringLiteral("customer: %1").arg(creation->result->customer.id)
                   << QStringLiteral("created: %1").arg(creation->result->created ? "true" : "false");
        }
    }
    if (kind == Kind::error) {
        fields << QStringLiteral("message: ") + message.en;
    }
    return QStringLiteral("PosCustomersState.") + kindName(kind) + u'(' + fields.join(QStringLiteral(", ")) + u')';
}

namespace PosCustomersEvents {
QString Started::toString() const { return eventText("started"); }
QString CreateRequested::toString() const { return eventText("createRequested", QStringLiteral("request: %1").arg(requestId)); }
QString Updated::toString() const { return eventText("updated", QStringLiteral("customers: ") + customerCountOf(customers.size())); }
QString StreamFailed::toString() const { return eventText("streamFailed", QStringLiteral("message: ") + message.en); }
// The query may be a name or a number: only its length is told.
QString Searched::toString() const { return eventText("searched", QStringLiteral("query: %1 characters").arg(query.size())); }
QString SearchCleared::toString() const { return eventText("searchCleared"); }
} // namespace PosCustomersEvents

PosCustomersBloc::PosCustomersBloc(std::shared_ptr<PosCustomerUseCase> customers)
    : Bloc(PosCustomersState{}), m_customers(std::move(customers)),
      m_debounce(std::make_unique<Debouncer>(kSearchDebounce, this))
{
    // One queue per event type: a create request waiting for the back-end holds up later create
    // requests, but not updates or searches.
    constexpr auto perKind = EventTransformer::perKind;
    on(&PosCustomersBloc::onStarted, perKind);
    on(&PosCustomersBloc::onCreateRequested, perKind);
    on(&PosCustomersBloc::onUpdated, perKind);
    on(&PosCustomersBloc::onStreamFailed, perKind);
    // A newer search supersedes one still waiting for the back-end, whose
    // answer is then dropped.
    on(&PosCustomersBloc::onSearched, EventTransformer::restartable);
    on(&PosCustomersBloc::onSearchCleared, perKind);
}

PosCustomersBloc::~PosCustomersBloc() = default;

// The pending search and the feed are let go before the base closes, so neither brings new events
// to a holder that is shutting down.
void PosCustomersBloc::close()
{
    m_debounce->cancel();
    m_subscription.reset();
    m_watch.reset();
    Bloc::close();
}

void PosCustomersBloc::searchDebounced(const QString& text)
{
    // Cancelled before the blank check as well: if "an" is typed and erased within the wait, its
    // search would otherwise fire after the clear.
    m_debounce->cancel();
    if (text.trimmed().isEmpty()) {
        add(PosCustomersEvents::SearchCleared{});
        return;
    }
    m_debounce->call([this, text] {
        if (!isClosed()) {
            add(PosCustomersEvents::Searched{text});
        }
    });
}

QCoro::Task<std::optional<PosCustomerCreationOutcome>> PosCustomersBloc::create(QString phoneNumber, QString firstName,
                                                                                  QString lastName,
                                                                                  std::optional<QString> email,
                                                                                  std::chrono::milliseconds guard)
{
    // Incremented before use, so numbers start at 1 and 0 stays free for requests nobody waits
    // for.
    const int id = ++m_nextRequest;
    std::optional<PosCustomerCreationOutcome> outcome;
    // Tests the state and also copies the outcome out at that moment, because the next transition
    // wipes it from the state. The reference to outcome stays valid while the coroutine is
    // suspended, as both live in its frame.
    const auto mine = [this, id, &outcome] {
        if (state().creation && state().creation->requestId == id) {
            outcome = state().creation;
            return true;
        }
        return false;
    };
    // Listening starts before the request is sent: its outcome cannot slip by.
    StateWait wait(*this, mine, guard);
    add(PosCustomersEvents::CreateRequested{std::move(phoneNumber), std::move(firstName), std::move(lastName),
                                            std::move(email), id});
    // The outcome may already be on the state when add() returns; then there is nothing to wait
    // for.
    if (!mine()) {
        co_await wait;
    }
    co_return outcome;
}

void PosCustomersBloc::onStarted(PosCustomersEvents::Started, E& emit)
{
    emit.update([](PosCustomersState s) { return keeping(std::move(s), Kind::loading); });
    m_subscription = std::make_unique<QObject>();
    m_watch = m_customers->watchCustomers();
    // The callbacks only add events; state and m_full change in the handlers, in turn with the
    // other events of that kind.
    m_watch->listen(
        m_subscription.get(),
        [this](const std::vector<PosCustomerEntity>& customers) {
            if (!isClosed()) {
                add(PosCustomersEvents::Updated{customers});
            }
        },
        [this](const LoggedError& error) {
            if (!isClosed()) {
                logger().error(QStringLiteral("[Customers] the customer list failed: ") + error.typeName);
                add(PosCustomersEvents::StreamFailed{somethingWentWrongText()});
            }
        });
}

// m_full is replaced even while a query is in force, because onSearched filters it again after the
// back-end has answered and onSearchCleared shows it whole.
void PosCustomersBloc::onUpdated(PosCustomersEvents::Updated event, E& emit)
{
    m_full = PosCustomerList(std::move(event.customers));
    if (!m_query.isEmpty()) {
        return; // the search result on screen stays
    }
    emit.update([this](PosCustomersState s) { return with(std::move(s), Kind::loaded, m_full); });
}

// The list on screen stays beside the error. The message is set after keeping(), which would wipe
// it.
void PosCustomersBloc::onStreamFailed(PosCustomersEvents::StreamFailed event, E& emit)
{
    emit.update([&](PosCustomersState s) {
        s = keeping(std::move(s), Kind::error);
        s.message = event.message;
        return s;
    });
}

HandlerTask PosCustomersBloc::onSearched(PosCustomersEvents::Searched event, E& emit)
{
    const QString q = event.query.trimmed();
    if (q.isEmpty()) {
        m_query.clear();
        emit.update([this](PosCustomersState s) { return with(std::move(s), Kind::loaded, m_full); });
        co_return;
    }
    // Set before the wait below, since it is the mark the answer is checked against afterwards.
    m_query = q;
    const PosCustomerList local = filterCustomers(m_full, q);
    emit.update([&](PosCustomersState s) {
        s = with(std::move(s), Kind::searching, local);
        s.query = q;
        return s;
    });
    const QString remote = customerRemoteQuery(q);
    // Stays empty both when nothing was asked and when the search failed; either way the local
    // matches become the result. A successful answer without customers is not empty in this sense
    // and is still merged.
    std::optional<std::vector<PosCustomerEntity>> found;
    if (!remote.isEmpty()) {
        // Punctuation alone asks the back-end for nothing: the local
        // matches are the answer.
        try {
            // Other handlers may run during this wait, so m_query and m_full are read afresh after
            // it.
            found = co_await m_customers->searchCustomersRemote(remote);
        } catch (const std::exception&) {
            const Failure failure = Failure::fromException(std::current_exception());
            // The local matches stay.
            logFailure(failure, QStringLiteral("[Customers] the back-end search"));
        }
    }
    if (m_query != q) {
        co_return; // a later search or a clear took over: this answer is late
    }
    // The list may have changed while the back-end answered.
    const PosCustomerList current = filterCustomers(m_full, q);
    emit.update([&](PosCustomersState s) {
        return with(std::move(s), Kind::loaded, found ? mergeCustomers(*found, current) : current);
    });
}

// Clears have their own queue and do not restart a running search. Emptying m_query is what drops
// its answer: a search for "ann" resumes, finds "" in force instead, and ends without emitting.
void PosCustomersBloc::onSearchCleared(PosCustomersEvents::SearchCleared, E& emit)
{
    m_query.clear();
    emit.update([this](PosCustomersState s) { return with(std::move(s), Kind::loaded, m_full); });
}

// The outcome travels on the same state that ends the request, loaded or error, under the number
// the event brought. That is what create() looks for.
HandlerTask PosCustomersBloc::onCreateRequested(PosCustomersEvents::CreateRequested event, E& emit)
{
    emit.update([](PosCustomersState s) { return keeping(std::move(s), Kind::creating); });
    PosCustomerCreationOutcome outcome;
    outcome.requestId = event.requestId;
    try {
        outcome.result = co_await m_customers->createCustomer(event.email, event.firstName, event.lastName,
                                                              event.phoneNumber);
    } catch (const std::exception&) {
        const Failure failure = Failure::fromException(std::current_exception());
        logFailure(failure, QStringLiteral("[Customers] making a customer"));
        outcome.failure = failure.text();
    }
    if (outcome.result) {
        const PosCustomerEntity customer = outcome.result->customer;
        logger().info(QStringLiteral("[Customers] customer %1 %2").arg(customer.id).arg(outcome.result->created ? "made" : "found"));
        emit.update([&](PosCustomersState s) {
            // Merged into the list on screen, which may be a search result; m_full changes only
            // when the feed delivers. The merge is done before s is moved from.
            PosCustomerList shown = mergeCustomers({customer}, s.customers);
            s = with(std::move(s), Kind::loaded, std::move(shown));
            // Set after with(), which resets it.
            s.creation = outcome;
            return s;
        });
        co_return;
    }
    emit.update([&](PosCustomersState s) {
        s = keeping(std::move(s), Kind::error);
        s.message = *outcome.failure;
        s.creation = outcome;
        return s;
    });
}

ZARVO_BLOC_TEMPLATES(PosCustomersState, PosCustomersEvent);

} // namespace zarvo
