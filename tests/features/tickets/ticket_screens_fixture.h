#pragma once

// What the ticket screens' tests start from: the help desk user signed in to
// the development back-end over HTTPS, the ticket holder over the real data
// source and repository, and a window with a modal host whose column the
// tests lay their screens in. Each test's own set-up then sizes the window
// and shows it.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QWidget>

namespace zarvo::test {

// The help desk user, on their own queue (not a store terminal's).
class HelpdeskTicketSession final : public TicketSessionAccess {
public:
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool isLocationQueue() const override { return false; }
    std::optional<qint64> meId() const override { return devbackend::TicketsDesk::kHelpdesk; }
    bool canAccessTickets() const override { return true; }
};

class TicketScreensTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
        HttpClientManager::instance().setUserToken(
            backend->store().issueToken(devbackend::TicketsDesk::kHelpdesk, QStringLiteral("user")));
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ModalHost::install(&window, true);
        holder = makeHolder<TicketChatBloc>(TicketUseCases::over(repository), session, source);
        session->listener->onSessionReset(true);
    }
    void TearDown() override
    {
        clearColumn();
        holder->close();
        holder.reset();
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // Deletes every screen laid in the column.
    void clearColumn()
    {
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        drainEvents();
    }

    QWidget window;
    QVBoxLayout* column = nullptr;
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TicketsDataSourceImpl> source = std::make_shared<TicketsDataSourceImpl>(client);
    std::shared_ptr<TicketChatRepositoryImpl> repository = std::make_shared<TicketChatRepositoryImpl>(source);
    std::shared_ptr<HelpdeskTicketSession> session = std::make_shared<HelpdeskTicketSession>();
    std::shared_ptr<TicketChatBloc> holder;
};

} // namespace zarvo::test
