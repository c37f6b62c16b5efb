/*
 * Wires the till session feature together: it registers how the gate, the remote source, the PDF
 * writer and the sheets are built, and gathers the functions the two sheets work with. The sheets
 * receive builders rather than finished services, so each call assembles a fresh set around the
 * navigation it is given. Some lambdas capture a service when the set is built, others look it up
 * in the locator when they run. The latter hold the locator by reference, so it has to outlive
 * them. For a report, the figures go through the data builder, then the PDF writer, and the
 * resulting bytes can go to the print function.
 */
#include "features/till_sessions/till_sessions_module.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/image_cache_managers.h"
#include "core/components/database/app_database.h"
#include "core/networking/http_rest_client.h"
#include "core/payments/card_terminal.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/printing.h"
#include "core/routing/app_route.h"
#include "core/services/trusted_time_service.h"
#include "core/state/bloc.h"
#include "core/sync/connectivity.h"
#include "core/sync/engine/sync_engine.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/renewal/renewal_notices.h"
#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/application/pos_session_gate_bloc.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "features/till_sessions/data/till_session_store_impl.h"
#include "features/till_sessions/data/x_report_data_builder.h"
#include "features/till_sessions/view/x_report_pdf_service.h"
#include "features/landing/domain/landing_routes.h"
#include "features/till/domain/refused_sale_cards.h"
#include "features/till/domain/till_routes.h"
#include "features/till_sessions/view/session_sheets.h"

#include <QFile>

