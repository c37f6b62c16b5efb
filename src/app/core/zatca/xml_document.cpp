#include "core/zatca/xml_document.h"

#include "core/zatca/zatca_errors.h"

#include <QStringEncoder>
#include <cstring>
#include <exception>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace zarvo {

namespace {

struct ParseGuard {
    bool sawDoctype = false;
    xml::EventSink* sink = nullptr; // streaming reads only
    xmlParserCtxtPtr parser = nullptr;
    // What a sink threw. A C++ exception must not unwind through libxml2's
    // frames (its own clean-up after a callback would be skipped), so the
    // callback keeps it, stops the parser, and the read rethrows it once
    // libxml2 has returned.
    std::exception_ptr sinkError;
    std::vector<xml::Namespace> declarations; // scratch of the element being reported
    std::vector<xml::Attribute> attributes;
};

// The parse under way on this thread (xmlCtxtReadMemory resets the
// context's user pointers, so callbacks find their state here instead).
thread_local ParseGuard* currentGuard = nullptr;

std::string_view view(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// Called when the parser meets <!DOCTYPE …>, before any declaration inside it
// is read: stop right there, so that no entity can ever be declared.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    if (currentGuard) {
        currentGuard->sawDoctype = true;
    }
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void initialiseOnce()
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

// Runs a sink call from inside a libxml2 callback: nothing escapes into the
// C frames, and after a first error the sink hears nothing more.
template <class F>
void deliver(F&& call) noexcept
{
    ParseGuard& guard = *currentGuard;
    if (guard.sinkError) {
        return;
    }
    try {
        call(guard);
    } catch (...) {
        guard.sinkError = std::current_exception();
        xmlStopParser(guard.parser);
    }
}

void streamStart(void*, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                 const xmlChar** namespaces, int attributeCount, int, const xmlChar** attributes)
{
    deliver([&](ParseGuard& guard) {
        std::vector<xml::Namespace>& declarations = guard.declarations;
        declarations.clear();
        for (int i = 0; i < namespaceCount; ++i) {
            declarations.push_back({view(namespaces[2 * i]), view(namespaces[2 * i + 1])});
        }
        std::vector<xml::Attribute>& attrs = guard.attributes;
        attrs.clear();
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i; // localname, prefix, URI, value, end
            attrs.push_back({view(a[1]), view(a[0]), view(a[2]),
                             std::string_view(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]))});
        }
        guard.sink->startElement(view(prefix), view(localname), view(uri), declarations, attrs);
    });
}

void streamEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    deliver([](ParseGuard& guard) { guard.sink->endElement(); });
}

void streamCharacters(void*, const xmlChar* text, int length)
{
    deliver([&](ParseGuard& guard) {
        guard.sink->characters(std::string_view(reinterpret_cast<const char*>(text), size_t(length)));
    });
}

void streamPi(void*, const xmlChar* target, const xmlChar* data)
{
    deliver([&](ParseGuard& guard) { guard.sink->processingInstruction(view(target), view(data)); });
}

// No XML_PARSE_NOENT (entities stay unexpanded), no DTD loading or default
// attributes, no network; errors are collected, not printed. The text has
// been characters before it became UTF-8 for the parser, so an encoding
// named in its declaration is ignored.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

void setStreamingCallbacks(xmlSAXHandler* sax)
{
    sax->startElementNs = streamStart;
    sax->endElementNs = streamEnd;
    sax->characters = streamCharacters;
    sax->ignorableWhitespace = streamCharacters;
    sax->cdataBlock = streamCharacters;
    sax->processingInstruction = streamPi;
    sax->comment = nullptr;
}

[[noreturn]] void throwParseError(xmlParserCtxtPtr ctxt, const ParseGuard& guard)
{
    if (guard.sawDoctype) {
        throw ZatcaXmlException(QStringLiteral("a DOCTYPE is not accepted in an e-invoicing document"));
    }
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    QString detail = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                             : QStringLiteral("not well-formed");
    if (error) {
        detail += QStringLiteral(" (line %1)").arg(error->line);
    }
    throw ZatcaXmlException(QStringLiteral("malformed XML: ") + detail);
}

[[noreturn]] void throwTooLarge()
{
    throw ZatcaXmlException(QStringLiteral("the XML text is larger than %1 bytes").arg(XmlDocument::kMaxBytes));
}

// Parses a whole document into a tree under the safety rules.
xmlDocPtr readSafely(const QByteArray& utf8)
{
    if (utf8.size() > XmlDocument::kMaxBytes) {
        throwTooLarge();
    }
    initialiseOnce();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        throw ZatcaXmlException(QStringLiteral("could not create an XML parser"));
    }
    ParseGuard guard;
    ctxt->sax->internalSubset = refuseDoctype;
    currentGuard = &guard;
    xmlDocPtr doc =
        xmlCtxtReadMemory(ctxt.get(), utf8.constData(), int(utf8.size()), nullptr, "UTF-8", kParseOptions);
    currentGuard = nullptr;
    if (guard.sawDoctype || !doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        throwParseError(ctxt.get(), guard);
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw ZatcaXmlException(QStringLiteral("malformed XML: no root element"));
    }
    return doc;
}

} // namespace

