#pragma once

// The scan feed: one card per feed item, newest first, each keyed by its
// item's id so that a card keeps its identity while items land above it. A
// resolved scan is an expandable card (at most one expanded), a scan being
// resolved a loading card, a failed one an error card with Re-try (network
// and unknown failures) and Dismiss.

#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/view/widgets/scan_card_body.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppTextLink;
class KitLabel;
class KitTapTarget;

struct ScanFeedActions {
    std::function<void(int id)> retry;
    std::function<void(int id)> dismiss;
    ScanEntryBody::Deps card;
};

class ScanFeedCard : public QWidget {
    Q_OBJECT
public:
    ScanFeedCard(ScanFeedItems::Success item, bool expanded, std::function<void()> onToggle, ScanEntryBody::Deps deps,
                 QWidget* parent = nullptr);
    [[nodiscard]] bool isExpanded() const { return m_body != nullptr; }
    [[nodiscard]] KitTapTarget* header() const { return m_header; }
    [[nodiscard]] ScanEntryBody* body() const { return m_body; }
    [[nodiscard]] const ScanFeedItems::Success& item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScanFeedItems::Success m_item;
    KitTapTarget* m_header = nullptr;
    ScanEntryBody* m_body = nullptr;
};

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
                      QWidget* parent = nullptr);
    // Network and unknown failures may be tried again.
    [[nodiscard]] static bool offersRetry(ScanFailureKind kind);
    [[nodiscard]] AppActionButton* retryButton() const { return m_retry; }
    [[nodiscard]] AppActionButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScanFeedItems::Error m_item;
    AppActionButton* m_retry = nullptr;
    AppActionButton* m_dismiss = nullptr;
};

// "Scanned codes", its count in parentheses and "Clear list" once the feed
// has items.
class ScanFeedHeader : public QWidget {
    Q_OBJECT
public:
    ScanFeedHeader(int count, std::function<void()> onClear, QWidget* parent = nullptr);
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] AppTextLink* clearLink() const { return m_clear; }

private:
    KitLabel* m_title = nullptr;
    AppTextLink* m_clear = nullptr;
};

class ScanFeedList : public QWidget {
    Q_OBJECT
public:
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

private:
    void rebuild();
    void fitToCards();
    QWidget* makeCard(const ScanFeedItem& item);

    ScanFeedActions m_actions;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_placeholder = nullptr;
    std::vector<ScanFeedItem> m_feed;
    std::optional<int> m_expanded;
    bool m_shown = false;
    QHash<int, QWidget*> m_cards;
    // What each card was built from, and whether it was built expanded.
    QHash<int, std::pair<ScanFeedItem, bool>> m_built;
};

} // namespace zarvo
