/*
 * Describes the table of answers to signed documents through one column list, which feeds both the
 * companion used for writing and the row type. The insert() helper fills in just the document's
 * uuid, so a row can exist before an answer does.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The back-end's e-invoicing answer for each signed document (NULL `accepted`
// until one is recorded).
#define ZARVO_ZATCA_DOCUMENT_ACKS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(invoiceUuid, "invoice_uuid", Text, NotNull, .unique()) \
    C(accepted, "accepted", Bool, Nullable) \
    C(code, "code", Text, Nullable) \
    C(message, "message", Text, Nullable) \
    C(retryable, "retryable", Bool, Nullable) \
    C(reportingStatus, "reporting_status", Text, Nullable) \
    C(nextIcvExpected, "next_icv_expected", Integer, Nullable) \
    C(attempts, "attempts", Integer, NotNull, .defaultsTo(0)) \
    C(lastAttemptAt, "last_attempt_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, NotNull, .defaultsToNow())

struct ZatcaDocumentAck;

struct ZatcaDocumentAcksCompanion {
    ZARVO_DB_COMPANION(ZatcaDocumentAcksCompanion, ZatcaDocumentAck, ZARVO_ZATCA_DOCUMENT_ACKS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static ZatcaDocumentAcksCompanion insert(QString invoiceUuid);
};

struct ZatcaDocumentAck {
    ZARVO_DB_ROW(ZatcaDocumentAck, ZatcaDocumentAcksCompanion, ZARVO_ZATCA_DOCUMENT_ACKS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(ZatcaDocumentAck)

using ZatcaDocumentAcksTable = db::Table<ZatcaDocumentAck>;

// The parameters are written by hand, not drawn from the column list: a new NotNull column without
// a default has to be added here too. invoice_uuid is unique, so a second plain insert for the
// same document breaks the constraint.
inline ZatcaDocumentAcksCompanion ZatcaDocumentAcksCompanion::insert(QString invoiceUuid)
{
    ZatcaDocumentAcksCompanion companion;
    companion.invoiceUuid = std::move(invoiceUuid);
    return companion;
}

} // namespace zarvo
