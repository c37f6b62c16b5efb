/*
 * Reads JSON in two ways and turns loosely typed values into checked ones. One way builds a whole
 * document: the nesting is measured first, then a SAX handler gathers the values into a Json,
 * which is a discarded value on failure. The other walks UTF-16 text in place through a
 * TextCursor; its calls share one position, depth, failure flag and after-a-value flag, so a
 * container once entered must be run to its end before the one around it goes on. The remaining
 * helpers look up members and convert numbers, flags and amounts, giving none where a value does
 * not fit.
 */
#include "core/helpers/json_reader.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/money/money.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// MSVC does not define __SSE2__ for x64, where SSE2 is part of the base instruction set, so _M_X64
// is tested too.
#define ZARVO_JSON_SSE2 1
#endif

namespace zarvo::json_reader {

namespace {

// 2^63: the first double above every qint64.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Strictly inside: a double of -2^63 is as much every integer down to
// 2^63 + 1024 below zero, which do not fit.
bool fitsInt64(double whole) { return whole > -kTwoTo63 && whole < kTwoTo63; }

// Digits, an optional sign, at most one point, an optional exponent.
bool isDecimalText(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    int digits = 0;
    // isDigit also accepts digits of other scripts; the bound of 128 keeps this to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and a lone sign do
    // not.
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        int exponent = 0;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == n;
}

} // namespace

// Only counts brackets outside texts and does not match them up; malformed text is left to the
// parser. With maxDepth 2, "[[1]]" passes and "[[[" stops at the third bracket.
bool withinDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // An escape covers just one character, so in "a\\" the second backslash is used up
                // and the quote after it ends the text.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth) {
                return false;
            }
            break;
        case ']':
        case '}':
            // A stray closer can take this below zero, which gains nothing: the parser run
            // afterwards stops at that closer.
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

namespace {

// Builds the document nlohmann's own parser builds, but an object's members
// are gathered first and moved into it at its end. An object keeps its
// members in a vector of pairs with a const key, which cannot move: each
// time the library's parser grew an object, every member before was copied
// deep, nested objects and lists included (a quarter of a bootstrap page's
// parse). A repeated key keeps its first place and takes the last value, as
// there; repeats are found by memberPlaces, since the object's own lookup
// searches its members one by one.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
    bool string(string_t& value) { return add(Json(std::move(value))); }
    bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(true); }
    bool key(string_t& key)
    {
        // Kept on the open object until its value is complete; for a nested value that is after
        // the inner container has been closed.
        m_open.back().key = std::move(key);
        return true;
    }
    bool end_object()
    {
        // Taken off the stack before the finished object is added, so that add() puts it into the
        // parent and not into itself.
        Open done = std::move(m_open.back());
        m_open.pop_back();
        auto& gathered = done.members;
        // For each gathered member, m_places gets the index of the member whose value it takes, or
        // kDroppedMember. For {"a":1,"b":2,"a":3} that is 2, 1, dropped, which gives
        // {"a":3,"b":2}. The keys are seen through views, so they may be moved out only after this
        // call.
        memberPlaces(
            gathered.size(), [&gathered](std::size_t i) -> std::string_view { return gathered[i].first; },
            [](std::string_view a, std::string_view b) { return a.compare(b); }, m_places);
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(size_t(std::count_if(m_places.begin(), m_places.end(),
                                             [](std::size_t place) { return place != kDroppedMember; })));
        // Appended, not assigned by key: the object's own lookup by key is
        // a linear search.
        for (std::size_t i = 0; i < gathered.size(); ++i) {
            if (m_places[i] != kDroppedMember) {
                // The key comes from the first occurrence and the value from the last, which may
                // sit further on in the list.
                members.emplace_back(std::move(gathered[i].first), std::move(gathered[m_places[i]].second));
            }
        }
        return add(std::move(object));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array()
    {
        Open done = std::move(m_open.back());
        m_open.pop_back();
        Json list(Json::value_t::array);
        list.get_ref<Json::array_t&>() = std::move(done.items);
        return add(std::move(list));
    }
    // Returning false makes sax_parse report failure, so malformed text ends in a discarded value
    // and not in an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // Moves the root out, so it is good for one call, after the parse has succeeded.
    Json take() { return std::move(m_root); }

private:
    // One container whose end has not been reached. An object fills key and members, a list fills
    // items.
    struct Open {
        bool isObject = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    bool open(bool isObject)
    {
        m_open.push_back(Open{isObject, {}, {}, {}});
        return true;
    }
    // Puts a finished value where it belongs: into the innermost open container, or into the root
    // when none is open.
    bool add(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
        } else if (Open& top = m_open.back(); top.isObject) {
            // The key is moved away here; key() sets it anew before the next member's value
            // arrives.
            top.members.emplace_back(std::move(top.key), std::move(value));
        } else {
            top.items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> m_open;
    // Kept between objects so that its storage can be used again.
    std::vector<std::size_t> m_places;
    Json m_root;
};

} // namespace

// Does not throw on malformed text: the caller has to test the result with is_discarded().
Json parse(std::string_view text)
{
    // Comes before the parse, so text nested too deeply is refused before anything is built from
    // it.
    if (!withinDepth(text)) {
        return Json(Json::value_t::discarded);
    }
    DocumentBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        return Json(Json::value_t::discarded);
    }
    return builder.take();
}

