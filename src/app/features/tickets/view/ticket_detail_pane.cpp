/*
 * Builds the page of one ticket and repaints it from the copy of that ticket the pane holds.
 * setTicket replaces the copy and refreshes header and details; a bloc state change or a finished
 * status load refreshes only the status control. Edits leave by two ways: a picked status goes to
 * the bloc as an EditTicket event, and a tapped details row calls the host's edit callback with
 * the held ticket. Neither way writes to the copy, so a new value shows only after setTicket is
 * called again.
 */
#include "features/tickets/view/ticket_detail_pane.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/ticket_list_view.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_tap_target.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
constexpr int kEditGlyph = 18;
constexpr int kEditGap = 6;
constexpr int kSpinner = 18;

QColor muted(const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }

// Puts a label's text at the reading start or end of the page whatever
// script the text is in: Qt would place a text by its own direction.
void standAt(QLabel* label, bool start)
{
    // The start is left on a left-to-right page and right on the other: start = true with rtl =
    // true gives left = false, so the text goes right, and start = false there puts it left.
    // AlignAbsolute keeps Qt from mirroring that result a second time.
    const bool rtl = label->isRightToLeft();
    const bool left = start != rtl;
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignRight));
}

// Trimming serves only the test: "  " becomes "- -", while " a " comes back with its spaces.
QString orDashes(const QString& value) { return value.trimmed().isEmpty() ? QStringLiteral("- -") : value; }

// The status picker's chip: the status colour at 12 % as its fill and at
// 22 % as its border, around the drop-down.
class StatusPickerChip final : public QWidget {
public:
    explicit StatusPickerChip(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        //  ┌─ fill: colour 12 %, border: colour 22 %, radius 8 ─┐
        //  │  [ label ▾ ]                                        │
        //  └─────────────────────────────────────────────────────┘
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        QColor border = m_color;
        border.setAlphaF(0.22);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole
        // pixels inside the widget; on the bare rect half of it would be cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    // Invalid until the first setColor; renderStatus sets it before it brings the chip to the
    // front.
    QColor m_color;
};
} // namespace

// ---- one row ----

TicketDetailsRow::TicketDetailsRow(const QString& label, std::function<void()> onEdit, QWidget* parent) : QWidget(parent)
{
    //  [label (muted, start)] ........ [value (end)] 6 [pencil 18]
    //  ───────────────── divider: outline at 18 % ─────────────────
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 6, 0, 0);
    line->setSpacing(12);
    m_label = new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return muted(w); });
    m_label->setTextFormat(Qt::PlainText);
    line->addWidget(m_label, 0, Qt::AlignTop);
    m_value = new KitLabel(QString(), TextRole::bodyMedium);
    m_value->setTextFormat(Qt::PlainText); // the back-end's words, never markup
    m_value->setWordWrap(true);
    // A name or title in the other script keeps its own direction (its
    // full stop where it belongs) and still stands at the row's end.
    onScopesChanged(this, [this] { standAt(m_value, false); });
    // Gives the row its first alignment; the callback above repeats it when the scopes change,
    // since the reading direction may have changed with them.
    standAt(m_value, false);
    // An empty callback is what makes a row read-only: no target is built, editTarget() stays null
    // and the value goes straight into the line.
    if (onEdit) {
        m_target = new KitTapTarget;
        m_target->setOnTap(std::move(onEdit));
        auto* inside = new QHBoxLayout(m_target);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(kEditGap);
        inside->addWidget(m_value, 1);
        auto* pencil = new StrokeIconWidget(AppGlyphs::pencil(), kEditGlyph, muted(this));
        inside->addWidget(pencil, 0, Qt::AlignTop);
        line->addWidget(m_target, 1);
    } else {
        line->addWidget(m_value, 1);
    }
    column->addLayout(line);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain child widget does not paint its Window colour unless this is set, so the divider
    // would be invisible without it.
    divider->setAutoFillBackground(true);
    QColor rule = colorScheme(this).outline;
    rule.setAlphaF(0.18);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, rule);
    divider->setPalette(palette);
    column->addWidget(divider);
}

