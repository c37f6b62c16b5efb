#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

namespace zarvo {

// A parsed XML document (libxml2 underneath). Parsing is safe for text from
// outside: no DTD is accepted (a DOCTYPE stops the parser before its
// declarations are read), no entity is expanded, nothing is fetched from the
// network, and the input is capped at kMaxBytes.
class XmlDocument {
public:
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    // Throws ZatcaXmlException when the text is too large, not well-formed,
    // or declares a DOCTYPE.
    [[nodiscard]] static XmlDocument parse(const QByteArray& utf8);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // The root element.
    [[nodiscard]] _xmlNode* root() const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlDocument(_xmlDoc* doc);
    std::unique_ptr<_xmlDoc, Free> m_doc;
};

namespace xml {

// The first direct child element in namespace `ns` with local name `name`;
// the prefix does not matter. Null when there is none.
[[nodiscard]] _xmlNode* childElement(const _xmlNode* parent, const char* ns, const char* name);

// An element's full text content (character references and predefined
// entities resolved), untrimmed.
[[nodiscard]] QString textContent(const _xmlNode* node);

// True when the element is in namespace `ns` with local name `name`.
[[nodiscard]] bool isElement(const _xmlNode* node, const char* ns, const char* name);

} // namespace xml

} // namespace zarvo
