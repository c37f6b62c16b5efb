#pragma once

// The scan feed: one card per feed item, newest first, each keyed by its
// item's id so that a card keeps its identity while items land above it. A
// resolved scan is an expandable card (at most one expanded), a scan being
// resolved a loading card, a failed one an error card with Re-try (network
// and unknown failures) and Dismiss.

#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/view/widgets/scan_card_body.h"
#include "ui/widgets/icon_helper.h"

#include <QDateTime>
#include <QHash>
#include <QMargins>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QPainter;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppTextLink;
class KitAnimation;
class KitLabel;
class KitTapTarget;

// How a card comes in: when it first entered the list (on the process's
// monotonic clock) for one that arrives with motion, none for one shown at
// once. A card built anew for the same item (opened, closed) is handed the
// same moment, so its motion goes on where it stood instead of starting
// over.
using ScanCardArrival = std::optional<qint64>;

// The entrance of a card: it rises from `rise` below its place while it
// fades in, over 300 ms with an ease-out curve (at once under reduced
// motion), and it paints its children through this the while.
class ScanCardEntrance {
public:
    ScanCardEntrance(QWidget* card, ScanCardArrival arrival, double rise);
    // How far below its place the card stands now, and how opaque it is.
    [[nodiscard]] double offset() const;
    [[nodiscard]] double opacity() const;
    [[nodiscard]] bool isRunning() const;

private:
    double m_rise;
    KitAnimation* m_run = nullptr;
};

struct ScanFeedActions {
    std::function<void(int id)> retry;
    std::function<void(int id)> dismiss;
    ScanEntryBody::Deps card;
};

class ScanFeedCard : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFreshFor{1600};

    // `turnedAt`: when the card last opened or closed (its chevron turns
    // from then on, over 200 ms); none: the chevron stands where it points.
    // `resizedFrom`: the height the card stood at before it opened or
    // closed; its height then moves from there to its own over 300 ms from
    // the top (at once under reduced motion), the content clipped at its
    // foot meanwhile.
    ScanFeedCard(ScanFeedItems::Success item, bool expanded, std::function<void()> onToggle, ScanEntryBody::Deps deps,
                 ScanCardArrival arrival = std::nullopt, ScanCardArrival turnedAt = std::nullopt,
                 std::optional<int> resizedFrom = std::nullopt, QWidget* parent = nullptr);
    // Whether a card built now for an item made at `at` is fresh.
    [[nodiscard]] static bool isFresh(const QDateTime& at);
    [[nodiscard]] bool isExpanded() const { return m_body != nullptr; }
    [[nodiscard]] KitTapTarget* header() const { return m_header; }
    [[nodiscard]] ScanEntryBody* body() const { return m_body; }
    [[nodiscard]] const ScanFeedItems::Success& item() const { return m_item; }
    [[nodiscard]] const ScanCardEntrance& entrance() const { return m_entrance; }
    // What is left of the arrival highlight (1 fresh … 0 at rest): the
    // border eases from the success colour back to the resting one and the
    // glow fades, over 1.6 s whatever the motion setting.
    [[nodiscard]] double highlight() const;
    [[nodiscard]] QColor borderColor() const;
    // The chevron's turn as drawn now, in degrees: 0 points down, 180 up
    // (open).
    [[nodiscard]] double chevronAngle() const;
    // Whether the card's height is on its way between its closed and open
    // sizes.
    [[nodiscard]] bool isResizing() const;
    // The header, chevron and body, laid out at their own height from the
    // card's top.
    [[nodiscard]] QWidget* content() const { return m_content; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Chevron;
    [[nodiscard]] int contentHeight(int width) const;
    ScanFeedItems::Success m_item;
    QWidget* m_content = nullptr;
    std::optional<int> m_resizedFrom;
    KitAnimation* m_resize = nullptr;
    Chevron* m_chevron = nullptr;
    KitTapTarget* m_header = nullptr;
    ScanEntryBody* m_body = nullptr;
    ScanCardEntrance m_entrance;
    KitAnimation* m_highlight = nullptr;
};

