#include "features/notifications/data/notification_models.h"

#include "core/helpers/json_reader.h"

#include <algorithm>
#include <limits>

namespace zarvo::notification_wire {

namespace {

// Reads the fields of one model; every failure names the model and the key.
class Reader {
public:
    Reader(const Json& map, const char* model) : m_map(map), m_model(model)
    {
        if (!map.is_object()) {
            throw NotificationDecodeError(QStringLiteral("%1: not an object").arg(QLatin1String(model)));
        }
    }

    [[nodiscard]] const Json& map() const { return m_map; }

    template <class T>
    T required(std::optional<T> value, const char* key) const
    {
        if (!value) {
            fail(key, "is missing");
        }
        return std::move(*value);
    }
    template <class F>
    auto guard(const char* key, F&& read) const
    {
        try {
            return read();
        } catch (const NotificationDecodeError&) {
            throw;
        } catch (const wire::WireDecodeException&) {
            fail(key, "does not convert");
        }
    }

    [[nodiscard]] std::optional<QString> text(const char* key) const
    {
        const Json* value = wire::find(m_map, key);
        if (value && (value->is_object() || value->is_array())) {
            fail(key, "is not a text");
        }
        return guard(key, [&] { return wire::decodeText(m_map, key); });
    }
    [[nodiscard]] QString requiredText(const char* key) const { return required(text(key), key); }

    [[nodiscard]] std::optional<qint64> integer(const char* key) const
    {
        return guard(key, [&] { return wire::decodeInt(m_map, key); });
    }
    [[nodiscard]] qint64 requiredInteger(const char* key) const { return required(integer(key), key); }

    [[nodiscard]] std::optional<bool> flag(const char* key) const
    {
        const Json* value = wire::find(m_map, key);
        if (value && (value->is_object() || value->is_array())) {
            fail(key, "is not a boolean");
        }
        return wire::decodeFlag(m_map, key);
    }

    // A language map: each member a text (a number reads as its text); a
    // null member fails.
    [[nodiscard]] std::optional<Json> languageMap(const char* key) const
    {
        const Json* value = json_reader::present(m_map, key);
        if (!value) {
            return std::nullopt;
        }
        if (!value->is_object()) {
            fail(key, "is not a map of texts");
        }
        Json out = Json::object();
        for (const auto& [language, entry] : value->items()) {
            if (entry.is_null() || entry.is_object() || entry.is_array()) {
                fail(key, "has a member that is not a text");
            }
            out[language] = entry.is_string() ? entry : Json(wire::decodeText(Json{{"v", entry}}, "v")->toStdString());
        }
        return out;
    }
    [[nodiscard]] Json requiredLanguageMap(const char* key) const { return required(languageMap(key), key); }

    [[nodiscard]] std::optional<Json> object(const char* key) const
    {
        return guard(key, [&] { return wire::decodeObject(m_map, key); });
    }
    [[nodiscard]] const Json& requiredObject(const char* key) const
    {
        const Json* value = json_reader::present(m_map, key);
        if (!value) {
            fail(key, "is missing");
        }
        if (!value->is_object()) {
            fail(key, "is not an object");
        }
        return *value;
    }
    [[nodiscard]] const Json& requiredList(const char* key) const
    {
        const Json* value = json_reader::present(m_map, key);
        if (!value) {
            fail(key, "is missing");
        }
        if (!value->is_array()) {
            fail(key, "is not a list");
        }
        return *value;
    }

    [[nodiscard]] std::optional<QDateTime> dateTime(const char* key) const
    {
        const Json* value = json_reader::present(m_map, key);
        if (!value) {
            return std::nullopt;
        }
        if (value->is_number()) {
            const std::optional<qint64> millis = json_reader::integralOf(*value);
            if (!millis) {
                fail(key, "is not a time");
            }
            return QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC);
        }
        if (!value->is_string()) {
            fail(key, "is not a time");
        }
        const std::optional<QDateTime> parsed = wire::parseIsoDateTime(wire::qstr(*value));
        if (!parsed) {
            fail(key, "is not a time");
        }
        return parsed;
    }

