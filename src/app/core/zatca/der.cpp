/*
 * Builds DER encodings as byte arrays from the inside out and takes them apart again as views. The
 * writers prepare their content and hand it to tlv, which puts the tag and the shortest length in
 * front, so nesting means passing finished encodings to sequence, set or context. For reading,
 * Reader steps through sibling elements, and going one level down means reading an element's
 * content with a new Reader, as children does. Elements point into the input instead of copying
 * it, so the buffer must outlive them.
 */
#include "core/zatca/der.h"

#include "core/zatca/zatca_errors.h"

#include <QStringList>

namespace zarvo::der {

namespace {

[[noreturn]] void malformed(const char* what)
{
    throw ZatcaFormatException(QStringLiteral("malformed DER: ") + QLatin1String(what));
}

void appendLength(QByteArray& out, qsizetype length)
{
    if (length < 0x80) {
        out += char(length);
        return;
    }
    // Long form: the first byte is 0x80 plus the number of length bytes, then the length follows,
    // high byte first. A length of 300 is written as 82 01 2C.
    QByteArray bytes;
    for (qsizetype n = length; n > 0; n >>= 8) {
        bytes.prepend(char(n & 0xFF));
    }
    out += char(0x80 | bytes.size());
    out += bytes;
}

void appendBase128(QByteArray& out, uint64_t value)
{
    // Built from the lowest seven bits upwards. The last byte keeps its top bit clear to end the
    // value, and those before it have it set: 840 is 6 * 128 + 72, so it becomes 86 48.
    QByteArray bytes;
    bytes.prepend(char(value & 0x7F));
    for (value >>= 7; value > 0; value >>= 7) {
        bytes.prepend(char(0x80 | (value & 0x7F)));
    }
    out += bytes;
}

QByteArray concatenated(std::initializer_list<QByteArray> items)
{
    QByteArray content;
    for (const QByteArray& item : items) {
        content += item;
    }
    return content;
}

} // namespace

QByteArray tlv(uint8_t tag, QByteArrayView content)
{
    QByteArray out;
    // Room for the tag and a length of up to five bytes.
    out.reserve(content.size() + 6);
    out += char(tag);
    appendLength(out, content.size());
    out += content;
    return out;
}

QByteArray sequence(std::initializer_list<QByteArray> items)
{
    return tlv(tag::sequence, concatenated(items));
}

QByteArray set(std::initializer_list<QByteArray> items)
{
    return tlv(tag::set, concatenated(items));
}

QByteArray unsignedInteger(QByteArrayView bigEndian)
{
    qsizetype start = 0;
    // The last byte is kept even when it is zero, so 00 00 stays a valid 00. Empty input skips the
    // loop and becomes a zero below.
    while (start < bigEndian.size() - 1 && bigEndian[start] == 0) {
        ++start;
    }
    QByteArray content = bigEndian.sliced(start).toByteArray();
    if (content.isEmpty()) {
        content = QByteArray(1, '\0');
    }
    if (uint8_t(content[0]) & 0x80) {
        // A leading 1 bit would read as negative.
        content.prepend('\0');
    }
    return tlv(tag::integer, content);
}

QByteArray smallInteger(int64_t value)
{
    // Writes all eight bytes first, then drops a leading byte for as long as the next one still
    // shows the same sign: 128 ends as 00 80, -128 as 80.
    QByteArray content;
    for (int i = 7; i >= 0; --i) {
        content += char((value >> (i * 8)) & 0xFF);
    }
    // Strip redundant sign bytes.
    while (content.size() > 1 &&
           ((uint8_t(content[0]) == 0x00 && !(uint8_t(content[1]) & 0x80)) ||
            (uint8_t(content[0]) == 0xFF && (uint8_t(content[1]) & 0x80)))) {
        content.remove(0, 1);
    }
    return tlv(tag::integer, content);
}

QByteArray oid(const char* dotted)
{
    const QStringList parts = QString::fromLatin1(dotted).split(QLatin1Char('.'));
    QByteArray content;
    // The first two arcs share one value, first * 40 + second, so 1.3 is stored as 43. oidText
    // splits it again.
    appendBase128(content, parts[0].toULongLong() * 40 + parts[1].toULongLong());
    for (qsizetype i = 2; i < parts.size(); ++i) {
        appendBase128(content, parts[i].toULongLong());
    }
    return tlv(tag::oid, content);
}

QByteArray octetString(QByteArrayView bytes)
{
    return tlv(tag::octetString, bytes);
}

QByteArray bitString(QByteArrayView bytes)
{
    // This leading byte is the count of unused bits, which bitStringBytes checks and strips.
    QByteArray content(1, '\0');
    content += bytes;
    return tlv(tag::bitString, content);
}

QByteArray utf8String(const QString& text)
{
    return tlv(tag::utf8String, text.toUtf8());
}

QByteArray printableString(const QString& text)
{
    return tlv(tag::printableString, text.toLatin1());
}

QByteArray context(int number, QByteArrayView content)
{
    // 0xA0 is the context-specific class with the constructed bit, so [3] gives A3. The number has
    // to stay below 31 to fit the low five bits without reading as a high tag.
    return tlv(uint8_t(0xA0 | number), content);
}

// Checks the bounds before each read and leaves the position just after the element. After a throw
// the position may already have moved, so the reader cannot simply retry.
Element Reader::next()
{
    const qsizetype start = m_pos;
    if (m_pos >= m_data.size()) {
        malformed("unexpected end");
    }
    const uint8_t tagByte = uint8_t(m_data[m_pos++]);
    if ((tagByte & 0x1F) == 0x1F) {
        malformed("high tag numbers are not supported");
    }
    if (m_pos >= m_data.size()) {
        malformed("missing length");
    }
    const uint8_t first = uint8_t(m_data[m_pos++]);
    qsizetype length = 0;
    if (first < 0x80) {
        length = first;
    } else {
        const int count = first & 0x7F;
        if (count == 0) {
            malformed("indefinite length");
        }
        // Four bytes keep the length below 4 GiB, so the shifts below cannot overflow a 64-bit
        // qsizetype.
        if (count > 4) {
            malformed("length too large");
        }
        if (m_data.size() - m_pos < count) {
            malformed("truncated length");
        }
        for (int i = 0; i < count; ++i) {
            length = (length << 8) | uint8_t(m_data[m_pos++]);
        }
        // DER allows one encoding per length: 81 05 fails because 5 fits the short form, and 82 00
        // 90 because its first length byte is zero.
        if (length < 0x80 || (count > 1 && (length >> ((count - 1) * 8)) == 0)) {
            malformed("non-minimal length");
        }
    }
    // Compares with the bytes left instead of adding length to m_pos, which keeps the sum from
    // overflowing.
    if (m_data.size() - m_pos < length) {
        malformed("content runs past the end");
    }
    Element element;
    element.tag = tagByte;
    element.content = m_data.sliced(m_pos, length);
    m_pos += length;
    element.encoded = m_data.sliced(start, m_pos - start);
    return element;
}

Element Reader::next(uint8_t expectedTag)
{
    // The element is consumed before its tag is compared, so a mismatch cannot be followed by a
    // try with another tag.
    Element element = next();
    if (element.tag != expectedTag) {
        malformed("unexpected tag");
    }
    return element;
}

Element single(QByteArrayView data)
{
    Reader reader(data);
    Element element = reader.next();
    if (!reader.atEnd()) {
        malformed("trailing bytes");
    }
    return element;
}

QList<Element> children(QByteArrayView content)
{
    QList<Element> result;
    Reader reader(content);
    while (!reader.atEnd()) {
        result.append(reader.next());
    }
    return result;
}

QString oidText(QByteArrayView content)
{
    if (content.isEmpty()) {
        malformed("empty object identifier");
    }
    QStringList parts;
    uint64_t value = 0;
    bool first = true;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const uint8_t byte = uint8_t(content[i]);
        // Tested before the shift, which would otherwise push the top bits out of the 64-bit
        // value.
        if (value > (UINT64_MAX >> 7)) {
            malformed("object identifier arc too large");
        }
        value = (value << 7) | (byte & 0x7F);
        if (byte & 0x80) {
            // A set top bit promises another byte, so the last byte must not carry it.
            if (i + 1 == content.size()) {
                malformed("truncated object identifier");
            }
            continue;
        }
        if (first) {
            // The second arc stays below 40 under 0 and 1, so everything from 80 up belongs to 2:
            // 43 gives 1.3 and 120 gives 2.40.
            const uint64_t top = value < 40 ? 0 : value < 80 ? 1 : 2;
            parts << QString::number(top) << QString::number(value - top * 40);
            first = false;
        } else {
            parts << QString::number(value);
        }
        value = 0;
    }
    return parts.join(QLatin1Char('.'));
}

QByteArrayView bitStringBytes(const Element& element)
{
    if (element.tag != tag::bitString || element.content.isEmpty() || element.content[0] != 0) {
        malformed("expected a BIT STRING without unused bits");
    }
    return element.content.sliced(1);
}

} // namespace zarvo::der
