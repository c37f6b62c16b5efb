#pragma once

// The paper a printer takes and the roll in a receipt printer, with the page
// formats that belong to each. Wire texts are exact; the order of the
// members is the order in which choices are offered.

#include "core/platform/printing.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zarvo {

enum class PaperFormat { a4, a5, letter, receipt80mm };
inline constexpr std::array kPaperFormats = {PaperFormat::a4, PaperFormat::a5, PaperFormat::letter,
                                             PaperFormat::receipt80mm};

enum class RollWidth { mm58, mm72, mm80 };
inline constexpr std::array kRollWidths = {RollWidth::mm58, RollWidth::mm72, RollWidth::mm80};

// Formats without repeats, in the order they were added.
class PaperSet {
public:
    PaperSet() = default;
    PaperSet(std::initializer_list<PaperFormat> formats);
    [[nodiscard]] bool contains(PaperFormat format) const;
    void add(PaperFormat format);
    void remove(PaperFormat format);
    void toggle(PaperFormat format) { contains(format) ? remove(format) : add(format); }
    [[nodiscard]] bool empty() const { return m_items.empty(); }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] auto begin() const { return m_items.begin(); }
    [[nodiscard]] auto end() const { return m_items.end(); }
    bool operator==(const PaperSet&) const = default;

private:
    std::vector<PaperFormat> m_items;
};

struct PaperFormats {
    // "a4", "a5", "letter", "receipt_80mm".
    [[nodiscard]] static QString wire(PaperFormat format);
    // Lenient: letters and digits only, lower-cased; anything holding "80",
    // nothing, or anything unknown is the roll.
    [[nodiscard]] static PaperFormat fromWire(const std::optional<QString>& text);
    // "A4", "A5", "Letter", "80mm roll" / "رول 80 مم".
    [[nodiscard]] static QString label(PaperFormat format, bool arabic);
    // The labels joined by " · ", in the set's order.
    [[nodiscard]] static QString labels(const PaperSet& set, bool arabic);
    // The page of each paper in points with its margins; the roll is 80 mm
    // wide with an unbounded height.
    [[nodiscard]] static PrintPageFormat baseFormat(PaperFormat format);
    // "PaperFormat.a4"
    [[nodiscard]] static QString toString(PaperFormat format);
};

struct RollWidths {
    // "58mm", "72mm", "80mm": also what the printer edit form shows.
    [[nodiscard]] static QString wire(RollWidth width);
    // Exact and case-sensitive; anything else, or nothing, is 80 mm.
    [[nodiscard]] static RollWidth fromWire(const std::optional<QString>& text);
    // A 58 mm roll prints on a 57 mm page, the others on 80 mm.
    [[nodiscard]] static double pageWidthPoints(RollWidth width);
    [[nodiscard]] static QString toString(RollWidth width);
};

} // namespace zarvo
