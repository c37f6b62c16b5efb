/*
 * Turns a growing loaded list into numbered pages by keeping the end index of each page, so a page
 * runs from the previous page's end to its own. next() steps forward or only asks for a fetch; the
 * owner performs it, and later sync() calls see it finish, record the new end and move to that
 * page. sync() and goTo() finish by clamping, which keeps m_page between 1 and pageCount().
 */
#include "ui/widgets/footer/cursor_page_window.h"

namespace zarvo {

void CursorPageWindow::sync(const SyncArgs& args)
{
    if (args.navKey != m_queryKey || args.isFreshLoad) {
        m_queryKey = args.navKey;
        m_page = 1;
        m_nextWanted = false;
        m_loadingMore = false;
        m_pageEnds.clear();
    }
    // Must read m_loadingMore before the next line overwrites it: growth counts as a fetched page
    // only when a load was running or wanted and has now ended.
    const bool arrived = (m_loadingMore || m_nextWanted) && !args.isLoadingMore;
    m_loadingMore = args.isLoadingMore;
    if (args.loadedCount > 0) {
        if (m_pageEnds.isEmpty()) {
            m_pageEnds = {args.loadedCount};
        } else if (m_pageEnds.last() < args.loadedCount) {
            if (arrived) {
                m_pageEnds.append(args.loadedCount);
            } else {
                // Items came in at the head of the list (pushed by the back-end
                // or added here): every page keeps its own items.
                const int shift = args.loadedCount - m_pageEnds.last();
                // With ends {20, 40} and 43 items loaded, the ends become {23, 43}.
                for (int& end : m_pageEnds) {
                    end += shift;
                }
            }
        }
    }
    if (m_nextWanted && !args.isLoadingMore && m_page < pageCount()) {
        ++m_page;
        m_nextWanted = false;
    }
    clampPage();
}

std::pair<int, int> CursorPageWindow::sliceBounds(int size) const
{
    const int start = startIndex();
    if (start >= size) {
        return {size, size};
    }
    int end = m_pageEnds.isEmpty() ? size : m_pageEnds.at(std::min<int>(m_page, int(m_pageEnds.size())) - 1);
    end = std::clamp(end, 0, size);
    return {start, std::max(start, end)};
}

bool CursorPageWindow::next(bool hasMore, bool isLoadingMore)
{
    if (m_page < pageCount()) {
        ++m_page;
        return false;
    }
    if (hasMore && !isLoadingMore) {
        m_nextWanted = true;
        return true;
    }
    return false;
}

void CursorPageWindow::prev()
{
    if (m_page > 1) {
        --m_page;
    }
}

void CursorPageWindow::goTo(int page)
{
    m_page = page;
    clampPage();
}

void CursorPageWindow::clampPage() { m_page = std::clamp(m_page, 1, pageCount()); }

} // namespace zarvo
