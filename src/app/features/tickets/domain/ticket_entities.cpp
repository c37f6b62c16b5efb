/*
 * Gives the ticket entities their behaviour: choosing a label's language, creating local messages,
 * merging a freshly fetched ticket into the one held, and wiring the use cases to one repository.
 * The ticket methods leave their object untouched and return new values.
 */
#include "features/tickets/domain/ticket_entities.h"

#include "core/helpers/clock.h"
#include "features/tickets/domain/ticket_repository.h"

#include <QLocale>
#include <QUuid>

namespace zarvo {

std::optional<QString> LocalizedLabel::forLocale(const QString& languageCode) const
{
    // Only the exact code "ar" selects Arabic; "ar_EG" would get the English text.
    return languageCode == QLatin1String("ar") ? ar : en;
}

// A label that lacks the requested language falls back to the machine value, not to the other
// language: value "open" with only an English label "Open" gives "open" for "ar".
QString TicketOptionResponse::labelFor(const QString& languageCode) const
{
    if (label) {
        if (const std::optional<QString> text = label->forLocale(languageCode)) {
            return *text;
        }
    }
    return value;
}

tickets::LocalMessage tickets::LocalMessage::create(QString message, qint64 ticketId)
{
    tickets::LocalMessage local;
    local.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    local.message = std::move(message);
    local.createdAtTime = clock().now();
    // Formatted from the stored time, so both fields name the same moment, and in English whatever
    // the system locale is.
    local.createdAt = QLocale(QLocale::English).toString(local.createdAtTime, QStringLiteral("MMM d, h:mm AP"));
    local.ticketId = ticketId;
    return local;
}

Ticket Ticket::copyWithInfo(const Ticket& fresh) const
{
    // Starts from the fresh ticket, so a field not restored below takes its value even when that
    // is empty: a missing responsibleUser clears the old one. The thread is kept even if the fresh
    // ticket brings comments.
    Ticket merged = fresh;
    merged.msgs = msgs;
    if (!fresh.ticketTypeId) {
        merged.ticketTypeId = ticketTypeId;
    }
    if (!fresh.isResponsible) {
        merged.isResponsible = isResponsible;
    }
    if (!fresh.responsibleDepartment) {
        merged.responsibleDepartment = responsibleDepartment;
    }
    return merged;
}

std::vector<User> Ticket::updateParticipants(const User& user) const
{
    std::vector<User> out = participants;
    // Compared by id alone, so a known participant keeps the stored name even when `user` carries
    // a newer one.
    const bool known = std::any_of(out.begin(), out.end(), [&](const User& p) { return p.id == user.id; });
    if (!known) {
        out.push_back(user);
    }
    return out;
}

QString Ticket::getParticipants() const
{
    QStringList names;
    for (const User& user : participants) {
        names << user.name;
    }
    return names.join(QStringLiteral(", "));
}

QString toString(TicketTab tab)
{
    return tab == TicketTab::myTickets ? QStringLiteral("TicketTab.myTickets") : QStringLiteral("TicketTab.responsibles");
}

const char* queryKeyOf(TicketTab tab) { return tab == TicketTab::myTickets ? "created_by_me" : "is_responsible"; }

TicketUseCases TicketUseCases::over(const std::shared_ptr<TicketChatRepository>& repository)
{
    TicketUseCases useCases;
    useCases.createTicket = std::make_shared<CreateTicketUsecase>(repository);
    useCases.fetchTicket = std::make_shared<FetchTicketUsecase>(repository);
    useCases.showTicket = std::make_shared<ShowTicketUsecase>(repository);
    useCases.fetchChats = std::make_shared<FetchChatsUsecase>(repository);
    useCases.sendChat = std::make_shared<SendChatUsecase>(repository);
    useCases.markChatAsRead = std::make_shared<MarkChatAsReadUsecase>(repository);
    useCases.updateTicket = std::make_shared<UpdateTicketUsecase>(repository);
    return useCases;
}

} // namespace zarvo
