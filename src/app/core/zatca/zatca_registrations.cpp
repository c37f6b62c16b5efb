#include "core/zatca/zatca_registrations.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_egs_source.h"
#include "core/components/database/app_database.h"
#include "core/helpers/service_locator.h"
#include "core/platform/platform_plugins.h"
#include "core/networking/http_rest_client.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/renewal/db_renewal_till.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_key_store.h"

namespace zarvo {

namespace {
// The signer works on a unit store of its own; both live as long as it.
struct OwnedSaleSigner {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ChainLedger> ledger;
    EgsUnitStore units;
    ZatcaSaleSigner signer;
    OwnedSaleSigner(std::shared_ptr<AppDatabase> db, ZatcaKeyStore keys, std::shared_ptr<ChainLedger> chain)
        : database(std::move(db)), ledger(std::move(chain)), units(*database), signer(*database, units, keys, *ledger)
    {
    }
};

// The refresher works on references: what it reads lives beside it. The
// refresher is the last member, so it is destroyed before what it points at.
struct OwnedStatusRefresher {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<HttpRestClient> rest;
    std::shared_ptr<TillPresence> presence;
    AppSessionEgsSource session;
    RestEgsApi api;
    DbRenewalTill till;
    EgsUnitStore units;
    EgsStatusRefresher refresher;
    OwnedStatusRefresher(std::shared_ptr<AppDatabase> db, std::shared_ptr<HttpRestClient> client,
                         std::shared_ptr<TillPresence> tillPresence, std::shared_ptr<AppSessionBloc> appSession,
                         ZatcaKeyStore keys, std::function<void()> pushTrigger)
        : database(std::move(db)), rest(std::move(client)), presence(std::move(tillPresence)),
          session(std::move(appSession)), api(*rest), till(*database, *presence), units(*database),
          refresher(session, api, units, std::move(keys), till, std::move(pushTrigger))
    {
    }
};
} // namespace

void buildEgsStatusRefresher(ServiceLocator& locator, std::function<void()> pushTrigger)
{
    auto owned = std::make_shared<OwnedStatusRefresher>(
        locator.get<AppDatabase>(), locator.get<HttpRestClient>(), locator.get<TillPresence>(),
        locator.get<AppSessionBloc>(), *locator.get<ZatcaKeyStore>(), std::move(pushTrigger));
    auto refresher = std::shared_ptr<EgsStatusRefresher>(owned, &owned->refresher);
    refresher->start();
    locator.registerSingleton<EgsStatusRefresher>(refresher);
}

void registerEInvoicing(ServiceLocator& locator)
{
    // One key store over the platform's secure store, shared by everything
    // that reads or writes the e-invoicing unit's keys.
    locator.registerLazySingleton<ZatcaKeyStore>([] {
        return std::make_shared<ZatcaKeyStore>(SecureIdentityVault(PlatformPlugins::instance().secureStorage));
    });
    locator.registerLazySingleton<DatabaseChainLedger>([&locator] {
        // The database is held by the locator for the rest of the run.
        return std::make_shared<DatabaseChainLedger>(*locator.get<AppDatabase>());
    });
    locator.registerLazySingleton<ZatcaSaleSigner>([&locator] {
        auto owned = std::make_shared<OwnedSaleSigner>(locator.get<AppDatabase>(), *locator.get<ZatcaKeyStore>(),
                                                       locator.get<DatabaseChainLedger>());
        return std::shared_ptr<ZatcaSaleSigner>(owned, &owned->signer);
    });
}

} // namespace zarvo