Json parse(const QByteArray& bytes) { return parse(std::string_view(bytes.constData(), size_t(bytes.size()))); }

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHighHalf(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowHalf(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The value of one hexadecimal digit in either case, or -1 for any other unit.
int hexValue(char16_t u)
{
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Whether a unit ends a text's plain run: its closing quote, an escape, a
// control character, or a surrogate half (checked as a pair).
constexpr bool endsPlainRun(char16_t c) { return c == u'"' || c == u'\\' || c < 0x20 || (c & 0xF800) == 0xD800; }

// The first unit from `at` that ends a plain run, or `end`. Texts are most
// of a stored column: eight units are looked at a time.
const char16_t* plainRunEnd(const char16_t* at, const char16_t* end)
{
#ifdef ZARVO_JSON_SSE2
    const __m128i quote = _mm_set1_epi16(0x22);
    const __m128i backslash = _mm_set1_epi16(0x5C);
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i zero = _mm_setzero_si128();
    const __m128i halfMask = _mm_set1_epi16(short(0xF800));
    const __m128i half = _mm_set1_epi16(short(0xD800));
    // A load takes eight whole units, so it must not start with fewer left; the loop at the end
    // handles the rest.
    while (end - at >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Below 0x20 exactly when 0x20 - unit, saturated, is not zero.
        const __m128i control = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(space, units), zero), _mm_set1_epi16(-1));
        // Masking with 0xF800 keeps the top five bits, which are 0xD800 for the whole range 0xD800
        // to 0xDFFF, so one comparison finds both kinds of surrogate half.
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                                           _mm_or_si128(control, _mm_cmpeq_epi16(_mm_and_si128(units, halfMask), half)));
        if (const unsigned bits = unsigned(_mm_movemask_epi8(found))) {
            // The mask has one bit per byte, so two per unit. A quote in the fourth unit sets bits
            // 6 and 7: six trailing zeros, halved, give offset 3.
            return at + std::countr_zero(bits) / 2;
        }
        at += 8;
    }
#endif
    // Handles the last seven units or fewer, or the whole run where SSE2 is not available.
    while (at != end && !endsPlainRun(*at)) {
        ++at;
    }
    return at;
}

} // namespace

// Failure sticks: once the flag is set, peek() answers none and the readers and nextIn() refuse.
// Returning false lets callers leave with "return fail()".
bool TextCursor::fail()
{
    m_failed = true;
    return false;
}

void TextCursor::skipBlanks()
{
    while (m_at != m_end && isBlank(*m_at)) {
        ++m_at;
    }
}

