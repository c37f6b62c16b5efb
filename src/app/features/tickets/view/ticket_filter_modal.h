#pragma once

// The ticket list's filter sheet: status, priority and category-with-types
// chips from the server's metadata, edited on a private copy of the list's
// filter. Apply hands the result to the holder and closes; Reset clears the
// list's filter at once and keeps the sheet open.
//
// A category with types is shown as its type chips; the sheet works on
// single type ids and folds a wholly ticked category back into the
// category when it applies.

#include "features/tickets/domain/ticket_filter.h"
#include "features/tickets/domain/ticket_metadata.h"

#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace zarvo {

class AppActionButton;
class AppFilterChip;
class AppTextLink;
class ModalRoute;
class TicketChatBloc;
class TicketMetadataSource;
class ZarvoErrorBanner;

class TicketFilterPage final : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<TicketChatBloc> bloc;
        std::shared_ptr<TicketMetadataSource> metadata;
        // Closes the sheet the page sits in.
        std::function<void()> close;
    };
    explicit TicketFilterPage(Deps deps, QWidget* parent = nullptr);
    ~TicketFilterPage() override;

    // The filter Apply would send now.
    [[nodiscard]] TicketFilter result() const;
    void apply();
    void reset();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const TicketFilter& workingFilter() const { return m_filter; }
    // The chips of each section by their value (type chips by their id).
    [[nodiscard]] AppFilterChip* statusChip(const QString& value) const;
    [[nodiscard]] AppFilterChip* severityChip(const QString& value) const;
    [[nodiscard]] AppFilterChip* typeChip(qint64 id) const;
    [[nodiscard]] AppFilterChip* categoryChip(const QString& value) const;
    // A category's "All" / "Clear" button.
    [[nodiscard]] AppTextLink* groupButton(const QString& category) const;
    [[nodiscard]] ZarvoErrorBanner* errorBanner() const { return m_error; }
    [[nodiscard]] AppTextLink* retryButton() const { return m_retry; }
    [[nodiscard]] AppActionButton* applyButton() const { return m_apply; }
    [[nodiscard]] AppActionButton* resetButton() const { return m_reset; }

private:
    QCoro::Task<void> load();
    void reload();
    void showPending();
    void showFailed();
    void showFields();
    void refreshSelection();
    void toggleType(qint64 id);
    void toggleTypeless(const QString& value);
    void setGroup(const TicketCategoryResponse& category);
    [[nodiscard]] bool wholeGroup(const TicketCategoryResponse& category) const;
    void clearSection();

    Deps m_deps;
    TicketFilter m_filter;
    std::optional<std::set<qint64>> m_typeIds;
    std::optional<std::set<QString>> m_typeless;
    std::optional<TicketFieldsResponse> m_fields;
    bool m_loading = false;
    bool m_failed = false;
    int m_generation = 0;

    QWidget* m_section = nullptr;
    ZarvoErrorBanner* m_error = nullptr;
    AppTextLink* m_retry = nullptr;
    std::map<QString, AppFilterChip*> m_statusChips;
    std::map<QString, AppFilterChip*> m_severityChips;
    std::map<qint64, AppFilterChip*> m_typeChips;
    std::map<QString, AppFilterChip*> m_categoryChips;
    std::map<QString, AppTextLink*> m_groupButtons;
    AppActionButton* m_reset = nullptr;
    AppActionButton* m_apply = nullptr;
};

struct TicketFilterModal {
    // A side sheet a third of the window wide from 920, else a bottom sheet;
    // its route's result completes when the sheet closes.
    static ModalRoute* show(QWidget* context, std::shared_ptr<TicketChatBloc> bloc,
                            std::shared_ptr<TicketMetadataSource> metadata);
};

} // namespace zarvo
