#pragma once

// The one way JSON from outside (an answer's body, a realtime frame, a
// stored copy of either) is parsed and its values read leniently. The
// decoders of each area (sync records, the session, the sale core, the
// e-invoicing unit) keep their own rules of what a field must be, and build
// them from these readers, so a hostile value is refused the same way
// everywhere:
//  - nesting deeper than kMaxDepth is refused before anything is built (a
//    deep document parses, but copying it recurses once per level);
//  - a number is an integer only when it is integral and fits in 64 bits
//    (18446744073709551615 and 1e30 are no integers, never wrapped or cast);
//  - a text is a number only when it is plain decimal digits with an
//    optional sign, point and exponent ("nan", "inf", "0x1A" are not).

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zarvo::json_reader {

inline constexpr int kMaxDepth = 128;

// The document in `text`, or a discarded value when it is malformed or
// nests deeper than kMaxDepth. Its cost grows with the text's length
// times the logarithm of an object's key count, however many keys an
// object has or repeats.
[[nodiscard]] Json parse(std::string_view text);
[[nodiscard]] Json parse(const QByteArray& bytes);
// Whether no object or list in `text` nests deeper than `maxDepth`
// (brackets inside strings do not count).
[[nodiscard]] bool withinDepth(std::string_view text, int maxDepth = kMaxDepth);

inline constexpr std::size_t kDroppedMember = std::numeric_limits<std::size_t>::max();

// Which value each member of an object of `count` members keeps, as parse()
// builds it: `places[i]` is the member whose value stands at member i's
// place, or kDroppedMember when i's key came before. A repeated key keeps
// its first place and takes its last value. The keys (`keyOf(i)`) are
// sorted once by `compare` (three-way, as std::string_view::compare)
// rather than each looked up among those before it, which grew with the
// square of the count: some n log n comparisons, whatever the keys.
template <class KeyOf, class Compare>
void memberPlaces(std::size_t count, const KeyOf& keyOf, const Compare& compare, std::vector<std::size_t>& places)
{
    places.resize(count);
    std::iota(places.begin(), places.end(), std::size_t(0));
    if (count < 2) {
        return;
    }
    std::vector<std::size_t> order(places);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int by = compare(keyOf(a), keyOf(b));
        return by != 0 ? by < 0 : a < b;
    });
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start + 1;
        while (end < count && compare(keyOf(order[start]), keyOf(order[end])) == 0) {
            ++end;
        }
        if (end - start > 1) {
            places[order[start]] = order[end - 1];
            for (std::size_t k = start + 1; k < end; ++k) {
                places[order[k]] = kDroppedMember;
            }
        }
        start = end;
    }
}

// A JSON text read in one pass straight from its characters (UTF-16, as the
// database hands a column over), with no document built: for the stored
// columns decoded on every session snapshot. It reads a text exactly as
// parse() would, or not at all: at anything parse() refuses (bad syntax,
// nesting past kMaxDepth), a number that does not fit a double, a surrogate
// half without its pair or a byte-order mark, the call answers false and the
// cursor stays failed; the caller then reads the text with parse(), which
// decides.
class TextCursor {
public:
    enum class Kind { text, number, object, list, flag, null, none };

    explicit TextCursor(QStringView text)
        : m_at(text.utf16()), m_end(text.utf16() + text.size())
    {
    }

    // The kind of the next value (blanks passed over); none at anything else.
    [[nodiscard]] Kind peek();
    [[nodiscard]] bool readText(QString& value);
    // As readText; `value` views the text itself unless it has escapes, then
    // `scratch`.
    [[nodiscard]] bool readText(QStringView& value, QString& scratch);
    [[nodiscard]] bool readFlag(bool& value);
    // A number; `whole` is its value when the document holds it as an integer
    // that fits in 64 signed bits (written with no point or exponent), else none.
    [[nodiscard]] bool readInteger(std::optional<qint64>& whole);
    [[nodiscard]] bool readNull();
    // The next value of any kind, checked and passed over; `raw` gets its
    // text (for parse(), when a rule needs the value as a document).
    [[nodiscard]] bool skipValue(QStringView* raw = nullptr);
    [[nodiscard]] bool enterObject();
    [[nodiscard]] bool enterList();
    // The next member's key, its colon passed; false at the object's end and
    // on a fault (failed() tells them apart). `key` lasts until the next call.
    [[nodiscard]] bool nextMember(QStringView& key);
    // Whether a further element follows; false at the list's end and on a fault.
    [[nodiscard]] bool nextElement();
    // Whether nothing but blanks is left (the text is whole only then).
    [[nodiscard]] bool atEnd();
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    bool fail();
    void skipBlanks();
    bool literal(const char16_t* word, qsizetype length);
    bool scanNumber();
    // Past the comma before a further member or element; false at `close`
    // (passed) and on a fault.
    bool nextIn(char16_t close);
    bool unitEscape(char16_t& unit);