// Moves past blanks but not into the value. It goes by the first unit alone, so a flag or null
// still has to be spelled out in full when it is read.
TextCursor::Kind TextCursor::peek()
{
    skipBlanks();
    if (m_failed || m_at == m_end) {
        return Kind::none;
    }
    switch (*m_at) {
    case u'"': return Kind::text;
    case u'{': return Kind::object;
    case u'[': return Kind::list;
    case u't':
    case u'f': return Kind::flag;
    case u'n': return Kind::null;
    default: return *m_at == u'-' || isDigit(*m_at) ? Kind::number : Kind::none;
    }
}

bool TextCursor::unitEscape(char16_t& unit)
{
    if (m_end - m_at < 4) {
        return fail();
    }
    unit = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = hexValue(*m_at++);
        if (digit < 0) {
            return fail();
        }
        // Builds the unit digit by digit: "00e9" runs through 0, 0, 14 and 14 * 16 + 9 = 233,
        // which is 0xE9.
        unit = char16_t(unit * 16 + digit);
    }
    return true;
}

// The view points into the source text when nothing had to be decoded, and into `scratch`
// otherwise. It is therefore good only while the source lives and `scratch` is left unchanged.
bool TextCursor::readText(QStringView& value, QString& scratch)
{
    skipBlanks();
    if (m_failed || m_at == m_end || *m_at != u'"') {
        return fail();
    }
    const char16_t* start = ++m_at;
    m_at = plainRunEnd(m_at, m_end);
    // The common case, a text that is one plain run up to its quote: nothing is copied.
    if (m_at != m_end && *m_at == u'"') {
        value = QStringView(start, m_at - start);
        ++m_at;
        m_afterValue = true;
        return true;
    }
    // Something needs decoding or checking, so the text is rebuilt in scratch, starting with the
    // plain run already passed. A surrogate pair written as it is also leads here.
    scratch.resize(0);
    scratch.append(QStringView(start, m_at - start));
    for (;;) {
        if (m_at == m_end) {
            return fail();
        }
        const char16_t c = *m_at++;
        if (c == u'"') {
            break;
        }
        // Control characters must be written as escapes, and a low half is valid only right after
        // a high one, which the branch below consumes together with it.
        if (c < 0x20 || isLowHalf(c)) {
            return fail();
        }
        if (isHighHalf(c)) {
            // Written as it is, a pair must follow at once.
            if (m_at == m_end || !isLowHalf(*m_at)) {
                return fail();
            }
            scratch.append(QChar(c));
            scratch.append(QChar(*m_at++));
            continue;
        }
        if (c != u'\\') {
            scratch.append(QChar(c));
            continue;
        }
        if (m_at == m_end) {
            return fail();
        }
        switch (*m_at++) {
        case u'"': scratch.append(u'"'); break;
        case u'\\': scratch.append(u'\\'); break;
        case u'/': scratch.append(u'/'); break;
        case u'b': scratch.append(u'\b'); break;
        case u'f': scratch.append(u'\f'); break;
        case u'n': scratch.append(u'\n'); break;
        case u'r': scratch.append(u'\r'); break;
        case u't': scratch.append(u'\t'); break;
        case u'u': {
            char16_t unit = 0;
            if (!unitEscape(unit) || isLowHalf(unit)) {
                return fail();
            }
            scratch.append(QChar(unit));
            if (isHighHalf(unit)) {
                // Escaped halves pair up, as the full parser demands.
                char16_t low = 0;
                if (m_end - m_at < 2 || m_at[0] != u'\\' || m_at[1] != u'u') {
                    return fail();
                }
                m_at += 2;
                if (!unitEscape(low) || !isLowHalf(low)) {
                    return fail();
                }
                scratch.append(QChar(low));
            }
            break;
        }
        default:
            return fail();
        }
    }
    value = scratch;
    m_afterValue = true;
    return true;
}

