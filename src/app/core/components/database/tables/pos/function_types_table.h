#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The tenant's function types (per kind of record, "item" or "location"), with
// their label and feature switches as JSON text.
#define ZARVO_FUNCTION_TYPES_COLUMNS(C) \
    C(id, "id", Integer, NotNull) \
    C(entity, "entity", Text, NotNull) \
    C(key, "key", Text, NotNull) \
    C(labelJson, "label_json", Text, Nullable) \
    C(featuresJson, "features_json", Text, Nullable) \
    C(orderIndex, "order_index", Integer, NotNull, .defaultsTo(0))

struct FunctionType;

struct FunctionTypesCompanion {
    ZARVO_DB_COMPANION(FunctionTypesCompanion, FunctionType, ZARVO_FUNCTION_TYPES_COLUMNS)

    // The required columns as plain values; every other member absent.
    static FunctionTypesCompanion insert(QString entity, QString key);
};

struct FunctionType {
    ZARVO_DB_ROW(FunctionType, FunctionTypesCompanion, ZARVO_FUNCTION_TYPES_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(FunctionType)

using FunctionTypesTable = db::Table<FunctionType>;

inline FunctionTypesCompanion FunctionTypesCompanion::insert(QString entity, QString key)
{
    FunctionTypesCompanion companion;
    companion.entity = std::move(entity);
    companion.key = std::move(key);
    return companion;
}

} // namespace zarvo
