#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

// A small ASN.1 DER writer and reader: definite minimal lengths, low tag
// numbers only — all that certificates, keys and certificate requests need.
namespace zarvo::der {

namespace tag {
inline constexpr uint8_t integer = 0x02;
inline constexpr uint8_t bitString = 0x03;
inline constexpr uint8_t octetString = 0x04;
inline constexpr uint8_t null = 0x05;
inline constexpr uint8_t oid = 0x06;
inline constexpr uint8_t utf8String = 0x0C;
inline constexpr uint8_t printableString = 0x13;
inline constexpr uint8_t ia5String = 0x16;
inline constexpr uint8_t sequence = 0x30;
inline constexpr uint8_t set = 0x31;
} // namespace tag

// Writing.
[[nodiscard]] QByteArray tlv(uint8_t tag, QByteArrayView content);
[[nodiscard]] QByteArray sequence(std::initializer_list<QByteArray> items);
[[nodiscard]] QByteArray set(std::initializer_list<QByteArray> items);
// An INTEGER from unsigned big-endian bytes, in minimal two's complement.
[[nodiscard]] QByteArray unsignedInteger(QByteArrayView bigEndian);
[[nodiscard]] QByteArray smallInteger(int64_t value);
[[nodiscard]] QByteArray oid(const char* dotted);
[[nodiscard]] QByteArray octetString(QByteArrayView bytes);
// A BIT STRING with no unused bits.
[[nodiscard]] QByteArray bitString(QByteArrayView bytes);
[[nodiscard]] QByteArray utf8String(const QString& text);
[[nodiscard]] QByteArray printableString(const QString& text);
// [n] constructed, context-specific.
[[nodiscard]] QByteArray context(int number, QByteArrayView content);

// Reading. Every failure throws ZatcaFormatException("malformed DER: …").
struct Element {
    uint8_t tag = 0;
    QByteArrayView content;
    QByteArrayView encoded; // tag, length and content
};

// Reads elements one after another from a byte range.
class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}
    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }
    Element next();
    // The next element, which must carry `tag`.
    Element next(uint8_t expectedTag);

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// The single element that fills `data` exactly.
[[nodiscard]] Element single(QByteArrayView data);
// The elements inside a constructed element's content.
[[nodiscard]] QList<Element> children(QByteArrayView content);
// The dotted text of an OBJECT IDENTIFIER's content ("1.3.132.0.10").
[[nodiscard]] QString oidText(QByteArrayView content);
// The content of a BIT STRING without its unused-bits byte; the unused-bits
// count must be 0.
[[nodiscard]] QByteArrayView bitStringBytes(const Element& element);

} // namespace zarvo::der
