/*
 * Defines the dataset_sync_progress table, keyed by dataset name so each dataset has one row.
 */
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(DatasetSyncProgressData, DatasetSyncProgressCompanion, "dataset_sync_progress", ZARVO_DATASET_SYNC_PROGRESS_COLUMNS, .withPrimaryKey({QStringLiteral("dataset_name")}))

} // namespace zarvo