// Uses `value` itself as the scratch, so a text with escapes is decoded straight into it.
bool TextCursor::readText(QString& value)
{
    QStringView view;
    if (!readText(view, value)) {
        return false;
    }
    // Equal pointers mean the view already lies in `value`. Otherwise it lies in the source and
    // must be copied, or the result would depend on the source staying alive.
    if (static_cast<const void*>(view.utf16()) != static_cast<const void*>(value.utf16())) {
        value = view.toString();
    }
    return true;
}

// Does not look at what follows the word: in "truex" the x is refused by the next nextIn() or
// atEnd().
bool TextCursor::literal(const char16_t* word, qsizetype length)
{
    if (m_end - m_at < length) {
        return fail();
    }
    for (qsizetype k = 0; k < length; ++k) {
        if (m_at[k] != word[k]) {
            return fail();
        }
    }
    m_at += length;
    m_afterValue = true;
    return true;
}

bool TextCursor::readFlag(bool& value)
{
    switch (peek()) {
    case Kind::flag:
        value = *m_at == u't';
        return value ? literal(u"true", 4) : literal(u"false", 5);
    default:
        return fail();
    }
}

bool TextCursor::readNull() { return peek() == Kind::null ? literal(u"null", 4) : fail(); }

// Follows JSON's number grammar and leaves the cursor right after the number. The caller keeps the
// start if it wants the digits.
bool TextCursor::scanNumber()
{
    const char16_t* start = m_at;
    bool real = false;
    if (m_at != m_end && *m_at == u'-') {
        ++m_at;
    }
    // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is refused as a
    // missing comma or as text after the end.
    if (m_at != m_end && *m_at == u'0') {
        ++m_at;
    } else if (m_at != m_end && isDigit(*m_at)) {
        while (m_at != m_end && isDigit(*m_at)) {
            ++m_at;
        }
    } else {
        return fail();
    }
    if (m_at != m_end && *m_at == u'.') {
        ++m_at;
        real = true;
        if (m_at == m_end || !isDigit(*m_at)) {
            return fail();
        }
        while (m_at != m_end && isDigit(*m_at)) {
            ++m_at;
        }
    }
    if (m_at != m_end && (*m_at == u'e' || *m_at == u'E')) {
        ++m_at;
        real = true;
        if (m_at != m_end && (*m_at == u'+' || *m_at == u'-')) {
            ++m_at;
        }
        if (m_at == m_end || !isDigit(*m_at)) {
            return fail();
        }
        while (m_at != m_end && isDigit(*m_at)) {
            ++m_at;
        }
    }
    // Long integers become reals in the document; a real must stay finite
    // (the full parser refuses the whole text otherwise), and one out of a
    // double's reach either way is left to it.
    const qsizetype length = m_at - start;
    // An integer of at most 18 characters always fits a qint64, so it needs no conversion to be
    // accepted.
    if (real || length > 18) {
        char digits[64];
        if (length >= qsizetype(sizeof digits)) {
            return fail();
        }
        for (qsizetype k = 0; k < length; ++k) {
            // Only ASCII signs, digits, points and exponent letters got this far, so narrowing to
            // char loses nothing.
            digits[k] = char(start[k]);
        }
        double number = 0;
        const auto [end, error] = std::from_chars(digits, digits + length, number);
        // from_chars reports an error for 1e400, which is beyond a double, and for a number too
        // small for one.
        if (error != std::errc() || end != digits + length || !std::isfinite(number)) {
            return fail();
        }
    }
    m_afterValue = true;
    return true;
}

// The return value says whether a number was read, `whole` whether it is an integer that fits. For
// 12.0 the result is true with `whole` empty, and the cursor has moved past it.
bool TextCursor::readInteger(std::optional<qint64>& whole)
{
    if (peek() != Kind::number) {
        return fail();
    }
    const char16_t* start = m_at;
    if (!scanNumber()) {
        return false;
    }
    whole.reset();
    const qsizetype length = m_at - start;
    char digits[24];
    // The longest qint64, -9223372036854775808, has 20 characters, so a number too long for the
    // buffer cannot fit.
    if (length >= qsizetype(sizeof digits)) {
        return true;
    }
    for (qsizetype k = 0; k < length; ++k) {
        if (start[k] == u'.' || start[k] == u'e' || start[k] == u'E') {
            return true;
        }
        digits[k] = char(start[k]);
    }
    qint64 number = 0;
    const auto [end, error] = std::from_chars(digits, digits + length, number);
    // 9223372036854775808 is one too many: from_chars reports it as out of range and `whole` stays
    // empty.
    if (error == std::errc() && end == digits + length) {
        whole = number;
    }
    return true;
}

