#pragma once

// Files for the file preview under /media/preview/, served without a token:
// a three-page PDF, a corrupt one, a small PNG and one whose header claims a
// huge picture, texts in UTF-8 and windows-1256 with their character sets,
// a redirect to plain http, a body over the text cap and one that announces
// no length and streams past it.

#include <QByteArray>
#include <QString>

namespace zarvo::devbackend {

class DevBackend;

struct PreviewMedia {
    static constexpr qint64 textCap = 5LL * 1024 * 1024;

    static inline const QString threePages = QStringLiteral("preview/three-pages.pdf");
    static inline const QString corruptPdf = QStringLiteral("preview/corrupt.pdf");
    static inline const QString picture = QStringLiteral("preview/picture.png");
    static inline const QString hugePicture = QStringLiteral("preview/huge-header.png");
    static inline const QString utf8Text = QStringLiteral("preview/notes-utf8.txt");
    static inline const QString arabicText = QStringLiteral("preview/notes-1256.txt");
    static inline const QString redirectToHttp = QStringLiteral("preview/moved.txt");
    static inline const QString oversizeText = QStringLiteral("preview/oversize.txt");
    static inline const QString streamedText = QStringLiteral("preview/streamed.txt");
    static inline const QString missing = QStringLiteral("preview/missing.txt");

    // The Arabic text that the windows-1256 file holds.
    static QString arabicNotes();

    // Stores the files and scripts the redirect and the streamed body (for
    // every request, until the faults are cleared).
    static void seed(DevBackend& backend);

    static QByteArray pdf(int pages);
    // A PNG of the given size (all pixels one colour; only the header is
    // right for sizes too large to hold).
    static QByteArray png(quint32 width, quint32 height, bool headerOnly = false);
};

} // namespace zarvo::devbackend
