#pragma once

// Numbered pages over a list that only grows (each load-more appends the next
// page a cursor endpoint gave). The window remembers where each fetched page
// ends in the loaded list, follows the list as it grows, starts over when the
// query changes, and tells its owner when a further page must be fetched.

#include <QList>
#include <QString>
#include <algorithm>

namespace zarvo {

class CursorPageWindow {
public:
    struct SyncArgs {
        QString navKey;
        bool isFreshLoad = false;
        bool isLoadingMore = false;
        int loadedCount = 0;
    };
    // Called by the owner at the top of every render of its list.
    void sync(const SyncArgs& args);

    // The items of the current page out of the whole loaded list.
    template <class List>
    [[nodiscard]] List slice(const List& items) const
    {
        const auto [from, to] = sliceBounds(int(items.size()));
        return List(items.begin() + from, items.begin() + to);
    }
    // [start, end) of the current page in a list of `size` items.
    [[nodiscard]] std::pair<int, int> sliceBounds(int size) const;

    // Forward one page; true when the owner must fetch the next page.
    bool next(bool hasMore, bool isLoadingMore);
    void prev();
    void goTo(int page);

    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int pageCount() const { return std::max<int>(1, int(m_pageEnds.size())); }
    [[nodiscard]] int startIndex() const { return m_page <= 1 || m_pageEnds.isEmpty() ? 0 : m_pageEnds.at(m_page - 2); }
    [[nodiscard]] const QList<int>& pageEnds() const { return m_pageEnds; }
    [[nodiscard]] bool nextWanted() const { return m_nextWanted; }

private:
    void clampPage();
    int m_page = 1;
    QString m_queryKey;
    bool m_nextWanted = false;
    bool m_loadingMore = false;
    QList<int> m_pageEnds;
};

} // namespace zarvo
