#pragma once

#include "core/zatca/chain_position.h"
#include "core/zatca/fiscal_snapshot.h"
#include "core/zatca/ubl_invoice_builder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace zarvo::test {

// The authority's toolkit data folder, or none when it is not on this
// machine (the build's ZARVO_ZATCA_SDK_DIR, or the environment variable of
// the same name).
std::optional<QString> zatcaSdkDir();
QString zatcaSdkFile(const QString& relativePath);

// Continuous integration (CI=true) must run the checks against the
// authority's own tools: there a missing tool fails the test instead of
// skipping it.
bool underContinuousIntegration();

#define SKIP_OR_FAIL_WITHOUT(reason)                                                                                   \
    do {                                                                                                               \
        if (::zarvo::test::underContinuousIntegration()) {                                                             \
            GTEST_FAIL() << reason << "; required when CI=true";                                                       \
        }                                                                                                              \
        GTEST_SKIP() << reason;                                                                                        \
    } while (false)

#define SKIP_WITHOUT_ZATCA_SDK()                                                                                       \
    do {                                                                                                               \
        if (!::zarvo::test::zatcaSdkDir()) {                                                                           \
            SKIP_OR_FAIL_WITHOUT("the e-invoicing toolkit data (zatca-sdk) is not on this machine");                   \
        }                                                                                                              \
    } while (false)

// Debian's Saxon-HE, or the jar ZARVO_SAXON_JAR names; empty when absent.
QString saxonJar();
// The java arguments that run Saxon-HE with `arguments`: a short-lived JVM
// (the quick compiler alone, one garbage-collector thread), which takes
// about a third of the CPU time of the default for a rule set's run.
QStringList saxonCommand(const QStringList& arguments);

// What the authority's rule checks lack on this machine (the toolkit data or
// Saxon-HE), or nothing when both are here.
std::optional<QString> missingConformanceTool();

QString goldenFile(const QString& name);
QString readText(const QString& path);
void writeText(const QString& path, const QString& text);
void writeBytes(const QString& path, const QByteArray& bytes);

// Keeps a produced document under <build>/test-output/einvoicing/ and
// returns its path.
QString keepOutput(const QString& name, const QString& text);

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs an outside tool to completion (a hang guard, not a timing check).
ToolResult runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {});
// The system Python with its packages (python3-ecdsa), not a user shim.
QString systemPython();

// A sale with four lines in three VAT buckets (standard 15 % with a
// discount, escaped text and an Arabic name; zero-rated with VATEX-SA-35;
// exempt with VATEX-SA-29), paid in cash and by card.
FiscalSnapshot multiBucketSale();
// A return of one unit of the sale's first line.
FiscalSnapshot creditNoteSnapshot();
ZatcaSellerParty sampleSeller();
ChainPosition samplePosition(int64_t icv = 7);
// 10 March 2024, 15:45:30 at UTC+3.
QDateTime sampleIssuedAt();
ZatcaCreditNote sampleCreditNote();

// A consistent line: figures derived from quantity, unit price, discount
// (riyals, converted once as the till does) and rate with the money helpers.
FiscalLine pricedLine(const QString& name, int64_t quantity, double unitPrice, double discount, double rate,
                      VatClass vatClass = VatClass::standardClass());
// A consistent snapshot around the lines, paid in cash.
FiscalSnapshot snapshotOf(const QList<FiscalLine>& lines);
// A consistent snapshot of `count` standard lines, for bulk checks.
FiscalSnapshot saleWithLines(int count);

// The toolkit's test certificate text and its key as PEM.
QString sdkCertificateText();
QString sdkPrivateKeyPem();

} // namespace zarvo::test
