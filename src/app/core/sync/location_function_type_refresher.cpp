/*
 * Rebuilds each tenant's stored function type option from the local row with the same key and
 * writes it back when the resulting JSON text differs. Stored text is read through decodeMap, so
 * absent, broken or non-object JSON counts as no value and not as an error. Label and features
 * fall back to the tenant's stored ones when the row has none that can be used. Tenants are
 * handled one after another, and an exception that reaches refresh() ends the loop for those still
 * to come.
 */
#include "core/sync/location_function_type_refresher.h"

#include "core/app_session/domain/access_profile.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"

namespace zarvo {

namespace {

std::optional<Json> decodeMap(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    Json value = json_reader::parse(text->toUtf8());
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

std::optional<FunctionTypeOption> decodeOption(const std::optional<QString>& text)
{
    const std::optional<Json> map = decodeMap(text);
    if (!map) {
        return std::nullopt;
    }
    // Text can be a valid object and still not decode as an option. Catching that here skips one
    // tenant; otherwise refresh()'s outer catch would end the loop for the tenants after it.
    try {
        return FunctionTypeOption::fromMap(*map);
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("A stored function type option does not decode: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<void> LocationFunctionTypeRefresher::refresh()
{
    const DevChannelLog log = DevLog::channel(QStringLiteral("pos-sync"));
    try {
        if (m_deviceMode() != DeviceMode::store) {
            co_return;
        }
        const std::vector<TenantData> tenants = co_await m_tenants.list();
        for (const TenantData& tenant : tenants) {
            const std::optional<FunctionTypeOption> option = decodeOption(tenant.functionTypeJson);
            if (!option) {
                continue;
            }
            const std::optional<FunctionType> row = co_await m_functionTypes.option(option->key);
            if (!row) {
                continue;
            }
            FunctionTypeOption updated;
            updated.key = row->key;
            updated.label = decodeMap(row->labelJson).value_or(option->label);
            updated.features = option->features;
            // An empty object counts as no features at all, so the tenant's stored features stay.
            if (const std::optional<Json> features = decodeMap(row->featuresJson); features && !features->empty()) {
                // The row is laid over the stored features by top-level key: {a:1, b:2} with a row
                // of {b:3} gives {a:1, b:3}. A nested value is replaced whole, not merged.
                Json merged = option->features.toMap();
                for (const auto& [key, value] : features->items()) {
                    merged[key] = value;
                }
                updated.features = FunctionTypeFeatures::fromMap(merged);
            }
            // Compares text, not content, so stored JSON with other spacing or key order is
            // written again.
            if (tenant.functionTypeJson && updated.toJson() == *tenant.functionTypeJson) {
                continue;
            }
            co_await m_tenants.updateFunctionType(updated, tenant.tenantId);
            const std::optional<bool> posEnabled = updated.features.posEnabled;
            log(QStringLiteral("location function type %1 refreshed from sync (posEnabled=%2)")
                    .arg(updated.key, posEnabled ? (*posEnabled ? QStringLiteral("true") : QStringLiteral("false"))
                                                 : QStringLiteral("null")));
        }
    } catch (...) {
        log(QStringLiteral("could not refresh the location function type: ") + LoggedError::current().text);
    }
}

} // namespace zarvo
