/*
 * Describes the table of signed documents through one column list shared by the companion and the
 * row type. A document's place in the chain is the triple of unit key, series and icv, which the
 * table definition makes unique: icv 7 may stand in series 1 and again in series 2 of the same
 * unit, but not twice in series 1. The invoice uuid is unique on its own as well.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Every signed invoice and credit note with its place in its unit's chain.
// Never deleted, never changed once stored.
#define ZARVO_ZATCA_DOCUMENTS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(unitKey, "unit_key", Text, NotNull) \
    C(icvSeries, "icv_series", Integer, NotNull, .defaultsTo(1)) \
    C(icv, "icv", Integer, NotNull) \
    C(invoiceUuid, "invoice_uuid", Text, NotNull, .unique()) \
    C(invoiceNumber, "invoice_number", Text, NotNull) \
    C(documentType, "document_type", Text, NotNull) \
    C(pih, "pih", Text, NotNull) \
    C(invoiceHash, "invoice_hash", Text, NotNull) \
    C(signature, "signature", Text, NotNull) \
    C(qrTlvBase64, "qr_tlv_base64", Text, NotNull) \
    C(signedXmlBase64, "signed_xml_base64", Text, NotNull) \
    C(issuedAtUtc, "issued_at_utc", DateTime, NotNull) \
    C(certificateFingerprint, "certificate_fingerprint", Text, NotNull) \
    C(orderUuid, "order_uuid", Text, Nullable) \
    C(createdAt, "created_at", DateTime, NotNull, .defaultsToNow())

struct ZatcaDocument;

struct ZatcaDocumentsCompanion {
    ZARVO_DB_COMPANION(ZatcaDocumentsCompanion, ZatcaDocument, ZARVO_ZATCA_DOCUMENTS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static ZatcaDocumentsCompanion insert(QString unitKey, qint64 icv, QString invoiceUuid, QString invoiceNumber, QString documentType, QString pih, QString invoiceHash, QString signature, QString qrTlvBase64, QString signedXmlBase64, QDateTime issuedAtUtc, QString certificateFingerprint);
};

struct ZatcaDocument {
    ZARVO_DB_ROW(ZatcaDocument, ZatcaDocumentsCompanion, ZARVO_ZATCA_DOCUMENTS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(ZatcaDocument)

using ZatcaDocumentsTable = db::Table<ZatcaDocument>;

// Most parameters are neighbouring QStrings, so the compiler accepts two swapped arguments, such
// as pih and invoiceHash; keep to the declared order. icvSeries is left absent and has the default
// 1, so a caller writing into a later series must set it on the returned companion. orderUuid
// stays absent too and has to be set the same way when the document belongs to an order.
inline ZatcaDocumentsCompanion ZatcaDocumentsCompanion::insert(QString unitKey, qint64 icv, QString invoiceUuid, QString invoiceNumber, QString documentType, QString pih, QString invoiceHash, QString signature, QString qrTlvBase64, QString signedXmlBase64, QDateTime issuedAtUtc, QString certificateFingerprint)
{
    ZatcaDocumentsCompanion companion;
    companion.unitKey = std::move(unitKey);
    companion.icv = std::move(icv);
    companion.invoiceUuid = std::move(invoiceUuid);
    companion.invoiceNumber = std::move(invoiceNumber);
    companion.documentType = std::move(documentType);
    companion.pih = std::move(pih);
    companion.invoiceHash = std::move(invoiceHash);
    companion.signature = std::move(signature);
    companion.qrTlvBase64 = std::move(qrTlvBase64);
    companion.signedXmlBase64 = std::move(signedXmlBase64);
    companion.issuedAtUtc = std::move(issuedAtUtc);
    companion.certificateFingerprint = std::move(certificateFingerprint);
    return companion;
}

} // namespace zarvo
