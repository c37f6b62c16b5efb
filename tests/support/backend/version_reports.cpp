/*
 * Answers a device's version report and keeps a record of it. route() parses the body, resolves
 * the bearer through the store, chooses the answer and appends the report with that answer's
 * status. accepted() later filters the same list by the stored status, so the two must agree on
 * 200 as success.
 */
#include "version_reports.h"

#include "backend_store.h"

namespace zarvo::devbackend {

namespace {
using nlohmann::json;

VersionReports::Answer versionRefuse(int status, const char* en, const char* ar)
{
    const json body{{"status", "error"}, {"message", {{"en", en}, {"ar", ar}}}};
    return {status, QByteArray::fromStdString(body.dump())};
}
} // namespace

std::optional<VersionReports::Answer> VersionReports::route(const QString& tenant, const QString& method,
                                                            const QString& path, const QByteArray& body,
                                                            const QString& bearer)
{
    // A request turned away here leaves no record; one that passes is recorded whatever its
    // answer.
    if (method != QLatin1String("POST") || path != m_path || tenant.isEmpty()) {
        return std::nullopt;
    }
    Report report;
    report.tenant = tenant;
    // With exceptions off, malformed text gives a discarded value instead of a throw. Stored as
    // null, it fails the object test below.
    report.body = json::parse(body.toStdString(), nullptr, false);
    if (report.body.is_discarded()) {
        report.body = nullptr;
    }
    const auto owner = bearer.isEmpty() ? std::nullopt : m_store.tokenOwner(bearer);
    // A token with an owner that is no longer valid leaves tokenKind empty, which gives the 401.
    if (owner && m_store.tokenValid(bearer)) {
        report.userId = owner->first;
        report.tokenKind = owner->second;
    }
    // The token is judged before the body, so a bad body under an unknown token gets 401, not 422.
    const Answer answer = [&]() -> Answer {
        if (report.tokenKind.isEmpty()) {
            return {401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
        }
        const json& sent = report.body;
        const auto version = sent.is_object() ? sent.find("version") : sent.end();
        // The object test comes first because the later lookups need an object. A version of only
        // spaces trims to empty and is refused too.
        if (!sent.is_object() || version == sent.end() || !version->is_string()
            || QString::fromStdString(version->get<std::string>()).trimmed().isEmpty()) {
            return versionRefuse(422, "The version field is required", "حقل الإصدار مطلوب");
        }
        const auto type = sent.find("session_type");
        if (type == sent.end() || !type->is_string()
            || (type->get<std::string>() != "single-user" && type->get<std::string>() != "multi-user")) {
            return versionRefuse(422, "The session type must be single-user or multi-user",
                                 "يجب أن يكون نوع الجلسة مستخدمًا واحدًا أو عدة مستخدمين");
        }
        const json accepted{{"status", "success"}, {"message", {{"en", "Version recorded"}, {"ar", "تم تسجيل الإصدار"}}}};
        return {200, QByteArray::fromStdString(accepted.dump())};
    }();
    report.status = answer.status;
    m_received.push_back(std::move(report));
    return answer;
}

std::vector<VersionReports::Report> VersionReports::accepted() const
{
    std::vector<Report> out;
    for (const Report& report : m_received) {
        if (report.status == 200) {
            out.push_back(report);
        }
    }
    return out;
}

} // namespace zarvo::devbackend
