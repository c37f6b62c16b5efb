#include "core/zatca/xml_document.h"

#include "core/zatca/zatca_errors.h"

#include <cstring>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace zarvo {

namespace {

struct ParseGuard {
    bool sawDoctype = false;
};

// The parse under way on this thread (xmlCtxtReadMemory resets the context's
// private pointer, so the guard is found here instead).
thread_local ParseGuard* currentGuard = nullptr;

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
    if (utf8.size() > kMaxBytes) {
        throw ZatcaXmlException(QStringLiteral("the XML text is larger than %1 bytes").arg(kMaxBytes));
    }
    initialiseOnce();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        throw ZatcaXmlException(QStringLiteral("could not create an XML parser"));
    }
    ParseGuard guard;
    currentGuard = &guard;
    ctxt->sax->internalSubset = refuseDoctype;
    // No XML_PARSE_NOENT (entities stay unexpanded), no DTD loading or
    // default attributes, no network; errors are collected, not printed.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options);
    currentGuard = nullptr;
    if (guard.sawDoctype) {
        xmlFreeDoc(doc);
        throw ZatcaXmlException(QStringLiteral("a DOCTYPE is not accepted in an e-invoicing document"));
    }
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        QString detail = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                                 : QStringLiteral("not well-formed");
        if (error) {
            detail += QStringLiteral(" (line %1)").arg(error->line);
        }
        throw ZatcaXmlException(QStringLiteral("malformed XML: ") + detail);
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw ZatcaXmlException(QStringLiteral("malformed XML: no root element"));
    }
    return XmlDocument(doc);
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

} // namespace xml

} // namespace zarvo
