/*
 * Turns printable ASCII text into a Code 128 barcode and paints it. code128Values picks symbol
 * values, moving between code set B (one character per symbol) and C (two digits per symbol), and
 * ends with the check symbol. code128Modules calls it, adds the stop and flattens the symbols into
 * bar and space widths, which paintCode128 scales to a box. Empty text or a character outside 32
 * to 126 gives nullopt from both encoding steps.
 */
#include "features/till_sessions/view/code128.h"

#include <QPainter>
#include <array>

namespace zarvo {

namespace {

// Bar, space, bar, space, bar, space widths of symbols 0–105; 106 is the
// stop (seven elements).
constexpr std::array<const char*, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

// isDigit() also accepts decimal digits of other scripts, so the limit of 128 keeps the run to
// 0-9.
int digitRun(const QString& text, qsizetype from)
{
    int run = 0;
    while (from + run < text.size() && text.at(from + run).isDigit() && text.at(from + run).unicode() < 128) {
        ++run;
    }
    return run;
}

} // namespace

// "12345" gives 104 (start B), 17 for "1", 99 (to C), 23, 45, then the check 568 % 103 = 53.
std::optional<QVector<int>> code128Values(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            return std::nullopt;
        }
    }
    QVector<int> values;
    const int leading = digitRun(text, 0);
    // An odd run opens in B: one digit there, then pairs.
    bool inC = leading >= 4 && leading % 2 == 0;
    values << (inC ? kStartC : kStartB);
    qsizetype i = 0;
    while (i < text.size()) {
        if (inC) {
            if (digitRun(text, i) >= 2) {
                values << (text.at(i).digitValue() * 10 + text.at(i + 1).digitValue());
                i += 2;
                continue;
            }
            // Fewer than two digits are left here, so the run test below fails and this character
            // goes out in B.
            values << kCodeB;
            inC = false;
        }
        const int run = digitRun(text, i);
        // Pairs pay for the switch from four digits on.
        if (run >= 4) {
            // Sending one digit in B first leaves an even run, so C ends with no digit over.
            if (run % 2 == 1) {
                values << (text.at(i).unicode() - 32);
                ++i;
            }
            values << kCodeC;
            inC = true;
            continue;
        }
        values << (text.at(i).unicode() - 32);
        ++i;
    }
    // The start symbol counts once, and each later value is weighted by its position from 1.
    int check = values.first();
    for (qsizetype k = 1; k < values.size(); ++k) {
        check += values.at(k) * int(k);
    }
    values << check % 103;
    return values;
}

std::optional<QVector<int>> code128Modules(const QString& text)
{
    std::optional<QVector<int>> values = code128Values(text);
    if (!values) {
        return std::nullopt;
    }
    // The stop goes in after the check symbol and is not part of the sum.
    values->append(kStop);
    QVector<int> modules;
    for (const int value : *values) {
        for (const char* width = kPatterns[size_t(value)]; *width; ++width) {
            modules << (*width - '0');
        }
    }
    return modules;
}

void paintCode128(QPainter& painter, const QRectF& box, const QVector<int>& modules, const QColor& ink)
{
    int total = 0;
    for (const int width : modules) {
        total += width;
    }
    if (total == 0) {
        return;
    }
    const double module = box.width() / total;
    double x = box.left();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Symbols have six elements and the stop, coming last, has seven, so even indexes are bars
    // across the whole list.
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const double width = modules.at(i) * module;
        if (i % 2 == 0) {
            painter.drawRect(QRectF(x, box.top(), width, box.height()));
        }
        x += width;
    }
    painter.restore();
}

} // namespace zarvo