bool TextCursor::enterObject()
{
    // The depth is raised only once the kind matches, and nextIn() lowers it at the closing
    // bracket. The limit also bounds the recursion in skipValue().
    if (peek() != Kind::object || ++m_depth > kMaxDepth) {
        return fail();
    }
    ++m_at;
    // No value stands before the first member, so nextIn() must not ask for a comma yet.
    m_afterValue = false;
    return true;
}

bool TextCursor::enterList()
{
    if (peek() != Kind::list || ++m_depth > kMaxDepth) {
        return fail();
    }
    ++m_at;
    m_afterValue = false;
    return true;
}

// Moves to the next entry or over the closing bracket. False means either the end or a failure,
// and only m_failed tells them apart. After true the caller must read or skip the entry: that is
// also what refuses "[1,]" and "[,1]", where no value begins at the cursor.
bool TextCursor::nextIn(char16_t close)
{
    skipBlanks();
    if (m_failed || m_at == m_end) {
        return fail();
    }
    if (*m_at == close) {
        ++m_at;
        --m_depth;
        // The container just closed is itself a value in the one around it, so a comma or a closer
        // must come next there.
        m_afterValue = true;
        return false;
    }
    if (m_afterValue) {
        if (*m_at != u',') {
            return fail();
        }
        ++m_at;
        m_afterValue = false;
    }
    return true;
}

// The key may be a view into m_keyScratch, which later keys overwrite, those of nested objects
// included. Use or copy it before reading on.
bool TextCursor::nextMember(QStringView& key)
{
    if (!nextIn(u'}') || !readText(key, m_keyScratch)) {
        return false;
    }
    skipBlanks();
    if (m_at == m_end || *m_at != u':') {
        return fail();
    }
    ++m_at;
    // readText() marked the key as a finished value; the mark is taken back because the member's
    // value is still to come.
    m_afterValue = false;
    return true;
}

bool TextCursor::nextElement() { return nextIn(u']'); }

// Checks the value as it passes over it. `raw`, if given, receives the value's source text without
// blanks around it, so it can be read later by a cursor of its own.
bool TextCursor::skipValue(QStringView* raw)
{
    const Kind kind = peek();
    // Taken after peek(), which has moved past the blanks in front.
    const char16_t* start = m_at;
    bool read = false;
    switch (kind) {
    case Kind::text: {
        QStringView ignored;
        // A scratch of its own, so that skipping a text value leaves the view of the current
        // member's key intact.
        read = readText(ignored, m_skipScratch);
        break;
    }
    case Kind::number: read = scanNumber(); break;
    case Kind::flag: {
        bool ignored = false;
        read = readFlag(ignored);
        break;
    }
    case Kind::null: read = readNull(); break;
    case Kind::object: {
        QStringView key;
        if (!enterObject()) {
            return false;
        }
        while (nextMember(key)) {
            if (!skipValue()) {
                return false;
            }
        }
        // The loop stops at the closing brace and on a failure alike; the flag tells which it was.
        read = !m_failed;
        break;
    }
    case Kind::list:
        if (!enterList()) {
            return false;
        }
        while (nextElement()) {
            if (!skipValue()) {
                return false;
            }
        }
        read = !m_failed;
        break;
    case Kind::none: return fail();
    }
    if (read && raw) {
        *raw = QStringView(start, m_at - start);
    }
    return read;
}

