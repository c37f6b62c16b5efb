#pragma once

// Waybills the back-end serves for printing, made by code: an A4 waybill of
// three pages in Arabic and Latin, A5 and Letter ones, an 80 mm roll of
// 226.77 × 410.5 pt, and the same roll with its page box only inside a
// compressed object stream (as rewriting tools leave it).

#include "support/backend/backend_store.h"

#include <QByteArray>
#include <QString>

namespace zarvo::test {

inline constexpr const char* kWaybillA4 = "print/waybill-a4.pdf";
inline constexpr const char* kWaybillA5 = "print/waybill-a5.pdf";
inline constexpr const char* kWaybillLetter = "print/waybill-letter.pdf";
inline constexpr const char* kWaybillRoll = "print/waybill-roll.pdf";
inline constexpr const char* kWaybillRollObjectStream = "print/waybill-roll-objstm.pdf";

// Sheets through the PDF writer with the bundled fonts (needs the GUI application).
[[nodiscard]] QByteArray waybillSheet(double widthPoints, double heightPoints, int pages, const QString& title);
[[nodiscard]] QByteArray waybillA4();
[[nodiscard]] QByteArray waybillA5();
[[nodiscard]] QByteArray waybillLetter();
// Written by hand, so the box is exactly 0 0 226.77 410.5.
[[nodiscard]] QByteArray waybillRoll();
// The same page, its objects in a Flate object stream and a cross-reference stream.
[[nodiscard]] QByteArray waybillRollInObjectStream();

// All five under /media/print/.
void addWaybillMedia(devbackend::BackendStore& store);

} // namespace zarvo::test
