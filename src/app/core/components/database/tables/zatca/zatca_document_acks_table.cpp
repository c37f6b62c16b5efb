/*
 * Defines the "zatca_document_acks" table from the column list in its header.
 */
#include "core/components/database/tables/zatca/zatca_document_acks_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(ZatcaDocumentAck, ZatcaDocumentAcksCompanion, "zatca_document_acks", ZARVO_ZATCA_DOCUMENT_ACKS_COLUMNS)

} // namespace zarvo
