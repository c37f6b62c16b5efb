// Rows shared between states: a change made through one list never shows in
// another that held the same rows.

#include "core/helpers/shared_rows.h"

#include <QString>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(SharedRows, AnEditedCopyLeavesTheListItCameFromAsItWas)
{
    const SharedRows<QString> published(std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")});
    SharedRows<QString> next = published;
    EXPECT_EQ(&next.rows(), &published.rows()) << "a copy shares the rows";

    next.edit()[0] = QStringLiteral("changed");
    next.edit().push_back(QStringLiteral("c"));
    EXPECT_EQ(published, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(next, (std::vector<QString>{QStringLiteral("changed"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(next == published);

    // A list that holds its rows alone is changed in place.
    const std::vector<QString>* own = &next.rows();
    next.edit().pop_back();
    EXPECT_EQ(&next.rows(), own);
}

TEST(SharedRows, ListsAreEqualByTheirRowsAndTheEmptyOnesAlike)
{
    const SharedRows<int> none;
    const SharedRows<int> fromEmpty(std::vector<int>{});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none == fromEmpty);
    EXPECT_TRUE(none.begin() == none.end());

    const SharedRows<int> a(std::vector<int>{1, 2, 3});
    const SharedRows<int> b(std::vector<int>{1, 2, 3});
    const SharedRows<int> c(std::vector<int>{1, 2, 4});
    EXPECT_TRUE(a == b) << "apart, with equal rows";
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.front(), 1);
    EXPECT_EQ(a.back(), 3);
    EXPECT_EQ(a[1], 2);

    SharedRows<int> grown;
    grown.edit().push_back(7);
    EXPECT_EQ(grown, std::vector<int>{7});
}

} // namespace
} // namespace zarvo