namespace zarvo {

namespace {

// The tenant's logo from the logo cache (downloaded when it is not there).
QCoro::Task<std::optional<QByteArray>> cachedLogo(QString url)
{
    const QString file = co_await TenantLogoCacheManager::instance().cache().getSingleFile(QUrl(url), url);
    QFile logo(file);
    // A logo file that cannot be opened counts as no logo, so the report can go on without one. An
    // error thrown while fetching the file is not caught here.
    if (!logo.open(QIODevice::ReadOnly)) {
        co_return std::nullopt;
    }
    co_return logo.readAll();
}

// Coroutines take what they use as parameters: a capturing lambda's
// captures die with the lambda, which may go before the coroutine ends.
QCoro::Task<void> refreshEinvoicingUnit(ServiceLocator& locator)
{
    // The e-invoicing unit's status and renewal, as soon as a session opens.
    if (locator.isRegistered<EgsStatusRefresher>()) {
        co_await locator.get<EgsStatusRefresher>()->refresh();
    }
}

// The device's card reader lets go of the cashier whose session closed.
QCoro::Task<void> disconnectCardTerminal(std::shared_ptr<CardTerminal> terminal)
{
    // Null means that no reader is registered, and there is nothing to let go of. The pointer is a
    // parameter, so the coroutine keeps the terminal alive until the disconnect ends.
    if (terminal) {
        co_await terminal->disconnect();
    }
}

QCoro::Task<QByteArray> xReportPdf(std::shared_ptr<XReportDataBuilder> builder, std::shared_ptr<XReportPdfService> writer,
                                   QString language, CloseSessionData figures)
{
    // The two steps run in order, and a build that throws ends the task before the writer starts.
    // Both helpers are held by value, so they last until the PDF is done even if the caller's
    // copies go.
    XReportData report = co_await builder->build(std::move(language), std::move(figures));
    co_return co_await writer->generate(std::move(report));
}

QCoro::Task<void> printWithDialog(QByteArray pdf, QString jobName)
{
    const std::shared_ptr<PrintingPlugin> printing = PlatformPlugins::instance().printing;
    if (!printing) {
        // Thrown inside a coroutine, so the error reaches whoever awaits the task, not the place
        // that merely calls the function.
        throw std::runtime_error("printing is not available on this device");
    }
    co_await printing->printPdf(std::move(pdf), std::move(jobName));
}

} // namespace

void registerTillSessions(ServiceLocator& locator)
{
    locator.registerLazySingleton<PosSessionRemoteDataSource>(
        [&locator] { return std::make_shared<PosSessionRemoteDataSource>(*locator.get<HttpRestClient>()); });
    // One gate for the application: the shell keeps the instance it builds.
    locator.registerFactory<PosSessionGateBloc>([&locator] {
        // This lambda is no coroutine itself: it passes the locator to one as a parameter and
        // returns the task. Whether a refresher is registered is thus checked at each opening, not
        // when the gate is built.
        PosSessionGateBloc::OnOpened onOpened = [&locator] { return refreshEinvoicingUnit(locator); };
        // The reader is looked up at the close: the one registered then is
        // the one the sales were charged on.
        PosSessionGateBloc::DisconnectTerminal disconnect = [&locator] {
            return disconnectCardTerminal(locator.isRegistered<CardTerminal>() ? locator.get<CardTerminal>() : nullptr);
        };
        // The gate gets a store object of its own. The close flow makes another, and what the two
        // share is the database the locator gives them.
        return makeHolder<PosSessionGateBloc>(std::move(onOpened), locator.get<PosSessionRemoteDataSource>(),
                                              std::make_shared<TillSessionStoreImpl>(locator.get<AppDatabase>()),
                                              std::move(disconnect));
    });
    locator.registerLazySingleton<XReportPdfService>([] { return std::make_shared<XReportPdfService>(); });
    locator.registerLazySingleton<TillSessionSheets>([&locator] {
        return std::make_shared<SessionSheets>(SessionSheets::Sources{
            .openSession = [&locator](PageNavigation navigation) {
                return openSessionServicesFrom(locator, std::move(navigation));
            },
            .closeSession = [&locator](PageNavigation navigation) {
                return closeSessionServicesFrom(locator, std::move(navigation));
            },
            .gate = [&locator] { return locator.get<PosSessionGateBloc>(); },
        });
    });
}

OpenSessionServices openSessionServicesFrom(ServiceLocator& locator, PageNavigation navigation)
{
    OpenSessionServices services;
    // The time service is captured here, so the function keeps it alive and needs no lookup on
    // later calls.
    services.now = [time = locator.get<TrustedTimeService>()] { return time->now(); };
    // The renewal state is read anew at each call, so a change while the sheet is open is seen.
    // Without a registered refresher nothing blocks a new session.
    services.renewalBlocksNewSessions = [&locator] {
        return locator.isRegistered<EgsStatusRefresher>()
               && RenewalNotices::blocksNewSessions(locator.get<EgsStatusRefresher>()->renewal());
    };
    services.deviceName = [session = locator.get<AppSessionReader>()] {
        // The local pointer holds one snapshot while its name is read. A missing snapshot and a
        // snapshot without a device name both give an empty text.
        const AppSessionSnapshotPtr snapshot = session->sessionSnapshot();
        return snapshot ? snapshot->deviceName.value_or(QString()) : QString();
    };
    // Only the push function is copied, because the navigation parameter is gone once this
    // function returns.
    services.openTill = [push = navigation.push] { push(resolvePath(TillRoutes::posLanding)); };
    return services;
}

CloseSessionServices closeSessionServicesFrom(ServiceLocator& locator, PageNavigation navigation)
{
    const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
    CloseSessionServices services;
    services.flow = std::make_shared<CloseSessionFlow>(std::make_shared<TillSessionStoreImpl>(database),
                                                       locator.get<PosSessionRemoteDataSource>(),
                                                       locator.get<SyncEngine>());
    services.connectivity = [](QObject* context, std::function<void(const bool&)> onValue) {
        // The platform's report, for as long as the sheet listens.
        Connectivity* watcher = makeSystemConnectivity(context).release();
        // With the context as receiver, Qt drops the connection when the context is destroyed, so
        // the callback does not run for a sheet that is gone.
        QObject::connect(watcher, &Connectivity::changed, context, [onValue](bool connected) { onValue(connected); });
    };
    auto builder = std::make_shared<XReportDataBuilder>(database, locator.get<AppSessionReader>(), &cachedLogo);
    const std::shared_ptr<XReportPdfService> writer = locator.get<XReportPdfService>();
    // The lambda hands copies of both pointers to the coroutine, so a report under way does not
    // depend on these services staying alive.
    services.xReportPdf = [builder, writer](QString language, CloseSessionData figures) {
        return xReportPdf(builder, writer, std::move(language), std::move(figures));
    };
    services.print = &printWithDialog;
    // Without registered cards the notice function stays unset, so its user has to test it before
    // calling.
    if (locator.isRegistered<RefusedSaleCards>()) {
        services.refusalNotice = [cards = locator.get<RefusedSaleCards>()](const RefusedSignedSale& refused, QWidget* parent) {
            return cards->card(refused, parent);
        };
    }
    services.goToLanding = [go = navigation.go] { go(resolvePath(LandingRoutes::landing)); };
    return services;
}

} // namespace zarvo
