// The catalogue's search: the trimmed, lower-cased query is one substring
// test against each entry's search text, never a pattern; the count line
// tells matches against the whole catalogue's total.

#include "features/design_system/view/catalog.h"
#include "features/design_system/view/catalog_search.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarvo::catalog_search_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Flattens the entries in section order and drops the section borders, so a comparison that also
// cares about the sections needs titlesOf beside it.
QStringList namesOf(const std::vector<CatalogSection>& sections)
{
    QStringList names;
    for (const CatalogSection& section : sections) {
        for (const CatalogEntry& entry : section.entries) {
            names.append(entry.name);
        }
    }
    return names;
}

// Lists a section even when it has no entries, which namesOf cannot show.
QStringList titlesOf(const std::vector<CatalogSection>& sections)
{
    QStringList titles;
    for (const CatalogSection& section : sections) {
        titles.append(section.title);
    }
    return titles;
}

// The length is measured after trimming: " p " counts as one character and does not start a
// search. The sections then come back complete and the count line shows the total, not a number of
// matches.
TEST(CatalogSearch, aQueryOfFewerThanTwoCharactersOnceTrimmedShowsEverything)
{
    const std::vector<CatalogSection> all = catalogSections();
    const int total = catalogEntryCount(all);
    for (const QString& query : {QString(), u"p"_s, u" p "_s, u"\t\tz  "_s, u"   "_s}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_FALSE(CatalogSearch::isSearching(query));
        const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(all, query);
        EXPECT_EQ(titlesOf(visible), titlesOf(all));
        EXPECT_EQ(namesOf(visible), namesOf(all));
        EXPECT_EQ(CatalogSearch::countLine(query, catalogEntryCount(visible), total, false),
                  u"%1 entries · everything under lib/core/utils/ · if it is here, do not rebuild it"_s.arg(total));
    }
}

TEST(CatalogSearch, trimsAndLowerCasesTheQueryBeforeTheTest)
{
    const std::vector<CatalogSection> all = catalogSections();
    const QStringList plain = namesOf(CatalogSearch::visibleSections(all, u"grid"_s));
    // Without this check, a search that found nothing for any spelling would pass the comparisons
    // below, as empty lists are equal.
    EXPECT_FALSE(plain.isEmpty());
    for (const QString& query : {u" Grid "_s, u"GRID"_s, u"\tgRiD\n"_s}) {
        EXPECT_EQ(namesOf(CatalogSearch::visibleSections(all, query)), plain) << query.toStdString();
    }
}

// "tablerow" is found in the label "AppSkeleton.tableRow" once that is lower-cased. The result is
// still the entry, not the single variant.
TEST(CatalogSearch, aVariantLabelFindsItsEntryUnderItsSectionAlone)
{
    const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(catalogSections(), u"tablerow"_s);
    ASSERT_EQ(visible.size(), 1U);
    EXPECT_EQ(visible.front().title, u"Skeletons & Loading"_s);
    EXPECT_EQ(namesOf(visible), QStringList{u"AppSkeleton"_s});
    // The section keeps its own heading.
    EXPECT_EQ(visible.front().description,
              u"Shimmer placeholders for every loading state — primitives to compose with, and ready-made page patterns."_s);
}

// Other sections can match as well, since "AppPaginationScrollController" among the helpers also
// contains the query, so the section is looked up by title and not by position. Of its five
// entries, AppDataGrid and AppDataTableConfig drop out.
TEST(CatalogSearch, aSectionKeepsOnlyItsMatchingEntriesInTheirOrder)
{
    const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(catalogSections(), u"pagination"_s);
    const auto tables = std::find_if(visible.begin(), visible.end(), [](const CatalogSection& section) {
        return section.title == u"Tables & Pagination"_s;
    });
    // Dereferencing the end iterator is undefined, so a missing section has to end the test here.
    ASSERT_NE(tables, visible.end());
    EXPECT_EQ(namesOf({*tables}), (QStringList{u"AppPagination"_s, u"AppDataTableCard"_s, u"AppTablePagination"_s}));
}

