#pragma once

// The shell of every feature page. `AppPageScaffold::adaptive` decides from
// one set of parameters whether the page is compact (narrower than 920) or
// wide and fills the scaffold's slots: app bar, body form, band, gutters,
// safe area, gradient, footer and floating button. The scaffold re-decides
// whenever its window crosses 920, so all of them switch together.

#include "ui/layout/insets.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_status_tabs.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

class AppListPageBody;

// The scaffold's slots (its direct form). Widgets given here become the
// scaffold's children.
struct AppPageScaffoldSlots {
    std::optional<AdaptiveAppBarOptions> appBar;
    QWidget* child = nullptr;
    QWidget* tabs = nullptr;
    QWidget* filters = nullptr;
    QWidget* summary = nullptr;
    QWidget* header = nullptr;
    std::optional<QList<AppStatusTab>> tabItems;
    std::optional<QString> tabSelected;
    std::function<void(const QString&)> onTabSelected;
    bool tabsFilled = true;
    std::optional<QList<AppFilterNode<>>> filterNodes;
    AppFilterSelection filterSelected;
    std::function<void(const AppFilterSelection&)> onFilterSelected;
    bool filtersLoading = false;
    std::optional<QString> filterAllLabel;
    std::optional<QString> summaryText;
    QWidget* list = nullptr;
    std::function<void()> onListRefresh;
    std::optional<AppPageView> wideView;
    // In insertion order.
    std::optional<std::vector<std::pair<QString, AppPageView>>> wideViews;
    bool gradient = true;
    bool extendBehindAppBar = true;
    bool clearAppBar = true;
    EdgeInsets padding;
    std::optional<bool> resizeToAvoidBottomInset;
    bool safeArea = false;
    QWidget* wideBand = nullptr;
    std::optional<QString> wideHeaderView;
    QWidget* footer = nullptr;
    QWidget* compactFloatingActionButton = nullptr;
    QWidget* bottomNavigationBar = nullptr;
    bool pageColorScope = true;
    // Set by adaptive: the compact/wide decision the slots were filled for.
    bool compact = false;

    enum class BodyForm { child, wideView, wideViews, list, none };
    [[nodiscard]] BodyForm bodyForm() const;
};

// Everything `adaptive` takes. Widgets given here are owned by the scaffold
// it builds; those a width does not use are kept hidden for the other one.
struct AdaptivePageParams {
    QString title;
    bool showBack = true;
    std::function<void()> onBack;
    bool showLogo = true;
    bool showSearch = false;
    std::function<void(const QString&)> onSearch;
    std::function<void()> onSearchOpened;
    std::function<void()> onFilter;
    std::optional<int> filterCount;
    bool showLanguage = false;
    bool showDarkMode = false;
    bool showMenuIconForSettings = false;
    bool compactSettings = false;
    QList<QWidget*> compactActions;
    QWidget* compactTitleWidget = nullptr;
    QWidget* wideLeading = nullptr;
    QWidget* wideCenter = nullptr;
    QWidget* wideTrailing = nullptr;
    std::optional<QList<MoreEntryGroup>> settingsGroups;
    // Heading → entries, in the order given.
    std::optional<std::vector<std::pair<QString, QList<MoreEntry>>>> settingsSections;

    QWidget* child = nullptr;
    QWidget* compactChild = nullptr;
    QWidget* wideChild = nullptr;
    std::optional<AppPageView> wideView;
    std::optional<std::vector<std::pair<QString, AppPageView>>> wideViews;
    QWidget* list = nullptr;
    QWidget* tabs = nullptr;
    std::optional<QList<AppStatusTab>> tabItems;
    std::optional<QString> tabSelected;
    std::function<void(const QString&)> onTabSelected;
    QWidget* filters = nullptr;
    std::optional<QList<AppFilterNode<>>> filterNodes;
    AppFilterSelection filterSelected;
    std::function<void(const AppFilterSelection&)> onFilterSelected;
    std::optional<QString> filterAllLabel;
    bool filtersLoading = false;
    QWidget* summary = nullptr;
    std::optional<QString> summaryText;
    std::function<void()> onListRefresh;

    std::optional<EdgeInsets> padding;
    std::optional<EdgeInsets> compactPadding;
    std::optional<EdgeInsets> widePadding;
    std::optional<bool> gradient;
    std::optional<bool> extendBehindAppBar;
    std::optional<bool> safeArea;
    std::optional<bool> resizeToAvoidBottomInset;
    QWidget* footer = nullptr;
    QWidget* wideFooter = nullptr;
    QWidget* compactFloatingActionButton = nullptr;
    QWidget* bottomNavigationBar = nullptr;

