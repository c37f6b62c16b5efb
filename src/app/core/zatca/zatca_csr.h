#pragma once

#include <QByteArray>
#include <QString>

#include "core/helpers/json.h"

namespace zarvo {

class ZatcaPrivateKey;
struct ZatcaPublicKey;

// What the back-end asks the certificate request to say (`csr_spec`).
struct CsrSpec {
    QString commonName;
    QString serialNumber;
    QString organizationIdentifier; // the seller's VAT registration number
    QString organizationName;
    QString organizationalUnitName;
    QString countryCode;
    QString address;
    QString businessCategory;
    QString invoiceTypeMap;
    QString environment;
    QString templateOid;
    QString curve;

    // Throws ZatcaFormatException "csr_spec is missing \"key\"" for the first
    // key (in table order) that is absent, not a text, or empty.
    [[nodiscard]] static CsrSpec fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;

    bool operator==(const CsrSpec&) const = default;
};

// The PKCS#10 request of the e-invoicing unit, signed with its own key.
class ZatcaCsr {
public:
    // PEM "CERTIFICATE REQUEST". Deterministic: the same key and CsrSpec always
    // give the same text. Throws ZatcaStateError for a curve other than
    // secp256k1, before anything is signed.
    [[nodiscard]] static QString build(const ZatcaPrivateKey& privateKey, const ZatcaPublicKey& publicKey,
                                       const CsrSpec& fields);

    // The DER of the first CERTIFICATE REQUEST block; throws
    // ZatcaFormatException "no CERTIFICATE REQUEST block in the CSR".
    [[nodiscard]] static QByteArray derOf(const QString& pem);
    // Lowercase hex SHA-256 of that DER.
    [[nodiscard]] static QString sha256Of(const QString& pem);
};

} // namespace zarvo
