/*
 * Defines the "zatca_documents" table; a counter value may occur once per unit and series.
 */
#include "core/components/database/tables/zatca/zatca_documents_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(ZatcaDocument, ZatcaDocumentsCompanion, "zatca_documents", ZARVO_ZATCA_DOCUMENTS_COLUMNS, .withUnique({QStringLiteral("unit_key"), QStringLiteral("icv_series"), QStringLiteral("icv")}))

} // namespace zarvo