// To be asked after the outermost value has been read: without it, "[1] 2" would pass as a list.
bool TextCursor::atEnd()
{
    skipBlanks();
    return !m_failed && m_at == m_end;
}

std::string utf8Of(QStringView text)
{
    std::string bytes;
    // Exact for ASCII; other characters take more bytes and let the string grow.
    bytes.reserve(size_t(text.size()));
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at != end) {
        char32_t c = *at++;
        if (c < 0x80) {
            bytes.push_back(char(c));
            continue;
        }
        if (c < 0x800) {
            // Two bytes: U+00E9 gives C3 here and A9 from the shared last line.
            bytes.push_back(char(0xC0 | (c >> 6)));
        } else {
            if (isHighHalf(char16_t(c)) && at != end && isLowHalf(*at)) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98
                // 80.
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*at++) - 0xDC00);
                bytes.push_back(char(0xF0 | (c >> 18)));
                bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            } else {
                bytes.push_back(char(0xE0 | (c >> 12)));
            }
            bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        bytes.push_back(char(0x80 | (c & 0x3F)));
    }
    return bytes;
}

// Hands out one shared string for equal texts, so a repeated text is stored once. The lookup works
// on the view, and a string is made only for a text not yet known.
QString KnownTexts::get(QStringView text)
{
    if (const auto it = m_texts.find(text); it != m_texts.end()) {
        return *it;
    }
    // Emptied as a whole when full, which keeps its size bounded. Strings already handed out stay
    // valid, since QString counts its references.
    if (m_texts.size() >= kLimit) {
        m_texts.clear();
    }
    return *m_texts.insert(text.toString()).first;
}

namespace {
// Reads a JSON list of texts and nothing else: one element of another kind, such as null, gives
// none for the whole list.
std::optional<QStringList> readTextList(QStringView text, KnownTexts* known, const QStringList* alike = nullptr)
{
    TextCursor cursor(text);
    if (!cursor.enterList()) {
        return std::nullopt;
    }
    QStringList list;
    // Two quotes to an element at least: grown once, not element by element.
    list.reserve(qsizetype(std::count(text.utf16(), text.utf16() + text.size(), u'"') / 2));
    QString scratch;
    while (cursor.nextElement()) {
        QStringView element;
        if (cursor.peek() != TextCursor::Kind::text || !cursor.readText(element, scratch)) {
            return std::nullopt;
        }
        const qsizetype at = list.size();
        // Compares with the element at the same place in `alike` and shares its string if equal.
        // With alike x, y and the list x, z, y, only x is shared; z and the second y are looked up
        // or copied.
        if (alike && at < alike->size() && alike->at(at) == element) {
            list.append(alike->at(at));
        } else {
            list.append(known ? known->get(element) : element.toString());
        }
    }
    // The loop also ends on a failure; atEnd() is false then, so half a list is never returned.
    return cursor.atEnd() ? std::optional<QStringList>(std::move(list)) : std::nullopt;
}
} // namespace

std::optional<QStringList> textList(QStringView text) { return readTextList(text, nullptr); }

std::optional<QStringList> textList(QStringView text, KnownTexts& known) { return readTextList(text, &known); }

std::optional<QStringList> textList(QStringView text, KnownTexts& known, const QStringList& alike)
{
    return readTextList(text, &known, &alike);
}

