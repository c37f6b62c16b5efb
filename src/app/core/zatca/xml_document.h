#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <span>
#include <string_view>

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

// The content of an element as a stream of events, all texts UTF-8.
// Comments are not reported; text and CDATA both arrive as characters,
// possibly in several pieces.
struct Namespace {
    std::string_view prefix; // empty for the default namespace
    std::string_view uri;
};
struct Attribute {
    std::string_view prefix;
    std::string_view local;
    std::string_view uri; // empty when unqualified
    std::string_view value; // references resolved
};
class EventSink {
public:
    virtual ~EventSink() = default;
    // `declarations` are the element's own namespace declarations.
    virtual void startElement(std::string_view prefix, std::string_view local, std::string_view uri,
                              std::span<const Namespace> declarations, std::span<const Attribute> attributes) = 0;
    virtual void endElement() = 0;
    virtual void characters(std::string_view text) = 0;
    virtual void processingInstruction(std::string_view target, std::string_view data) = 0;
};

// Reads a document without building a tree, under the same rules as
// XmlDocument::parse (and with the same errors), feeding the parser in
// pieces so that no copy of the whole text is made. Processing instructions
// outside the root element are reported too.
void stream(QStringView text, EventSink& sink);

// The events of a parsed element and its content.
void walk(const _xmlNode* element, EventSink& sink);

} // namespace xml

} // namespace zarvo
