#include "core/helpers/file_intake.h"

#include "core/zatca/sha256.h"
#include "core/helpers/worker_pools.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <openssl/crypto.h>
#include <qcoro/qcorofuture.h>

namespace zarvo {

namespace {

const QStringList kTextNames = {"txt", "csv", "log", "json", "xml", "md", "yaml", "yml"};
const QStringList kImageNames = {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "bmp", "tif", "tiff"};

bool isOfKind(const QString& text, const QString& mediaPrefix, const QStringList& names)
{
    const QString t = text.trimmed().toLower();
    return t.startsWith(mediaPrefix) || names.contains(t) || names.contains(fileExtensionOf(t));
}

// Reads in chunks so a large file never sits in memory whole. None when the
// file cannot be opened or read.
std::optional<QString> sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // OpenSSL's digest uses the CPU's SHA instructions: several times
    // faster than Qt's own on large files.
    Sha256Stream hash;
    constexpr qint64 kChunk = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            return std::nullopt;
        }
        hash.update(std::string_view(chunk.constData(), std::size_t(chunk.size())));
    }
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return QString::fromLatin1(hash.finish().toHex());
}

} // namespace

QString fileExtensionOf(const QString& pathOrName)
{
    const QString last = pathOrName.split(QRegularExpression(QStringLiteral("[/\\\\]"))).last().trimmed();
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0 || dot == last.size() - 1) {
        return {};
    }
    return last.mid(dot + 1).toLower();
}

bool isTextFile(const QString& typeOrName) { return isOfKind(typeOrName, QStringLiteral("text/"), kTextNames); }

bool isImageFile(const QString& typeOrName) { return isOfKind(typeOrName, QStringLiteral("image/"), kImageNames); }

bool isPdfFile(const QString& typeOrName)
{
    const QString t = typeOrName.trimmed().toLower();
    return t == QStringLiteral("pdf") || t.contains(QStringLiteral("application/pdf")) || fileExtensionOf(t) == u"pdf";
}

QString normaliseFileType(const QString& allowedType)
{
    QString t = allowedType.trimmed().toLower();
    if (t.startsWith(u'.')) {
        t.remove(0, 1);
    }
    return t;
}

FileCandidate candidateFromPicked(const QString& path)
{
    const QFileInfo info(path);
    return {std::nullopt, info.fileName(), path, info.size()};
}

QString nameSizeIdentity(const QString& name, qint64 size)
{
    return QStringLiteral("name:") + name + QStringLiteral("|size:") + QString::number(size);
}

QCoro::Task<QString> fileIdentity(FileCandidate candidate, qint64 maxBytes)
{
    if (!candidate.path || candidate.path->isEmpty()) {
        co_return nameSizeIdentity(candidate.name, candidate.size);
    }
    const QFileInfo info(*candidate.path);
    if (!info.exists() || !info.isFile()) {
        co_return nameSizeIdentity(candidate.name, candidate.size);
    }
    // The file system's size, not the picker's: it is what would be read.
    const qint64 size = info.size();
    if (size > maxBytes) {
        co_return nameSizeIdentity(candidate.name, size);
    }
    const QString path = *candidate.path;
    // OpenSSL keeps state per thread and frees it when the thread ends, but
    // a pool thread outlives OpenSSL's own clean-up at exit, and its state is
    // lost then: the digest's thread gives it back as soon as it is done.
    const std::optional<QString> digest = co_await QtConcurrent::run(&workers(Workers::files), [path] {
        std::optional<QString> hex = sha256Of(path);
        OPENSSL_thread_stop();
        return hex;
    });
    co_return digest ? *digest : nameSizeIdentity(candidate.name, size);
}

QCoro::Task<IntakeResult> intakeFiles(QList<FileCandidate> candidates, QStringList allowedTypes, qint64 maxBytes)
{
    const auto [accepted, rejected] = partitionByFileType<FileCandidate>(
        candidates, allowedTypes, [](const FileCandidate& c) { return c.name; });
    // Start every identity first so the reads overlap, then collect in order.
    std::vector<QCoro::Task<QString>> identities;
    identities.reserve(std::size_t(accepted.size()));
    for (const FileCandidate& file : accepted) {
        identities.push_back(fileIdentity(file, maxBytes));
    }
    IntakeResult result;
    for (qsizetype i = 0; i < accepted.size(); ++i) {
        result.accepted.append({accepted[i], co_await std::move(identities[std::size_t(i)])});
    }
    for (const FileCandidate& file : rejected) {
        result.rejected << file.name;
    }
    co_return result;
}

QString displayFileName(const QString& storedName)
{
    static const QRegularExpression prefix(QStringLiteral("^[0-9A-Fa-f]{8,}_"));
    QString rest = storedName;
    rest.remove(prefix);
    return rest.trimmed().isEmpty() ? storedName : rest;
}

} // namespace zarvo
