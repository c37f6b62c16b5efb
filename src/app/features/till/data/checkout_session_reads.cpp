#include "features/point_of_sale/point_of_sale_checkout.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/service_locator.h"
#include "core/routing/page_factory.h"
#include "core/logging/logger.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/services/trusted_time_service.h"
#include "features/point_of_sale/application/finalize_sale_use_case.h"
#include "features/point_of_sale/application/pos_orders_bloc.h"
#include "features/point_of_sale/application/pos_zatca_sale.h"
#include "features/point_of_sale/data/pos_row_mappings.h"
#include "features/point_of_sale/domain/entities/pos_decode.h"
#include "features/point_of_sale/view/checkout_texts.h"

namespace zarvo {

namespace {

// The open session as the payment pane sees it. A configuration that does
// not decode leaves both tiles on; the session is open all the same.
QCoro::Task<std::optional<TillSessionConfig>> readOpenSession(std::shared_ptr<AppDatabase> database)
{
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    if (!row) {
        co_return std::nullopt;
    }
    TillSessionConfig session;
    session.sessionId = row->id;
    try {
        session.configuration = pos_rows::sessionToEntity(*row).configuration;
    } catch (const std::exception& error) {
        logger().warning(QStringLiteral("[Payment] the till configuration of session ") + QString::number(row->id)
                         + QStringLiteral(" does not decode: ") + QString::fromUtf8(error.what()));
    }
    // Only whether a terminal credential is there leaves the row.
    QString credential;
    if (row->paymentConfig) {
        try {
            credential = PaymentConfigEntity::fromJsonString(*row->paymentConfig).jwt;
        } catch (const std::exception& error) {
            // The reason only: the column holds the terminal's credential.
            logger().warning(QStringLiteral("[Payment] the payment configuration of session ") + QString::number(row->id)
                             + QStringLiteral(" does not decode: ") + QString::fromUtf8(error.what()));
            credential.clear();
        }
    }
    if (credential.isEmpty() && row->nearpayJwt) {
        credential = *row->nearpayJwt;
    }
    session.terminalCredentialPresent = !credential.isEmpty();
    co_return session;
}

QCoro::Task<int> recordOutcome(std::shared_ptr<AppDatabase> database, QString intentId, QString status)
{
    co_return int(co_await database->ordersDao().recordTenderOutcome(std::move(intentId), std::move(status)));
}

QString generalRefusal(const QWidget* context, const ZatcaRefused&)
{
    return textIn(context, {QStringLiteral("E-invoicing does not allow this sale now. Ask your manager for help."),
                            QStringLiteral("لا تسمح الفوترة الإلكترونية بهذا البيع الآن. اطلب المساعدة من المدير.")});
}

// `get<T>()` reads the container, directly or through a page build.
template <class Get>
CheckoutServices checkoutServicesOver(const Get& get, std::shared_ptr<PosOrdersBloc> orders, std::shared_ptr<CardPaymentBloc> card)
{
    CheckoutServices services;
    services.orders = std::move(orders);
    services.card = std::move(card);
    services.terminal = get.template operator()<CardTerminal>();
    const std::shared_ptr<AppDatabase> database = get.template operator()<AppDatabase>();
    services.openSession = [database] { return readOpenSession(database); };
    services.now = [time = get.template operator()<TrustedTimeService>()] { return time->now(); };
    services.zatcaSale = get.template operator()<PosZatcaSale>();
    services.refusalMessage = &generalRefusal;
    services.recordTenderOutcome = [database](QString intentId, QString status) {
        return recordOutcome(database, std::move(intentId), std::move(status));
    };
    services.finalizeSale = get.template operator()<FinalizeSaleUseCase>();
    services.receiptPrinterEnabled = [] { return false; };
    return services;
}

} // namespace

CheckoutServices checkoutServicesFrom(ServiceLocator& locator, std::shared_ptr<PosOrdersBloc> orders,
                                      std::shared_ptr<CardPaymentBloc> card)
{
    return checkoutServicesOver([&locator]<class T>() { return locator.get<T>(); }, std::move(orders), std::move(card));
}

CheckoutServices checkoutServicesFrom(const PageBuild& page, std::shared_ptr<PosOrdersBloc> orders,
                                      std::shared_ptr<CardPaymentBloc> card)
{
    return checkoutServicesOver([&page]<class T>() { return page.get<T>(); }, std::move(orders), std::move(card));
}

} // namespace zarvo
