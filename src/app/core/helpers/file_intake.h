#pragma once

// Recognising a file's kind from its name or media type, accepting picked
// files by allowed type, giving each accepted file a stable identity, and
// showing a stored attachment's name without its storage prefix.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace zarvo {

struct FileCandidate {
    std::optional<QByteArray> bytes;
    QString name;
    std::optional<QString> path;
    qint64 size = 0;
};

struct IntakeResult {
    struct Accepted {
        FileCandidate file;
        QString identity;
    };
    QList<Accepted> accepted;
    QStringList rejected;
};

[[nodiscard]] QString fileExtensionOf(const QString& pathOrName);
[[nodiscard]] bool isTextFile(const QString& typeOrName);
[[nodiscard]] bool isImageFile(const QString& typeOrName);
[[nodiscard]] bool isPdfFile(const QString& typeOrName);
[[nodiscard]] QString normaliseFileType(const QString& allowedType);

template <class T>
std::pair<QList<T>, QList<T>> partitionByFileType(const QList<T>& items, const QStringList& allowedTypes,
                                                  const std::function<QString(const T&)>& nameOf)
{
    QStringList allowed;
    for (const QString& type : allowedTypes) {
        allowed << normaliseFileType(type);
    }
    QList<T> accepted;
    QList<T> rejected;
    for (const T& item : items) {
        if (allowed.isEmpty()) {
            accepted << item;
            continue;
        }
        const QString extension = fileExtensionOf(nameOf(item));
        (!extension.isEmpty() && allowed.contains(extension) ? accepted : rejected) << item;
    }
    return {accepted, rejected};
}

// A picked file: no bytes, its name, path and size.
[[nodiscard]] FileCandidate candidateFromPicked(const QString& path);

// Files above this are accepted without being read.
inline constexpr qint64 kDefaultIdentityMaxBytes = 256LL * 1024 * 1024;

// The lower-case hexadecimal SHA-256 of the file at the candidate's path,
// read in chunks on a worker thread; "name:<name>|size:<size>" when there is
// no path, the file cannot be read, or it is larger than `maxBytes` (the
// size is then the file system's).
[[nodiscard]] QCoro::Task<QString> fileIdentity(FileCandidate candidate,
                                                qint64 maxBytes = kDefaultIdentityMaxBytes);
// The name-and-size identity.
[[nodiscard]] QString nameSizeIdentity(const QString& name, qint64 size);

// Accepts the candidates of the allowed types (checked before anything is
// opened) with their identities, in input order; names the rejected ones.
[[nodiscard]] QCoro::Task<IntakeResult> intakeFiles(QList<FileCandidate> candidates, QStringList allowedTypes,
                                                    qint64 maxBytes = kDefaultIdentityMaxBytes);

// A stored file name without the storage's hexadecimal prefix.
[[nodiscard]] QString displayFileName(const QString& storedName);

} // namespace zarvo