// The pointer leads into `object` and holds only while that lives unchanged. A member that is null
// is still found; present() treats it as missing.
const Json* find(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json* present(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<QString> textOf(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    return value ? std::optional<QString>(jsonAsText(*value)) : std::nullopt;
}

std::optional<qint64> integralOf(const Json& value)
{
    // Tested first because is_number_integer() is also true for unsigned numbers, and one above
    // the qint64 range would come out negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(number))
                                                                       : std::nullopt;
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 5.0 gives 5, while 5.5 and 1e19 give none. The range must be checked before the cast,
        // which is undefined for a double that does not fit.
        if (std::isfinite(number) && std::trunc(number) == number && fitsInt64(number)) {
            return qint64(number);
        }
    }
    return std::nullopt;
}

std::optional<double> finiteOf(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<double> numberOfText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!isDecimalText(trimmed)) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Whole numbers only: " 42 " gives 42, "42.0" gives none.
std::optional<qint64> integerOfText(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<qint64> roundedOf(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The range is checked on the
    // rounded value, which is the one converted.
    const double rounded = std::round(value);
    return fitsInt64(rounded) ? std::optional<qint64>(qint64(rounded)) : std::nullopt;
}

std::optional<qint64> truncatedOf(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Drops the fraction toward zero: -2.7 becomes -2.
    const double whole = std::trunc(value);
    return fitsInt64(whole) ? std::optional<qint64>(qint64(whole)) : std::nullopt;
}

std::optional<double> lenientNumber(const Json& value)
{
    if (value.is_number()) {
        return finiteOf(value);
    }
    if (value.is_string()) {
        return numberOfText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

// A number stored as a real gives none here, even 5.0; lenientInteger() takes those.
std::optional<qint64> integerOrText(const Json& value)
{
    if (value.is_number_integer()) {
        return integralOf(value);
    }
    if (value.is_string()) {
        return integerOfText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

// Exact readings come first, since a double cannot hold every large integer: "9007199254740993"
// would come back as 9007199254740992. Only what is left is rounded, so 12.6 and "12.6" both give
// 13.
std::optional<qint64> lenientInteger(const Json& value)
{
    if (const std::optional<qint64> whole = integerOrText(value)) {
        return whole;
    }
    if (const std::optional<qint64> whole = integralOf(value)) {
        return whole;
    }
    const std::optional<double> number = lenientNumber(value);
    return number ? roundedOf(*number) : std::nullopt;
}

std::optional<bool> lenientFlag(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0;
    }
    if (value.is_string()) {
        // Any other text is false and not none: "1" and "TRUE" are both false.
        return value.get_ref<const std::string&>() == "true";
    }
    return std::nullopt;
}

namespace {

std::optional<Halalas> amountOfRiyals(std::optional<double> riyals)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well. The limit holds for negative amounts too.
    if (!riyals || !(std::abs(*riyals) <= kMaxWireRiyals)) {
        return std::nullopt;
    }
    return halalasOf(*riyals);
}

// "1,234.50": commas only between groups of three whole digits.
bool groupedText(QStringView text)
{
    qsizetype at = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    const qsizetype point = text.indexOf(u'.');
    const qsizetype end = point < 0 ? text.size() : point;
    qsizetype digits = 0;
    bool grouped = false;
    for (; at < end; ++at) {
        if (text[at] == u',') {
            // The first group may have one to three digits, later ones exactly three: "1234,567"
            // fails at its comma, with four digits counted.
            if (digits == 0 || (grouped ? digits != 3 : digits > 3)) {
                return false;
            }
            grouped = true;
            digits = 0;
        } else if (text[at].isDigit()) {
            ++digits;
        } else {
            return false;
        }
    }
    // The last group has no comma after it, so it is checked here: "12,34" fails with two digits.
    return !grouped || digits == 3;
}

} // namespace

std::optional<Halalas> amountOfText(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.contains(u',')) {
        // Checked before the commas are removed; otherwise "12,50" would be read as 1250.
        if (!groupedText(plain)) {
            return std::nullopt;
        }
        plain.remove(u',');
    }
    return amountOfRiyals(numberOfText(plain));
}

std::optional<Halalas> amountOf(const Json& value)
{
    if (value.is_string()) {
        return amountOfText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return value.is_number() ? amountOfRiyals(finiteOf(value)) : std::nullopt;
}

// Expects a number. Integers keep to their own types, since a detour through double would change
// digits above 2^53.
QString numberText(const Json& number)
{
    if (number.is_number_unsigned()) {
        return QString::number(number.get<quint64>());
    }
    if (number.is_number_integer()) {
        return QString::number(number.get<qint64>());
    }
    return shortestText(number.get<double>());
}

} // namespace zarvo::json_reader
