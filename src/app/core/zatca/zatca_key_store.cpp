#include "core/zatca/zatca_key_store.h"

namespace zarvo {

namespace {

QString escapePart(const QString& part)
{
    QString escaped = part;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
    escaped.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return escaped;
}

} // namespace

QString ZatcaKeyStore::activeName(const QString& tenantId, const QString& environment,
                                  const std::optional<QString>& deviceCode)
{
    QString name = QStringLiteral("zatca.key.") + escapePart(tenantId) + QLatin1Char('.') + escapePart(environment);
    if (deviceCode) {
        QString code = escapePart(*deviceCode);
        // Otherwise unit (t, e, "next") would be the pending slot of (t, e).
        if (code == QLatin1String("next")) {
            code = QStringLiteral("%6Eext");
        }
        name += QLatin1Char('.') + code;
    }
    return name;
}

QString ZatcaKeyStore::pendingName(const QString& tenantId, const QString& environment,
                                   const std::optional<QString>& deviceCode)
{
    return activeName(tenantId, environment, deviceCode) + QStringLiteral(".next");
}

QCoro::Task<std::optional<QString>> ZatcaKeyStore::read(QString tenantId, QString environment,
                                                        std::optional<QString> deviceCode) const
{
    co_return co_await m_vault.read(activeName(tenantId, environment, deviceCode));
}

QCoro::Task<std::optional<QString>> ZatcaKeyStore::readPending(QString tenantId, QString environment,
                                                               std::optional<QString> deviceCode) const
{
    co_return co_await m_vault.read(pendingName(tenantId, environment, deviceCode));
}

QCoro::Task<void> ZatcaKeyStore::write(QString tenantId, QString environment, std::optional<QString> deviceCode,
                                       QString keyText) const
{
    co_await m_vault.write(activeName(tenantId, environment, deviceCode), std::move(keyText));
}

QCoro::Task<void> ZatcaKeyStore::writePending(QString tenantId, QString environment,
                                              std::optional<QString> deviceCode, QString keyText) const
{
    co_await m_vault.write(pendingName(tenantId, environment, deviceCode), std::move(keyText));
}

QCoro::Task<void> ZatcaKeyStore::remove(QString tenantId, QString environment,
                                        std::optional<QString> deviceCode) const
{
    co_await m_vault.remove(activeName(tenantId, environment, deviceCode));
}

QCoro::Task<void> ZatcaKeyStore::removePending(QString tenantId, QString environment,
                                               std::optional<QString> deviceCode) const
{
    co_await m_vault.remove(pendingName(tenantId, environment, deviceCode));
}

QCoro::Task<void> ZatcaKeyStore::promotePending(QString tenantId, QString environment,
                                                std::optional<QString> deviceCode) const
{
    const std::optional<QString> pending = co_await m_vault.read(pendingName(tenantId, environment, deviceCode));
    if (!pending) {
        co_return;
    }
    co_await m_vault.write(activeName(tenantId, environment, deviceCode), *pending);
    co_await m_vault.remove(pendingName(tenantId, environment, deviceCode));
}

} // namespace zarvo
