#include "features/notifications/data/notification_data_source.h"

#include "core/env/env.h"
#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/notifications/data/notification_models.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace zarvo {

namespace {

// An answer goes to a path of the tenant's back-end or to an https address
// the client then holds to its own host rule (the session's tenant, no user
// information); anything else is refused here, before it is sent.
void checkAnswerAddress(const QString& url)
{
    const bool path = url.startsWith(u'/') && !url.startsWith(QLatin1String("//"));
    const bool https = url.startsWith(QLatin1String("https://"));
    if (!path && !https) {
        throw ClientException(BilingualText{QStringLiteral("The request was refused: the address is not one of the back-end's."),
                                            QStringLiteral("تم رفض الطلب: العنوان لا يخص الخادم.")},
                              QStringLiteral("refused an answer address that is neither a path nor https"));
    }
}

QString fieldText(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return wire::qstr(value);
    }
    if (value.is_number()) {
        return wire::numberText(value);
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QString::fromStdString(value.dump());
}

void addFields(FormData& form, const QString& name, const Json& value)
{
    if (value.is_object()) {
        for (const auto& [member, inner] : value.items()) {
            addFields(form, name + u'[' + QString::fromStdString(member) + u']', inner);
        }
        return;
    }
    if (value.is_array()) {
        int index = 0;
        for (const Json& element : value) {
            if (element.is_object() || element.is_array()) {
                addFields(form, name + u'[' + QString::number(index) + u']', element);
            } else {
                form.fields.emplace_back(name, fieldText(element));
            }
            ++index;
        }
        return;
    }
    form.fields.emplace_back(name, fieldText(value));
}

} // namespace

NotificationDataSourceImpl::NotificationDataSourceImpl(std::shared_ptr<HttpRestClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<NotificationResponseEntity> NotificationDataSourceImpl::getNotifications(PageRequest page)
{
    const QString address = page.nextPageUrl.value_or(ApiRoutes::notifications_list());
    HttpDelegate::GetRequestOptions options;
    const Json query = page.toQueryParams();
    if (!query.empty()) {
        options.queryParams = query;
    }
    co_return co_await HttpDelegate::getRequest<NotificationResponseEntity>(
        address, [](const Json& body) { return notification_wire::notificationResponseFromMap(body); }, *m_client,
        std::move(options));
}

QCoro::Task<Json> NotificationDataSourceImpl::markAllAsRead()
{
    HttpDelegate::PostRequestOptions options;
    options.body = Json{{"is_informative", true}};
    const ApiResponse answer = co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::notifications_mark_all_as_read(), [](const Json& body) { return ApiResponse::fromJson(body); },
        *m_client, std::move(options));
    co_return answer.message();
}

std::shared_ptr<FormData> NotificationDataSourceImpl::formOf(const SendNotificationResponseParams& params)
{
    auto form = std::make_shared<FormData>();
    if (params.body.is_object()) {
        for (const auto& [key, value] : params.body.items()) {
            addFields(*form, QString::fromStdString(key), value);
        }
    }
    static const QMimeDatabase mimes;
    for (const auto& [field, file] : params.files) {
        const QFileInfo info(file.path);
        form->files.push_back(FormData::File{.field = field,
                                             .fileName = info.fileName(),
                                             .contentType = mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name(),
                                             .bytes = {},
                                             .path = file.path});
    }
    return form;
}

QCoro::Task<ApiResponse> NotificationDataSourceImpl::sendResponse(SendNotificationResponseParams params)
{
    const QString address = params.markAsRead ? ApiRoutes::notifications_mark_as_read() : params.url;
    if (!params.markAsRead) {
        checkAnswerAddress(address);
    }
    HttpDelegate::PostRequestOptions options;
    if (params.files.empty()) {
        options.body = params.body.is_object() ? params.body : Json::object();
    } else {
        options.body = formOf(params);
    }
    co_return co_await HttpDelegate::postRequest<ApiResponse>(
        address, [](const Json& body) { return ApiResponse::fromJson(body); }, *m_client, std::move(options));
}

QCoro::Task<UserFileRespModel> NotificationDataSourceImpl::getUserFile(QString notificationId)
{
    HttpDelegate::PostRequestOptions options;
    options.body = Json{{"notification_id", notificationId.toStdString()}};
    co_return co_await HttpDelegate::postRequest<UserFileRespModel>(
        Env::get_uploaded_files_urls(), [](const Json& body) { return notification_wire::userFileRespFromMap(body); },
        *m_client, std::move(options));
}

} // namespace zarvo
