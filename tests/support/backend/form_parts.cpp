/*
 * Splits a multipart body into its parts by searching for the delimiter, copying each part's bytes
 * unchanged so binary files survive.
 */
#include "form_parts.h"

#include <QRegularExpression>

namespace zarvo::devbackend {

std::vector<FormPart> formPartList(const QByteArray& raw)
{
    std::vector<FormPart> out;
    const qsizetype firstEnd = raw.indexOf("\r\n");
    if (!raw.startsWith("--") || firstEnd < 0) {
        return out;
    }
    // The line break before a delimiter belongs to it, not to the part. With a first line of "--X"
    // the delimiter is "\r\n--X" and reading starts at offset 5.
    const QByteArray delimiter = "\r\n" + raw.left(firstEnd);
    qsizetype at = firstEnd + 2;
    static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
    static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
    static const QRegularExpression type(QStringLiteral("(?i)content-type:\\s*([^\\r\\n]*)"));
    while (at < raw.size()) {
        const qsizetype headersEnd = raw.indexOf("\r\n\r\n", at);
        if (headersEnd < 0) {
            break;
        }
        const QString headers = QString::fromUtf8(raw.mid(at, headersEnd - at));
        // A part without a closing delimiter is dropped; the parts before it are still returned.
        const qsizetype next = raw.indexOf(delimiter, headersEnd + 4);
        if (next < 0) {
            break;
        }
        FormPart part;
        part.bytes = raw.mid(headersEnd + 4, next - headersEnd - 4);
        const auto fileMatch = file.match(headers);
        // Presence of the file name decides, so a file field sent with an empty name still counts
        // as a file.
        part.isFile = fileMatch.hasMatch();
        part.fileName = fileMatch.captured(1);
        part.contentType = type.match(headers).captured(1).trimmed();
        // "name=" also ends "filename="; the part's own name comes first.
        if (const auto nameMatch = name.match(headers); nameMatch.hasMatch()) {
            part.name = nameMatch.captured(1);
            out.push_back(std::move(part));
        }
        at = next + delimiter.size();
        // Two dashes right after a delimiter mark the end of the form.
        if (raw.mid(at, 2) == "--") {
            break;
        }
        at += 2; // the line break after the delimiter
    }
    return out;
}

} // namespace zarvo::devbackend