// Only AppButtonSpinner has the query in its name; the other three match through their
// description, tags or variant labels, so rewording those can change this result.
TEST(CatalogSearch, spinnerKeepsTheFourButtonsThatShowOneInTheirOrder)
{
    const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(catalogSections(), u"spinner"_s);
    const auto buttons = std::find_if(visible.begin(), visible.end(), [](const CatalogSection& section) {
        return section.title == u"Buttons & Actions"_s;
    });
    ASSERT_NE(buttons, visible.end());
    EXPECT_EQ(namesOf({*buttons}), (QStringList{u"AppActionButton"_s, u"AppButtonSpinner"_s, u"AppButtonCheck"_s,
                                                u"PdfPrintAction"_s}));
}

// None of these queries occurs in the names expected for it, so the match has to come from another
// part of the search text. Only the entries under Content & Text are compared.
TEST(CatalogSearch, tagsFindTheirEntries)
{
    struct Case {
        QString query;
        QStringList names;
    };
    const std::vector<Case> cases{
        {u"min width"_s, {u"AppDetailItemsTable"_s}},
        {u"no ellipsis"_s, {u"AppWholeWordText"_s}},
        {u"riyal"_s, {u"SarIcon"_s, u"SarPrice"_s}},
    };
    for (const Case& c : cases) {
        const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(catalogSections(), c.query);
        const auto content = std::find_if(visible.begin(), visible.end(), [](const CatalogSection& section) {
            return section.title == u"Content & Text"_s;
        });
        ASSERT_NE(content, visible.end()) << c.query.toStdString();
        EXPECT_EQ(namesOf({*content}), c.names) << c.query.toStdString();
    }
}

// Sections left without a match are removed, not kept empty, so the result has no sections and its
// count is 0. The total still comes from the unfiltered catalogue.
TEST(CatalogSearch, aQueryThatMatchesNothingCountsNoneOfTheWholeTotal)
{
    const std::vector<CatalogSection> all = catalogSections();
    const int total = catalogEntryCount(all);
    const QString query = u"  No Such Widget  "_s;
    const std::vector<CatalogSection> visible = CatalogSearch::visibleSections(all, query);
    EXPECT_TRUE(visible.empty());
    EXPECT_EQ(total, 276);
    EXPECT_EQ(CatalogSearch::countLine(query, catalogEntryCount(visible), total, false), u"0 of 276 entries match"_s);
}

// A catalogue of one section whose entries hold the characters a pattern
// language would give a meaning to.
std::vector<CatalogSection> literalCatalog()
{
    // The path can stay empty because it is not part of the search text.
    auto entry = [](const QString& name, const QString& description) {
        return CatalogEntry{.name = name, .path = {}, .description = description, .code = u"x"_s};
    };
    return {CatalogSection{
        .title = u"Literal"_s,
        .icon = {},
        .description = u"Literal characters"_s,
        .entries = {entry(u"Star"_s, u"a*b"_s), entry(u"Plain"_s, u"aab ab"_s), entry(u"Slash"_s, u"c:\\d"_s),
                    entry(u"Digit"_s, u"7 and d"_s), entry(u"Markup"_s, u"<b>bold</b>"_s),
                    entry(u"Arabic"_s, u"زر الدفع"_s), entry(u"Dot"_s, u"x.y"_s)},
    }};
}

// As a regular expression "\d" would find the 7 in Digit; as plain text it finds only the
// backslash in Slash. Blanks do not split a query into words: "ab ab" is found inside "aab ab",
// but "a b" occurs nowhere. Each query has at least two characters, as a shorter one would show
// the whole catalogue.
TEST(CatalogSearch, anyQueryIsOnePlainSubstringTestNeverAPattern)
{
    struct Case {
        QString query;
        QStringList names;
    };
    const std::vector<Case> cases{
        {u"a*b"_s, {u"Star"_s}},
        {u"a*"_s, {u"Star"_s}},
        {u"\\d"_s, {u"Slash"_s}},
        {u"<b>"_s, {u"Markup"_s}},
        {u"</b>"_s, {u"Markup"_s}},
        {u"الدفع"_s, {u"Arabic"_s}},
        {u".y"_s, {u"Dot"_s}},
        {u".*"_s, {}},
        {u"[ab]"_s, {}},
        {u"a b"_s, {}},
        {u"ab ab"_s, {u"Plain"_s}},
        {QString(10000, u'a'), {}},
    };
    for (const Case& c : cases) {
        // The message keeps the first 20 characters, so the query of 10000 letters does not flood
        // the output.
        EXPECT_EQ(namesOf(CatalogSearch::visibleSections(literalCatalog(), c.query)), c.names)
            << c.query.left(20).toStdString();
    }
}

} // namespace
} // namespace zarvo::catalog_search_test
