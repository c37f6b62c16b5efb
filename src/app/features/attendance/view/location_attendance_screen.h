#pragma once

#include "core/error/failure.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/view/location_attendance_cards.h"
#include "ui/widgets/app_paged_list.h"

#include <QBoxLayout>
#include "features/attendance/view/attendance_chat_corner.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppStatusTabs;
class FloatingActionButtons;
class LocationAttendanceBloc;

// The location's attendance: who is clocked in now ("AT LOCATION NOW") and
// the past attendances ("History"), each paged as it is scrolled. A further
// page that fails flashes its message and keeps the rows shown.
class LocationAttendanceScreen : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<LocationAttendanceBloc> bloc;
        std::function<void()> back = [] {};
        // The tenant's company, shown on the roster's cards and details.
        LocAttendanceCompany company;
        // False on a personal device: a tap on a roster line then does nothing.
        bool detailsOnTap = true;
        // The corner stack's chat side (none without the tickets).
        AttendanceChatSide chat;
    };

    // Clocked in first, each group in the order it came.
    [[nodiscard]] static std::vector<AttendanceRecordEntity> rosterOrder(std::vector<AttendanceRecordEntity> records);
    // The history's cards, and its list laid out as their grid (the screen's
    // own list and a benchmark's).
    [[nodiscard]] static AppPagedRowPainter historyPainter(QWidget* owner);
    static void layOutAsHistoryGrid(AppPagedListView* view);
    // The history's columns in a grid `gridWidth` wide in a window
    // `windowWidth` wide: three from a window of 1200 (the large tiers), else
    // two; fewer where the grid holds fewer cells of
    // AttendanceHistoryCard::kNarrowestCell, one at least. The same in
    // either language.
    [[nodiscard]] static int historyColumns(int windowWidth, int gridWidth);
    // One history cell (card and its share of the gaps) in a grid `width`
    // wide of `columns`.
    [[nodiscard]] static QSize historyCell(int width, int columns);
    // The details sheet open now, or none.
    [[nodiscard]] LocAttendanceModalContent* detailsSheet() const { return m_details.data(); }
    // Opens the details of a line of the roster (row index) or of the history.
    void openDetails(bool active, int row);

    explicit LocationAttendanceScreen(Deps deps, QWidget* parent = nullptr);

    [[nodiscard]] AppPagedList* activeList() const { return m_active; }
    [[nodiscard]] AppPagedList* historyList() const { return m_history; }
    void refresh();
    // The corner stack whose refresh reloads the page.
    [[nodiscard]] FloatingActionButtons* floatingButtons() const { return m_floating; }

    // Whether the lists stand side by side (640 wide and more) or each in
    // its tab.
    [[nodiscard]] bool isWide() const { return m_wide; }
    // Below 640: the tabs, "AT LOCATION NOW" (key "now") first and "History"
    // (key "history"); none when wide.
    [[nodiscard]] AppStatusTabs* compactTabs() const;
    // Shows a tab of the compact view. The history, shown anew, loads again
    // from its first page (which empties the roster as well); the roster,
    // shown anew, loads again.
    void selectTab(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void render();
    // Shows the tab selected now, its tab row marking it.
    void showTab();

    Deps m_deps;
    FloatingActionButtons* m_floating = nullptr;
    // Keeps the stack's unread mark following the tickets.
    Subscription m_chatWatch;
    QPointer<QWidget> m_scaffold;
    AppPagedList* m_active = nullptr;
    AppPagedList* m_history = nullptr;
    bool m_wide = true;
    // The compact view's tabs and the tab shown.
    QPointer<AppStatusTabs> m_tabs;
    QPointer<QBoxLayout> m_tabsRow;
    QPointer<QWidget> m_rosterTab;
    QPointer<QWidget> m_historyTab;
    QString m_tab = QStringLiteral("now");
    QPointer<LocAttendanceModalContent> m_details;
    // The further-page failure flashed last, so each flashes once.
    std::optional<Failure> m_flashed;
};

} // namespace zarvo