    const char16_t* m_at;
    const char16_t* m_end;
    int m_depth = 0;
    // A value has just ended: a comma or a closing bracket comes next.
    bool m_afterValue = false;
    bool m_failed = false;
    QString m_keyScratch;
    QString m_skipScratch;
};

// `text` (whole surrogate pairs only, as TextCursor reads them) in UTF-8.
[[nodiscard]] std::string utf8Of(QStringView text);

// A JSON list of texts read straight from `text`, with no document built
// (the session's permission lists are read on every snapshot); none when
// `text` is anything else (other elements, bad escapes, trailing
// characters), which the caller then reads with parse().
[[nodiscard]] std::optional<QStringList> textList(QStringView text);

// Texts already read, kept by their characters, so that lists read again
// with mostly the same texts share them instead of each being made anew (the
// permission names of a session repeat across its tenants and its
// refreshes). Keeps at most kLimit texts and starts again past that.
class KnownTexts {
public:
    static constexpr size_t kLimit = 4096;
    // The kept text equal to `text`, kept now if it was not.
    [[nodiscard]] QString get(QStringView text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const noexcept { return qHash(text); }
    };
    struct Same {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_set<QString, Hash, Same> m_texts;
};

// textList(), each text taken from `known`.
[[nodiscard]] std::optional<QStringList> textList(QStringView text, KnownTexts& known);
// As above, a text equal to the one at its place in `alike` (the list this
// text replaces, which mostly differs by a few texts) taken from it unlooked.
[[nodiscard]] std::optional<QStringList> textList(QStringView text, KnownTexts& known, const QStringList& alike);

// The value under `key`; nullptr when `object` is no object or lacks it.
[[nodiscard]] const Json* find(const Json& object, const char* key);
// As find, and nullptr for an explicit null too.
[[nodiscard]] const Json* present(const Json& object, const char* key);
// The text form (jsonAsText: a string without quotes, anything else as its
// compact JSON) of the value under `key`; none when it is absent or null.
[[nodiscard]] std::optional<QString> textOf(const Json& object, const char* key);

// A JSON number as an integer: a JSON integer that fits in 64 signed bits,
// or an integral real strictly inside that range; none for anything else.
// A real of -2^63 is refused: the parser makes it of texts below the range
// too ("-9223372036854775809"), so it cannot be told from them.
[[nodiscard]] std::optional<qint64> integralOf(const Json& value);
// A finite number (a JSON number of any kind); none for anything else.
[[nodiscard]] std::optional<double> finiteOf(const Json& value);
// A text read as a finite decimal number ("12", " -3.5 ", "1e3"); none for
// "nan", "inf", hexadecimal, blanks or anything else.
[[nodiscard]] std::optional<double> numberOfText(const QString& text);
// A text read as a whole decimal that fits in 64 signed bits; none otherwise.
[[nodiscard]] std::optional<qint64> integerOfText(const QString& text);
// `value` rounded half away from zero, when the result fits; none otherwise
// (a result of -2^63 included, as for integralOf).
[[nodiscard]] std::optional<qint64> roundedOf(double value);
// `value` truncated toward zero, when the result fits; none otherwise
// (a result of -2^63 included, as for integralOf).
[[nodiscard]] std::optional<qint64> truncatedOf(double value);

// A number, or a numeric text, as a finite number; none otherwise.
[[nodiscard]] std::optional<double> lenientNumber(const Json& value);
// A number, or a numeric text, as a whole number: an integer as it stands
// (a whole text digit for digit, past the 2^53 a double holds exactly), any
// other finite number rounded half away from zero; none for anything else or
// a result that does not fit in 64 signed bits.
[[nodiscard]] std::optional<qint64> lenientInteger(const Json& value);
// An integer as integralOf reads it, or a text of one as integerOfText reads
// it; none for anything else (a real, even an integral one, included).
[[nodiscard]] std::optional<qint64> integerOrText(const Json& value);
// A flag the lenient way: a boolean as it is, a number true unless it is 0,
// a text true only when it is "true"; none for anything else.
[[nodiscard]] std::optional<bool> lenientFlag(const Json& value);

// The wire's one money rule, for every decoder that reads an amount: riyals
// as a JSON number or as a decimal text ("12", "12.5", " -3.50 ", and
// "1,234.50" with commas between groups of three), at most kMaxWireRiyals
// either way, rounded half away from zero to halalas as the decimal reads
// (halalasOf). None for anything else: "nan", "inf", hexadecimal, blanks,
// stray commas, a flag, an object, or an amount past the limit, which no
// till holds and whose halalas a double no longer tells apart.
inline constexpr double kMaxWireRiyals = 1e12;
[[nodiscard]] std::optional<Halalas> amountOf(const Json& value);
[[nodiscard]] std::optional<Halalas> amountOfText(const QString& text);

// The text of a JSON number as the wire prints it ("12", "12.5", "12.0").
[[nodiscard]] QString numberText(const Json& number);

} // namespace zarvo::json_reader
