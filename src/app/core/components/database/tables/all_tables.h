#pragma once

// Every table of the store, for the few places that work with all of them
// (the schema, its tests); a user of one table includes that table's header.

#include "core/components/database/tables/location_table.h"
#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/category_items_table.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/function_types_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_return_lines_table.h"
#include "core/components/database/tables/pos/pos_return_refunds_table.h"
#include "core/components/database/tables/pos/pos_returns_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/bootstrap_state_table.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/components/database/tables/sync/id_map_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/tables/sync/sync_state_table.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/tables/user_table.h"
#include "core/components/database/tables/zatca/zatca_document_acks_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/components/database/tables/zatca/zatca_egs_table.h"
