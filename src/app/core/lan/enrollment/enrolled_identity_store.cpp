/*
 * Reads and changes one JSON document in the vault that holds a terminal's identity, its settings
 * and its expected master. The readers each load the document through readDocument() and turn
 * their own part into a typed value, throwing when that part is malformed. Changes go through
 * mutate(), which reads, changes and writes inside one step of m_mutations. clear() and
 * discardIfNotFor() end there too.
 */
#include "core/lan/enrollment/enrolled_identity_store.h"

#include "core/lan/enrollment/rest_enrollment_api.h"
#include "core/lan/identity/identity_state.h"
#include "core/lan/identity/lan_json.h"
#include "core/lan/lan_errors.h"
#include "core/zatca/pem.h"

namespace zarvo {

namespace {
// A missing entry reads as an empty object, so callers need no case for a terminal that has stored
// nothing. Broken text throws instead: taken as empty, it would let the next mutate() write over
// it.
QCoro::Task<Json> readDocument(SecureIdentityVault vault)
{
    const std::optional<QString> text = co_await vault.read(EnrolledIdentityStore::kEntry);
    if (!text) {
        co_return Json::object();
    }
    Json document = Json::parse(text->toStdString(), nullptr, false);
    if (document.is_discarded()) {
        throw LanFormatException(QStringLiteral("the store-network identity document is not JSON"));
    }
    if (!document.is_object()) {
        throw LanTypeError(QStringLiteral("the store-network identity document is not an object"));
    }
    co_return document;
}

// "current" as an object, absent when missing; LanTypeError for anything else.
const Json* currentOf(const Json& document)
{
    // The result points into `document`, so the caller must keep the document alive for as long as
    // it uses the pointer.
    const auto it = document.find("current");
    if (it == document.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw LanTypeError(QStringLiteral("\"current\" is not an object"));
    }
    return &*it;
}

// A value that belongs to another tenant, location or device. Compared as
// JSON values: a location id stored as text never equals the integer.
bool isForeign(const Json& document, const char* key, const std::optional<QString>& deviceId, qint64 locationId,
               const QString& tenantId)
{
    // A part that is missing or not an object has no owner to compare, so it does not count as
    // foreign.
    const auto it = document.find(key);
    if (it == document.end() || !it->is_object()) {
        return false;
    }
    // A missing field becomes JSON null, which equals neither a text nor an integer. An object
    // without a tenant_id is therefore foreign.
    const auto field = [&](const char* name) { return it->contains(name) ? (*it)[name] : Json(); };
    return field("tenant_id") != Json(tenantId.toStdString()) || field("location_id") != Json(locationId) ||
           (deviceId && field("device_id") != Json(deviceId->toStdString()));
}
} // namespace

// m_trustAnchorDer is read from the member, since the parameter has been moved from by then. This
// relies on m_trustAnchorPem being declared before m_trustAnchorDer in the class, as members are
// initialised in that order.
EnrolledIdentityStore::EnrolledIdentityStore(std::shared_ptr<RestEnrollmentApi> api, SecureIdentityVault vault,
                                             QString trustAnchorPem)
    : m_api(std::move(api)), m_vault(std::move(vault)), m_trustAnchorPem(std::move(trustAnchorPem)),
      m_trustAnchorDer(Pem::firstCertificateDer(m_trustAnchorPem))
{
}

// Every field read here is required: the first one missing or of the wrong type throws, so no
// partly filled identity is returned.
NodeIdentity EnrolledIdentityStore::identityFrom(const Json& stored)
{
    const QString tenantId = lanjson::requireText(stored, "tenant_id");
    const qint64 locationId = lanjson::requireInteger(stored, "location_id");
    const QString deviceId = lanjson::requireText(stored, "device_id");
    const NodeRole role = nodeRoleFromWire(lanjson::requireText(stored, "role"));
    const QByteArray certificate = Pem::firstCertificateDer(lanjson::requireText(stored, "certificate_pem"));
    // The chain must be there; nothing of it is kept in the record.
    (void)Pem::firstCertificateDer(lanjson::requireText(stored, "chain_pem"));
    const QDateTime notBefore = lanjson::parseUtc(lanjson::requireText(stored, "not_before"));
    const QDateTime notAfter = lanjson::parseUtc(lanjson::requireText(stored, "not_after"));
    return NodeIdentity::of(certificate, deviceId, locationId, notAfter, notBefore, role, tenantId);
}

// Gathers what resolveIdentityState() needs. A malformed identity or malformed settings make it
// throw rather than report a state.
QCoro::Task<IdentityState> EnrolledIdentityStore::state(QDateTime now) const
{
    const Json document = co_await readDocument(m_vault);
    const Json* current = currentOf(document);
    const std::optional<NodeIdentity> identity =
        current ? std::optional<NodeIdentity>(identityFrom(*current)) : std::nullopt;
    // This loads the document a second time, so the settings may come from a later mutation than
    // the identity above. `current` stays valid over the wait because `document` lives in this
    // coroutine's frame.
    const PkiConfig config = co_await pkiConfig();
    // A pending enrolment counts only while there is no current identity, and a null one does not
    // count. The key is checked first because operator[] on a const object needs it to exist.
    const bool pending = !current && document.contains("pending") && !document["pending"].is_null();
    // Only the JSON value true revokes; the text "true" or the number 1 does not.
    const bool revoked = current && current->contains("revoked") && (*current)["revoked"] == Json(true);
    co_return resolveIdentityState(pending, identity, now, config.renewWindow, revoked);
}

QCoro::Task<std::optional<NodeIdentity>> EnrolledIdentityStore::current() const
{
    const Json document = co_await readDocument(m_vault);
    const Json* current = currentOf(document);
    co_return current ? std::optional<NodeIdentity>(identityFrom(*current)) : std::nullopt;
}

QCoro::Task<PkiConfig> EnrolledIdentityStore::pkiConfig() const
{
    const Json document = co_await readDocument(m_vault);
    const auto it = document.find("pki_config");
    if (it == document.end()) {
        co_return PkiConfig{};
    }
    if (!it->is_object()) {
        throw LanTypeError(QStringLiteral("\"pki_config\" is not an object"));
    }
    co_return PkiConfig::fromJson(*it);
}

QCoro::Task<std::optional<ExpectedMaster>> EnrolledIdentityStore::expectedMaster() const
{
    const Json document = co_await readDocument(m_vault);
    const auto it = document.find("expected_master");
    if (it == document.end()) {
        co_return std::nullopt;
    }
    // `block` refers into `document`. The tenant, location and fetch time are read from beside it,
    // not from inside it. An "expected_master" that is not an object throws here.
    const Json& block = lanjson::requireObject(*it, "block");
    const QString tenantId = lanjson::requireText(*it, "tenant_id");
    const qint64 locationId = lanjson::requireInteger(*it, "location_id");
    const QDateTime fetchedAt = lanjson::parseUtc(lanjson::requireText(*it, "fetched_at"));
    co_return ExpectedMaster::fromJson(block, fetchedAt, locationId, tenantId);
}

QCoro::Task<bool> EnrolledIdentityStore::discardIfNotFor(std::optional<QString> deviceId, qint64 locationId,
                                                         QString tenantId)
{
    const Json document = co_await readDocument(m_vault);
    // One foreign part is enough to wipe the whole document, including the settings and the
    // expected master, which are not compared themselves.
    for (const char* key : {"current", "next", "pending"}) {
        if (isForeign(document, key, deviceId, locationId, tenantId)) {
            co_await clear();
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<void> EnrolledIdentityStore::clear()
{
    // Ignores the old document; the empty result makes mutate() remove the entry.
    co_await mutate([](Json) { return Json::object(); });
}

QCoro::Task<void> EnrolledIdentityStore::mutate(std::function<Json(Json)> change)
{
    const SecureIdentityVault vault = m_vault;
    co_await m_mutations.run<void>([vault, change = std::move(change)]() -> QCoro::Task<void> {
        // Read inside the chained step, so `change` sees what the mutation before it wrote. Read
        // earlier, two overlapping mutations would start from the same document and the second
        // write would lose the first one's change.
        const Json next = change(co_await readDocument(vault));
        // A null result counts as empty as well, and also removes the entry.
        if (next.empty()) {
            co_await vault.remove(kEntry);
        } else {
            co_await vault.write(kEntry, QString::fromStdString(next.dump()));
        }
    });
}

} // namespace zarvo