    bool wideTitle = false;
    QWidget* wideHeader = nullptr;
    std::optional<QString> wideHeaderTitle;
    QList<QWidget*> wideHeaderActions;
    QList<QWidget*> wideHeaderExtras;
    std::optional<QList<AppStatusTab>> wideHeaderTabItems;
    std::optional<QString> wideHeaderTabSelected;
    std::function<void(const QString&)> onWideHeaderTabSelected;
    bool wideHeaderTabsLoading = false;
    std::optional<QList<AppViewOption>> wideHeaderViewOptions;
    std::optional<QString> wideHeaderView;
    std::function<void(const QString&)> onWideHeaderViewChanged;
};

// What the adaptive decision reads of its context.
struct AdaptiveContext {
    double width = 1400;   // the responsive width
    bool english = true;   // the strings are the English ones
    [[nodiscard]] bool compact() const { return width < AppBreakpoints::medium; }
    [[nodiscard]] WindowSize tier() const { return WindowSizes::fromWidth(width); }
};

// The wide band as described (built by the scaffold).
struct WideBandSpec {
    enum class Kind { none, given, title, header };
    Kind kind = Kind::none;
    QString title;
};

class AppPageScaffold : public QWidget {
    Q_OBJECT
public:
    // The direct form.
    explicit AppPageScaffold(AppPageScaffoldSlots given, QWidget* parent = nullptr);
    ~AppPageScaffold() override;

    // The factory every page uses. `context` is the widget the page is shown
    // in (its parent).
    static AppPageScaffold* adaptive(QWidget* context, AdaptivePageParams params);

    // The decision itself, for one width and language.
    [[nodiscard]] static AppPageScaffoldSlots resolveAdaptive(const AdaptivePageParams& params,
                                                              const AdaptiveContext& context);
    [[nodiscard]] static WideBandSpec wideBandFor(const AdaptivePageParams& params);
    [[nodiscard]] static HorizontalSpacing defaultCompactPadding(double width);
    static constexpr DirectionalInsets kWidePadding{29, 16, 29, 16};

    [[nodiscard]] const AppPageScaffoldSlots& currentSlots() const { return m_slots; }
    [[nodiscard]] bool isCompact() const { return m_slots.compact; }
    [[nodiscard]] AdaptiveAppBar* appBar() const { return m_appBar; }
    // The widget the body form built (the child, the list body or the page
    // view), and the band on a wide page.
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] QWidget* band() const { return m_band; }
    [[nodiscard]] AppListPageBody* listBody() const { return m_listBody; }
    // The rectangle the body form occupies (gutters applied), in scaffold
    // coordinates.
    [[nodiscard]] QRect bodyRect() const { return m_bodyRect; }
    // The system insets the page keeps clear of when its safe area is on
    // (none on a desktop window; a window may declare some).
    [[nodiscard]] static EdgeInsets mediaPadding(const QWidget* context);
    static void setMediaPadding(QWidget* window, const EdgeInsets& padding);
    // The page's Tab stops in reading order: the app bar, the band, the
    // header, the body, the footer, the floating button, the bottom bar;
    // inside each, the order the widgets stand in the tree (a layout's
    // order), whenever they were made.
    [[nodiscard]] QList<QWidget*> tabStops() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Deferred {};
    // A scaffold whose slots the adaptive decision fills.
    AppPageScaffold(Deferred, QWidget* parent) : QWidget(parent) {}
    void apply(AppPageScaffoldSlots given);
    void rebuildFromParams();
    void layoutChildren();
    void syncTabChain(const QList<QWidget*>& stops);
    void onFocusChanged(QWidget* old, QWidget* now);
    void adopt(QWidget* widget);
    QWidget* buildBody();
    QWidget* buildBand();

    std::optional<AdaptivePageParams> m_params;
    AppPageScaffoldSlots m_slots;
    AdaptiveAppBar* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_band = nullptr;
    QWidget* m_builtBand = nullptr;
    AppListPageBody* m_listBody = nullptr;
    QHash<QString, QWidget*> m_builtViews;
    QWidget* m_singleView = nullptr;
    QRect m_bodyRect;
    std::optional<bool> m_lastCompact;
    bool m_watchingFocus = false;
    std::pair<QPointer<QWidget>, Qt::FocusReason> m_lastFocusIn{nullptr, Qt::OtherFocusReason};
};

} // namespace zarvo
