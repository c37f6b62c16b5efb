#pragma once

// A standalone offset pagination row: "Showing from to to", a previous
// arrow, a window of page buttons around the current page and a next arrow.
// It knows no total and does not clamp: the caller keeps pages in range.

#include <QList>
#include <QWidget>
#include <functional>

namespace zarvo {

class AppPagination : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int currentPage = 1;
        int from = 0;
        int to = 0;
        bool hasPrev = false;
        bool hasNext = false;
        int visiblePages = 3;
        std::function<void(int)> onPageChanged;
    };
    explicit AppPagination(Args args, QWidget* parent = nullptr);
    void setArgs(Args args);

    // Ascending page numbers around the current page.
    [[nodiscard]] static QList<int> pageWindow(int currentPage, int visiblePages);
    // "Showing from to to" in the window's language.
    [[nodiscard]] QString rangeText() const;
    [[nodiscard]] QWidget* prevButton() const { return m_prev; }
    [[nodiscard]] QWidget* nextButton() const { return m_next; }
    [[nodiscard]] QList<QWidget*> pageButtons() const { return m_pages; }

private:
    void rebuild();
    Args m_args;
    QWidget* m_prev = nullptr;
    QWidget* m_next = nullptr;
    QList<QWidget*> m_pages;
};

} // namespace zarvo
