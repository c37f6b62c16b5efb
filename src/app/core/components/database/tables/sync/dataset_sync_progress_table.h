#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// How far the full download of each dataset has come, so it resumes where it stopped.
#define ZARVO_DATASET_SYNC_PROGRESS_COLUMNS(C) \
    C(datasetName, "dataset_name", Text, NotNull) \
    C(lastCursor, "last_cursor", Text, Nullable) \
    C(totalRecords, "total_records", Integer, Nullable) \
    C(downloadedRecords, "downloaded_records", Integer, NotNull, .defaultsTo(0)) \
    C(isComplete, "is_complete", Bool, NotNull, .defaultsTo(false)) \
    C(updatedAt, "updated_at", DateTime, Nullable)

struct DatasetSyncProgressData;

struct DatasetSyncProgressCompanion {
    ZARVO_DB_COMPANION_WITH_ROWID(DatasetSyncProgressCompanion, DatasetSyncProgressData, ZARVO_DATASET_SYNC_PROGRESS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static DatasetSyncProgressCompanion insert(QString datasetName);
};

struct DatasetSyncProgressData {
    ZARVO_DB_ROW(DatasetSyncProgressData, DatasetSyncProgressCompanion, ZARVO_DATASET_SYNC_PROGRESS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(DatasetSyncProgressData)

using DatasetSyncProgressTable = db::Table<DatasetSyncProgressData>;

inline DatasetSyncProgressCompanion DatasetSyncProgressCompanion::insert(QString datasetName)
{
    DatasetSyncProgressCompanion companion;
    companion.datasetName = std::move(datasetName);
    return companion;
}

} // namespace zarvo