    [[noreturn]] void fail(const char* key, const char* why) const
    {
        throw NotificationDecodeError(
            QStringLiteral("%1: \"%2\" %3").arg(QLatin1String(m_model), QLatin1String(key), QLatin1String(why)));
    }

private:
    const Json& m_map;
    const char* m_model;
};

// The integer of a hooked id: an integer as it is, else (when `parseText`)
// its text form read as one; none otherwise.
Json idValue(const Json* value, bool parseText)
{
    std::optional<qint64> whole;
    if (value) {
        whole = parseText ? json_reader::integerOrText(*value)
                          : value->is_number_integer() ? json_reader::integralOf(*value) : std::nullopt;
    }
    return whole ? Json(*whole) : Json(nullptr);
}

bool isDeletion(const Json& map)
{
    const Json* opt = wire::find(map, "opt");
    return opt && opt->is_string() && opt->get<std::string>() == "delete";
}

// The task and ticket hooks: the nested object's id first, then the flat key.
Json nestedIdHook(const Json& map, const char* idKey, const char* objectKey, bool parseText)
{
    if (!map.is_object()) {
        return map;
    }
    Json out = map;
    if (isDeletion(map)) {
        out[idKey] = nullptr;
        return out;
    }
    const Json* nested = wire::find(map, objectKey);
    const Json* value = nested && nested->is_object() ? wire::find(*nested, "id") : wire::find(map, idKey);
    out[idKey] = idValue(value, parseText);
    return out;
}

Metadata metadataOf(const Reader& base)
{
    return Metadata::fromMap(base.requiredObject("metadata"));
}

void readBase(const Reader& read, BaseNotification& into, bool titled)
{
    into.id = read.requiredText("id");
    into.type = read.requiredText("type");
    into.version = titled ? std::optional<QString>(read.requiredText("version")) : read.text("version");
    into.title = titled ? std::optional<Json>(read.requiredLanguageMap("title")) : read.languageMap("title");
    into.message = read.requiredLanguageMap("message");
    into.metadata = metadataOf(read);
}

std::optional<Json> payloadOf(const Reader& read) { return read.object("payload"); }

struct SelectionNotification final : BaseNotification {
    QString key;
    std::vector<SelectionDetail> selectionDetails;
    std::vector<Json> rows;
    std::optional<Json> payload;
    QString method;
    QString url;

    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicSelectionNotificationEntity>();
        fillBase(*entity);
        entity->key = key;
        for (const SelectionDetail& detail : selectionDetails) {
            entity->selectionDetails.push_back({detail.dropDown, detail.key, detail.display, detail.response});
        }
        for (const Json& row : rows) {
            entity->rows.push_back({row, true});
            entity->responseRows.push_back({row, true});
        }
        entity->payload = payload;
        entity->url = url;
        return entity;
    }
};

struct OptionsNotification final : BaseNotification {
    QString key;
    std::vector<OptionsDetails> optionsDetails;
    QString actionsKey;
    std::optional<QString> optionResp;
    std::optional<Json> payload;
    QString method;
    QString url;

    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicOptionNotificationEntity>();
        fillBase(*entity);
        for (const OptionsDetails& option : optionsDetails) {
            entity->optionsDetails.push_back({option.display, option.color, option.value});
        }
        entity->payload = payload;
        entity->url = url;
        entity->actionsKey = actionsKey;
        entity->key = key;
        entity->optionResp = optionResp;
        return entity;
    }
};

struct UploadFilesNotification final : BaseNotification {
    UploadDetailsModel uploadDetails;
    std::optional<Json> payload;
    QString method;
    QString url;

    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicUploadFilesNotificationEntity>();
        fillBase(*entity);
        entity->uploadDetails = {uploadDetails.acceptedFileTypes, uploadDetails.maxFileSize, uploadDetails.fileField};
        entity->payload = payload;
        entity->url = url;
        return entity;
    }
};

struct TaskAssignNotification final : BaseNotification {
    std::optional<qint64> taskId;
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicTaskAssignNotificationEntity>();
        fillBase(*entity);
        entity->taskId = taskId;
        return entity;
    }
};

struct TicketsNotification final : BaseNotification {
    std::optional<qint64> ticketId;
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicTicketNotificationEntity>();
        fillBase(*entity);
        entity->ticketId = ticketId;
        return entity;
    }
};

struct InformativeNotification final : BaseNotification {
    QString icon;
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DynamicInformativeNotificationEntity>();
        fillBase(*entity);
        return entity;
    }
};

struct InventoryAlertNotification final : BaseNotification {
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<InventoryAlertNotificationEntity>();
        fillBase(*entity);
        if (!entity->metadata->priority) {
            entity->metadata->priority = QStringLiteral("medium");
        }
        return entity;
    }
};

struct DeliveryOrderNotification final : BaseNotification {
    std::optional<qint64> orderId;
    std::optional<QString> opt;
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DeliveryOrderNotificationEntity>();
        fillBase(*entity);
        entity->orderId = orderId;
        entity->opt = opt;
        return entity;
    }
};

struct DeliverySubOrderNotification final : BaseNotification {
    std::optional<qint64> subOrderId;
    std::optional<QString> opt;
    NotificationPtr toEntity() const override
    {
        auto entity = std::make_shared<DeliverySubOrderNotificationEntity>();
        fillBase(*entity);
        entity->subOrderId = subOrderId;
        entity->opt = opt;
        return entity;
    }
};

struct UnKnownNotification final : BaseNotification {
    NotificationPtr toEntity() const override { return nullptr; }
};

} // namespace

