/*
 * Turns an invoice's XML into canonical text and hashes it with SHA-256. Text input has its line
 * endings normalised and is then streamed as events, while an already parsed document is walked
 * for the same events. Both feed CanonicalWriter, which tracks depth, namespace scope and skipped
 * parts and appends to one buffer. That buffer is either taken whole at the end or, when a digest
 * is attached, handed over in pieces and closed by finishDigest. A writer serves one document, and
 * its result is read only after the last event.
 */
#include "core/zatca/zatca_canonicalizer.h"

#include "core/zatca/ubl_namespaces.h"

#include "core/zatca/sha256.h"
#include "core/zatca/zatca_errors.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace zarvo {

namespace {

constexpr std::string_view kCanonExtNs = ubl::kExtNs;
constexpr std::string_view kCanonCacNs = ubl::kCacNs;
constexpr std::string_view kCanonCbcNs = ubl::kCbcNs;

// Escapes by byte: null for bytes written as they are. Runs without a
// special byte are copied in one piece.
using EscapeTable = std::array<const char*, 256>;

// The table starts as all nulls, so only the listed characters get an escape. The unsigned cast
// keeps bytes of 0x80 and above, as in multi-byte UTF-8, from becoming negative indexes.
constexpr EscapeTable makeTable(std::initializer_list<std::pair<char, const char*>> entries)
{
    EscapeTable table{};
    for (const auto& [c, escape] : entries) {
        table[static_cast<unsigned char>(c)] = escape;
    }
    return table;
}

// Text: & < > and CR; attribute values: & < " tab LF CR.
constexpr EscapeTable kTextEscapes = makeTable({{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#xD;"}});
constexpr EscapeTable kAttributeEscapes = makeTable(
    {{'&', "&amp;"}, {'<', "&lt;"}, {'"', "&quot;"}, {'\t', "&#x9;"}, {'\n', "&#xA;"}, {'\r', "&#xD;"}});

// For "a<b" the hit at i = 1 appends "a" and then "&lt;", and runStart becomes 2; the tail after
// the loop appends "b". Without a special byte the tail copies the whole text.
void appendEscaped(std::string& out, std::string_view text, const EscapeTable& table)
{
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* escape = table[static_cast<unsigned char>(text[i])];
        if (!escape) {
            continue;
        }
        out.append(text.data() + runStart, i - runStart);
        out.append(escape);
        runStart = i + 1;
    }
    out.append(text.data() + runStart, text.size() - runStart);
}

void escapeText(std::string& out, std::string_view text)
{
    appendEscaped(out, text, kTextEscapes);
}

void escapeAttribute(std::string& out, std::string_view text)
{
    appendEscaped(out, text, kAttributeEscapes);
}

void appendView(std::string& out, std::string_view text)
{
    out.append(text);
}

// Canonical XML 1.1 without comments, written from the events of a document
// or element. With `excludeSignatureParts`, the extension block, the
// signature and the QR reference are left out wherever they appear below
// the root (matched by namespace, whatever their prefix), and the
// whitespace around them stays.
class CanonicalWriter final : public xml::EventSink {
public:
    // With a digest, the text is hashed as it is written and not kept.
    explicit CanonicalWriter(bool excludeSignatureParts, Sha256Stream* digest = nullptr)
        : m_exclude(excludeSignatureParts), m_digest(digest)
    {
        // With a digest the buffer passes kFlushSize by at most the last event before it is
        // emptied, hence the small slack, unless an open reference holds the flush back.
        m_out.reserve(digest ? kFlushSize + 4096 : 64 * 1024);
    }

    // Meant for a writer without a digest; with one, the text already flushed is no longer in the
    // buffer.
    QByteArray take() const { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

    // Needs a digest. Hashes the tail that never reached kFlushSize, so it must run once, after
    // the last event.
    QByteArray finishDigest()
    {
        m_digest->update(m_out);
        m_out.clear();
        return m_digest->finish();
    }

    void startElement(std::string_view prefix, std::string_view local, std::string_view uri,
                      std::span<const xml::Namespace> declarations,
                      std::span<const xml::Attribute> attributes) override
    {
        // Counts nested elements inside a skipped one, so that its own end tag, and not a child's,
        // brings the count back to 0. Skipped elements touch neither m_depth nor the scope and
        // name stacks, which is why endElement also returns before popping them.
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return;
        }
        const bool belowRoot = m_depth > 0;
        if (m_exclude && belowRoot &&
            ((uri == kCanonExtNs && local == "UBLExtensions") || (uri == kCanonCacNs && local == "Signature"))) {
            m_skipDepth = 1;
            return;
        }
        ++m_depth;
        // The start offset is taken before the tag is written, so cutting the buffer back to it
        // removes the element from its '<' on.
        if (m_exclude && belowRoot && uri == kCanonCacNs && local == "AdditionalDocumentReference") {
            // Written provisionally; dropped at its end tag if an ID child says QR.
            m_references.push_back({m_depth, m_out.size(), false});
        } else if (m_exclude && !m_references.empty() && m_references.back().depth == m_depth - 1 &&
                   uri == kCanonCbcNs && local == "ID" && m_idDepth == 0) {
            m_idDepth = m_depth;
            m_idText.clear();
        }

        // Declarations that change the scope are written; all of them go
        // into the scope of the children.
        const size_t scopeMark = m_scope.size();
        // The mark is the scope size before this element's declarations: lookups up to it see
        // ancestors only, and endElement shrinks the scope back to it.
        m_scopeMarks.push_back(scopeMark);
        m_written.clear();
        for (const xml::Namespace& declaration : declarations) {
            const Binding* inherited = lookup(declaration.prefix, scopeMark);
            // An unbound default namespace counts as the empty URI. So xmlns="" is dropped when no
            // default is in force, but written when an ancestor set one, since it then changes the
            // meaning of unprefixed names.
            const bool differs = declaration.prefix.empty()
                                     ? (inherited ? std::string_view(inherited->uri) : std::string_view()) !=
                                           declaration.uri
                                     : !inherited || inherited->uri != declaration.uri;
            if (differs) {
                m_written.push_back(declaration);
            }
        }
        for (const xml::Namespace& declaration : declarations) {
            m_scope.push_back({std::string(declaration.prefix), std::string(declaration.uri)});
        }
        // An empty prefix sorts first, so the default declaration precedes the prefixed ones.
        std::sort(m_written.begin(), m_written.end(),
                  [](const xml::Namespace& a, const xml::Namespace& b) { return a.prefix < b.prefix; });
        m_sorted.assign(attributes.begin(), attributes.end());
        // Ordered by namespace URI and then local name, not by prefix; unqualified attributes have
        // an empty URI and come first.
        std::sort(m_sorted.begin(), m_sorted.end(), [](const xml::Attribute& a, const xml::Attribute& b) {
            return a.uri != b.uri ? a.uri < b.uri : a.local < b.local;
        });

        // endElement receives no name, so the qualified name is kept here for the closing tag.
        m_nameStarts.push_back(m_names.size());
        if (!prefix.empty()) {
            m_names.append(prefix).push_back(':');
        }
        m_names.append(local);
        m_out += '<';
        m_out.append(m_names, m_nameStarts.back(), std::string::npos);
        for (const xml::Namespace& declaration : m_written) {
            m_out += " xmlns";
            if (!declaration.prefix.empty()) {
                m_out += ':';
                appendView(m_out, declaration.prefix);
            }
            m_out += "=\"";
            escapeAttribute(m_out, declaration.uri);
            m_out += '"';
        }
        for (const xml::Attribute& attribute : m_sorted) {
            m_out += ' ';
            if (!attribute.prefix.empty()) {
                appendView(m_out, attribute.prefix);
                m_out += ':';
            }
            appendView(m_out, attribute.local);
            m_out += "=\"";
            escapeAttribute(m_out, attribute.value);
            m_out += '"';
        }
        // Empty elements get no short form: <a/> comes out as <a></a>, because endElement writes a
        // closing tag for every element written.
        m_out += '>';
    }

    void endElement() override
    {
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return;
        }
        m_out += "</";
        m_out.append(m_names, m_nameStarts.back(), std::string::npos);
        m_out += '>';
        m_names.resize(m_nameStarts.back());
        m_nameStarts.pop_back();
        m_scope.resize(m_scopeMarks.back());
        m_scopeMarks.pop_back();
        // m_depth is at least 1 here, so an m_idDepth of 0, meaning no ID is open, cannot match.
        // The flag is only ever set, so one QR among several ID children is enough.
        if (m_idDepth == m_depth) {
            // The text content of the ID, exactly, without trimming.
            if (m_idText == "QR") {
                m_references.back().isQr = true;
            }
            m_idDepth = 0;
        }
        // Runs after the closing tag is written, so the cut takes that tag too. Popping the entry
        // before flushIfLarge lets the buffer be flushed again.
        if (!m_references.empty() && m_references.back().depth == m_depth) {
            if (m_references.back().isQr) {
                m_out.resize(m_references.back().start);
            }
            m_references.pop_back();
        }
        --m_depth;
        flushIfLarge();
    }

    void characters(std::string_view text) override
    {
        if (m_skipDepth > 0 || m_depth == 0) {
            return;
        }
        // Collected before escaping and across calls, since one text may arrive in several pieces.
        if (m_idDepth > 0) {
            m_idText.append(text);
        }
        escapeText(m_out, text);
        flushIfLarge();
    }

    void processingInstruction(std::string_view target, std::string_view data) override
    {
        if (m_skipDepth > 0 || m_depth == 0) {
            return; // outside the root element is not part of the text
        }
        m_out += "<?";
        appendView(m_out, target);
        if (!data.empty()) {
            m_out += ' ';
            appendView(m_out, data);
        }
        m_out += "?>";
    }

private:
    static constexpr size_t kFlushSize = 32 * 1024;

    // Hands the text written so far to the digest, unless part of it may
    // still be taken back (a reference not yet known to be the QR one).
    void flushIfLarge()
    {
        // Clearing the buffer would invalidate the start offsets of open references, so it may
        // grow past kFlushSize until the outermost one ends.
        if (m_digest && m_references.empty() && m_out.size() >= kFlushSize) {
            m_digest->update(m_out);
            m_out.clear();
        }
    }

    struct Binding {
        std::string prefix;
        std::string uri;
    };
    struct Reference {
        int depth;
        size_t start;
        bool isQr;
    };

    // Searches the first `end` bindings from the innermost outwards, so a redeclared prefix hides
    // the outer one. Null means the prefix is unbound there.
    const Binding* lookup(std::string_view prefix, size_t end) const
    {
        for (size_t i = end; i > 0; --i) {
            if (m_scope[i - 1].prefix == prefix) {
                return &m_scope[i - 1];
            }
        }
        return nullptr;
    }

    std::string m_out;
    bool m_exclude;
    Sha256Stream* m_digest;
    int m_depth = 0; // of written elements; the root is 1
    int m_skipDepth = 0; // inside an excluded element
    std::vector<Binding> m_scope;
    std::vector<size_t> m_scopeMarks;
    std::string m_names; // qualified names of the open elements, end to end
    std::vector<size_t> m_nameStarts;
    std::vector<Reference> m_references;
    int m_idDepth = 0;
    std::string m_idText;
    std::vector<xml::Namespace> m_written;
    std::vector<xml::Attribute> m_sorted;
};

// Shows the events to two sinks, in order.
class TeeSink final : public xml::EventSink {
public:
    // Holds references only, so both sinks must outlive it. If the first throws, the second does
    // not get that event.
    TeeSink(xml::EventSink& first, xml::EventSink& second) : m_first(first), m_second(second) {}

    void startElement(std::string_view prefix, std::string_view local, std::string_view uri,
                      std::span<const xml::Namespace> declarations,
                      std::span<const xml::Attribute> attributes) override
    {
        m_first.startElement(prefix, local, uri, declarations, attributes);
        m_second.startElement(prefix, local, uri, declarations, attributes);
    }
    void endElement() override
    {
        m_first.endElement();
        m_second.endElement();
    }
    void characters(std::string_view text) override
    {
        m_first.characters(text);
        m_second.characters(text);
    }
    void processingInstruction(std::string_view target, std::string_view data) override
    {
        m_first.processingInstruction(target, data);
        m_second.processingInstruction(target, data);
    }

private:
    xml::EventSink& m_first;
    xml::EventSink& m_second;
};

// The pair is replaced first; otherwise "a\r\nb" would gain a second line feed. A CR written as a
// character reference is untouched here and reaches the writer, which escapes it again.
QString normalisedLineEndings(const QString& xml)
{
    if (!xml.contains(QLatin1Char('\r'))) {
        return xml;
    }
    QString normalised = xml;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalised;
}

} // namespace

XmlDocument ZatcaCanonicalizer::parse(const QString& xml)
{
    return XmlDocument::parse(normalisedLineEndings(xml).toUtf8());
}

QByteArray ZatcaCanonicalizer::canonicalInvoiceUtf8(const QString& xml)
{
    // Read as a stream: no tree is built for a document only hashed.
    CanonicalWriter writer(true);
    xml::stream(normalisedLineEndings(xml), writer);
    return writer.take();
}

QByteArray ZatcaCanonicalizer::canonicalInvoiceUtf8(const XmlDocument& document)
{
    CanonicalWriter writer(true);
    xml::walk(document.root(), writer);
    return writer.take();
}

QString ZatcaCanonicalizer::canonicalInvoice(const QString& xml)
{
    return QString::fromUtf8(canonicalInvoiceUtf8(xml));
}

// Nothing is excluded here, so signature parts stay in the text.
QString ZatcaCanonicalizer::canonicalize(const _xmlNode* element)
{
    CanonicalWriter writer(false);
    xml::walk(element, writer);
    return QString::fromUtf8(writer.take());
}

QByteArray ZatcaCanonicalizer::invoiceHashBytes(const QString& xml)
{
    Sha256Stream digest;
    CanonicalWriter writer(true, &digest);
    xml::stream(normalisedLineEndings(xml), writer);
    return writer.finishDigest();
}

// Builds the full canonical text before hashing, unlike the streaming overloads.
QByteArray ZatcaCanonicalizer::invoiceHashBytes(const XmlDocument& document)
{
    return sha256(canonicalInvoiceUtf8(document));
}

// The observer also sees the elements left out of the hash. It receives events before the document
// is known to be well-formed, so what it gathered counts only if this call returns; an exception
// it throws ends the read and comes out here.
QByteArray ZatcaCanonicalizer::invoiceHashBytes(const QString& xml, xml::EventSink& observer)
{
    Sha256Stream digest;
    CanonicalWriter writer(true, &digest);
    TeeSink both(writer, observer);
    xml::stream(normalisedLineEndings(xml), both);
    return writer.finishDigest();
}

// Base64 of the 32 raw digest bytes, not of their hex form, giving 44 characters.
QString ZatcaCanonicalizer::invoiceHash(const QString& xml)
{
    return QString::fromLatin1(invoiceHashBytes(xml).toBase64());
}

} // namespace zarvo
