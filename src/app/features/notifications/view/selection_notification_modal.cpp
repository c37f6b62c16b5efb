/*
 * Shows a selection notification as a list of rows to tick and adjust, and sends the answer. The
 * list and the submit bar never call each other: both hold the same notification, the list writes
 * every choice into its responseRows, and the bar asks it for the submit parameters when Confirm
 * is tapped. The list keeps its state in vectors parallel to the rows and redraws all its widgets
 * from them after each change. The bar follows the operations bloc and reacts to the outcome of
 * its own request id only. A notification already read is shown without controls and without a
 * bar.
 */
#include "features/notifications/view/selection_notification_modal.h"

#include "core/helpers/async.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/notification_view_parts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/zarvo_banner.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zarvo {

namespace {
namespace O = NotificationOperationsEvents;

// The requested quantity of a row: its value under the quantity column as
// a whole number, or the number its text holds; 0 otherwise.
int askedOf(const NotificationRowEntity& row, const std::optional<SelectionDetailEntity>& quantity)
{
    // Row values come as free-form JSON, so the shape and the key are tested before any access.
    // The text " 12 " gives 12, while "3 pcs" and the fraction 2.5 give 0.
    if (!quantity || !row.values.is_object() || !row.values.contains(quantity->key.toStdString())) {
        return 0;
    }
    const Json& value = row.values[quantity->key.toStdString()];
    if (value.is_number_integer()) {
        return value.get<int>();
    }
    if (value.is_string()) {
        bool ok = false;
        const int parsed = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

// What a row shows under a column: a language map in the UI language (else
// its English), any other value as its text, nothing for none.
QString cellOf(const QWidget* context, const NotificationRowEntity& row, const SelectionDetailEntity& column)
{
    const std::string key = column.key.toStdString();
    if (!row.values.is_object() || !row.values.contains(key)) {
        return {};
    }
    const Json& value = row.values[key];
    if (value.is_object()) {
        const std::string language = zarvo::locale(context).toStdString();
        // With the UI in Arabic, a map holding only {"en": "Rice"} shows "Rice". A map with a
        // string under neither code shows an empty cell rather than raw JSON.
        for (const std::string& code : {language, std::string("en")}) {
            if (value.contains(code) && value[code].is_string()) {
                return QString::fromStdString(value[code].get<std::string>());
            }
        }
        return {};
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    // Numbers and booleans are shown as their JSON text: 12 as "12", true as "true".
    return QString::fromStdString(value.dump());
}

// One row on a narrow list: highlighted while ticked, ticked and unticked
// by a tap when the notification takes an answer.
class SelectionRowCard : public QFrame {
public:
    SelectionRowCard(bool highlighted, std::function<void()> onTap, QWidget* parent = nullptr)
        : QFrame(parent), m_highlighted(highlighted), m_onTap(std::move(onTap))
    {
        // A card without a tap callback stays out of the focus chain.
        setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        QPainterPath card;
        // The half-pixel inset centres the 1-pixel border on whole pixels: a card 100 wide is
        // outlined from 0.5 to 99.5, so the line is neither blurred nor cut at the edge.
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(card, m_highlighted ? withAlpha(scheme.primary, 0.06) : scheme.surface);
        painter.setPen(QPen(m_highlighted ? scheme.primary : withAlpha(scheme.outline, 0.3), 1));
        painter.drawPath(card);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QFrame::mouseReleaseEvent(event);
        // A press that slides off the card before its release is no tap.
        if (m_onTap && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

private:
    bool m_highlighted;
    std::function<void()> m_onTap;
};

// A bare tick box: the owner decides what a tap does.
AppCheckboxRow* selectBox(bool value, const QString& name, std::function<void()> onTap)
{
    // The box's own new value is dropped. The owner changes its state and rebuilds, and the next
    // box is created from that state.
    auto* box = new AppCheckboxRow(AppCheckboxRow::Args{.value = value, .onChanged = [onTap = std::move(onTap)](bool) {
                                                            onTap();
                                                        }});
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setAccessibleName(name);
    return box;
}
} // namespace

// ---- SelectionAvailabilityList ----

SelectionAvailabilityList::SelectionAvailabilityList(std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                                                     std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_onChanged(std::move(onChanged)),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    // Decided once, at construction; a notification that becomes read later does not change a list
    // already open.
    m_editable = !m_notification->isRead();
    // The first drop-down column is the quantity. Columns "item", "unit" and a drop-down "qty"
    // give the context columns "item" and "unit"; without a drop-down all of them are context and
    // each requested quantity is 0.
    for (const SelectionDetailEntity& detail : m_notification->selectionDetails) {
        if (detail.dropDown) {
            m_quantity = detail;
            break;
        }
    }
    for (const SelectionDetailEntity& detail : m_notification->selectionDetails) {
        if (!m_quantity || detail.key != m_quantity->key) {
            m_context.push_back(detail);
        }
    }
    // Every opening starts a fresh answer, dropping whatever an earlier one left in responseRows.
    // The choices go into clones, because the original rows are still read for the cells shown.
    m_notification->responseRows.clear();
    for (const NotificationRowEntity& row : m_notification->rows) {
        m_notification->responseRows.push_back(row.clone());
        // Pushed in the same loop as the response rows, so one index addresses a row in all the
        // vectors.
        m_requested.push_back(askedOf(row, m_quantity));
    }
    m_quantities = m_requested;
    // Everything starts ticked at its full requested quantity, so confirming untouched accepts the
    // whole request.
    m_checked.assign(m_requested.size(), true);
    m_table = width() >= kTableWidth;
    followScopes(this, [this] { rebuild(); });
    // Writes the initial choices into the response rows before any tap; without it they would
    // still hold plain copies of the original values. The owner's callback therefore already runs
    // during construction.
    changed();
    rebuild();
}

// True for an empty list too, but rebuild() stops before drawing a select-all box when there are
// no rows.
bool SelectionAvailabilityList::allSelected() const
{
    return std::all_of(m_checked.begin(), m_checked.end(), [](bool on) { return on; });
}

// Unticking sets the quantity to 0 and ticking again restores the full request, not the last
// choice: with 5 requested and 3 chosen, two taps lead to 0 and then to 5.
void SelectionAvailabilityList::toggle(int row)
{
    if (row < 0 || row >= int(m_checked.size())) {
        return;
    }
    const std::size_t i = std::size_t(row);
    m_checked[i] = !m_checked[i];
    if (!m_checked[i]) {
        m_quantities[i] = 0;
    } else if (m_quantities[i] == 0) {
        m_quantities[i] = m_requested[i];
    }
    changed();
    rebuild();
}

// The quantity drives the tick. With 5 requested, 8 is stored as 5 and ticked, -1 as 0 and
// unticked; stepping back up from 0 ticks the row again.
void SelectionAvailabilityList::setQuantity(int row, int value)
{
    if (row < 0 || row >= int(m_checked.size())) {
        return;
    }
    const std::size_t i = std::size_t(row);
    m_quantities[i] = std::clamp(value, 0, m_requested[i]);
    m_checked[i] = m_quantities[i] > 0;
    changed();
    rebuild();
}

void SelectionAvailabilityList::toggleAll(bool value)
{
    for (std::size_t i = 0; i < m_checked.size(); ++i) {
        m_checked[i] = value;
        m_quantities[i] = value ? m_requested[i] : 0;
    }
    changed();
    rebuild();
}

// Copies the state into the answer and then tells the owner, so the callback sees up-to-date rows.
// Unticked rows stay in the answer, marked unchecked with quantity 0.
void SelectionAvailabilityList::changed()
{
    std::vector<NotificationRowEntity>& rows = m_notification->responseRows;
    for (std::size_t i = 0; i < rows.size() && i < m_checked.size(); ++i) {
        if (m_quantity) {
            // Written as a JSON number even where the original row held its quantity as text.
            rows[i].values[m_quantity->key.toStdString()] = m_quantities[i];
        }
        rows[i].checked = m_checked[i];
    }
    if (m_onChanged) {
        m_onChanged();
    }
}

void SelectionAvailabilityList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the table limit, so resizing within one form keeps the
    // existing widgets.
    if ((width() >= kTableWidth) != m_table) {
        rebuild();
    }
}

void SelectionAvailabilityList::rebuild()
{
    // Clearing comes before the check for rows, so an empty notification leaves an empty layout.
    clearLayout(m_layout);
    m_table = width() >= kTableWidth;
    if (m_notification->rows.empty()) {
        return;
    }
    if (m_editable) {
        m_layout->addWidget(AppPill::tone(AppPill::ToneArgs{
                                .label = words(this, "Check if order items are available right now.",
                                               "تحقق من توفر عناصر الطلب."),
                                .tone = AppPillTone::info}),
                            0, startAlignment(isRightToLeft()));
        // Cards have no header to carry the select-all box, so it gets its own line here;
        // buildTable() puts it in the first column's header.
        if (!m_table) {
            auto* all = new QHBoxLayout;
            all->setSpacing(8);
            // The state is read at the moment of the tap: with some rows unticked it ticks all of
            // them, with all ticked it clears them.
            all->addWidget(selectBox(allSelected(), words(this, "Select all", "تحديد الكل"), [this] { toggleAll(!allSelected()); }));
            all->addWidget(new KitLabel(words(this, "Select all", "تحديد الكل"), TextRole::bodyMedium), 1);
            m_layout->addLayout(all);
        }
    }
    m_layout->addWidget(m_table ? buildTable() : buildCards());
}

// Gives the tick boxes and steppers their accessible names, so that rows can be told apart without
// seeing them. With no context column the name is the position counted from 1: row 0 is "1".
QString SelectionAvailabilityList::rowName(int row) const
{
    // A row is named by its first column's value.
    return m_context.empty() ? QString::number(row + 1) : cellOf(this, m_notification->rows[std::size_t(row)], m_context.front());
}

// Limited to 0 up to the requested quantity, the same range setQuantity() enforces. Each step
// rebuilds the list, so the control is replaced by a new one showing the stored value.
QWidget* SelectionAvailabilityList::stepper(int row, bool fill)
{
    const std::size_t i = std::size_t(row);
    auto* control = new QuantityStepper(QuantityStepper::Args{.minValue = 0,
                                                              .maxValue = m_requested[i],
                                                              .value = m_quantities[i],
                                                              .onChanged = [this, row](int v) { setQuantity(row, v); },
                                                              .showKeyboard = false,
                                                              .size = QtyStepperSize::xs,
                                                              .trashAtOne = false,
                                                              .expand = fill});
    control->setAccessibleName(rowName(row));
    return control;
}

// Cells are matched to columns by position, so both are added in the same order under the same
// conditions: tick box, context columns, quantity. An editable list with two context columns and a
// quantity has four of each; a condition changed on one side only would shift the cells.
QWidget* SelectionAvailabilityList::buildTable()
{
    const QString language = zarvo::locale(this);
    AppDetailItemsTable::Args args;
    args.striped = true;
    if (m_editable) {
        args.columns << AppDetailColumn{.header = selectBox(allSelected(), words(this, "Select all", "تحديد الكل"),
                                                            [this] { toggleAll(!allSelected()); }),
                                        .width = 44};
    }
    for (const SelectionDetailEntity& column : m_context) {
        args.columns << AppDetailColumn{.label = textIn(column.display, language), .flex = 1};
    }
    if (m_quantity) {
        // The column is wider when it has to hold a stepper instead of a plain number.
        args.columns << AppDetailColumn{.label = textIn(m_quantity->display, language), .width = m_editable ? 132 : 72};
    }
    for (std::size_t i = 0; i < m_notification->rows.size(); ++i) {
        const int row = int(i);
        QList<QWidget*> cells;
        if (m_editable) {
            cells << selectBox(m_checked[i], rowName(row), [this, row] { toggle(row); });
        }
        for (const SelectionDetailEntity& column : m_context) {
            auto* cell = new KitLabel(cellOf(this, m_notification->rows[i], column), TextRole::bodyMedium);
            cell->setWordWrap(true);
            cells << cell;
        }
        if (m_quantity) {
            cells << (m_editable ? stepper(row, true)
                                 : new KitLabel(QString::number(m_quantities[i]), TextRole::bodyMedium));
        }
        args.rows << cells;
    }
    // A tap on the row does the same as its tick box; a read notification gets no handler.
    if (m_editable) {
        args.onRowTap = [this](int row) { toggle(row); };
    }
    return new AppDetailItemsTable(std::move(args));
}

QWidget* SelectionAvailabilityList::buildCards()
{
    const QString language = zarvo::locale(this);
    auto* cards = new QWidget;
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString quantityLabel = m_quantity ? textIn(m_quantity->display, language) : QString();
    for (std::size_t i = 0; i < m_notification->rows.size(); ++i) {
        const int row = int(i);
        const NotificationRowEntity& entry = m_notification->rows[i];
        // The constructor ticks every row, even of a read notification, so the highlight also
        // depends on the list being editable; otherwise all cards of a read one would be
        // highlighted.
        auto* card = new SelectionRowCard(m_editable && m_checked[i],
                                          m_editable ? std::function<void()>([this, row] { toggle(row); }) : nullptr);
        auto* body = new QVBoxLayout(card);
        body->setContentsMargins(12, 12, 12, 12);
        body->setSpacing(8);
        auto* top = new QHBoxLayout;
        auto* values = new QVBoxLayout;
        values->setSpacing(4);
        for (std::size_t c = 0; c < m_context.size(); ++c) {
            const QString value = cellOf(this, entry, m_context[c]);
            // The first column serves as the card's title and goes without its label; the others
            // show "label: value".
            if (c == 0) {
                auto* first = new KitLabel(value, TextRole::titleSmall);
                first->setWordWrap(true);
                values->addWidget(first);
                continue;
            }
            // The bare value is passed as the text and the labelled form only as what is
            // displayed.
            values->addWidget(new AppCopyableText(AppCopyableText::Args{
                .text = value, .displayText = textIn(m_context[c].display, language) + QStringLiteral(": ") + value, .wrap = true}));
        }
        top->addLayout(values, 1);
        if (m_editable) {
            top->addWidget(selectBox(m_checked[i], rowName(row), [this, row] { toggle(row); }), 0, Qt::AlignTop);
        }
        body->addLayout(top);
        auto* bottom = new QHBoxLayout;
        if (m_editable) {
            bottom->addWidget(stepper(row, false));
        } else {
            bottom->addWidget(AppPill::tone(AppPill::ToneArgs{
                .label = quantityLabel + QStringLiteral(": ") + QString::number(m_quantities[i]), .tone = AppPillTone::neutral}));
        }
        // The chosen of the asked, written left to right in either language.
        auto* ratio = new KitLabel(QString::number(m_quantities[i]) + QStringLiteral(" / ") + QString::number(m_requested[i]),
                                   TextRole::labelLarge);
        ratio->setLayoutDirection(Qt::LeftToRight);
        // The side comes from the list's direction, since the label's own was just fixed to left
        // to right and no longer follows the language.
        ratio->setAlignment(endAlignment(isRightToLeft()) | Qt::AlignVCenter);
        bottom->addWidget(ratio, 1);
        body->addLayout(bottom);
        column->addWidget(card);
    }
    return cards;
}

// ---- SelectionSubmitBar ----

SelectionSubmitBar::SelectionSubmitBar(std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                                       std::shared_ptr<NotificationOperationsBloc> operations,
                                       std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_operations(std::move(operations)),
      m_onDone(std::move(onDone)), m_problem(new QWidget)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* problem = new QVBoxLayout(m_problem);
    problem->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_problem, 1);
    m_confirm = new AppActionButton(AppActionButton::Args{
        .label = words(this, "Confirm", "تأكيد"), .onTap = [this] { submit(); }, .primary = true});
    row->addWidget(m_confirm, 0, Qt::AlignVCenter);
    // The bar is the connection's context, so the updates end when the bar is destroyed, even if
    // the bloc lives on.
    if (m_operations) {
        connect(m_operations.get(), &BlocBase::stateChanged, this, [this] { sync(); });
    }
    followScopes(this, [this] {
        m_confirm->setLabel(words(this, "Confirm", "تأكيد"));
        sync();
    });
    // A bar opened while another answer is still being sent shows its button as loading from the
    // start.
    sync();
}

void SelectionSubmitBar::submit()
{
    // The button is inert while an answer is on its way; a request made
    // anyway waits its turn behind it.
    if (!m_operations) {
        return;
    }
    const quint64 id = m_operations->nextRequestId();
    // Stored before the event is added, so that any state resulting from it is already recognised
    // as this bar's own.
    m_request = id;
    m_operations->add(O::SendResponse{m_notification->submitParams(), m_notification, false, id});
    sync();
}

// Runs on every state of the bloc, on scope changes and after a submit, so it has to give the same
// result when repeated for the same state.
void SelectionSubmitBar::sync()
{
    const NotificationOperationsState history =
        m_operations ? m_operations->state().historyState : NotificationOperationsState{};
    // Inert while any answer of the holder is on its way.
    m_confirm->setLoading(history.isLoading());
    // The bloc is shared, so its state can belong to another request: if this bar waits for 7 and
    // the state carries 6, only the button's loading look is updated.
    const bool mine = m_request && history.requestId == *m_request;
    if (mine && history.isLoaded() && history.resp) {
        // Forgotten before the callback, so that a later state cannot report the same answer
        // twice. Nothing else runs after the callback, because it may close the modal that holds
        // this bar.
        m_request.reset();
        if (m_onDone) {
            m_onDone();
        }
        return;
    }
    if (mine && history.isError() && history.failure) {
        // Clearing first keeps a single banner when failures repeat. The request id is kept after
        // a failure, so a later run rebuilds the message in the current language; a new submit
        // replaces the id.
        clearLayout(m_problem->layout());
        m_banner = new ZarvoBanner(ZarvoBanner::Args{.message = history.failure->messageFor(zarvo::locale(this)),
                                                     .tone = ZarvoBannerTone::error});
        m_problem->layout()->addWidget(m_banner);
    }
}

// ---- SelectionNotificationBody ----

SelectionNotificationBody::SelectionNotificationBody(const NotificationScreenDeps& deps,
                                                     std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                                                     std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), m_stopAlarm(deps.stopAlarm)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* message = new KitLabel(textIn(notification->message, zarvo::locale(this)), TextRole::bodyMedium);
    message->setWordWrap(true);
    column->addWidget(message);
    // Creating the list fills the notification's response rows, so they are ready before the bar
    // can submit them.
    m_list = new SelectionAvailabilityList(notification);
    column->addWidget(AppSectionCard::titled(AppSectionCard::TitledArgs{
        .title = words(this, "Order Items", "عناصر الطلب"),
        .body = m_list,
        .count = int(notification->rows.size()),
        .collapsible = false}));
    column->addStretch();
    QList<QWidget*> actions;
    // Without a bar the shell gets an empty action list, and a read notification can only be
    // closed.
    if (!notification->isRead()) {
        m_bar = new SelectionSubmitBar(notification, deps.operations, [this, onDone = std::move(onDone)] {
            if (onDone) {
                onDone();
            } else if (ModalRoute* route = ModalRoute::of(this)) {
                route->close();
            }
        });
        actions << m_bar;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppModalShell(AppModalShellOptions{.content = content,
                                                             .actions = actions,
                                                             .actionsAlignment = ModalActionsAlignment::end,
                                                             .expandActions = true}));
}

// Tied to destruction so that the alarm stops however the modal goes away, answered or dismissed.
SelectionNotificationBody::~SelectionNotificationBody()
{
    if (m_stopAlarm) {
        m_stopAlarm();
    }
}

// A missing context or notification shows nothing.
void showSelectionNotification(QWidget* context, const NotificationScreenDeps& deps,
                               std::shared_ptr<DynamicSelectionNotificationEntity> notification)
{
    if (!context || !notification) {
        return;
    }
    auto* body = new SelectionNotificationBody(deps, notification);
    PageColorScope::install(body);
    AdaptiveModalOptions options = notificationModalOptions(
        *notification, BilingualText{QStringLiteral("Notification Details"), QStringLiteral("تفاصيل الإشعار")});
    // The lambda captures nothing and takes everything as parameters: the closure is a temporary
    // that is gone while the coroutine still waits for the modal, whereas parameters are kept in
    // the coroutine's own frame.
    fireAndForget([](QWidget* at, QWidget* child, AdaptiveModalOptions sheet) -> QCoro::Task<void> {
        co_await AppModal::adaptive(at, child, std::move(sheet));
    }(context, body, std::move(options)));
}

} // namespace zarvo
