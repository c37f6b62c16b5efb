#pragma once

// The till session's bearer credentials (personal_access_token, nearpay_jwt)
// are stored sealed, and the card terminal's token is kept out of
// payment_config ("jwt" is written as ""; the checkout then takes
// nearpay_jwt). Step 31 and every later opening that finds a credential in
// clear rewrite it that way, with SQLite's secure delete on and the WAL
// truncated after, so neither the file nor the WAL keeps the clear text.

#include "core/components/database/migrations/migration_step.h"

namespace zarvo::migration {

// Step 31, before its transaction: loads the cipher key when a row needs it.
QCoro::Task<void> prepareCredentialSealing(StepContext& context);
// Step 31, in its transaction: adds payment_config, fills it for the rows
// that have a terminal token or environment, and seals the credentials.
QCoro::Task<void> addPaymentConfig(StepContext& context);
// After the commit: checkpoints and truncates the WAL.
QCoro::Task<void> finishCredentialSealing(StepContext& context);

// At every opening of a file at the current version: seals whatever an
// earlier program left in clear. Does nothing (and needs no key) when
// nothing is.
QCoro::Task<void> sealCredentialsLeftInClear(StepContext& context);

} // namespace zarvo::migration
