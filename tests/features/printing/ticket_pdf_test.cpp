// The order ticket and the test page as PDF, read back by independent tools:
// page width by roll, height growing with the items, only the bundled fonts
// and those embedded, Arabic labels at the right of their values and each
// Arabic phrase legible in logical order, the QR code read back from the
// rendered page; and the page size the printer is handed, from our PDFs and
// from other tools' rewrites of them.

#include "core/pdf/pdf_page_box.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "features/printing/view/thermal_print_service.h"

#include "support/printing/pdf_tools.h"
#include "support/printing/waybill_media.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::pdf::keep;

// Builds tickets and test pages, saves them and checks what outside PDF tools read from them, then
// checks the page format derived from a document's bytes. ticket() gives matching content in two
// languages, while lettersOf() and linesInReadingOrder() bring extracted text into a form that can
// be compared. Tests that need tools are skipped without them. Sizes are in points, 72 to the inch
// of 25.4 mm, so 80 mm is about 226.77.
constexpr double kMm = 72.0 / 25.4;
const QString kQr = QStringLiteral("AQtaYXJ2byBEZXNrAg8zMDAwMDAwMDAwMDAwMDMDFDIwMjYtMDEtMDFUMDk6MDA6MDBaBAUxMTUuMA==");

// Two tickets in one language differ only in the number of items, so a difference in page height
// comes from the items alone. Each item carries one option.
ThermalReceiptData ticket(bool arabic, int items)
{
    ThermalReceiptData data;
    data.isRtl = arabic;
    data.header = arabic ? QStringLiteral("متجر زارفو") : QStringLiteral("Zarvo Store");
    data.title = arabic ? QStringLiteral("#طلب-1042") : QStringLiteral("#ORD-1042");
    data.subtitle = arabic ? QStringLiteral("اليوم 9:00 ص") : QStringLiteral("Today 9:00 AM");
    data.rows = arabic ? std::vector<std::pair<QString, QString>>{{QStringLiteral("العميل"), QStringLiteral("أحمد سالم")},
                                                                  {QStringLiteral("الوجهة"), QStringLiteral("الفرع الرئيسي")}}
                       : std::vector<std::pair<QString, QString>>{{QStringLiteral("Customer"), QStringLiteral("Ahmed Salem")},
                                                                  {QStringLiteral("Destination"), QStringLiteral("Main branch")}};
    data.itemsTitle = arabic ? QStringLiteral("العناصر") : QStringLiteral("Items");
    for (int i = 0; i < items; ++i) {
        data.items.push_back({i + 1, arabic ? QStringLiteral("شاي بالنعناع") : QStringLiteral("Mint tea"),
                              {arabic ? QStringLiteral("إضافة: سكر") : QStringLiteral("Add: sugar")}});
    }
    data.qrData = kQr;
    data.qrCaption = arabic ? QStringLiteral("للسائق: امسح الرمز لاستلام الطلب") : QStringLiteral("Driver: scan to pick up");
    data.footer = arabic ? QStringLiteral("نسخة السائق — لا تسلم للعميل")
                         : QStringLiteral("Driver copy — do not hand to the customer");
    return data;
}

// Letters and digits only, compatibility forms folded.
QString lettersOf(const QString& text)
{
    QString out;
    // logical() runs first because extracted Arabic may hold joining forms, while the expected
    // phrases use plain letters. With both sides filtered, "#ORD-1042" becomes "ORD1042", and
    // spaces, dashes or line breaks cannot cause a mismatch.
    for (const QChar c : test::pdf::logical(text)) {
        if (c.isLetterOrNumber()) {
            out += c;
        }
    }
    return out;
}

// Each line of the page, its words (glyphs, for Arabic) read from the start
// side of the script: from the right in Arabic.
QStringList linesInReadingOrder(std::vector<test::pdf::Word> words, bool rightToLeft)
{
    std::map<int, std::vector<test::pdf::Word>> lines;
    for (const test::pdf::Word& word : words) {
        // Words share a line when the bottoms of their boxes round to the same whole point: 100.2
        // and 100.4 both go to 100. The map is ordered by key, so the lines come out by vertical
        // position.
        lines[int(std::lround(word.box.bottom()))].push_back(word);
    }
    QStringList out;
    for (auto& [y, line] : lines) {
        std::sort(line.begin(), line.end(), [rightToLeft](const test::pdf::Word& a, const test::pdf::Word& b) {
            return rightToLeft ? a.box.center().x() > b.box.center().x() : a.box.center().x() < b.box.center().x();
        });
        QString text;
        // Joined without spaces, since an Arabic entry may be a single glyph. lettersOf would drop
        // the spaces anyway.
        for (const test::pdf::Word& word : line) {
            text += word.text;
        }
        out << lettersOf(text);
    }
    return out;
}

// The page width expected for a roll, which need not match the number in its name: mm58 gives 57
// mm, about 161.6 points, and mm72 gives 80 mm.
struct Roll {
    RollWidth width;
    double points;
};

