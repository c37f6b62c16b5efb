/*
 * Hands out small closures that look their service up in the locator at the moment of the call and
 * then wake a push, run a status refresh, or answer from the database or the session. Each closure
 * captures the locator by reference, so the locator must outlive them all. The coroutine ones keep
 * a shared pointer to their target in the coroutine's frame, so it survives a suspension. The
 * printing getters test the registration first and answer null or an empty session.
 */
#include "container_callbacks.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/service_locator.h"
#include "core/services/document_fetcher.h"
#include "core/sync/engine/sync_engine.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

namespace zarvo::callbacks {

std::function<void()> pushTrigger(ServiceLocator& locator)
{
    return [&locator] { locator.get<SyncEngine>()->triggerPush(); };
}

std::function<QCoro::Task<void>()> egsStatusRefresh(ServiceLocator& locator)
{
    // The locator is read before the first co_await only: a capture lives in the closure, not in
    // the coroutine's frame, so code after a suspension could find the closure gone.
    return [&locator]() -> QCoro::Task<void> {
        // Held across the await: the refresh runs on the refresher itself.
        const std::shared_ptr<EgsStatusRefresher> refresher = locator.get<EgsStatusRefresher>();
        co_await refresher->refresh();
    };
}

std::function<QCoro::Task<std::optional<qint64>>()> openSessionDevice(ServiceLocator& locator)
{
    return [&locator]() -> QCoro::Task<std::optional<qint64>> {
        const std::shared_ptr<SessionDao> sessions = locator.get<SessionDao>();
        const std::optional<PosSession> open = co_await sessions->getActiveSession();
        // The device id is itself optional, so none means either no open session or an open one
        // without a device.
        co_return open ? open->locationDeviceId : std::nullopt;
    };
}

std::function<QCoro::Task<std::vector<LocalReturn>>(QString)> localReturnsOf(ServiceLocator& locator)
{
    return [&locator](QString orderUuid) -> QCoro::Task<std::vector<LocalReturn>> {
        const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        // A data-access object of its own over the shared database.
        ReturnsDao returns(*database);
        // Takes the watch's present result once; later changes to the returns do not reach this
        // caller.
        const std::vector<PosReturn> stored = co_await returns.watchReturnsForOrder(orderUuid).current();
        std::vector<LocalReturn> out;
        out.reserve(stored.size());
        for (const PosReturn& ret : stored) {
            LocalReturn local;
            local.creditNoteNumber = ret.creditNoteNumber;
            local.originalInvoiceNumber = ret.originalInvoiceNumber;
            // A riyal is a hundred halalas: a stored 12.50 becomes 1250.
            local.total = Halalas::fromRiyals(ret.totalPrice);
            local.completedAt = ret.completedAt;
            // Without a stored credit note the return is still listed, with its quantities left
            // empty.
            if (const std::optional<StoredCreditNote> note = co_await returns.creditNoteByNumber(ret.creditNoteNumber)) {
                // A later line with the same number replaces an earlier one.
                for (const PosReturnLine& line : note->lines) {
                    local.quantities[line.originalLineNumber] = line.quantity;
                }
            }
            out.push_back(std::move(local));
        }
        co_return out;
    };
}

PrintingSources printingSources(ServiceLocator& locator)
{
    return PrintingSources{
        .settings = [&locator]() -> std::shared_ptr<PrinterConfigDatasource> {
            return locator.isRegistered<PrinterConfigDatasource>() ? locator.get<PrinterConfigDatasource>() : nullptr;
        },
        .documents = [&locator]() -> std::shared_ptr<DocumentFetcher> {
            return locator.isRegistered<DocumentFetcher>() ? locator.get<DocumentFetcher>() : nullptr;
        },
        .receiptPrinter = [&locator]() -> std::shared_ptr<ThermalPrinterServiceContract> {
            return locator.isRegistered<ThermalPrinterServiceContract>() ? locator.get<ThermalPrinterServiceContract>()
                                                                         : nullptr;
        },
        .session = [&locator]() -> PrintingSession {
            PrintingSession session;
            if (!locator.isRegistered<AppSessionBloc>()) {
                return session;
            }
            // The pointer is copied, so the location and tenant read below stay valid while the
            // session is filled. Each part is filled on its own: either may stay blank.
            const AppSessionSnapshotPtr snapshot = locator.get<AppSessionBloc>()->state().snapshot;
            if (!snapshot) {
                return session;
            }
            if (snapshot->boundLocation) {
                session.deviceLocationCode = snapshot->boundLocation->code;
            }
            if (const TenantEntity* tenant = snapshot->activeTenant()) {
                session.tenantNameEn = tenant->companyNameEn;
                session.tenantNameAr = tenant->companyNameAr;
            }
            return session;
        },
    };
}

} // namespace zarvo::callbacks
