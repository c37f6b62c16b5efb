#pragma once

// The footer of a cursor-paged list: the range shown, the pages fetched so
// far as chips (windowed with an ellipsis past four), and back and next
// arrows; next on the last fetched page asks for a load-more.

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppPagesFooter : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int page = 1;
        int fetchedPages = 1;
        int startIndex = 0;
        int pageItemCount = 0;
        std::optional<int> total;
        bool hasMore = false;
        bool isLoadingMore = false;
        std::function<void()> onPrev; // absent: the back arrow is disabled
        std::function<void()> onNext;
        std::function<void(int)> onGoTo;
    };
    explicit AppPagesFooter(Args args, QWidget* parent = nullptr);
    void setArgs(Args args);
    [[nodiscard]] const Args& args() const { return m_args; }

    // The page entries: page numbers ascending, 0 for an ellipsis.
    [[nodiscard]] static QList<int> window(int page, int fetchedPages);
    [[nodiscard]] QString rangeText() const;

    // For tests and screen readers: the controls as built.
    [[nodiscard]] QWidget* backButton() const { return m_back; }
    [[nodiscard]] QWidget* nextButton() const { return m_next; }
    [[nodiscard]] QList<QWidget*> pageChips() const { return m_chips; }
    [[nodiscard]] bool showsSpinner() const;

private:
    void rebuild();
    Args m_args;
    QWidget* m_back = nullptr;
    QWidget* m_next = nullptr;
    QWidget* m_spinner = nullptr;
    QList<QWidget*> m_chips;
};

} // namespace zarvo
