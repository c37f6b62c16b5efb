// File kinds, acceptance by allowed type, identities (SHA-256 as sha256sum
// computes it, or name and size) and stored-name display.

#include "core/helpers/file_intake.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Each table row goes through the helpers as plain text, with no file on disk. The three kind
// checks run on the same text, so a row also proves that the kinds it does not name stay false.
TEST(FileIntakeTest, KindsAndExtensions)
{
    // Only the part after the last dot counts, so "archive.tar.gz" gives "gz". A dot that starts
    // or ends the name gives no extension, nor does one in a folder's name. Surrounding blanks are
    // dropped and the result is lower case.
    const std::pair<const char*, const char*> extensions[] = {
        {"C:\\docs\\Invoice.PDF", "pdf"}, {"archive.tar.gz", "gz"}, {".env", ""}, {"notes.", ""},
        {"folder.old/readme", ""},        {"  report.CSV ", "csv"}};
    for (const auto& [in, out] : extensions) {
        EXPECT_EQ(fileExtensionOf(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    struct Kind {
        const char* text;
        bool text_;
        bool image;
        bool pdf;
    };
    // A kind is read from a MIME type, a bare extension or a file name, whatever the case.
    // Parameters after ";" are ignored, and "image/svg+xml" is an image but no text. A name
    // without an extension is of no kind.
    const Kind kinds[] = {
        {"image/svg+xml", false, true, false},
        {"photo.HEIC", false, true, false},
        {"application/pdf; charset=binary", false, false, true},
        {"csv", true, false, false},
        {"text/plain", true, false, false},
        {"PDF", false, false, true},
        {"scan.pdf", false, false, true},
        {"README", false, false, false},
    };
    for (const Kind& k : kinds) {
        const QString t = QString::fromUtf8(k.text);
        EXPECT_EQ(isTextFile(t), k.text_) << k.text;
        EXPECT_EQ(isImageFile(t), k.image) << k.text;
        EXPECT_EQ(isPdfFile(t), k.pdf) << k.text;
    }
    EXPECT_EQ(normaliseFileType(QStringLiteral(".PDF ")), QStringLiteral("pdf"));
}

TEST(FileIntakeTest, AllowedTypesAreCheckedBeforeAnythingIsRead)
{
    const QList<FileCandidate> files = {
        {std::nullopt, QStringLiteral("scan.pdf"), std::nullopt, 10},
        {std::nullopt, QStringLiteral("notes.txt"), std::nullopt, 20},
        {std::nullopt, QStringLiteral("logo.PNG"), std::nullopt, 30},
        // A rejected file is never opened, even when its path is unreadable.
        {std::nullopt, QStringLiteral("README"), QStringLiteral("/proc/self/mem"), 40},
    };
    // The allowed types are written unlike the names on purpose: ".PDF" must admit "scan.pdf" and
    // "png" must admit "logo.PNG".
    const IntakeResult result = test::waitFor(intakeFiles(files, {QStringLiteral(".PDF"), QStringLiteral("png")}));
    // Asserted rather than expected, since the lines below index into the list.
    ASSERT_EQ(result.accepted.size(), 2);
    EXPECT_EQ(result.accepted[0].file.name, QStringLiteral("scan.pdf"));
    EXPECT_EQ(result.accepted[0].identity, QStringLiteral("name:scan.pdf|size:10"));
    EXPECT_EQ(result.accepted[1].file.name, QStringLiteral("logo.PNG"));
    EXPECT_EQ(result.rejected, (QStringList{"notes.txt", "README"}));
    // An empty list of allowed types means no restriction: "notes.txt", rejected above, is now
    // accepted.
    const IntakeResult any = test::waitFor(intakeFiles(files.mid(0, 2), {}));
    EXPECT_EQ(any.accepted.size(), 2);
}

TEST(FileIntakeTest, IdentitiesMatchSha256sumOrFallBackToNameAndSize)
{
    QTemporaryDir dir;
    const QByteArray content = QByteArray("zarvo receipt ").repeated(100000); // about 1.4 MB: several chunks
    // The file closes as the lambda returns, which flushes it, so sha256sum and fileIdentity read
    // the whole content.
    auto write = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    const QString a = write(QStringLiteral("a.pdf"));
    const QString b = write(QStringLiteral("b.pdf"));
    QProcess sha;
    sha.start(QStringLiteral("sha256sum"), {a});
    ASSERT_TRUE(sha.waitForFinished());
    // sha256sum prints the digest, blanks, then the path; the first field is the digest.
    const QString expected = QString::fromLatin1(sha.readAllStandardOutput()).section(u' ', 0, 0);
    // 256 bits at four per hex digit make 64 characters; this stops an empty or failed output from
    // serving as the reference.
    ASSERT_EQ(expected.size(), 64);

    EXPECT_EQ(test::waitFor(fileIdentity(candidateFromPicked(a))), expected);
    // The same content elsewhere: the same identity, whatever the picker said.
    EXPECT_EQ(test::waitFor(fileIdentity({std::nullopt, QStringLiteral("b.pdf"), b, 1})), expected);
    // Over the limit: accepted unread, with the file system's size.
    EXPECT_EQ(test::waitFor(fileIdentity({std::nullopt, QStringLiteral("a.pdf"), a, 1}, 1000)),
              QStringLiteral("name:a.pdf|size:") + QString::number(content.size()));
    // Missing file or no path: name and size.
    EXPECT_EQ(test::waitFor(fileIdentity({std::nullopt, QStringLiteral("report.pdf"), dir.filePath("gone.pdf"), 20480})),
              QStringLiteral("name:report.pdf|size:20480"));
    EXPECT_EQ(test::waitFor(fileIdentity({std::nullopt, QStringLiteral("report.pdf"), std::nullopt, 20480})),
              QStringLiteral("name:report.pdf|size:20480"));
}

TEST(FileIntakeTest, StoredNamesLoseOnlyTheStoragePrefix)
{
    // Prefixes of eight and ten hex digits go, in either case, while the three of "abc_" are too
    // few. When nothing or only blanks would remain, the stored name is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"0a1b2c3d4e_invoice.pdf", "invoice.pdf"},
        {"ABCDEF12_invoice.pdf", "invoice.pdf"},
        {"abc_invoice.pdf", "abc_invoice.pdf"},
        {"0a1b2c3d_", "0a1b2c3d_"},
        {"0a1b2c3d_  ", "0a1b2c3d_  "},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(displayFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

} // namespace
} // namespace zarvo
