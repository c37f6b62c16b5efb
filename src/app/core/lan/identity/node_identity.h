#pragma once

#include "core/lan/identity/node_role.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zarvo {

// The lower-case hexadecimal SHA-256 digest of a certificate's DER bytes (64
// characters): what `openssl x509 -fingerprint -sha256` prints, without the
// colons and in lower case.
[[nodiscard]] QString fingerprintOfDer(const QByteArray& der);

// The certificate identity under which this terminal is enrolled.
struct NodeIdentity {
    QString tenantId;
    qint64 locationId = 0;
    QString deviceId;
    NodeRole role = NodeRole::till;
    QString fingerprint;
    QDateTime notBefore; // UTC
    QDateTime notAfter;  // UTC

    // The fingerprint is computed from the certificate's DER bytes.
    [[nodiscard]] static NodeIdentity of(const QByteArray& certificateDer, QString deviceId, qint64 locationId,
                                         QDateTime notAfter, QDateTime notBefore, NodeRole role, QString tenantId);

    friend bool operator==(const NodeIdentity&, const NodeIdentity&) = default;
    // "NodeIdentity(master dev-1 tenant=acme loc=5 fp=0123456789ab…)".
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
