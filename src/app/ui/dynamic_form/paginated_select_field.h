#pragma once

// A select field whose options come page by page from a remote source: it
// searches after 350 ms of quiet, asks for the next page 240 px before the
// end of its list, removes repeated options by value, and captions chosen
// values from every option it has seen.
//
// Every page-1 request and every close starts a new generation; an answer of
// an older generation is dropped, so a slow answer for "a" never lands over
// the list for "ab", and an answer that arrives after a close never fills the
// next opening.

#include "ui/dynamic_form/filter_fields.h"

#include <QHash>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class Debouncer;

class PaginatedSelectField : public OptionsPanelField {
    Q_OBJECT
public:
    struct Options {
        DynamicFilterField field;
        FilterValue value;
        FilterChange onChanged;
        RemoteOptionsFetcher fetcher;
        bool clearable = false;
    };
    explicit PaginatedSelectField(Options options, QWidget* parent = nullptr);
    ~PaginatedSelectField() override;

    static constexpr std::chrono::milliseconds kSearchDebounce{350};
    static constexpr double kLoadMoreDistance = 240;

    void setValue(const FilterValue& value);

    // State, for the views and tests.
    [[nodiscard]] const QList<DynamicFilterOption>& options() const { return m_options; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool firstPageError() const { return m_firstPageError; }
    [[nodiscard]] bool loadMoreError() const { return m_loadMoreError; }
    [[nodiscard]] const QString& query() const { return m_query; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] bool allowsSearch() const;
    [[nodiscard]] bool searchRequired() const;

    // What the search box reports.
    void onSearchChanged(const QString& text);
    // The next page (the footer's "Load more", or scrolling near the end).
    void requestNextPage();
    void retryLoadMore();

private:
    FilterOptionsPanel* makePanel(QWidget* layer) override;
    void rebuildPanel() override;
    bool focusesSearch() const override;
    void opened() override;
    void closed() override;
    QCoro::Task<void> fetch(bool reset);
    void onScrolled();
    void toggle(const DynamicFilterOption& option);
    void rebuildField();
    [[nodiscard]] QList<DynamicFilterOption> seeded() const;
    [[nodiscard]] QString captionOf(const DynamicFilterOption& option) const;
    [[nodiscard]] QString labelForValue(const Json& value) const;
    static QList<DynamicFilterOption> dedupe(const QList<DynamicFilterOption>& options);

    Options m_props;
    QList<DynamicFilterOption> m_options;
    QHash<QString, DynamicFilterOption> m_labelCache;
    QString m_query;
    int m_page = 1;
    bool m_firstLoad = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_firstPageError = false;
    bool m_loadMoreError = false;
    bool m_hasMore = false;
    quint64 m_generation = 0;
    std::unique_ptr<Debouncer> m_searchTimer;
};

} // namespace zarvo