Metadata Metadata::fromMap(const Json& map)
{
    const Reader read(map, "Metadata");
    Metadata out;
    out.timestamp = read.dateTime("timestamp");
    out.priority = read.text("priority");
    out.createdAt = read.requiredText("created_at");
    out.updatedAt = read.requiredText("updated_at");
    out.readAt = read.text("read_at");
    return out;
}

SelectionDetail SelectionDetail::fromMap(const Json& map)
{
    const Reader read(map, "SelectionDetail");
    SelectionDetail out;
    const std::optional<bool> dropDown = read.flag("drop_down");
    if (!dropDown) {
        read.fail("drop_down", "is missing");
    }
    out.dropDown = *dropDown;
    out.type = read.requiredText("type");
    out.key = read.requiredText("key");
    out.display = read.requiredLanguageMap("display");
    out.response = read.flag("response");
    return out;
}

OptionsDetails OptionsDetails::fromMap(const Json& map)
{
    const Reader read(map, "OptionsDetails");
    OptionsDetails out;
    out.color = read.requiredText("color");
    out.display = read.requiredLanguageMap("display");
    const Json* value = wire::find(map, "value");
    out.value = value ? *value : Json();
    return out;
}

UploadDetailsModel UploadDetailsModel::fromMap(const Json& map)
{
    const Reader read(map, "UploadDetailsModel");
    UploadDetailsModel out;
    for (const Json& type : read.requiredList("accepted_file_types")) {
        if (type.is_object() || type.is_array() || type.is_null()) {
            read.fail("accepted_file_types", "holds a value that is not a text");
        }
        out.acceptedFileTypes << *wire::decodeText(Json{{"v", type}}, "v");
    }
    out.maxFileSize = read.requiredInteger("max_file_size");
    out.fileField = read.requiredText("file_field");
    return out;
}

void BaseNotification::fillBase(BaseNotificationEntity& entity) const
{
    entity.notificationId = id;
    entity.title = title.value_or(Json{{"en", ""}, {"ar", ""}});
    entity.message = message;
    entity.metadata = std::make_shared<MetadataEntity>(
        MetadataEntity{metadata.priority, metadata.readAt, metadata.createdAt, metadata.updatedAt});
}

Json unknownNotificationHook(const Json& map)
{
    if (!map.is_object()) {
        return map;
    }
    Json out = map;
    const Json* id = wire::find(map, "id");
    if (!id || id->is_null()) {
        out["id"] = "";
    } else if (!id->is_string()) {
        out["id"] = id->is_number() ? wire::numberText(*id).toStdString() : id->dump();
    }
    if (!wire::has(map, "message")) {
        out["message"] = Json::object();
    }
    if (!wire::has(map, "metadata")) {
        out["metadata"] = Json{{"created_at", ""}, {"updated_at", ""}};
    }
    return out;
}

Json deliveryNotifHook(const Json& map, const char* idKey, const char* objectKey)
{
    Json out = unknownNotificationHook(map);
    if (!out.is_object()) {
        return out;
    }
    if (isDeletion(out)) {
        out[idKey] = nullptr;
        return out;
    }
    const Json* value = wire::find(out, idKey);
    if (!value || value->is_null()) {
        const Json* nested = wire::find(out, objectKey);
        value = nested && nested->is_object() ? wire::find(*nested, "id") : nullptr;
    }
    out[idKey] = idValue(value, true);
    return out;
}

Json taskNotifHook(const Json& map) { return nestedIdHook(map, "task_id", "task", true); }
Json ticketNotifHook(const Json& map) { return nestedIdHook(map, "ticket_id", "ticket", false); }