// The soft shadow under a resting card (the scheme's shadow colour at 5 %,
// 3 down, blurred 12), painted by whatever holds the card, under it.
void paintScanCardShadow(QPainter& painter, const QRectF& card, const QWidget* context);

class ScanFeedLoadingCard : public QWidget {
    Q_OBJECT
public:
    explicit ScanFeedLoadingCard(ScanFeedItems::Loading item, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ScanFeedErrorCard : public QWidget {
    Q_OBJECT
public:
    ScanFeedErrorCard(ScanFeedItems::Error item, std::function<void(int)> retry, std::function<void(int)> dismiss,
                      ScanCardArrival arrival = std::nullopt, QWidget* parent = nullptr);
    // Network and unknown failures may be tried again.
    [[nodiscard]] static bool offersRetry(ScanFailureKind kind);
    [[nodiscard]] AppActionButton* retryButton() const { return m_retry; }
    [[nodiscard]] AppActionButton* dismissButton() const { return m_dismiss; }
    [[nodiscard]] const ScanCardEntrance& entrance() const { return m_entrance; }
    // The icon's scale as drawn now: it pops from 0.5 to 1 as the card comes in.
    [[nodiscard]] double iconScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Icon;
    ScanFeedItems::Error m_item;
    AppActionButton* m_retry = nullptr;
    AppActionButton* m_dismiss = nullptr;
    Icon* m_icon = nullptr;
    ScanCardEntrance m_entrance;
};

// The glyph of every "Clear list": a list with a cross at its foot.
[[nodiscard]] const StrokeIcon& scanClearListGlyph();

// "Scanned codes", then, once the feed has items, two blanks and its count in
// parentheses in a lighter style, and "Clear list" at the end.
class ScanFeedHeader : public QWidget {
    Q_OBJECT
public:
    ScanFeedHeader(int count, std::function<void()> onClear, QWidget* parent = nullptr);
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] KitLabel* countLabel() const { return m_count; }
    [[nodiscard]] AppTextLink* clearLink() const { return m_clear; }

private:
    KitLabel* m_title = nullptr;
    KitLabel* m_count = nullptr;
    AppTextLink* m_clear = nullptr;
};

class ScanFeedList : public QWidget {
    Q_OBJECT
public:
    // The room the list keeps beside and below its cards for their shadows,
    // which it paints; whoever places the list pads it that much less.
    static constexpr QMargins kShadowRoom{12, 0, 12, 16};

    explicit ScanFeedList(ScanFeedActions actions, QWidget* parent = nullptr);

    // Shows `feed`; the newest newly resolved card becomes the expanded one,
    // an expanded card that left the feed leaves nothing expanded.
    void setFeed(const std::vector<ScanFeedItem>& feed);
    [[nodiscard]] std::optional<int> expandedId() const { return m_expanded; }
    // The card shown for an item id, or null.
    [[nodiscard]] QWidget* cardFor(int id) const { return m_cards.value(id); }
    [[nodiscard]] QList<QWidget*> cards() const;
    void toggle(int id);

protected:
    bool event(QEvent* event) override;
    // The soft shadows under the resolved and the loading cards.
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void noteTurns(std::optional<int> before);
    void fitToCards();
    QWidget* makeCard(const ScanFeedItem& item, std::optional<int> resizedFrom);

    ScanFeedActions m_actions;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_placeholder = nullptr;
    std::vector<ScanFeedItem> m_feed;
    std::optional<int> m_expanded;
    bool m_shown = false;
    QHash<int, QWidget*> m_cards;
    // What each card was built from, and whether it was built expanded.
    QHash<int, std::pair<ScanFeedItem, bool>> m_built;
    // When each card that came in with motion entered the list, and when
    // each last opened or closed.
    QHash<int, qint64> m_arrivals;
    QHash<int, qint64> m_turns;
};

} // namespace zarvo
