#include "core/zatca/zatca_canonicalizer.h"

#include "core/zatca/zatca_errors.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

namespace zarvo {

namespace {

constexpr auto kExtNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
constexpr auto kCacNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr auto kCbcNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

std::string_view view(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

void escapeText(QByteArray& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            out += c;
        }
    }
}

void escapeAttribute(QByteArray& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#x9;";
            break;
        case '\n':
            out += "&#xA;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            out += c;
        }
    }
}

void appendQualifiedName(QByteArray& out, const xmlNode* node)
{
    if (node->ns && node->ns->prefix) {
        out += view(node->ns->prefix);
        out += ':';
    }
    out += view(node->name);
}

// The parts the signature covers on its own: the extension block, the
// signature placeholder and the QR reference (by namespace, whatever prefix).
bool isExcluded(const xmlNode* node)
{
    if (xml::isElement(node, kExtNs, "UBLExtensions") || xml::isElement(node, kCacNs, "Signature")) {
        return true;
    }
    if (!xml::isElement(node, kCacNs, "AdditionalDocumentReference")) {
        return false;
    }
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (xml::isElement(child, kCbcNs, "ID") && xml::textContent(child) == QLatin1String("QR")) {
            return true;
        }
    }
    return false;
}

struct Declaration {
    std::string_view prefix; // empty for the default namespace
    std::string_view uri;
};

struct Attribute {
    std::string_view ns;
    std::string_view local;
    const xmlAttr* attr;
};

class Writer {
public:
    Writer(QByteArray& out, bool excludeSignatureParts) : m_out(out), m_exclude(excludeSignatureParts) {}

    void element(const xmlNode* node)
    {
        // 1–3: namespace declarations that change the scope are written; all
        // of them go into the scope of the children.
        std::vector<Declaration> written;
        const size_t scopeMark = m_scope.size();
        for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
            const Declaration declaration{view(ns->prefix), view(ns->href)};
            const Declaration* inherited = lookup(declaration.prefix, scopeMark);
            const bool differs = declaration.prefix.empty()
                                     ? (inherited ? inherited->uri : std::string_view()) != declaration.uri
                                     : !inherited || inherited->uri != declaration.uri;
            if (differs) {
                written.push_back(declaration);
            }
        }
        for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
            m_scope.push_back({view(ns->prefix), view(ns->href)});
        }
        std::sort(written.begin(), written.end(),
                  [](const Declaration& a, const Declaration& b) { return a.prefix < b.prefix; });

        std::vector<Attribute> attributes;
        for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
            attributes.push_back({attr->ns ? view(attr->ns->href) : std::string_view(), view(attr->name), attr});
        }
        std::sort(attributes.begin(), attributes.end(), [](const Attribute& a, const Attribute& b) {
            return a.ns != b.ns ? a.ns < b.ns : a.local < b.local;
        });

        m_out += '<';
        appendQualifiedName(m_out, node);
        for (const Declaration& declaration : written) {
            m_out += " xmlns";
            if (!declaration.prefix.empty()) {
                m_out += ':';
                m_out += declaration.prefix;
            }
            m_out += "=\"";
            escapeAttribute(m_out, declaration.uri);
            m_out += '"';
        }
        for (const Attribute& attribute : attributes) {
            m_out += ' ';
            if (attribute.attr->ns && attribute.attr->ns->prefix) {
                m_out += view(attribute.attr->ns->prefix);
                m_out += ':';
            }
            m_out += attribute.local;
            m_out += "=\"";
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute.attr));
            escapeAttribute(m_out, view(value));
            xmlFree(value);
            m_out += '"';
        }
        m_out += '>';

        for (const xmlNode* child = node->children; child; child = child->next) {
            switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                escapeText(m_out, view(child->content));
                break;
            case XML_PI_NODE:
                m_out += "<?";
                m_out += view(child->name);
                if (!view(child->content).empty()) {
                    m_out += ' ';
                    m_out += view(child->content);
                }
                m_out += "?>";
                break;
            case XML_ELEMENT_NODE:
                if (!(m_exclude && isExcluded(child))) {
                    element(child);
                }
                break;
            case XML_COMMENT_NODE:
                break;
            case XML_ENTITY_REF_NODE:
                // Cannot happen: the parser accepts no DTD, so no entity exists.
                throw ZatcaXmlException(QStringLiteral("unexpanded entity reference in the document"));
            default:
                break;
            }
        }

        m_out += "</";
        appendQualifiedName(m_out, node);
        m_out += '>';
        m_scope.resize(scopeMark);
    }

private:
    const Declaration* lookup(std::string_view prefix, size_t end) const
    {
        for (size_t i = end; i > 0; --i) {
            if (m_scope[i - 1].prefix == prefix) {
                return &m_scope[i - 1];
            }
        }
        return nullptr;
    }

    QByteArray& m_out;
    bool m_exclude;
    std::vector<Declaration> m_scope;
};

QByteArray canonicalUtf8(const xmlNode* element, bool excludeSignatureParts)
{
    QByteArray out;
    out.reserve(64 * 1024);
    Writer(out, excludeSignatureParts).element(element);
    return out;
}

} // namespace

XmlDocument ZatcaCanonicalizer::parse(const QString& xml)
{
    QString normalised = xml;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return XmlDocument::parse(normalised.toUtf8());
}

QByteArray ZatcaCanonicalizer::canonicalInvoiceUtf8(const QString& xml)
{
    return canonicalInvoiceUtf8(parse(xml));
}

QByteArray ZatcaCanonicalizer::canonicalInvoiceUtf8(const XmlDocument& document)
{
    return canonicalUtf8(document.root(), true);
}

QString ZatcaCanonicalizer::canonicalInvoice(const QString& xml)
{
    return QString::fromUtf8(canonicalInvoiceUtf8(xml));
}

QString ZatcaCanonicalizer::canonicalize(const _xmlNode* element)
{
    return QString::fromUtf8(canonicalUtf8(element, false));
}

QByteArray ZatcaCanonicalizer::invoiceHashBytes(const QString& xml)
{
    return QCryptographicHash::hash(canonicalInvoiceUtf8(xml), QCryptographicHash::Sha256);
}

QByteArray ZatcaCanonicalizer::invoiceHashBytes(const XmlDocument& document)
{
    return QCryptographicHash::hash(canonicalInvoiceUtf8(document), QCryptographicHash::Sha256);
}

QString ZatcaCanonicalizer::invoiceHash(const QString& xml)
{
    return QString::fromLatin1(invoiceHashBytes(xml).toBase64());
}

} // namespace zarvo