std::unique_ptr<BaseNotification> notificationFromMap(const Json& raw)
{
    if (!raw.is_object()) {
        throw NotificationDecodeError(QStringLiteral("BaseNotification: not an object"));
    }
    const Json* typeValue = wire::find(raw, "type");
    const std::string type = typeValue && typeValue->is_string() ? typeValue->get<std::string>() : std::string();

    if (type == "flutter-selection") {
        const Reader read(raw, "DynamicSelectionNotification");
        auto out = std::make_unique<SelectionNotification>();
        readBase(read, *out, true);
        out->key = read.requiredText("key");
        for (const Json& detail : read.requiredList("selection_details")) {
            out->selectionDetails.push_back(SelectionDetail::fromMap(detail));
        }
        for (const Json& row : read.requiredList("data")) {
            if (!row.is_object()) {
                read.fail("data", "holds a row that is not an object");
            }
            out->rows.push_back(row);
        }
        out->payload = payloadOf(read);
        out->method = read.requiredText("method");
        out->url = read.requiredText("url");
        return out;
    }
    if (type == "flutter-option") {
        const Reader read(raw, "DynamicOptionsNotification");
        auto out = std::make_unique<OptionsNotification>();
        readBase(read, *out, true);
        out->key = read.requiredText("key");
        for (const Json& option : read.requiredList("actions")) {
            out->optionsDetails.push_back(OptionsDetails::fromMap(option));
        }
        out->actionsKey = read.requiredText("actions_key");
        out->optionResp = read.text("user_option_response");
        out->payload = payloadOf(read);
        out->method = read.requiredText("method");
        out->url = read.requiredText("url");
        return out;
    }
    if (type == "flutter-uploadfile") {
        const Reader read(raw, "DynamicUploadFilesNotification");
        auto out = std::make_unique<UploadFilesNotification>();
        readBase(read, *out, false);
        out->uploadDetails = UploadDetailsModel::fromMap(read.requiredObject("upload_details"));
        out->payload = payloadOf(read);
        out->method = read.requiredText("method");
        out->url = read.requiredText("url");
        return out;
    }
    if (type == "tasks") {
        const Json hooked = taskNotifHook(raw);
        const Reader read(hooked, "DynamicTaskAssignNotification");
        auto out = std::make_unique<TaskAssignNotification>();
        readBase(read, *out, false);
        out->taskId = read.integer("task_id");
        return out;
    }
    if (type == "tickets") {
        const Json hooked = ticketNotifHook(raw);
        const Reader read(hooked, "DynamicTicketsNotification");
        auto out = std::make_unique<TicketsNotification>();
        readBase(read, *out, false);
        out->ticketId = read.integer("ticket_id");
        return out;
    }
    if (type == "flutter-information") {
        const Reader read(raw, "DynamicInformativeNotification");
        auto out = std::make_unique<InformativeNotification>();
        readBase(read, *out, false);
        out->icon = read.requiredText("icon");
        return out;
    }
    if (type == "inventory.alert") {
        const Reader read(raw, "InventoryAlertNotification");
        auto out = std::make_unique<InventoryAlertNotification>();
        readBase(read, *out, false);
        return out;
    }
    if (type == "delivery-orders") {
        const Json hooked = deliveryNotifHook(raw, "order_id", "order");
        const Reader read(hooked, "DeliveryOrderNotification");
        auto out = std::make_unique<DeliveryOrderNotification>();
        readBase(read, *out, false);
        out->orderId = read.integer("order_id");
        out->opt = read.text("opt");
        return out;
    }
    if (type == "delivery-sub-orders") {
        const Json hooked = deliveryNotifHook(raw, "sub_order_id", "sub_order");
        const Reader read(hooked, "DeliverySubOrderNotification");
        auto out = std::make_unique<DeliverySubOrderNotification>();
        readBase(read, *out, false);
        out->subOrderId = read.integer("sub_order_id");
        out->opt = read.text("opt");
        return out;
    }
    const Json hooked = unknownNotificationHook(raw);
    const Reader read(hooked, "UnKnownNotification");
    auto out = std::make_unique<UnKnownNotification>();
    readBase(read, *out, false);
    return out;
}

NotificationPtr notificationEntityFromMap(const Json& map) { return notificationFromMap(map)->toEntity(); }

NotificationResponseEntity notificationResponseFromMap(const Json& map)
{
    const Reader answer(map, "NotificationResponse");
    const Reader page(answer.requiredObject("notifications"), "NotificationsList");
    NotificationResponseEntity out;
    // Every required key is checked, also those nothing reads further, so a
    // page the back-end broke is refused as a whole.
    (void)page.requiredInteger("current_page");
    (void)page.requiredText("first_page_url");
    (void)page.requiredText("last_page_url");
    (void)page.requiredText("path");
    (void)page.requiredInteger("per_page");
    (void)page.integer("to");
    (void)page.requiredInteger("total");
    for (const Json& element : page.requiredList("data")) {
        if (NotificationPtr entity = notificationEntityFromMap(element)) {
            out.notifications.notifications.push_back(std::move(entity));
        }
    }
    out.notifications.nextPageUrl = page.text("next_page_url");
    const qint64 unread = answer.requiredInteger("unread_count");
    out.unreadCount = int(std::clamp<qint64>(unread, 0, std::numeric_limits<int>::max()));
    return out;
}

UserFileRespModel userFileRespFromMap(const Json& map)
{
    const Reader read(map, "UserFileRespModel");
    UserFileRespModel out;
    const Json* files = json_reader::present(map, "user_files_response");
    if (!files) {
        return out;
    }
    if (!files->is_array()) {
        read.fail("user_files_response", "is not a list");
    }
    std::vector<FileModel> list;
    for (const Json& file : *files) {
        const Reader one(file, "FileModel");
        list.push_back({one.requiredText("file_name"), one.requiredText("url")});
    }
    out.userUploadedFiles = std::move(list);
    return out;
}

} // namespace zarvo::notification_wire