TEST(TicketPdf, EveryRollWidthInBothLanguagesReadsBack)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdfinfo", "pdffonts", "pdftotext", "pdftoppm", "zbarimg");
    for (const Roll roll : {Roll{RollWidth::mm58, 57 * kMm}, Roll{RollWidth::mm72, 80 * kMm}, Roll{RollWidth::mm80, 80 * kMm}}) {
        for (const bool arabic : {false, true}) {
            // Three widths in two languages make six cases. The name keeps their files apart and
            // marks a failure in the trace.
            const QString name = QStringLiteral("ticket-") + RollWidths::wire(roll.width) + (arabic ? "-ar" : "-en");
            SCOPED_TRACE(name.toStdString());
            const QString few = keep(name, ThermalPrintService::buildReceiptPdf(ticket(arabic, 1), roll.width));
            const QString many = keep(name + "-many", ThermalPrintService::buildReceiptPdf(ticket(arabic, 6), roll.width));
            const test::pdf::Info page = test::pdf::info(few);
            EXPECT_EQ(page.pages, 1);
            // The writer rounds its boxes to whole points.
            EXPECT_NEAR(page.width, roll.points, 0.5);
            // Five more items must add more than 100 points, over 20 each. This is a lower bound,
            // so modest changes of spacing do not break it.
            EXPECT_GT(test::pdf::info(many).height, page.height + 5 * 20);

            for (const test::pdf::Font& font : test::pdf::fonts(few)) {
                EXPECT_TRUE(font.name.startsWith("Poppins") || font.name.startsWith("Almarai")) << font.name.toStdString();
                // A font that is not embedded would be replaced by one of the reader's own, so the
                // right name alone is not enough.
                EXPECT_TRUE(font.embedded) << font.name.toStdString();
            }

            // Letters in logical order (a line break or a neutral mark that
            // the extractor moves around is not the document's fault).
            const QString raw = test::pdf::text(few);
            // Both forms are kept: the folded text for finding phrases, the raw text for the
            // joining forms that folding removes.
            const QString text = lettersOf(raw);
            // The heading goes in as "Items" and is expected as "ITEMS", because the ticket prints
            // it in capitals.
            const QStringList phrases = arabic ? QStringList{"متجر زارفو", "أحمد سالم", "الفرع الرئيسي", "شاي بالنعناع",
                                                             "نسخة السائق — لا تسلم للعميل", "للسائق: امسح الرمز لاستلام الطلب"}
                                               : QStringList{"Zarvo Store", "#ORD-1042", "Ahmed Salem", "Mint tea", "ITEMS",
                                                             "Driver copy — do not hand to the customer"};
            for (const QString& phrase : phrases) {
                EXPECT_TRUE(text.contains(lettersOf(phrase))) << phrase.toStdString() << "\n" << raw.toStdString();
            }
            // The folded text would match unjoined letters just as well, so this looks in the raw
            // text for at least one character from U+FE70 to U+FEFF.
            if (arabic) {
                // Shaped: the glyphs are the letters' joining forms.
                EXPECT_TRUE(std::any_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF; }));
            }

            // Read in the script's direction, the row is the label, then the value:
            // the Arabic label stands right of its value.
            const QString row = arabic ? lettersOf("العميلأحمد سالم") : lettersOf("CustomerAhmed Salem");
            // contains() on a string list wants a whole equal entry, so label and value must share
            // one line with no other letters or digits on it.
            EXPECT_TRUE(linesInReadingOrder(test::pdf::words(few), arabic).contains(row));

            EXPECT_EQ(test::pdf::qrCodes(few), QStringList{kQr});
        }
    }
}

TEST(TicketPdf, ABareTicketHasItsTitleSubtitleDividerAndItemsHeading)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdftotext", "pdftoppm", "zbarimg");
    // Header, rows, items, footer and QR fields stay at their defaults, so the builder must cope
    // with all of them missing at once. Without QR data the page must show no code.
    ThermalReceiptData bare;
    bare.title = QStringLiteral("#SUB-5");
    bare.subtitle = QStringLiteral("Today 9:00 AM");
    bare.itemsTitle = QStringLiteral("Items");
    const QString path = keep("ticket-bare", ThermalPrintService::buildReceiptPdf(bare, RollWidth::mm80));
    const QString text = test::pdf::text(path);
    for (const char* part : {"#SUB-5", "Today 9:00 AM", "ITEMS"}) {
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    }
    EXPECT_TRUE(test::pdf::qrCodes(path).isEmpty());
}

TEST(TestPage, NamesThePrinterItsConnectionAndTheTime)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdfinfo", "pdftotext");
    const QDateTime at(QDate(2026, 3, 4), QTime(10, 5, 6));
    // The time is passed in, so no clock has to be set. The printer's switch is off, and the page
    // is built all the same.
    const QString path = keep("test-page", ThermalPrinterServiceImpl::testPage({"Counter roll", "roll", "system", false}, at));
    const test::pdf::Info page = test::pdf::info(path);
    EXPECT_NEAR(page.width, 80 * kMm, 0.5);
    // 120 mm is about 340 points.
    EXPECT_NEAR(page.height, 120 * kMm, 0.5);
    const QString text = test::pdf::text(path);
    for (const char* line : {"Test Print", "Printer: Counter roll", "Connection: system", "2026-03-04T10:05:06",
                             "If you see this, printing works!"}) {
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    }
}

