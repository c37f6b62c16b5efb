#include "typical_rows.h"

namespace zarvo::test {

namespace {
using Row = std::vector<std::pair<QString, db::SqlValue>>;

// Columns of every version, current and retired; each file takes those it has.
const std::vector<std::pair<QString, Row>>& candidates()
{
    static const std::vector<std::pair<QString, Row>> rows{
        {"tenant",
         {{"id", 1}, {"tenant_id", "t-1"}, {"domain", "acme"}, {"company_name_ar", "أكمي"}, {"company_name_en", "Acme"},
          {"company_domain", "acme.sa"}, {"telephone_no", "0112345678"}, {"company_telephone", "0112345678"},
          {"secondary_color", "#000000"}, {"primary_color", "#FF0000"}, {"gradient_start_color", "#111111"},
          {"gradient_end_color", "#222222"}, {"role", "cashier"}, {"employe_id", "E-7"}, {"permission_json", "[\"pos.sell\"]"},
          {"logo_ar_path", "ar.png"}, {"logo_ar_local_path", "/tmp/ar.png"}, {"logo_square_path", "sq.png"},
          {"logo_square_local_path", "/tmp/sq.png"}, {"logo_en_path", "en.png"}, {"logo_en_local_path", "/tmp/en.png"},
          {"is_user_device", 0}, {"device_id", "dev-1"}, {"device_name", "Till 1"}, {"vat_number", "300000000000003"},
          {"commercial_registration", "1010101010"}, {"user_json", "{\"user_id\":7}"}, {"departments_json", "[]"},
          {"solutions_json", "[]"}, {"can_change_location", 1}}},
        {"user",
         {{"id", 1}, {"user_id", 7}, {"name", "Noura"}, {"email", "n@acme.sa"}, {"phone_number", "0500000000"},
          {"active_tenant", "t-1"}, {"token", "user-token"}, {"can_set_location", 0}}},
        {"location",
         {{"id", 1}, {"location_id", 77}, {"name_ar", "الفرع"}, {"name_en", "Branch"}, {"store_code", "S1"},
          {"telephone", "011"}, {"city_id", 3}, {"latitude", 24.7}, {"longitude", 46.6}, {"is_active", 1},
          {"type", "store"}, {"code", "LOC-1"}, {"location_token", "location-token"}, {"location_user_id", 9},
          {"email", "b@acme.sa"}, {"address_text", "Riyadh"}}},
        {"categories", {{"id", 1}, {"name", "Drinks"}}},
        {"items", {{"id", 1}, {"name", "Tea"}, {"price", 5.5}, {"quantity", 3}, {"type", "product"}}},
        {"item_quantities", {{"id", 1}, {"item_id", 1}, {"quantity", 4}, {"minimum_quantity", 1}}},
        {"category_items", {{"category_id", 1}, {"item_id", 1}}},
        {"customers",
         {{"id", -1}, {"uuid", "5f0c3c1e-8d4a-4b6e-9a51-2f1c0c3b7d10"}, {"global_id", "G1"}, {"full_name", "Sara"},
          {"phone_number", "0555"}}},
        {"pos_sessions",
         {{"id", 5}, {"opened_at", 1700000000}, {"status", "open"}, {"personal_access_token", "pat-typical"},
          {"nearpay_jwt", "jwt-typical"}, {"environment", "sandbox"}}},
        {"orders",
         {{"id", -1}, {"uuid", "0a8d6c52-3b1f-4e0a-8f3c-5d2e7b9a1c44"}, {"status", "completed"}, {"pos_session_id", 5},
          {"total_price", 11.5}, {"customer_id", -1}, {"qr_code_data", "QR"}, {"pos_order_qr_code", "QR"}}},
        {"order_tenders",
         {{"id", 1}, {"order_id", -1}, {"method", "cash"}, {"amount", 11.5}, {"status", "captured"},
          {"tender_ref", "R1"}, {"customer_ref", "R1"}}},
        {"order_items", {{"id", 1}, {"order_id", -1}, {"item_id", 1}, {"name", "Tea"}, {"quantity", 2}, {"price", 5.5}}},
        {"outbox_ops",
         {{"id", 1}, {"type", "order"}, {"entity_id", "-1"}, {"operation", "create"}, {"payload_json", "{}"},
          {"idempotency_key", "K1"}, {"priority", 20}}},
        {"sync_state", {{"id", 1}, {"last_cursor", "c1"}}},
        {"bootstrap_state", {{"id", 1}, {"phase", "completed"}}},
        {"dataset_sync_progress", {{"dataset_name", "items"}, {"downloaded_records", 10}, {"is_complete", 1}}},
        {"id_map", {{"entity_type", "order"}, {"local_id", "-1"}, {"backend_id", "501"}}},
        {"function_types", {{"id", 1}, {"entity", "item"}, {"key", "pharmacy"}}},
        {"zatca_egs",
         {{"tenant_id", "t-1"}, {"environment", "simulation"}, {"unit_key", "U1"}, {"state", "ready"},
          {"pending_action", "none"}, {"next_icv", 2}, {"certificate_fingerprint", "FP"}}},
        {"zatca_documents",
         {{"id", 1}, {"unit_key", "U1"}, {"icv", 1}, {"invoice_uuid", "I1"}, {"invoice_number", "INV-1"},
          {"document_type", "simplified_invoice"}, {"pih", "P"}, {"invoice_hash", "H"}, {"signature", "S"},
          {"qr_tlv_base64", "Q"}, {"signed_xml_base64", "X"}, {"issued_at_utc", 1700000000},
          {"certificate_fingerprint", "FP1"}, {"order_uuid", "0a8d6c52-3b1f-4e0a-8f3c-5d2e7b9a1c44"}}},
        {"zatca_document_acks", {{"invoice_uuid", "I1"}, {"accepted", 1}}},
    };
    return rows;
}
} // namespace

void seedTypicalRows(VersionedFile& file)
{
    for (const auto& [table, row] : candidates()) {
        const LayoutTable* layout = file.layout().table(table);
        if (!layout) {
            continue;
        }
        Row present;
        for (const auto& [column, value] : row) {
            // Interim tables list no columns: they take every one given.
            if (layout->columns.empty() || layout->hasColumn(column)) {
                present.emplace_back(column, value);
            }
        }
        file.insert(table, present);
    }
}

} // namespace zarvo::test
