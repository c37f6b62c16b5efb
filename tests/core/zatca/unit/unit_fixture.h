#pragma once

// What the e-invoicing unit tests share: a real database file, a real
// keyring (the test session's), the virtual clock, device keys with
// certificates from the development back-end's CA, and the keeping and
// independent checking of signed sequences.

#include "core/components/database/app_database.h"
#include "core/platform/secure_storage.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_key_store.h"
#include "core/zatca/zatca_keys.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace zarvo::test {

inline constexpr auto kTenant = "demo";
inline constexpr auto kEnvironment = "simulation";
inline constexpr auto kDevice = "EGS-demo-1";
inline constexpr auto kUnitKey = "unit-demo";
inline constexpr auto kSellerVat = "399999999900003";

// A key pair with a certificate for it from the back-end's CA (Base64 DER).
struct DeviceKey {
    ZatcaKeyPair pair;
    QString certificate;
};
DeviceKey makeDeviceKey(const QString& commonName = QStringLiteral("EGS-demo-1"));

// The csr_spec JSON text a unit of the demo seller carries.
QString demoSpecJson(const QString& organizationIdentifier = QString::fromLatin1(kSellerVat));

class UnitTest : public ::testing::Test {
protected:
    UnitTest();
    ~UnitTest() override;

    AppDatabase& db() { return *m_db; }
    EgsUnitStore& units() { return *m_units; }
    DatabaseChainLedger& ledger() { return *m_ledger; }
    ZatcaSaleSigner& signer() { return *m_signer; }
    // Closes the database (its file stays) and opens it again.
    void reopen();
    [[nodiscard]] QString databasePath() const { return m_dir.filePath(QStringLiteral("db.sqlite")); }

    // An active unit row signing under `key`, with prefixes INV and CRN.
    qint64 seedActiveUnit(const DeviceKey& key, const QString& state = QStringLiteral("active"));
    void storeActiveKey(const DeviceKey& key);
    void storePendingKey(const DeviceKey& key);
    ZatcaUnit unitRow();
    void updateUnit(const ZatcaEgsCompanion& change);
    // Every stored document of the unit, in chain order.
    QList<SignedDocument> storedDocuments();

    template <class T>
    T run(QCoro::Task<T>&& task)
    {
        return waitFor(std::move(task));
    }

    // The keyring service this test's keys live under.
    QString keyringService;
    VirtualClock clock;
    TempDir m_dir;
    std::shared_ptr<SecureStoragePlugin> storage;
    ZatcaKeyStore keys;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<EgsUnitStore> m_units;
    std::unique_ptr<DatabaseChainLedger> m_ledger;
    std::unique_ptr<ZatcaSaleSigner> m_signer;

private:
    void open();
};

// Keeps the documents (in chain order) one file each under
// <build>/test-output/einvoicing/<sequence>/, and checks each independently
// of our code: the invoice hash (xsltproc, xmllint --c14n11, openssl), the
// signature (openssl, with the certificate's key), the previous-invoice hash
// chain, the UBL schema and both of the authority's rule sets (a missing
// toolkit or Saxon skips those two with a note, and fails under CI=true).
void keepAndVerifySequence(const QString& sequence, const QList<SignedDocument>& documents,
                           const QMap<QString, QString>& certificatesByFingerprint);

} // namespace zarvo::test