void TicketDetailsRow::setValue(const QString& value)
{
    m_value->setText(orDashes(value));
    if (m_target) {
        // Built from the label's shown text, so it has to follow setText: " Type" with an empty
        // value is announced as "Type: - -".
        m_target->setAccessibleName(m_label->text().trimmed() + QStringLiteral(": ") + m_value->text());
    }
}

QString TicketDetailsRow::label() const { return m_label->text(); }

// The text as shown, so a row given an empty value answers "- -" and not an empty string.
QString TicketDetailsRow::value() const { return m_value->text(); }

// ---- the details tab ----

TicketDetails::TicketDetails(const Ticket& ticket, TicketDetailRights rights, std::function<void(TicketEditRow)> onEdit,
                             QWidget* parent)
    : QWidget(parent), m_rights(rights)
{
    // Both are needed: the right without a callback, or a callback without the right, leaves the
    // rows read-only.
    const bool editable = rights.canEdit && bool(onEdit);
    const auto editOf = [&](TicketEditRow row) -> std::function<void()> {
        if (!editable) {
            return {};
        }
        // Copies the callback and the row, because this function lives on in the row's tap target
        // after the constructor and its locals are gone.
        return [onEdit, row] { onEdit(row); };
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto section = [&](const QString& title, std::vector<TicketDetailsRow*> rows) {
        auto* body = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(0, 0, 0, 0);
        bodyColumn->setSpacing(4);
        for (TicketDetailsRow* row : rows) {
            bodyColumn->addWidget(row);
            // Rows are recorded in the order they are laid out, section by section; rows() relies
            // on this for its top-to-bottom order.
            m_order.push_back(row);
        }
        AppSectionCard* card = AppSectionCard::titled(AppSectionCard::TitledArgs{
            .title = title, .body = body, .collapsible = true, .bodyPadding = EdgeInsets::symmetric(16, 8), .shadow = false});
        column->addWidget(card);
        m_sections.push_back(card);
    };
    const auto row = [](const QString& label, std::function<void()> edit = {}) {
        return new TicketDetailsRow(label, std::move(edit));
    };
    // The title gets no edit callback, so it stays read-only even for a user who may edit the
    // other rows.
    m_title = row(bilingualText(this, " Title", " العنوان"));
    m_description = row(bilingualText(this, " Description", " الوصف"), editOf(TicketEditRow::description));
    section(bilingualText(this, "Ticket Details", "تفاصيل التذكرة"), {m_title, m_description});
    m_category = row(bilingualText(this, " Category", " الفئة"), editOf(TicketEditRow::category));
    m_type = row(bilingualText(this, " Type", " النوع"), editOf(TicketEditRow::type));
    m_priority = row(bilingualText(this, "  Priority", "درجة الأهمية"), editOf(TicketEditRow::priority));
    m_createdAt = row(bilingualText(this, "Created At", "تاريخ الإنشاء"));
    m_updatedAt = row(bilingualText(this, "Updated At", "تاريخ التحديث"));
    section(bilingualText(this, " Type", " النوع"), {m_category, m_type, m_priority, m_createdAt, m_updatedAt});
    m_assignee = row(bilingualText(this, "Assigned To", "تم التعيين لـ"), editOf(TicketEditRow::assignee));
    m_department = row(bilingualText(this, "Responsible Department", "القسم المسؤول"));
    m_creator = row(bilingualText(this, "Created By", "أنشئ بواسطة"));
    m_via = row(bilingualText(this, "Via", "من خلال"));
    m_participants = row(bilingualText(this, "  Participants", "المشاركون في المحادثة"));
    section(bilingualText(this, "  Participants", "المشاركون في المحادثة"),
            {m_assignee, m_department, m_creator, m_via, m_participants});
    column->addStretch();
    // Comes last because setTicket writes to all the row pointers and shows or hides two rows. By
    // now each row sits in a card; making a widget without a parent visible would open it as a
    // window of its own.
    setTicket(ticket);
}

void TicketDetails::setTicket(const Ticket& ticket)
{
    const QString lang = zarvo::locale(this);
    // A time that cannot be localized turns into an empty string, which the row then shows as
    // dashes.
    const auto when = [this](const QString& wire) { return localizedTimestamp(this, wire).value_or(QString()); };
    m_title->setValue(ticket.title);
    m_description->setValue(ticket.description);
    m_category->setValue(ticket.category.labelFor(lang));
    m_type->setValue(ticket.ticketType ? ticket.ticketType->labelFor(lang) : QStringLiteral("--"));
    m_priority->setValue(ticket.severity.labelFor(lang));
    m_createdAt->setValue(when(ticket.createdAt));
    // A missing time and an empty one count alike as never updated, and the row is hidden instead
    // of showing dashes.
    const bool updated = ticket.updatedAt && !ticket.updatedAt->isEmpty();
    m_updatedAt->setValue(updated ? when(*ticket.updatedAt) : QString());
    m_updatedAt->setVisible(updated);
    m_assignee->setValue(ticket.responsibleUser ? ticket.responsibleUser->name : QString());
    m_department->setValue(ticket.responsibleDepartment ? ticket.responsibleDepartment->name : QString());
    m_creator->setValue(ticket.creatorUser.name);
    // On a store terminal a ticket may be typed in for someone else.
    const QString via = ticket.createdByUser.name.trimmed();
    m_via->setValue(ticket.createdByUser.name);
    // Needs a store terminal and a typist who has a name other than the creator's. Both names are
    // trimmed first: creator "Sara" and typist "Sara " hide the row, creator "Sara" and typist
    // "Omar" show it.
    m_via->setVisible(m_rights.storeDevice && !via.isEmpty() && via != ticket.creatorUser.name.trimmed());
    m_participants->setValue(ticket.getParticipants());
}

std::vector<TicketDetailsRow*> TicketDetails::rows() const
{
    std::vector<TicketDetailsRow*> shown;
    for (TicketDetailsRow* row : m_order) {
        // isHidden is true only for a row hidden itself. isVisible would also be false while
        // another tab is in front, and rows() would then come back empty.
        if (!row->isHidden()) {
            shown.push_back(row);
        }
    }
    return shown;
}

TicketDetailsRow* TicketDetails::row(const QString& label) const
{
    // Searches only the shown rows and compares the label exactly, leading spaces and language
    // included: " Type" finds the row, "Type" gives nullptr, and so does the label of a hidden
    // row.
    for (TicketDetailsRow* row : rows()) {
        if (row->label() == label) {
            return row;
        }
    }
    return nullptr;
}

// ---- the pane ----

TicketDetailPane::TicketDetailPane(TicketDetailDeps deps, const Ticket& ticket, bool compact, std::function<void()> onBack,
                                   ChatPane* chat, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_ticket(ticket), m_compact(compact)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The header, from the reading start: Back (compact only), the title
    // over "Ticket #id", then the status control at the end.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 0);
    header->setSpacing(10);
    // Elsewhere m_back stays null, which renderHeader checks before it sets the glyph.
    if (m_compact && onBack) {
        m_back = new KitGlyphButton(AppGlyphs::chevronEnd(), 20, 32, [](const QWidget* w) { return colorScheme(w).onSurface; });
        m_back->setOnTap(std::move(onBack));
        m_back->setAccessibleName(bilingualText(this, "Back", "رجوع"));
        header->addWidget(m_back);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new KitLabel(QString(), TextRole::titleMedium, [](const QWidget* w) { return colorScheme(w).primary; });
    m_title->setTextFormat(Qt::PlainText);
    m_title->setElided(true);
    m_title->setWeight(QFont::Bold);
    m_number = new KitLabel(QString(), TextRole::labelSmall, [](const QWidget* w) { return muted(w); });
    titles->addWidget(m_title);
    titles->addWidget(m_number);
    header->addLayout(titles, 1);
    // The order in which pages are added matters: read-only chip 0, picker 1, spinner 2.
    // renderStatus selects the spinner by its index, so a page put in before it would show in its
    // place.
    m_statusStack = new QStackedWidget;
    m_statusStack->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_statusChip = new AppStatusChip(AppStatusChip::Args{.label = QString(), .color = statusColor(m_ticket)});
    m_statusStack->addWidget(m_statusChip);
    m_pickerChip = new StatusPickerChip;
    auto* pickerRow = new QHBoxLayout(m_pickerChip);
    pickerRow->setContentsMargins(6, 2, 6, 2);
    m_statusPicker = new QComboBox;
    m_statusPicker->setFrame(false);
    m_statusPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_statusPicker->setAccessibleName(bilingualText(this, "Ticket Status", "حالة التذكرة"));
    pickerRow->addWidget(m_statusPicker);
    m_statusStack->addWidget(m_pickerChip);
    auto* spinnerBox = new QWidget;
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_spinner = new AppSpinner(AppSpinner::Args{.size = kSpinner, .strokeWidth = 2});
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_statusStack->addWidget(spinnerBox);
    header->addWidget(m_statusStack, 0, Qt::AlignVCenter);
    column->addLayout(header);
    // activated fires only for a choice made by the user, so the refills and setCurrentIndex calls
    // in renderStatus never send an edit. It also fires when the current entry is chosen again,
    // which onPicked filters out.
    connect(m_statusPicker, &QComboBox::activated, this, [this](int index) { onPicked(index); });

    // The tabs: decided once, for this pane's life.
    m_tabs = new QTabWidget;
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->tabBar()->setDrawBase(false);
    // A chat handed in by the host is used as it is, so moving it from pane to pane keeps the same
    // widget; otherwise a new one is made on this pane's bloc.
    m_chat = chat ? chat : new ChatPane(m_deps.bloc, m_deps.me, m_compact);
    m_tabs->addTab(m_chat, bilingualText(this, "Chat", "المحادثة"));
    // Without the dialogs the rows stay read-only.
    std::function<void(TicketEditRow)> edit;
    if (m_deps.edit) {
        // Reads m_ticket at the moment of the tap, so the dialog gets the ticket of the latest
        // setTicket and not the one the pane was built with.
        edit = [this](TicketEditRow row) { m_deps.edit(row, m_ticket, this); };
    }
    m_details = new TicketDetails(m_ticket, m_deps.rights, std::move(edit));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(scroll);
    auto* detailsHost = new QWidget;
    auto* detailsColumn = new QVBoxLayout(detailsHost);
    detailsColumn->setContentsMargins(12, 12, 12, 12);
    detailsColumn->addWidget(m_details);
    scroll->setWidget(detailsHost);
    m_tabs->addTab(scroll, bilingualText(this, "Ticket Details", "تفاصيل التذكرة"));
    // Needs the right and the builder. The builder is called once with the id, which holds because
    // a pane keeps to one ticket id.
    if (m_deps.rights.showTasks && m_deps.tasksTab) {
        m_tabs->addTab(m_deps.tasksTab(m_ticket.id), bilingualText(this, "Tasks", "المهام"));
    }
    column->addWidget(m_tabs, 1);

    // The bloc is shared and may outlive the pane; with `this` as the context Qt drops the
    // connection when the pane is destroyed.
    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { renderStatus(); });
    onScopesChanged(this, [this] { renderHeader(); });
    renderHeader();
    // Without the right renderStatus stops at the read-only chip, so the list would never be used.
    // The load is not awaited: until it ends the picker is empty and shows the current status as
    // its hint.
    if (m_deps.rights.canEdit) {
        fireAndForget(loadStatuses());
    }
}

TicketDetailPane::~TicketDetailPane() = default;

ChatPane* TicketDetailPane::takeChat()
{
    ChatPane* chat = m_chat;
    if (chat) {
        // The tab goes first, while indexOf can still find the chat. removeTab does not delete the
        // page, and clearing the parent keeps the pane's destructor from deleting it, so the
        // caller now owns it. From here chat() is null, and a second call returns null.
        m_tabs->removeTab(m_tabs->indexOf(chat));
        chat->setParent(nullptr);
        m_chat = nullptr;
    }
    return chat;
}

void TicketDetailPane::setTicket(const Ticket& ticket)
{
    // Stored before renderHeader, which reads the title, number and status from m_ticket.
    m_ticket = ticket;
    m_details->setTicket(ticket);
    renderHeader();
}

QCoro::Task<void> TicketDetailPane::loadStatuses()
{
    // A copy held by the coroutine keeps the source alive across the await, even if the pane and
    // its m_deps go away meanwhile.
    const std::shared_ptr<TicketMetadataSource> metadata = m_deps.metadata;
    if (!metadata) {
        co_return;
    }
    try {
        const TicketFieldsResponse fields = co_await guardedBy(this, metadata->getFieldsData());
        m_statuses = fields.statuses;
        m_statusesLoaded = true;
    } catch (const HandlerCanceled&) {
        // Handled ahead of the general catch, so a cancelled load leaves at once: nothing is
        // logged and renderStatus below is not reached.
        throw;
    } catch (const std::exception&) {
        // The picker offers nothing and keeps the status as its hint.
        logger().info(QStringLiteral("ticket statuses are not available for the status picker"));
    }
    // Runs after a success and after a failed load alike; only a success has filled m_statuses and
    // set m_statusesLoaded.
    renderStatus();
}

void TicketDetailPane::renderHeader()
{
    if (m_back) {
        // The chevron points to the reading start.
        static_cast<KitGlyphButton*>(m_back)->setGlyph(isRightToLeft() ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd()));
    }
    m_title->setText(m_ticket.title);
    standAt(m_title, true);
    m_number->setText(bilingualText(this, "Ticket #", "التذكرة #") + QString::number(m_ticket.id));
    renderStatus();
}

