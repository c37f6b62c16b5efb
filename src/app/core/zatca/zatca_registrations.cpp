#include "registrations.h"

#include "core/components/database/app_database.h"
#include "core/helpers/service_locator.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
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
} // namespace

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