void XmlDocument::Free::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

XmlDocument::XmlDocument(_xmlDoc* doc) : m_doc(doc) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

_xmlNode* XmlDocument::root() const
{
    return xmlDocGetRootElement(m_doc.get());
}

XmlDocument XmlDocument::parse(const QByteArray& utf8)
{
    return XmlDocument(readSafely(utf8));
}

namespace xml {

bool isElement(const _xmlNode* node, const char* ns, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

_xmlNode* childElement(const _xmlNode* parent, const char* ns, const char* name)
{
    if (!parent) {
        return nullptr;
    }
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (isElement(child, ns, name)) {
            return child;
        }
    }
    return nullptr;
}

QString textContent(const _xmlNode* node)
{
    if (!node) {
        return {};
    }
    xmlChar* content = xmlNodeGetContent(node);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

void stream(QStringView text, EventSink& sink)
{
    initialiseOnce();
    // The default start-of-document handler makes an empty document shell,
    // which the context does not free; it goes with the context on every way
    // out, a throw included.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr), [](xmlParserCtxtPtr parser) {
            xmlFreeDoc(parser->myDoc);
            xmlFreeParserCtxt(parser);
        });
    if (!ctxt) {
        throw ZatcaXmlException(QStringLiteral("could not create an XML parser"));
    }
    ParseGuard guard;
    guard.sink = &sink;
    guard.parser = ctxt.get();
    ctxt->sax->internalSubset = refuseDoctype;
    setStreamingCallbacks(ctxt->sax);
    xmlCtxtUseOptions(ctxt.get(), kParseOptions);

    struct Restore {
        ~Restore() { currentGuard = nullptr; }
    } restore;
    currentGuard = &guard;
    // UTF-16 units per piece: small enough to stay in the cache, large
    // enough that the parser is called rarely.
    constexpr qsizetype kPiece = 16 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::vector<char> buffer(size_t(encoder.requiredSpace(kPiece)));
    qsizetype total = 0;
    bool stopped = false;
    for (qsizetype pos = 0; pos < text.size() && !stopped; pos += kPiece) {
        char* end = encoder.appendToBuffer(buffer.data(), text.mid(pos, kPiece));
        const int length = int(end - buffer.data());
        total += length;
        if (total > XmlDocument::kMaxBytes) {
            throwTooLarge();
        }
        xmlParseChunk(ctxt.get(), buffer.data(), length, 0);
        stopped = guard.sawDoctype || !ctxt->wellFormed || ctxt->disableSAX;
    }
    if (!stopped) {
        xmlParseChunk(ctxt.get(), nullptr, 0, 1);
    }
    if (guard.sinkError) {
        std::rethrow_exception(guard.sinkError);
    }
    if (guard.sawDoctype || !ctxt->wellFormed) {
        throwParseError(ctxt.get(), guard);
    }
}

namespace {

// Reused across the recursion: an element's lists are handed to the sink
// before its children are visited.
struct WalkScratch {
    std::vector<Namespace> declarations;
    std::vector<Attribute> attributes;
};

void walkElement(const _xmlNode* element, EventSink& sink, WalkScratch& scratch)
{
    scratch.declarations.clear();
    for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
        scratch.declarations.push_back({view(ns->prefix), view(ns->href)});
    }
    // Attribute values live in text children; a value made of one text node
    // is used in place, anything else is joined.
    scratch.attributes.clear();
    std::vector<std::unique_ptr<xmlChar, void (*)(void*)>> joined;
    for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
        std::string_view value;
        if (attr->children && !attr->children->next && attr->children->type == XML_TEXT_NODE) {
            value = view(attr->children->content);
        } else if (attr->children) {
            joined.emplace_back(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr)), xmlFree);
            value = view(joined.back().get());
        }
        scratch.attributes.push_back({attr->ns ? view(attr->ns->prefix) : std::string_view(), view(attr->name),
                                      attr->ns ? view(attr->ns->href) : std::string_view(), value});
    }
    sink.startElement(element->ns ? view(element->ns->prefix) : std::string_view(), view(element->name),
                      element->ns ? view(element->ns->href) : std::string_view(), scratch.declarations,
                      scratch.attributes);
    for (const xmlNode* child = element->children; child; child = child->next) {
        switch (child->type) {
        case XML_ELEMENT_NODE:
            walkElement(child, sink, scratch);
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            sink.characters(view(child->content));
            break;
        case XML_PI_NODE:
            sink.processingInstruction(view(child->name), view(child->content));
            break;
        case XML_ENTITY_REF_NODE:
            // Cannot happen: the parser accepts no DTD, so no entity exists.
            throw ZatcaXmlException(QStringLiteral("unexpanded entity reference in the document"));
        default:
            break; // comments
        }
    }
    sink.endElement();
}

} // namespace

void walk(const _xmlNode* element, EventSink& sink)
{
    WalkScratch scratch;
    walkElement(element, sink, scratch);
}

} // namespace xml

} // namespace zarvo
