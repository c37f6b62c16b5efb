#pragma once

// Described page bodies: a master-detail split, a data table with a detail
// pane, or anything a builder makes; and the list body of list pages.

#include "ui/layout/insets.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_status_tabs.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

namespace zarvo {

class AppFeedbackState;
class AppSearchBar;
class KitAnimation;

// The detail half of a master-detail page: the selected item's detail, or an
// invitation to select one ("Select an order to see its details").
class AppDetailPane : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over; none: the invitation.
        QWidget* child = nullptr;
        QString emptyMessage{};
    };
    explicit AppDetailPane(Args args, QWidget* parent = nullptr);
    // Shows `child` (taken over), or the invitation when none; the former
    // child is deleted.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }
    // The invitation while no child is shown, else none.
    [[nodiscard]] AppFeedbackState* invitation() const { return m_invitation; }

private:
    Args m_args;
    QWidget* m_child = nullptr;
    AppFeedbackState* m_invitation = nullptr;
};

// An evenly spaced stack of section cards, absent entries left out: a column
// only as tall as its content, scrolling inside `padding` when asked.
class AppDetailSections : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over; null entries are absent sections.
        QList<QWidget*> sections;
        double gap = 16;
        std::optional<EdgeInsets> padding{};
        bool scrollable = false;
        // Horizontal placement of each section; none: stretched across.
        Qt::Alignment crossAxisAlignment{};
    };
    explicit AppDetailSections(Args args, QWidget* parent = nullptr);
    // The sections shown, in order.
    [[nodiscard]] const QList<QWidget*>& sections() const { return m_sections; }

private:
    QList<QWidget*> m_sections;
};

struct AppSplitView {
    QWidget* leftPane = nullptr;
    QWidget* rightPane = nullptr;
    QWidget* leftHeader = nullptr;
    std::optional<EdgeInsets> rightPanePadding; // none: 32 across, 24 down
};

// What the table-with-detail needs of a data grid's column state: the grid
// reports it once it is built.
class DataGridColumnState {
public:
    virtual ~DataGridColumnState() = default;
    // Fields in column order.
    [[nodiscard]] virtual QStringList fields() const = 0;
    [[nodiscard]] virtual bool isHidden(const QString& field) const = 0;
    virtual void setHidden(const QString& field, bool hidden) = 0;
    // The grid has laid out rows it can scroll (a column change before that
    // is lost).
    [[nodiscard]] virtual bool isAttached() const = 0;
};

struct AppTableView {
    QWidget* table = nullptr;      // the table card
    QWidget* detailPane = nullptr; // the selected row's detail
    bool detailOpen = false;
    QSet<QString> compactColumns;  // kept visible while the pane is open
    std::optional<DirectionalInsets> margin;
};

struct AppCustomView {
    std::function<QWidget*(QWidget* context)> builder;
};

using AppPageView = std::variant<AppSplitView, AppTableView, AppCustomView>;

// The table card beside its sliding detail pane. While the pane is open the
// columns outside the compact set are hidden; closing shows again exactly the
// columns it hid, never one the user hid himself.
class TableWithDetail : public QWidget {
    Q_OBJECT
public:
    explicit TableWithDetail(AppTableView view, QWidget* parent = nullptr);
    ~TableWithDetail() override;

    // The pane's width for a screen width: 0.6 of it within [440, 660].
    [[nodiscard]] static double paneWidthFor(double screenWidth);

    void setDetailOpen(bool open);
    void setCompactColumns(QSet<QString> columns);
    [[nodiscard]] bool isDetailOpen() const { return m_view.detailOpen; }
    // Called by the grid when it reports its column state.
    void attachGrid(DataGridColumnState* grid);
    [[nodiscard]] const QSet<QString>& hiddenByPane() const { return m_hidden; }
    [[nodiscard]] QWidget* paneBox() const { return m_paneBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void synchronise();
    void applyVisibility();
    void layoutChildren();

    AppTableView m_view;
    DataGridColumnState* m_grid = nullptr;
    std::optional<bool> m_lastOpen;
    std::optional<QSet<QString>> m_lastCompact;
    QSet<QString> m_hidden;
    QWidget* m_paneBox;
    KitAnimation* m_motion;
    double m_paneShown = 0; // 0 closed … 1 open
};

[[nodiscard]] QWidget* buildPageView(const AppPageView& view, QWidget* context);

struct AppListPageBodyOptions {
    std::function<void(const QString&)> onSearch;
    QString searchHint;
    QWidget* tabs = nullptr;
    QWidget* filters = nullptr;
    QWidget* summary = nullptr;
    QWidget* list = nullptr;
    std::function<void()> onRefresh;
};

// Search, tabs, filter chips, result count, then the list; no gutters of its
// own. The search field is the body's own, so its text lives as long as the
// body does.
class AppListPageBody : public QWidget {
    Q_OBJECT
public:
    explicit AppListPageBody(AppListPageBodyOptions options, QWidget* parent = nullptr);
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QWidget* list() const { return m_options.list; }

    static constexpr std::chrono::milliseconds kSearchDebounce{400};

private:
    AppListPageBodyOptions m_options;
    AppSearchBar* m_search = nullptr;
};

// The one-line result count under the filters.
[[nodiscard]] QWidget* buildSummaryLine(const QString& text);

} // namespace zarvo
