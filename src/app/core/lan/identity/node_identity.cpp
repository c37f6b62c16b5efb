#include "core/lan/identity/node_identity.h"

#include "core/zatca/sha256.h"

namespace zarvo {

QString fingerprintOfDer(const QByteArray& der) { return QString::fromLatin1(sha256(der).toHex()); }

NodeIdentity NodeIdentity::of(const QByteArray& certificateDer, QString deviceId, qint64 locationId, QDateTime notAfter,
                              QDateTime notBefore, NodeRole role, QString tenantId)
{
    return NodeIdentity{std::move(tenantId), locationId,          std::move(deviceId),       role,
                        fingerprintOfDer(certificateDer), notBefore.toUTC(), notAfter.toUTC()};
}

QString NodeIdentity::toString() const
{
    return QStringLiteral("NodeIdentity(") + wireText(role) + QLatin1Char(' ') + deviceId + QStringLiteral(" tenant=") +
           tenantId + QStringLiteral(" loc=") + QString::number(locationId) + QStringLiteral(" fp=") +
           fingerprint.left(12) + QChar(0x2026) + QLatin1Char(')');
}

} // namespace zarvo
