/*
 * Describes the table of e-invoicing units, with one column list behind both the companion and the
 * row type. A row starts from insert(), which takes the tenant, the environment and the two state
 * columns; the counter and series then begin at 1 and the flags at false. What is learnt later,
 * such as the unit key and certificate, is nullable, so readers must expect a unit without them.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The device's e-invoicing units, one per tenant and environment: onboarding
// state, the signing chain's counter and previous hash, the certificate and
// renewal bookkeeping. No secret lives here; the private key is in the
// secure store.
#define ZARVO_ZATCA_EGS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(tenantId, "tenant_id", Text, NotNull) \
    C(environment, "environment", Text, NotNull) \
    C(unitKey, "unit_key", Text, Nullable) \
    C(deviceCode, "device_code", Text, Nullable) \
    C(state, "state", Text, NotNull) \
    C(pendingAction, "pending_action", Text, NotNull) \
    C(nextIcv, "next_icv", Integer, NotNull, .defaultsTo(1)) \
    C(lastIssuedHash, "last_issued_hash", Text, Nullable) \
    C(icvSeries, "icv_series", Integer, NotNull, .defaultsTo(1)) \
    C(serverIcvSeries, "server_icv_series", Integer, Nullable) \
    C(seriesCertificateFingerprint, "series_certificate_fingerprint", Text, Nullable) \
    C(chainRestartsWithNewCertificate, "chain_restarts_with_new_certificate", Bool, NotNull, .defaultsTo(false)) \
    C(renewalInProgress, "renewal_in_progress", Bool, NotNull, .defaultsTo(false)) \
    C(renewalChecksSentAt, "renewal_checks_sent_at", DateTime, Nullable) \
    C(renewalChecksCode, "renewal_checks_code", Text, Nullable) \
    C(renewalWindowUntil, "renewal_window_until", DateTime, Nullable) \
    C(renewalFirstSeenProbesAt, "renewal_first_seen_probes_at", DateTime, Nullable) \
    C(renewalRetryAfter, "renewal_retry_after", DateTime, Nullable) \
    C(lastReportedIcv, "last_reported_icv", Integer, Nullable) \
    C(certificate, "certificate", Text, Nullable) \
    C(certificateFingerprint, "certificate_fingerprint", Text, Nullable) \
    C(certificateExpiresAt, "certificate_expires_at", DateTime, Nullable) \
    C(invoiceNumberPrefixes, "invoice_number_prefixes", Text, Nullable) \
    C(csrSpec, "csr_spec", Text, Nullable) \
    C(pendingCsrSha256, "pending_csr_sha256", Text, Nullable) \
    C(serverTimeAt, "server_time_at", DateTime, Nullable) \
    C(clockSkewMs, "clock_skew_ms", Integer, Nullable) \
    C(updatedAt, "updated_at", DateTime, NotNull, .defaultsToNow())

struct ZatcaUnit;

// Also serves for partial updates: set just the members to be written. Batch::update skips a
// companion in which no column is set.
struct ZatcaEgsCompanion {
    ZARVO_DB_COMPANION(ZatcaEgsCompanion, ZatcaUnit, ZARVO_ZATCA_EGS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static ZatcaEgsCompanion insert(QString tenantId, QString environment, QString state, QString pendingAction);
};

struct ZatcaUnit {
    ZARVO_DB_ROW(ZatcaUnit, ZatcaEgsCompanion, ZARVO_ZATCA_EGS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(ZatcaUnit)

using ZatcaEgsTable = db::Table<ZatcaUnit>;

// state and pendingAction have no column default, so a new unit must name both. The pair of
// tenantId and environment is unique: a plain insert for a pair that already has a row breaks the
// constraint. An upsert meant to reach that row can name these two columns as its conflict target,
// as the companion built here carries no id.
inline ZatcaEgsCompanion ZatcaEgsCompanion::insert(QString tenantId, QString environment, QString state, QString pendingAction)
{
    ZatcaEgsCompanion companion;
    companion.tenantId = std::move(tenantId);
    companion.environment = std::move(environment);
    companion.state = std::move(state);
    companion.pendingAction = std::move(pendingAction);
    return companion;
}

} // namespace zarvo