void TicketDetailPane::renderStatus()
{
    const QString lang = zarvo::locale(this);
    const QColor color = statusColor(m_ticket);
    const QString label = m_ticket.status.labelFor(lang);
    // Checked before the running edit, so a user without the right sees the chip all the time and
    // never the spinner.
    if (!m_deps.rights.canEdit) {
        m_statusChip->setLabel(label);
        m_statusStack->setCurrentWidget(m_statusChip);
        return;
    }
    // Returns without touching the picker; the state change that ends the edit comes back here and
    // rebuilds it from m_ticket.
    if (m_deps.bloc->state().editTicket.isLoading()) {
        m_statusStack->setCurrentIndex(2);
        return;
    }
    static_cast<StatusPickerChip*>(m_pickerChip)->setColor(color);
    // Clearing, filling and selecting would each emit currentIndexChanged; the blocker keeps them
    // quiet until the function returns.
    const QSignalBlocker quiet(m_statusPicker);
    m_statusPicker->clear();
    int selected = -1;
    for (const TicketOptionResponse& status : m_statuses) {
        const QString text = status.label ? status.label->forLocale(lang).value_or(QString()) : QString();
        // A status with no label in this language shows its raw value. The value is stored as the
        // item's data too, since onPicked needs it and not the translated text.
        m_statusPicker->addItem(text.isEmpty() ? status.value : text, status.value);
        m_statusPicker->setItemData(m_statusPicker->count() - 1, statusColorFor(status.value), Qt::ForegroundRole);
        if (status.value == m_ticket.status.value) {
            selected = m_statusPicker->count() - 1;
        }
    }
    // A status the list does not hold stands as the hint.
    m_statusPicker->setPlaceholderText(label);
    // Set after the fill, because adding items to an empty combo box can select the first one.
    // When no value matched, selected is still -1, which clears the selection and lets the
    // placeholder show.
    m_statusPicker->setCurrentIndex(selected);
    // The chip is the colour's 12 % tint: the words take the colour deepened
    // until they read on it.
    const QColor ink = chipInkOnTint(this, color, 0.12);
    QPalette palette = m_statusPicker->palette();
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, ink);
    m_statusPicker->setPalette(palette);
    m_statusStack->setCurrentWidget(m_pickerChip);
}

void TicketDetailPane::onPicked(int index)
{
    const QString value = m_statusPicker->itemData(index).toString();
    // For index -1 itemData gives an invalid variant and so an empty string, which makes the read
    // above harmless. Choosing the status the ticket already has sends nothing.
    if (index < 0 || value.isEmpty() || value == m_ticket.status.value) {
        return;
    }
    UpdateTicketParams params;
    params.ticketId = m_ticket.id;
    params.status = value;
    // m_ticket keeps its old status here. The next renderStatus selects from it again, so a pick
    // that never comes back through setTicket gives way to the held status.
    m_deps.bloc->add(E::EditTicket{params, nullptr});
}

} // namespace zarvo