// ---- the page size the printer is handed ----

struct Rewrite {
    const char* name;
    // Empty for the case that uses the bytes as they are.
    QString program;
    QStringList arguments; // {in} and {out} replaced
};

TEST(PrintFormat, ARollTakesItsDocumentsFirstPageBoxAlsoAfterRewrites)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdftocairo", "qpdf");
    const PrintPageFormat roll = PaperFormats::baseFormat(PaperFormat::receipt80mm);
    struct Source {
        const char* name;
        QByteArray pdf;
        double width;
        double height;
    };
    const QByteArray ticketPdf = ThermalPrintService::buildReceiptPdf(ticket(false, 3), RollWidth::mm80);
    // A ticket's height depends on its content, so it is measured by a tool instead of written
    // down like the 410.5 of the waybill rolls.
    const double ticketHeight = test::pdf::info(keep("format-ticket", ticketPdf)).height;
    const std::vector<Source> sources = {
        {"waybill-roll", test::waybillRoll(), 226.77, 410.5},
        {"waybill-roll-objstm", test::waybillRollInObjectStream(), 226.77, 410.5},
        {"ticket", ticketPdf, 227, ticketHeight},
    };
    // Object streams generated by qpdf hold objects in compressed form, where a plain search of
    // the bytes for /MediaBox finds nothing. The size must be found there too.
    const std::vector<Rewrite> rewrites = {
        {"as-written", {}, {}},
        {"pdftocairo", "pdftocairo", {"-pdf", "{in}", "{out}"}},
        {"qpdf-object-streams", "qpdf", {"--object-streams=generate", "{in}", "{out}"}},
    };
    for (const Source& source : sources) {
        for (const Rewrite& rewrite : rewrites) {
            SCOPED_TRACE(std::string(source.name) + " " + rewrite.name);
            const QString in = keep(QStringLiteral("format-") + source.name, source.pdf);
            QByteArray bytes = source.pdf;
            if (!rewrite.program.isEmpty()) {
                // chopped(4) takes off the ".pdf" ending, so a stem "format-ticket" becomes
                // "format-ticket-pdftocairo.pdf" and the input file is not overwritten.
                const QString out = in.chopped(4) + u'-' + QLatin1String(rewrite.name) + ".pdf";
                // A copy, because the placeholders are filled in anew for each source.
                QStringList arguments = rewrite.arguments;
                arguments.replaceInStrings("{in}", in);
                arguments.replaceInStrings("{out}", out);
                test::pdf::run(rewrite.program, arguments);
                QFile file(out);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                bytes = file.readAll();
            }
            const PrintPageFormat format = ThermalPrintService::printFormatFor(roll, bytes);
            // cairo writes whole points.
            EXPECT_NEAR(format.width, source.width, 0.5);
            // Rounding 226.77 to 227 is off by 0.23, but 410.5 moved to a whole point is off by
            // 0.5, which EXPECT_NEAR still accepts. A smaller tolerance would fail on such a file.
            EXPECT_NEAR(format.height, source.height, 0.5);
            // The document gives the size, while the left margin stays that of the base format.
            EXPECT_EQ(format.marginLeft, roll.marginLeft);
        }
    }
}

TEST(PrintFormat, SheetsStayAndBoxesThatSayNothingLeaveTheRollUnbounded)
{
    const PrintPageFormat roll = PaperFormats::baseFormat(PaperFormat::receipt80mm);
    const PrintPageFormat a4 = PaperFormats::baseFormat(PaperFormat::a4);
    // A sheet keeps its own size: the document that makes a roll 410.5 points long must leave A4
    // unchanged.
    EXPECT_EQ(ThermalPrintService::printFormatFor(a4, test::waybillRoll()), a4);
    struct Case {
        const char* name;
        QByteArray pdf;
    };
    // The box is absent, has height 0, has width 0 - 226 = -226, or refers to another object. None
    // of these throws; the roll is left without a fixed length.
    for (const Case& c : {Case{"no box", "%PDF-1.4\n1 0 obj << /Type /Page >> endobj"},
                          Case{"zero height", "%PDF-1.4\n/MediaBox [0 0 226 0]"},
                          Case{"negative width", "%PDF-1.4\n/MediaBox [226 0 0 300]"},
                          Case{"indirect box", "%PDF-1.4\n/MediaBox 9 0 R"}}) {
        EXPECT_TRUE(ThermalPrintService::printFormatFor(roll, c.pdf).isUnbounded()) << c.name;
    }
    // A malformed box differs from a missing one: 1.2.3 is not a number, so the call throws
    // instead of falling back to an unbounded roll.
    EXPECT_THROW((void)ThermalPrintService::printFormatFor(roll, "%PDF-1.4\n/MediaBox [0 0 1.2.3 400]"), PdfFormatError);
}

} // namespace
} // namespace zarvo
