// The streaming XML reader when the code it reports to fails.

#include "core/zatca/xml_document.h"
#include "core/zatca/zatca_errors.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Counts libxml2's own allocations, to see whether a read leaves any behind.
std::atomic<long> liveBlocks{0};

void* countedMalloc(size_t size)
{
    void* block = std::malloc(size);
    if (block) {
        ++liveBlocks;
    }
    return block;
}
void* countedRealloc(void* block, size_t size)
{
    void* moved = std::realloc(block, size);
    if (!block && moved) {
        ++liveBlocks;
    }
    return moved;
}
void countedFree(void* block)
{
    if (block) {
        --liveBlocks;
    }
    std::free(block);
}
char* countedStrdup(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(countedMalloc(size));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

// libxml2's allocator hooks forward to malloc and free, as its defaults do,
// so blocks made before the switch are freed correctly after it.
class CountedLibxmlMemory {
public:
    CountedLibxmlMemory()
    {
        xmlMemGet(&m_free, &m_malloc, &m_realloc, &m_strdup);
        xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup);
    }
    ~CountedLibxmlMemory() { xmlMemSetup(m_free, m_malloc, m_realloc, m_strdup); }

private:
    xmlFreeFunc m_free = nullptr;
    xmlMallocFunc m_malloc = nullptr;
    xmlReallocFunc m_realloc = nullptr;
    xmlStrdupFunc m_strdup = nullptr;
};

class OrderSinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fails at the n-th event of the given kind and counts what arrives after.
class FailingSink final : public xml::EventSink {
public:
    enum class At { start, end, text, instruction };
    FailingSink(At at, int nth) : m_at(at), m_nth(nth) {}

    void startElement(std::string_view, std::string_view, std::string_view, std::span<const xml::Namespace>,
                      std::span<const xml::Attribute>) override
    {
        event(At::start);
    }
    void endElement() override { event(At::end); }
    void characters(std::string_view) override { event(At::text); }
    void processingInstruction(std::string_view, std::string_view) override { event(At::instruction); }

    int eventsAfterFailure = 0;

private:
    void event(At kind)
    {
        if (m_failed) {
            ++eventsAfterFailure;
            return;
        }
        if (kind == m_at && --m_nth == 0) {
            m_failed = true;
            throw OrderSinkError("sink refused the event");
        }
    }
    At m_at;
    int m_nth;
    bool m_failed = false;
};

class NullSink final : public xml::EventSink {
public:
    void startElement(std::string_view, std::string_view, std::string_view, std::span<const xml::Namespace>,
                      std::span<const xml::Attribute>) override
    {
    }
    void endElement() override {}
    void characters(std::string_view) override {}
    void processingInstruction(std::string_view, std::string_view) override {}
};

// Attribute values with references are copied by libxml2 for the callback and
// freed after it returns; character data and instructions come in between.
const QString kDocument = QStringLiteral(
    "<?xml version=\"1.0\"?><?stage one?><Invoice xmlns=\"urn:x\" note=\"a &amp; b\">"
    "<Line id=\"1&#x31;\" name=\"tea &lt;green&gt;\">12.50</Line><Line id=\"2\">3</Line></Invoice>");

struct Case {
    FailingSink::At at;
    int nth;
    const char* label;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class SinkFailure : public ::testing::TestWithParam<Case> {};

TEST_P(SinkFailure, ReachesTheCallerAfterTheParserStoppedAndFreedEverything)
{
    // A first read sets up what libxml2 keeps for the whole process.
    NullSink warmUp;
    xml::stream(kDocument, warmUp);

    FailingSink sink(GetParam().at, GetParam().nth);
    {
        // libxml2 keeps a copy of the thread's last error for good; it is
        // emptied on both sides so that only what the read itself left counts.
        xmlResetLastError();
        liveBlocks = 0;
        CountedLibxmlMemory counting;
        EXPECT_THROW(xml::stream(kDocument, sink), OrderSinkError);
        xmlResetLastError();
        EXPECT_EQ(liveBlocks.load(), 0) << "blocks libxml2 allocated and never freed";
    }
    EXPECT_EQ(sink.eventsAfterFailure, 0);

    // The thread's reader is in order for the next document.
    NullSink next;
    EXPECT_NO_THROW(xml::stream(kDocument, next));
    EXPECT_THROW(xml::stream(QStringLiteral("<a><b></a>"), next), ZatcaXmlException);
}

INSTANTIATE_TEST_SUITE_P(Events, SinkFailure,
                         ::testing::Values(Case{FailingSink::At::start, 1, "RootWithAnEscapedAttribute"},
                                           Case{FailingSink::At::start, 2, "ChildWithReferencesInAttributes"},
                                           Case{FailingSink::At::text, 1, "Text"},
                                           Case{FailingSink::At::end, 1, "EndOfAChild"},
                                           Case{FailingSink::At::instruction, 1, "InstructionBeforeTheRoot"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

} // namespace
