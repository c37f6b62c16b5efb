#include "zatca_fixtures.h"

#include "core/helpers/money/money.h"
#include "support/test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>

namespace zarvo::test {

bool underContinuousIntegration() { return qEnvironmentVariable("CI") == u"true"; }

std::optional<QString> zatcaSdkDir()
{
    QString dir = qEnvironmentVariable("ZARVO_ZATCA_SDK_DIR");
    if (dir.isEmpty()) {
        dir = QStringLiteral(ZARVO_ZATCA_SDK_DIR);
    }
    if (dir.isEmpty() || !QFileInfo::exists(QDir(dir).filePath(QStringLiteral("README.md")))) {
        return std::nullopt;
    }
    return dir;
}

QString zatcaSdkFile(const QString& relativePath)
{
    return QDir(zatcaSdkDir().value_or(QString())).filePath(relativePath);
}

QString saxonJar()
{
    QStringList candidates = {QStringLiteral("/usr/share/java/Saxon-HE.jar"), QStringLiteral("/usr/share/java/saxon9he.jar")};
    if (qEnvironmentVariableIsSet("ZARVO_SAXON_JAR")) {
        candidates = {qEnvironmentVariable("ZARVO_SAXON_JAR")};
    }
    for (const QString& path : std::as_const(candidates)) {
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

QStringList saxonCommand(const QStringList& arguments)
{
    return QStringList{QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"),
                       QStringLiteral("-jar"), saxonJar()} +
           arguments;
}

std::optional<QString> missingConformanceTool()
{
    if (!zatcaSdkDir()) {
        return QStringLiteral("the e-invoicing toolkit data (zatca-sdk) is not on this machine");
    }
    if (saxonJar().isEmpty()) {
        return QStringLiteral("Saxon-HE is not installed");
    }
    return std::nullopt;
}

QString goldenFile(const QString& name)
{
    return QDir(sourceDir()).filePath(QStringLiteral(ZARVO_ZATCA_GOLDEN_DIR "/") + name);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(bytes);
}

void writeText(const QString& path, const QString& text)
{
    writeBytes(path, text.toUtf8());
}

QString keepOutput(const QString& name, const QString& text)
{
    const QString path = QDir(outputDir(QStringLiteral("einvoicing"))).filePath(name);
    writeText(path, text);
    return path;
}

ToolResult runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "could not start " << program.toStdString();
        return {};
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(240000)) {
        process.kill();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    return ToolResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      process.readAllStandardOutput(), process.readAllStandardError()};
}

QString systemPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStringLiteral("python3");
}

FiscalLine pricedLine(const QString& name, int64_t quantity, double unitPrice, double discount, double rate,
                      VatClass vatClass)
{
    FiscalLine line;
    line.name = name;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.subtotal = halalasOf(double(quantity) * unitPrice);
    line.discount = halalasOf(discount);
    line.net = line.subtotal - line.discount;
    line.vatRate = rate;
    line.vatAmount = vatHalalas(line.net, rate);
    line.lineTotal = line.net + line.vatAmount;
    line.vatClass = std::move(vatClass);
    return line;
}

FiscalSnapshot snapshotOf(const QList<FiscalLine>& lines)
{
    FiscalSnapshot snapshot;
    snapshot.lines = lines;
    for (const FiscalLine& line : lines) {
        snapshot.subtotal += line.subtotal;
        snapshot.discount += line.discount;
    }
    snapshot.vat = FiscalSnapshotValidator::bucketedTax(lines);
    snapshot.total = snapshot.subtotal - snapshot.discount + snapshot.vat;
    snapshot.tenders = {FiscalTender{QStringLiteral("Cash"), snapshot.total, TenderSettlement::paid}};
    snapshot.sellerName = QStringLiteral("شركة زارفو للتجارة | Zarvo Trading Co.");
    snapshot.sellerVat = QStringLiteral("399999999900003");
    return snapshot;
}

FiscalSnapshot multiBucketSale()
{
    FiscalSnapshot snapshot = snapshotOf({
        pricedLine(QStringLiteral("قهوة عربية"), 2, 10.00, 2.00, 15),
        pricedLine(QStringLiteral("Tea & <Biscuits>"), 3, 4.35, 0, 15),
        pricedLine(QStringLiteral("دواء Panadol 500mg"), 1, 12.50, 0, 0,
                   VatClass{VatCategory::zeroRated, QStringLiteral("VATEX-SA-35"), std::nullopt}),
        pricedLine(QStringLiteral("Card top-up fee"), 1, 5.00, 0, 0,
                   VatClass{VatCategory::exempt, QStringLiteral("VATEX-SA-29"), std::nullopt}),
    });
    snapshot.tenders = {
        FiscalTender{QStringLiteral("Cash"), Halalas(2000), TenderSettlement::paid},
        FiscalTender{QStringLiteral("Mada card"), snapshot.total - Halalas(2000), TenderSettlement::paid},
    };
    return snapshot;
}

FiscalSnapshot creditNoteSnapshot()
{
    return snapshotOf({pricedLine(QStringLiteral("قهوة عربية"), 1, 10.00, 0, 15)});
}

ZatcaSellerParty sampleSeller()
{
    ZatcaAddress address;
    address.buildingNumber = QStringLiteral("1234");
    address.city = QStringLiteral("Riyadh");
    address.postalCode = QStringLiteral("12345");
    return ZatcaSellerParty{QStringLiteral("1010010000"), address};
}

ChainPosition samplePosition(int64_t icv)
{
    return ChainPosition{QStringLiteral("unit-1"),
                         1,
                         icv,
                         QString::fromLatin1(kInitialPreviousInvoiceHash),
                         QStringLiteral("INV-") + QString::number(icv),
                         QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be")};
}

QDateTime sampleIssuedAt()
{
    return QDateTime(QDate(2024, 3, 10), QTime(15, 45, 30), QTimeZone(3 * 3600));
}

ZatcaCreditNote sampleCreditNote()
{
    return ZatcaCreditNote{QStringLiteral("INV-7"), QStringLiteral("Damaged & returned <box>")};
}

FiscalSnapshot saleWithLines(int count)
{
    QList<FiscalLine> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.append(pricedLine(QStringLiteral("Item %1 صنف").arg(i + 1), 1 + i % 4, 3.25 + (i % 17) * 1.1,
                                i % 5 == 0 ? 0.50 : 0.0, 15));
    }
    return snapshotOf(lines);
}

QString sdkCertificateText()
{
    return readText(zatcaSdkFile(QStringLiteral("Certificates/cert.pem")));
}

QString sdkPrivateKeyPem()
{
    // The toolkit ships the SEC1 key as bare Base64; give it its armour.
    const QString body = readText(zatcaSdkFile(QStringLiteral("Certificates/ec-secp256k1-priv-key.pem"))).trimmed();
    return QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n") + body + QStringLiteral("\n-----END EC PRIVATE KEY-----");
}

} // namespace zarvo::test
