#pragma once

// The controls that edit one described filter field, and the small pieces
// they share. A filter control never changes a filter by itself: it reports
// each change, and its owner passes the new value back.

#include "core/forms/dynamic_filter_models.h"

#include <QDate>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>


class QBoxLayout;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class QStackedLayout;

namespace zarvo {

class AppPillToggleBase;
class AppTextLink;
class KitGlyphButton;
class KitLabel;
class StrokeIconWidget;

class AppSearchBar;

// A filter value: none (null), one option value, or a list of them.
using FilterValue = Json;
using FilterChange = std::function<void(const std::optional<FilterValue>&)>;

// The selection as a list: none gives the empty list, a list itself, any
// other value a list of that one value.
[[nodiscard]] std::vector<Json> selectionList(const FilterValue& value);
// The text form of a value (a key for caches).
[[nodiscard]] QString valueKey(const Json& value);

// The outlined box of every filter control: full width, at least 32 high,
// 8 corners; a tap anywhere runs its tap callback.
class FilterFieldShell : public QFrame {
    Q_OBJECT
public:
    FilterFieldShell(QWidget* content, std::function<void()> onTap, QWidget* trailing = nullptr,
                     QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The caption above a control, 6 below it.
class FilterFieldLabel : public QLabel {
    Q_OBJECT
public:
    explicit FilterFieldLabel(const QString& caption, QWidget* parent = nullptr);
};

// One chosen value with a remove cross; its caption laid out in its own
// script's direction.
class FilterValueChip : public QFrame {
    Q_OBJECT
public:
    FilterValueChip(const QString& caption, std::function<void()> onRemove, QWidget* parent = nullptr);
    [[nodiscard]] KitGlyphButton* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitGlyphButton* m_remove;
};

// Right to left for text with right-to-left letters and no left-to-right
// ones, left to right for text with only left-to-right letters, else the
// surrounding direction.
[[nodiscard]] std::optional<Qt::LayoutDirection> ownDirectionOf(const QString& text);

// The drop-down of the select fields: an optional search box, then a
// message, a spinner line or the option rows with an optional footer row.
class FilterOptionsPanel : public QFrame {
    Q_OBJECT
public:
    enum class Footer { none, loadingMore, loadMore, retry };
    struct Row {
        QString caption;
        QString second;
        bool selected = false;
        bool enabled = true;
    };

    FilterOptionsPanel(bool withSearch, bool multiple, QWidget* parent);
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QListWidget* list() const { return m_list; }
    [[nodiscard]] AppTextLink* retryButton() const { return m_retry; }
    [[nodiscard]] QString message() const;

    void showRows(const QList<Row>& rows, Footer footer, bool refreshing);
    void showMessage(const QString& message, bool withRetry);
    void showSpinner();
    [[nodiscard]] bool showsList() const;

    std::function<void(int row)> onRow;
    std::function<void()> onFooter;
    std::function<void()> onRetry;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The panel's own words, in its window's language (a panel is often
    // filled before it is placed).
    void reword();
    AppSearchBar* m_search = nullptr;
    QListWidget* m_list;
    QLabel* m_message;
    AppTextLink* m_retry;
    QWidget* m_messagePage;
    QStackedLayout* m_stack;
    bool m_multiple;
    Footer m_footer = Footer::none;
};

// Where a drop-down panel goes for a field: below when there is room for
// its preferred height (166 with a keyboard up, else 320) or more room
// below than above; its height is the room on that side within 120 … the
// preferred height; as wide as the field, 6 from it.
struct DropdownPlacement {
    QRectF rect;
    bool downward = true;
};
[[nodiscard]] DropdownPlacement placeDropdown(const QRectF& field, const QSizeF& overlay, double keyboardInset,
                                              std::optional<double> roomInScrollArea, double topPadding = 0);
// The room between an element's bottom and the bottom of the viewport of
// the nearest vertical scroll area holding it, or none.
[[nodiscard]] std::optional<double> roomBelowInScrollArea(const QWidget* element);
// The widget a drop-down panel is placed in: the modal that holds `field`,
// else its window.
[[nodiscard]] QWidget* dropdownLayerFor(QWidget* field);

// A transparent layer over all of `layer`, put under an open drop-down: a
// press on it runs `onTap` (which closes the drop-down) once the press is
// over, so the tap never reaches what is below.
class DismissLayer : public QWidget {
public:
    DismissLayer(QWidget* layer, std::function<void()> onTap);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// A select field: the outlined box with a chevron, either of which opens or
// closes its options panel. The panel opens over the modal holding the field
// (else its window), below or above the field where there is room, with a
// dismiss layer under it.
class OptionsPanelField : public QWidget {
    Q_OBJECT
public:
    ~OptionsPanelField() override;

    void open();
    // Closes the panel if open; either way the field drops what its last
    // opening searched for or loaded.
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] FilterOptionsPanel* panel() const { return m_panel; }

protected:
    explicit OptionsPanelField(QWidget* parent);

    // A new panel in `layer`, its callbacks connected to the field.
    [[nodiscard]] virtual FilterOptionsPanel* makePanel(QWidget* layer) = 0;
    virtual void rebuildPanel() = 0;
    // Whether the search box of a panel just opened takes the focus.
    [[nodiscard]] virtual bool focusesSearch() const { return true; }
    virtual void opened() {}
    virtual void closed() {}

    // The row inside the box, emptied for new content.
    [[nodiscard]] QLayout* clearedFieldRow();
    // Adds the text shown in the box, laid out in its own script's direction.
    void addFieldText(QLayout* row, const QString& text);
    // Deletes the panel and its layer at once. A subclass calls it first
    // thing when destroyed, while the members its panel calls back still exist.
    void discardPanel();

private:
    void place();

    QWidget* m_shellContent;
    FilterFieldShell* m_shell;
    QPointer<FilterOptionsPanel> m_panel;
    QPointer<QWidget> m_dismissLayer;
};

// Text fields. A field of datatype "integer" refuses anything but digits,
// typed or pasted.
class FilterTextField : public QWidget {
    Q_OBJECT
public:
    FilterTextField(DynamicFilterField field, std::optional<QString> value,
                    std::function<void(const std::optional<QString>&)> onChanged, QWidget* parent = nullptr);
    // Replaces the text when the owner passes a different value.
    void setValue(const std::optional<QString>& value);
    [[nodiscard]] QLineEdit* input() const { return m_input; }

private:
    DynamicFilterField m_field;
    QLineEdit* m_input;
    std::function<void(const std::optional<QString>&)> m_onChanged;
    bool m_applying = false;
};

// The date picker the date-range field opens: start and end (equal in
// single-day mode), or none when dismissed. Behind a seam so tests and the
// gallery answer it themselves.
struct FilterDateChoice {
    QDate start;
    QDate end;
};
using DatePicker = std::function<QCoro::Task<std::optional<FilterDateChoice>>(QWidget* context, bool range,
                                                                               QDate start, QDate end)>;
void setDatePicker(DatePicker picker);
[[nodiscard]] const DatePicker& datePicker();

class FilterDateRangeField : public QWidget {
    Q_OBJECT
public:
    FilterDateRangeField(DynamicFilterField field, QStringList value,
                         std::function<void(const QStringList&)> onChanged, QWidget* parent = nullptr);
    // The Qt pattern of the field's format ("YYYY-MM-DD" by default).
    [[nodiscard]] static QString patternOf(const DynamicFilterField& field);
    [[nodiscard]] bool isRange() const { return m_range; }
    void setRange(bool range);
    void setValue(QStringList value);
    // Opens the picker (as a tap on a date box does).
    QCoro::Task<void> pick();
    [[nodiscard]] QString caption() const;
    // The single / range switcher and the date boxes (start, then end).
    [[nodiscard]] AppPillToggleBase* modeToggle() const { return m_toggle; }
    [[nodiscard]] QList<QWidget*> dateBoxes() const { return {m_startBox, m_endBox}; }
    // As narrow as one whole date box: the range's boxes go one above the
    // other when they do not fit side by side.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildToggle();
    void placeDates();
    DynamicFilterField m_field;
    QStringList m_value;
    std::function<void(const QStringList&)> m_onChanged;
    bool m_range;
    QLabel* m_caption;
    QHBoxLayout* m_top;
    AppPillToggleBase* m_toggle = nullptr;
    QWidget* m_startBox;
    QWidget* m_endBox;
    KitLabel* m_startText;
    KitLabel* m_endText;
    StrokeIconWidget* m_arrow;
    QBoxLayout* m_dates;
    QList<StrokeIconWidget*> m_calendarIcons;
};

// The options picker of a select field with its options known in advance.
class FilterSelectField : public OptionsPanelField {
    Q_OBJECT
public:
    struct Options {
        DynamicFilterField field;
        QList<DynamicFilterOption> options;
        FilterValue value;
        FilterChange onChanged;
        bool loading = false;
        int searchThreshold = 8;
        std::optional<QString> placeholder;
        std::optional<QString> allLabel;
        bool summarize = false;
    };
    explicit FilterSelectField(Options options, QWidget* parent = nullptr);
    ~FilterSelectField() override;

    void setValue(const FilterValue& value);
    [[nodiscard]] bool offersSearch() const;
    // The options the panel lists for the current query.
    [[nodiscard]] QList<DynamicFilterOption> visible() const;
    [[nodiscard]] QString displayText() const;
    void setQuery(const QString& query);

private:
    FilterOptionsPanel* makePanel(QWidget* layer) override;
    void rebuildPanel() override;
    void closed() override;
    void toggle(const DynamicFilterOption& option);
    void clear();
    void rebuildField();
    [[nodiscard]] QString labelFor(const Json& value) const;

    Options m_options;
    QString m_query;
};

} // namespace zarvo
