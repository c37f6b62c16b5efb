#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zarvo::devbackend {

// One part of a multipart form as the back-end reads it.
struct FormPart {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray bytes;
    bool isFile = false;
};

// The parts of a multipart form body, in order (a name may repeat, as
// "documents[]" does). The delimiter is the body's first line.
[[nodiscard]] std::vector<FormPart> formPartList(const QByteArray& raw);

} // namespace zarvo::devbackend
