/*
 * Splits the lines of one order into drafts of sub-orders and sends them together as a single
 * CreateSubOrders event. The user selects free lines in the pool, picks a responsible location and
 * perhaps a driver, and createDraft() turns that into an entry of m_drafts while m_lineDraft
 * records which draft took each line. Once no line is free, sendAll() may run; onState() waits for
 * the answer and finish() prints or pauses, then closes the modal. The widgets hold no state of
 * their own: refresh() rebuilds them from the members. Many handlers therefore queue their change
 * with a zero timer, so that the widget being clicked is not replaced during its own signal.
 */
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QScrollArea>
#include <QResizeEvent>
#include <QTimer>

namespace zarvo {

namespace {

using editor_pieces::fade;
using editor_pieces::nameIn;
using editor_pieces::text;

// isFor() matches the bloc's flow against this name; with another name onState() would never see
// the creation end and the flow would stay waiting.
const QString kCreateAction = QStringLiteral("create_sub_orders");

const KitLabel::ColorOf kSubOrdersOutline = editor_pieces::outlineInk();
const KitLabel::ColorOf kError = [](const QWidget* w) { return colorScheme(w).error; };

// `spacing` sets the four margins, while the rows stay 8 apart. The layout made here is a
// QVBoxLayout, which callers rely on when they cast frame->layout() to it.
QFrame* cardFrame(int spacing = 12)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("splitCard"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(8);
    return frame;
}

// Lays out the number, the optional `leading` widget, the title and, pushed to the far end, the
// trailing text. An empty `trailing` adds no label at all.
QWidget* stepHeader(int number, const QString& title, QWidget* leading = nullptr, const QString& trailing = {})
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(editor_pieces::numberDisc(number, 22), 0, Qt::AlignVCenter);
    if (leading) {
        line->addWidget(leading);
    }
    line->addWidget(text(title, TextRole::titleSmall, {}, 600));
    line->addStretch(1);
    if (!trailing.isEmpty()) {
        KitLabel* end = text(trailing, TextRole::labelSmall, kSubOrdersOutline);
        end->setObjectName(QStringLiteral("splitStepTrailing"));
        line->addWidget(end);
    }
    return row;
}

// Reads an id from an option whose value may be a number or text: 12 and "12" both give 12. A
// missing or null value gives none, and so does anything that does not parse as a whole number,
// such as "abc", true or 12.5, so callers skip the option instead of noting it under id 0.
std::optional<qint64> idOf(const std::optional<FilterValue>& value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    bool ok = false;
    const QString asText = value->is_string() ? QString::fromStdString(value->get<std::string>())
                                              : QString::fromStdString(value->dump());
    const qint64 parsed = asText.toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

// A page of options, and what it taught the flow (labels, codes) noted on
// the way. Everything it needs travels by value: the select that asked may
// be rebuilt while the page is on its way.
QCoro::Task<RemoteOptionsPage> fetchAndNote(RemoteOptionsFetcher fetch, DynamicFilterRemote remote, int page, QString search,
                                            std::function<void(const RemoteOptionsPage&)> note)
{
    // The page is noted before it is handed back, so the label of an option is known by the time
    // the select can offer it.
    RemoteOptionsPage answer = co_await fetch(remote, page, search);
    note(answer);
    co_return answer;
}

// A pool row: a tap anywhere on it does what its tick does (the tick takes
// its own presses).
class SplitPoolRow final : public QWidget {
public:
    explicit SplitPoolRow(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The button must be released inside the row, so pressing and then dragging away cancels
        // the tap.
        if (event->button() == Qt::LeftButton && m_onTap && rect().contains(event->position().toPoint())) {
            // The base class call below still uses this row, so the callback must not destroy it.
            // poolCard() passes one that only queues toggleLine(), whose refresh() replaces the
            // rows.
            m_onTap();
        }
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

std::vector<Json> subOrderItemsPayload(const std::vector<OrderItemEntity>& lines, const std::vector<int>& chosen)
{
    // Collected over all lines, not just the chosen ones: one line without a line id makes its
    // item go by item id alone. Every draft of the order then names that item the same way,
    // whichever of its lines it took.
    std::set<qint64> idless;
    for (const OrderItemEntity& line : lines) {
        if (!line.lineId) {
            idless.insert(line.id);
        }
    }
    const std::set<int> wanted(chosen.begin(), chosen.end());
    std::vector<Json> entries;
    // Holds positions rather than references, because push_back may move the entries.
    std::map<qint64, size_t> merged; // item id → entry
    for (int index = 0; index < int(lines.size()); ++index) {
        if (!wanted.contains(index)) {
            continue;
        }
        const OrderItemEntity& line = lines[size_t(index)];
        if (line.lineId && !idless.contains(line.id)) {
            Json entry = Json::object();
            entry["order_item_id"] = *line.lineId;
            entry["item_id"] = line.id;
            entry["quantity"] = line.quantity;
            entries.push_back(std::move(entry));
            continue;
        }
        // A further line of the same item adds its quantity to the first entry, so an item sent
        // without line ids appears once per sub-order.
        if (const auto found = merged.find(line.id); found != merged.end()) {
            entries[found->second]["quantity"] = entries[found->second]["quantity"].get<qint64>() + line.quantity;
            continue;
        }
        Json entry = Json::object();
        entry["item_id"] = line.id;
        entry["quantity"] = line.quantity;
        // The size before push_back is the index the new entry is about to get.
        merged[line.id] = entries.size();
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Walks the drafts in order and returns the label of the first location that cannot print, or none
// when all can. With this terminal at "K1", a draft for "K1" needs the default printer to be
// ready, and a draft for "K2" needs a printer set for "K2". A location whose code is not known
// blocks at once. A callback that was not supplied counts as a "no", so printing is blocked rather
// than assumed to work.
std::optional<QString> subOrderPrintBlockedBy(const std::vector<SubOrderDraft>& drafts,
                                              const std::map<qint64, QString>& locationCodes,
                                              const SubOrderPrinting& printing,
                                              const std::function<QString(qint64)>& locationLabel)
{
    const std::optional<QString> here = printing.terminalLocationCode ? printing.terminalLocationCode() : std::nullopt;
    for (const SubOrderDraft& draft : drafts) {
        const auto code = locationCodes.find(draft.responsibleId);
        bool passes = false;
        if (code != locationCodes.end()) {
            // An unknown terminal location differs from any code, so every draft is then judged by
            // its own location's printer.
            if (code->second != here) {
                passes = printing.hasLocationPrinter && printing.hasLocationPrinter(code->second);
            } else {
                passes = printing.defaultPrinterReady && printing.defaultPrinterReady();
            }
        }
        if (!passes) {
            return locationLabel(draft.responsibleId);
        }
    }
    return std::nullopt;
}

CreateSubOrdersFlow::CreateSubOrdersFlow(std::shared_ptr<OrdersBloc> bloc, OrderRef order, SubOrdersOptions options,
                                         const QWidget* context, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_order(std::move(order)), m_options(std::move(options)),
      m_context(context)
{
    setObjectName(QStringLiteral("createSubOrdersFlow"));
    // Fills the labels and the receiver that the refresh() at the end of this constructor already
    // shows.
    seed();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(12);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* border = new QFrame;
    border->setFrameShape(QFrame::HLine);
    border->setFixedHeight(1);
    column->addWidget(border);
    // The footer sits outside the scroll area, so the confirm button stays visible however long
    // the drafts grow.
    m_footerBox = new QWidget;
    new QVBoxLayout(m_footerBox);
    m_footerBox->layout()->setContentsMargins(16, 12, 16, 12);
    column->addWidget(m_footerBox);
    // The baseline is taken before connecting, so the outcome of an earlier operation is not
    // mistaken for this one.
    m_lastFlow = m_bloc->state().scope().action;
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &CreateSubOrdersFlow::onState);
    refresh();
}

// Takes from the order itself what is known before any option page arrives: location codes,
// location labels and the fixed receiver. An order without main details leaves all three empty,
// and createDraft() then stops at its receiver hint.
void CreateSubOrdersFlow::seed()
{
    const MainOrderDetails* main = m_order->main();
    if (!main) {
        return;
    }
    // Blank codes are left out, because a location missing from m_locCodes is what blocks
    // printing; an empty entry would pass for a known code.
    for (const OrderLocationEntity* location : {&main->responsibleLocation, &main->pickupLocation}) {
        if (location->id && location->code && !location->code->trimmed().isEmpty()) {
            m_locCodes[*location->id] = location->code->trimmed();
        }
    }
    const bool arabic = isAr(m_context);
    struct Candidate {
        const OrderLocationEntity* location;
        QString prefix;
    };
    // The pickup location comes first, so when both places share one id `seen` skips the second
    // and the "Guest location" label stays.
    const Candidate candidates[] = {
        {&main->pickupLocation, bilingualText(m_context, "Guest location", "موقع الضيف")},
        {&main->responsibleLocation, {}},
    };
    std::optional<qint64> first;
    std::set<qint64> seen;
    for (const Candidate& candidate : candidates) {
        const auto id = candidate.location->id;
        if (!id || seen.contains(*id)) {
            continue;
        }
        seen.insert(*id);
        const QString name = (arabic ? candidate.location->name.ar : candidate.location->name.en).trimmed();
        QString label = name;
        // A pickup location named "Hall" becomes "Guest location (Hall)", and a nameless one just
        // "Guest location". The responsible location has no prefix, so without a name its label is
        // empty and it is skipped below.
        if (!candidate.prefix.isEmpty()) {
            label = name.isEmpty() ? candidate.prefix : candidate.prefix + QStringLiteral(" (") + name + u')';
        }
        if (label.isEmpty()) {
            continue;
        }
        m_locLabels[*id] = label;
        if (!first) {
            first = *id;
        }
    }
    // The pickup location receives whenever it has an id. Otherwise the first labelled candidate
    // does, which can then only be the responsible location; if that has no id or no name there is
    // no receiver.
    m_receiverId = main->pickupLocation.id ? main->pickupLocation.id : first;
}

// An id with no noted label is shown as a number, such as "#12", so a draft never gets an empty
// location name.
QString CreateSubOrdersFlow::locLabel(qint64 id) const
{
    const auto found = m_locLabels.find(id);
    return found != m_locLabels.end() ? found->second : QStringLiteral("#") + QString::number(id);
}

QString CreateSubOrdersFlow::drvLabel(qint64 id) const
{
    const auto found = m_drvLabels.find(id);
    return found != m_drvLabels.end() ? found->second : QStringLiteral("#") + QString::number(id);
}

QString CreateSubOrdersFlow::itemName(const OrderItemEntity& line) const
{
    return nameIn(m_context, line.name);
}

QString CreateSubOrdersFlow::receiverLabel() const
{
    return m_receiverId ? locLabel(*m_receiverId) : QStringLiteral("—");
}

// m_lineDraft has one key per line taken, and createDraft() only adds indexes of existing lines,
// so equal sizes mean that no line is free. With 3 lines, drafts holding {0, 2} give 2 of 3 and
// the answer is no. An order without lines never passes, since no draft can be made for it.
bool CreateSubOrdersFlow::allDistributed() const
{
    return !m_drafts.empty() && m_lineDraft.size() == m_order->items.size();
}

// With no drafts there is nothing to print and so nothing blocks it. The answer is worked out
// afresh on each call, since both the drafts and the noted codes change.
std::optional<QString> CreateSubOrdersFlow::printBlockedBy() const
{
    if (m_drafts.empty()) {
        return std::nullopt;
    }
    return subOrderPrintBlockedBy(m_drafts, m_locCodes, m_options.printing, [this](qint64 id) { return locLabel(id); });
}

// Only a free line can be selected. This keeps m_selected and m_lineDraft apart, so a line cannot
// end up in two drafts.
void CreateSubOrdersFlow::toggleLine(int index)
{
    if (m_created || m_lineDraft.contains(index) || index < 0 || index >= int(m_order->items.size())) {
        return;
    }
    // erase() returns how many it removed: 0 means that the line was not selected, so it is added.
    if (!m_selected.erase(index)) {
        m_selected.insert(index);
    }
    m_builderHint.reset();
    refresh();
}

void CreateSubOrdersFlow::toggleAll()
{
    if (m_created) {
        return;
    }
    std::set<int> free;
    for (int index = 0; index < int(m_order->items.size()); ++index) {
        if (!m_lineDraft.contains(index)) {
            free.insert(index);
        }
    }
    m_selected = !free.empty() && m_selected == free ? std::set<int>{} : free;
    m_builderHint.reset();
    refresh();
}

// An absent id clears the choice. The label may be left out: the select's handler passes only the
// id, because fetched pages have already noted their labels in m_locLabels.
void CreateSubOrdersFlow::setResponsible(std::optional<qint64> id, const QString& label)
{
    if (m_created) {
        return;
    }
    if (id && !label.isEmpty()) {
        m_locLabels[*id] = label;
    }
    m_responsibleId = id;
    m_builderHint.reset();
    refresh();
}

void CreateSubOrdersFlow::setDriver(std::optional<qint64> id, const QString& label)
{
    if (m_created) {
        return;
    }
    if (id && !label.isEmpty()) {
        m_drvLabels[*id] = label;
    }
    m_driverId = id;
    m_sendError.reset();
    refresh();
}

// Turns the selection into a draft, or names the first thing missing: items, then the responsible
// location, then the receiver. A failed attempt keeps everything already chosen.
void CreateSubOrdersFlow::createDraft()
{
    if (m_created) {
        return;
    }
    if (m_selected.empty()) {
        m_builderHint = bilingualText(m_context, "Select at least one item", "حدد صنفًا واحدًا على الأقل");
    } else if (!m_responsibleId) {
        m_builderHint = bilingualText(m_context, "Choose the responsible location", "اختر الموقع المسؤول");
    } else if (!m_receiverId) {
        m_builderHint = bilingualText(m_context, "Choose the receiving location", "اختر موقع الاستلام");
    } else {
        // The lines come from a set, so they are ascending and without repeats. The labels are
        // copied into the draft, so one noted later for the same id does not rename a draft
        // already made.
        SubOrderDraft draft{.lines = std::vector<int>(m_selected.begin(), m_selected.end()),
                            .responsibleId = *m_responsibleId,
                            .responsibleLabel = locLabel(*m_responsibleId),
                            .receiverId = *m_receiverId,
                            .receiverLabel = locLabel(*m_receiverId),
                            .driverId = m_driverId,
                            .driverLabel = m_driverId ? std::optional(drvLabel(*m_driverId)) : std::nullopt};
        // Read before push_back, so it is the index the draft is about to have. m_lineDraft must
        // keep matching positions in m_drafts.
        const int position = int(m_drafts.size());
        for (int index : draft.lines) {
            m_lineDraft[index] = position;
        }
        m_drafts.push_back(std::move(draft));
        // The receiver is kept, as it is the same for each sub-order. The items, the responsible
        // location and the driver start empty for the next draft.
        m_selected.clear();
        m_responsibleId.reset();
        m_driverId.reset();
        m_builderHint.reset();
    }
    refresh();
}

// Frees the draft's lines and closes the gap in the numbering. Removing position 1 of three
// returns its lines to the pool, unselected, turns 2 into 1 for the lines of the last draft, and
// leaves those of draft 0 alone.
void CreateSubOrdersFlow::removeDraft(int position)
{
    if (m_created || m_sending || position < 0 || position >= int(m_drafts.size())) {
        return;
    }
    m_drafts.erase(m_drafts.begin() + position);
    for (auto it = m_lineDraft.begin(); it != m_lineDraft.end();) {
        if (it->second == position) {
            // erase() already returns the next element, so the loop continues without its own
            // increment.
            it = m_lineDraft.erase(it);
            continue;
        }
        if (it->second > position) {
            --it->second;
        }
        ++it;
    }
    m_builderHint.reset();
    m_sendError.reset();
    refresh();
}

// A blocked location refuses the change and leaves m_printOnCreate as it was; footer() shows the
// tick off for as long as the block lasts.
void CreateSubOrdersFlow::setPrintOnCreate(bool on)
{
    if (m_created || m_sending || printBlockedBy()) {
        return;
    }
    m_printOnCreate = on;
    refresh();
}

void CreateSubOrdersFlow::sendAll()
{
    // One creation at a time: a second click while the first is on its way
    // would make the sub-orders twice.
    if (m_created || m_sending || m_awaiting || !allDistributed()) {
        return;
    }
    // The right is asked for again at the click. A refusal sends nothing and keeps the drafts.
    if (!m_options.right.granted()) {
        m_sendError = orderChangeRefusal(m_context);
        refresh();
        return;
    }
    CreateSubOrdersParams params;
    params.orderId = m_order->id;
    // The full list of lines goes into the payload along with the draft's indexes, because those
    // indexes refer to the order's lines and the choice of entry form depends on all of them.
    for (const SubOrderDraft& draft : m_drafts) {
        params.subOrders.push_back(SubOrderDraftParams{.responsibleLocationId = draft.responsibleId,
                                                       .receiverLocationId = draft.receiverId,
                                                       .driverId = draft.driverId,
                                                       .items = subOrderItemsPayload(m_order->items, draft.lines)});
    }
    // Raised before add(), so a flow change during add() is recognised as this creation. m_sending
    // follows only when the bloc reports loading; in between, m_awaiting alone keeps the confirm
    // button from sending again.
    m_awaiting = true;
    m_sendError.reset();
    refresh();
    m_bloc->add(OrdersEvents::CreateSubOrders{std::move(params), m_order->status});
}

// Follows the creation from loading to its end. The flow is remembered even when it belongs to
// another action or order, so each change is judged once.
void CreateSubOrdersFlow::onState()
{
    const OperationFlow& flow = m_bloc->state().scope().action;
    if (flow == m_lastFlow) {
        return;
    }
    m_lastFlow = flow;
    // Only this flow's creation for this order counts.
    if (!m_awaiting || !flow.isFor(kCreateAction, m_order->type, m_order->id)) {
        return;
    }
    if (flow.isLoading()) {
        m_sending = true;
        refresh();
        return;
    }
    // m_created is final: nothing resets it, and from here on the editing methods return early and
    // the cards are built disabled.
    if (const auto* loaded = flow.asLoaded()) {
        m_awaiting = false;
        m_sending = false;
        m_created = true;
        // The new sub-orders are taken only from an updated order with this id. Without one the
        // list stays empty, and finish() then skips printing and closes after its delay.
        std::vector<OrderRef> subOrders;
        if (loaded->updatedOrder && loaded->updatedOrder->id == m_order->id) {
            if (const MainOrderDetails* main = loaded->updatedOrder->main()) {
                subOrders = main->subOrders.items;
            }
        }
        refresh();
        // finish() suspends, so it runs on its own and this handler returns to the bloc at once.
        // The list is moved into the coroutine and does not depend on `loaded` any more.
        fireAndForget(finish(std::move(subOrders)));
        return;
    }
    // The drafts are kept, so the same split can be sent again or changed after the message.
    if (const auto* failed = flow.asFailed()) {
        m_awaiting = false;
        m_sending = false;
        m_sendError = failureMessage(failed->failure, m_context);
        refresh();
    }
}

// Prints when that was asked for and is still possible; otherwise it leaves the "Sent" state on
// screen for kCloseDelayMs. Either way it then closes its own modal.
QCoro::Task<void> CreateSubOrdersFlow::finish(std::vector<OrderRef> subOrders)
{
    // Looked up before the first suspension and held weakly. After the awaits only this local is
    // used and no member, since the flow may be gone by then.
    const QPointer<ModalRoute> route(ModalRoute::of(this));
    // The block is checked again here: m_printOnCreate may still be on from before a draft was
    // added whose location cannot print.
    if (m_printOnCreate && !subOrders.empty() && !printBlockedBy() && m_options.printing.printAll) {
        co_await guardedBy(this, m_options.printing.printAll(this, std::move(subOrders)));
    } else if (!co_await guardedQuietly(this, clock().sleep(std::chrono::milliseconds(kCloseDelayMs)))) {
        co_return;
    }
    // Gone from the screen meanwhile: the navigator is left alone.
    if (route && !route->isClosing()) {
        route->close();
    }
}

// The first card: every line of the order with a tick. Lines already in a draft stay listed, faded
// and tagged with their draft's number, so the indexes used elsewhere keep matching what is shown.
QWidget* CreateSubOrdersFlow::poolCard()
{
    QFrame* card = cardFrame(0);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    column->setContentsMargins(12, 12, 12, 12);
    std::set<int> free;
    for (int index = 0; index < int(m_order->items.size()); ++index) {
        if (!m_lineDraft.contains(index)) {
            free.insert(index);
        }
    }
    auto* all = new QCheckBox;
    all->setObjectName(QStringLiteral("splitSelectAll"));
    all->setAccessibleName(textIn(m_context, OrdersTexts::selectAll()));
    // Ticked only when the selection equals the set of free lines. With no free line left it is
    // unticked and disabled, although both sets are then equal.
    all->setChecked(!free.empty() && m_selected == free);
    all->setEnabled(!m_created && !free.empty());
    // clicked() comes from the user and not from setChecked(), so building the card does not
    // toggle anything. The timer lets the box finish its signal before refresh() replaces it.
    connect(all, &QCheckBox::clicked, this, [this] { QTimer::singleShot(0, this, [this] { toggleAll(); }); });
    const QString trailing = m_selected.empty()
                                 ? QString::number(m_order->items.size()) + bilingualText(m_context, " items", " أصناف")
                                 : (isAr(m_context) ? QStringLiteral("تم تحديد ") + QString::number(m_selected.size())
                                                    : QString::number(m_selected.size()) + QStringLiteral(" selected"));
    column->addWidget(stepHeader(1, textIn(m_context, OrdersTexts::orderItems()), all, trailing));
    const AppColors tones = colors(m_context);
    for (int index = 0; index < int(m_order->items.size()); ++index) {
        const OrderItemEntity& line = m_order->items[size_t(index)];
        const auto inDraft = m_lineDraft.find(index);
        const bool free = inDraft == m_lineDraft.end();
        // A line that is in a draft, or any line after creation, gets an empty callback, which
        // SplitPoolRow treats as no tap.
        auto* row = new SplitPoolRow(free && !m_created ? std::function<void()>([this, index] {
            QTimer::singleShot(0, this, [this, index] { toggleLine(index); });
        })
                                                        : std::function<void()>());
        row->setObjectName(QStringLiteral("splitLine"));
        auto* line_ = new QHBoxLayout(row);
        line_->setContentsMargins(0, 4, 0, 4);
        auto* tick = new QCheckBox;
        tick->setObjectName(QStringLiteral("splitLineTick"));
        tick->setChecked(m_selected.contains(index));
        tick->setEnabled(inDraft == m_lineDraft.end() && !m_created);
        tick->setAccessibleName(itemName(line));
        // Uses the same queued toggleLine() as the row, so tick and row always end in the same
        // selection.
        connect(tick, &QCheckBox::clicked, this, [this, index] { QTimer::singleShot(0, this, [this, index] { toggleLine(index); }); });
        line_->addWidget(tick, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(QString::number(line.quantity) + QStringLiteral("× ") + itemName(line), TextRole::bodyMedium));
        // The chosen options under the name, as the kitchen reads them.
        const OptionLine options = lineOptionSpans(line.modifiers, isAr(m_context));
        if (!options.text.isEmpty()) {
            auto* chosen = text(options.text, TextRole::labelMedium, kSubOrdersOutline);
            chosen->setObjectName(QStringLiteral("splitLineOptions"));
            texts->addWidget(chosen);
        }
        if (line.note && !line.note->trimmed().isEmpty()) {
            texts->addWidget(text(textIn(m_context, OrdersTexts::notePrefix()) + *line.note, TextRole::bodySmall, kSubOrdersOutline));
        }
        if (!line.type.trimmed().isEmpty()) {
            texts->addWidget(text(line.type.trimmed(), TextRole::labelSmall, kSubOrdersOutline));
        }
        line_->addLayout(texts, 1);
        if (inDraft != m_lineDraft.end()) {
            // Positions count from 0 and labels from 1: a line in draft 0 is tagged "Sub order 1".
            auto* tag = new AppStatusChip({.label = bilingualText(m_context, "Sub order ", "طلب فرعي ") +
                                                    QString::number(inDraft->second + 1),
                                           .color = tones.onSuccessContainer,
                                           .backgroundColor = tones.successContainer,
                                           .borderColor = Qt::transparent});
            tag->setObjectName(QStringLiteral("splitLineDraft"));
            line_->addWidget(tag, 0, Qt::AlignTop);
            fade(row, 0.45);
        } else if (const auto total = line.totalFormatted()) {
            line_->addWidget(new SarPrice({.amount = *total,
                                           .style = textTheme(m_context).styles[size_t(TextRole::labelSmall)],
                                           .colorOf = [](const QWidget* w) { return colorScheme(w).outline; }}),
                             0, Qt::AlignTop);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    return card;
}

// The second card: the choices that createDraft() reads, and the button that calls it. While it is
// built it also notes labels from the options in the bloc's state, which is why refresh() can show
// names without waiting for a page.
QWidget* CreateSubOrdersFlow::builderCard()
{
    QFrame* card = cardFrame(18);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const bool arabic = isAr(m_context);
    column->addWidget(stepHeader(2, bilingualText(m_context, "Responsible location", "الموقع المسؤول")));
    column->addWidget(text(bilingualText(m_context, "Where this sub order will be prepared",
                                         "القسم الذي سيُجهَّز فيه هذا الطلب الفرعي"),
                           TextRole::bodySmall, kSubOrdersOutline));
    // Describes a single-choice select that starts with `seeds` and loads the rest from `route`.
    // hasMore starts as true so that the select goes on to ask for pages beyond the seeds.
    const auto fieldOf = [](const QString& key, const QString& en, const QString& ar, const QString& route,
                            const QList<DynamicFilterOption>& seeds) {
        DynamicFilterField field;
        field.key = key;
        field.labels = {{QStringLiteral("en"), en}, {QStringLiteral("ar"), ar}};
        field.input = DynamicFilterInput::select;
        field.multiple = false;
        field.datatype = QStringLiteral("string");
        field.options = seeds;
        DynamicFilterRemote remote;
        remote.url = route;
        remote.allowSearch = true;
        remote.hasMore = true;
        field.remote = remote;
        return field;
    };
    const OrdersState& state = m_bloc->state();
    // The Arabic label is used only when the screen is Arabic and the option has one; otherwise
    // the English one stands in. A seed without a usable id is skipped.
    for (const DynamicFilterOption& seed : state.receivingLocationSeeds) {
        if (const auto id = idOf(seed.value)) {
            m_locLabels[*id] = arabic && seed.labelAr ? *seed.labelAr : seed.labelEn;
        }
    }
    // A page can arrive after the flow has been closed, so the callbacks below hold the flow
    // weakly and stop when it is gone.
    const QPointer<CreateSubOrdersFlow> self(this);
    const auto noteLocations = [self, arabic](const RemoteOptionsPage& answer) {
        if (!self) {
            return;
        }
        for (const DynamicFilterOption& option : answer.items) {
            if (const auto id = idOf(option.value)) {
                self->m_locLabels[*id] = arabic && option.labelAr ? *option.labelAr : option.labelEn;
                // The code is optional in an answer, so its presence and type are checked before
                // it is read. A blank or missing one leaves a code noted earlier in place, since
                // subOrderPrintBlockedBy() treats a location without a code as unable to print.
                if (option.raw && option.raw->is_object() && option.raw->contains("code") && (*option.raw)["code"].is_string()) {
                    const QString code = QString::fromStdString((*option.raw)["code"].get<std::string>()).trimmed();
                    if (!code.isEmpty()) {
                        self->m_locCodes[*id] = code;
                    }
                }
            }
        }
    };
    const RemoteOptionsFetcher locations = [fetch = m_options.locations, noteLocations](const DynamicFilterRemote& remote,
                                                                                         int page, const QString& search) {
        // This lambda is not a coroutine itself: it copies its captures into the arguments of
        // fetchAndNote(), so a pending page does not depend on the lambda staying alive.
        return fetchAndNote(fetch, remote, page, search, noteLocations);
    };
    auto* responsible = new PaginatedSelectField(
        {.field = fieldOf(QStringLiteral("responsible_location"), QStringLiteral("Responsible location"),
                          QStringLiteral("الموقع المسؤول"), m_options.locationsRoute, state.receivingLocationSeeds),
         .value = m_responsibleId ? FilterValue(*m_responsibleId) : FilterValue(),
         .onChanged = [this](const std::optional<FilterValue>& value) {
             // The id is read at once, because `value` is a reference that need not outlive this
             // call. The change itself waits for the timer, as setResponsible() rebuilds this
             // select.
             const auto id = idOf(value);
             QTimer::singleShot(0, this, [this, id] { setResponsible(id); });
         },
         .fetcher = m_options.locations ? locations : RemoteOptionsFetcher{}});
    responsible->setObjectName(QStringLiteral("splitResponsible"));
    responsible->setEnabled(!m_created);
    column->addWidget(responsible);

    column->addWidget(stepHeader(3, bilingualText(m_context, "Receiving location", "موقع الاستلام")));
    auto* receiver = new QFrame;
    receiver->setFrameShape(QFrame::StyledPanel);
    auto* receiverRow = new QHBoxLayout(receiver);
    receiverRow->setSpacing(10);
    receiverRow->addWidget(new StrokeIconWidget(editor_pieces::pinGlyph(), 18, colorScheme(m_context).primary), 0,
                           Qt::AlignVCenter);
    KitLabel* receiverText = text(receiverLabel(), TextRole::bodyMedium);
    receiverText->setObjectName(QStringLiteral("splitReceiver"));
    receiverText->setElided(true);
    receiverRow->addWidget(receiverText, 1);
    // Fixed: the order's own location receives every sub-order.
    auto* fixed = new StrokeIconWidget(editor_pieces::keyholeGlyph(), 18, colorScheme(m_context).outline);
    fixed->setObjectName(QStringLiteral("splitReceiverFixed"));
    receiverRow->addWidget(fixed, 0, Qt::AlignVCenter);
    column->addWidget(receiver);

    auto* driverHead = new QHBoxLayout;
    driverHead->addWidget(stepHeader(4, textIn(m_context, OrdersTexts::assignDriver())), 1);
    driverHead->addWidget(new AppStatusChip({.label = bilingualText(m_context, "Optional", "اختياري"),
                                             .color = colorScheme(m_context).outline,
                                             .backgroundColor = colorScheme(m_context).surfaceContainerLow,
                                             .borderColor = Qt::transparent}));
    column->addLayout(driverHead);
    column->addWidget(text(bilingualText(m_context, "Who delivers this sub order — leave empty to assign later",
                                         "من سيوصّل هذا الطلب الفرعي — اتركه فارغًا للتعيين لاحقًا"),
                           TextRole::bodySmall, kSubOrdersOutline));
    // Prefers the plain `name` of the raw record and uses the option's label only when that name
    // is missing, not a string or blank. An option without an id is not noted, as nothing could
    // look it up.
    const auto cacheDriver = [arabic](std::map<qint64, QString>& names, const DynamicFilterOption& option) {
        const auto id = idOf(option.value);
        if (!id) {
            return;
        }
        QString name;
        if (option.raw && option.raw->is_object() && option.raw->contains("name") && (*option.raw)["name"].is_string()) {
            name = QString::fromStdString((*option.raw)["name"].get<std::string>()).trimmed();
        }
        if (name.isEmpty()) {
            name = arabic && option.labelAr ? *option.labelAr : option.labelEn;
        }
        names[*id] = name;
    };
    // Done before the select is built, so a driver chosen from these options has a name for the
    // draft even if no page is fetched.
    for (const DynamicFilterOption& seed : state.driverCountSeeds) {
        cacheDriver(m_drvLabels, seed);
    }
    const auto noteDrivers = [self, cacheDriver](const RemoteOptionsPage& answer) {
        if (!self) {
            return;
        }
        for (const DynamicFilterOption& option : answer.items) {
            cacheDriver(self->m_drvLabels, option);
        }
    };
    const RemoteOptionsFetcher drivers = [fetch = m_options.drivers, noteDrivers](const DynamicFilterRemote& remote, int page,
                                                                                  const QString& search) {
        return fetchAndNote(fetch, remote, page, search, noteDrivers);
    };
    // Unlike the location this choice may be cleared: an empty value reaches setDriver() as no id,
    // and the draft is then made without a driver.
    auto* driver = new PaginatedSelectField(
        {.field = fieldOf(QStringLiteral("driver"), QStringLiteral("Assign Driver"), QStringLiteral("تعيين سائق"),
                          m_options.driversRoute, state.driverCountSeeds),
         .value = m_driverId ? FilterValue(*m_driverId) : FilterValue(),
         .onChanged = [this](const std::optional<FilterValue>& value) {
             const auto id = idOf(value);
             QTimer::singleShot(0, this, [this, id] { setDriver(id); });
         },
         .fetcher = m_options.drivers ? drivers : RemoteOptionsFetcher{},
         .clearable = true});
    driver->setObjectName(QStringLiteral("splitDriver"));
    driver->setEnabled(!m_created);
    column->addWidget(driver);

    // Shows how many lines the next draft would take, for example "Add sub order (2)". The button
    // stays enabled with nothing selected, so that createDraft() can say what is missing.
    QString add = bilingualText(m_context, "Add sub order", "إضافة طلب فرعي");
    if (!m_selected.empty()) {
        add += QStringLiteral(" (") + QString::number(m_selected.size()) + u')';
    }
    auto* button = new AppActionButton({.label = add,
                                        .icon = AppGlyphs::box(),
                                        .onTap = [this] { QTimer::singleShot(0, this, [this] { createDraft(); }); },
                                        .style = AppButtonStyles::primaryOf(),
                                        .enabled = !m_created});
    button->setObjectName(QStringLiteral("splitAdd"));
    column->addWidget(button);
    // Present even without a hint, with a minimum height, so the card does not jump when a
    // one-line message appears.
    KitLabel* hint = text(m_builderHint.value_or(QString()), TextRole::bodySmall, kError);
    hint->setObjectName(QStringLiteral("splitHint"));
    hint->setMinimumHeight(22);
    column->addWidget(hint);
    return card;
}

// Lists the drafts in the order they were added, numbered from 1 as in the pool's tags. With none
// it shows a prompt instead and returns early.
QWidget* CreateSubOrdersFlow::draftsSection()
{
    QFrame* card = cardFrame(18);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    auto* head = new QHBoxLayout;
    head->addWidget(text(textIn(m_context, OrdersTexts::subOrders()), TextRole::titleSmall, {}, 600));
    QColor tint = colorScheme(m_context).primary;
    tint.setAlphaF(0.1);
    head->addWidget(new AppStatusChip({.label = QString::number(m_drafts.size()),
                                       .color = colorScheme(m_context).primary,
                                       .backgroundColor = tint,
                                       .borderColor = Qt::transparent}));
    head->addStretch(1);
    column->addLayout(head);
    if (m_drafts.empty()) {
        KitLabel* empty = text(bilingualText(m_context, "No sub orders yet — select items and add the first one",
                                             "لا توجد طلبات فرعية بعد — حدد الأصناف ثم أضف أول طلب فرعي"),
                               TextRole::bodyMedium, kSubOrdersOutline);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        column->addWidget(empty);
        return card;
    }
    // Follows the guard in removeDraft(): the remove buttons are not built while the creation is
    // loading or once it has succeeded.
    const bool removable = !m_created && !m_sending;
    const AppColors tones = colors(m_context);
    for (int position = 0; position < int(m_drafts.size()); ++position) {
        const SubOrderDraft& draft = m_drafts[size_t(position)];
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("splitDraft"));
        box->setFrameShape(QFrame::StyledPanel);
        auto* beside = new QHBoxLayout(box);
        beside->setSpacing(12);
        beside->addWidget(editor_pieces::numberDisc(position + 1, 28), 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        beside->addLayout(lines, 1);
        auto* title = new QHBoxLayout;
        KitLabel* name = text(bilingualText(m_context, "Sub order ", "طلب فرعي ") + QString::number(position + 1) +
                                  QStringLiteral(" · ") + draft.responsibleLabel,
                              TextRole::bodyMedium, {}, 600);
        name->setObjectName(QStringLiteral("splitDraftTitle"));
        name->setElided(true);
        title->addWidget(name, 1);
        const bool sent = m_created;
        auto* state = new AppStatusChip(
            {.label = sent ? bilingualText(m_context, "Sent to preparation", "أُرسل للتجهيز") : bilingualText(m_context, "Draft", "مسودة"),
             .color = sent ? tones.onSuccessContainer : tones.onWarningContainer,
             .backgroundColor = sent ? tones.successContainer : tones.warningContainer,
             .borderColor = Qt::transparent});
        state->setObjectName(QStringLiteral("splitDraftState"));
        title->addWidget(state);
        if (removable) {
            auto* remove = AppActionButton::icon({.label = bilingualText(m_context, "Remove", "إزالة"),
                                                  .icon = AppGlyphs::close(),
                                                  .onTap = [this, position] {
                                                      // The position is captured by value. It stays right
                                                      // because removeDraft() ends in refresh(), which
                                                      // builds new buttons with the new positions.
                                                      QTimer::singleShot(0, this, [this, position] { removeDraft(position); });
                                                  },
                                                  .primary = false,
                                                  .style = AppButtonStyles::secondaryOf()});
            remove->setObjectName(QStringLiteral("splitDraftRemove"));
            title->addWidget(remove);
        }
        lines->addLayout(title);
        // Copies of the draft's lines, needed because the pricing helpers take a list of items
        // while the draft keeps only indexes.
        std::vector<OrderItemEntity> items;
        QStringList names;
        for (int index : draft.lines) {
            items.push_back(m_order->items[size_t(index)]);
            names << itemName(m_order->items[size_t(index)]);
        }
        auto* where = new QHBoxLayout;
        where->setSpacing(6);
        where->addWidget(new StrokeIconWidget(editor_pieces::pinGlyph(), 14, colorScheme(m_context).outline), 0,
                         Qt::AlignVCenter);
        KitLabel* whereText = text(draft.receiverLabel, TextRole::bodySmall);
        whereText->setElided(true);
        where->addWidget(whereText, 1);
        // The sum is shown only when the lines carry prices, so a draft without them shows no
        // amount rather than a zero.
        if (OrderItemsPricing::hasLinePricing(items)) {
            auto* sum = new SarPrice({.amount = Halalas::fromRiyals(OrderItemsPricing::totalInclTaxSum(items)).text(),
                                      .style = textTheme(m_context).styles[size_t(TextRole::bodySmall)]});
            sum->setObjectName(QStringLiteral("splitDraftTotal"));
            where->addWidget(sum);
        }
        lines->addLayout(where);
        KitLabel* driver = draft.driverLabel
                               ? text(*draft.driverLabel, TextRole::bodySmall)
                               : text(bilingualText(m_context, "No driver assigned", "لم يُعيَّن سائق"), TextRole::bodySmall,
                                      [](const QWidget* w) {
                                          QColor c = colorScheme(w).outline;
                                          c.setAlphaF(0.8);
                                          return c;
                                      });
        driver->setObjectName(QStringLiteral("splitDraftDriver"));
        lines->addWidget(driver);
        // Counts lines and not pieces: two lines with a quantity of 3 each read "2 items".
        KitLabel* summary = text(QString::number(draft.lines.size()) + bilingualText(m_context, " items", " أصناف") +
                                     QStringLiteral(" · ") + names.join(QStringLiteral("، ")),
                                 TextRole::bodySmall, kSubOrdersOutline);
        summary->setWordWrap(true);
        lines->addWidget(summary);
        column->addWidget(box);
    }
    return card;
}

// Holds the print choice, a message and the confirm button, which has two forms: an active one
// until creation succeeds, and a "Sent" one that does nothing after it.
QWidget* CreateSubOrdersFlow::footer()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const bool narrow = window() && window()->width() < 640;
    const std::optional<QString> blocked = printBlockedBy();
    QWidget* toggle = nullptr;
    if (!m_drafts.empty()) {
        auto* print = new QCheckBox(bilingualText(m_context, "Print on create", "طباعة عند الإنشاء"));
        print->setObjectName(QStringLiteral("splitPrintOnCreate"));
        // The tick is shown off while a location blocks printing, but m_printOnCreate is not
        // changed, so an earlier choice returns once the blocking draft is removed.
        print->setChecked(blocked ? false : m_printOnCreate);
        print->setEnabled(!blocked && !m_created && !m_sending);
        if (blocked) {
            const QString tip = isAr(m_context) ? QString(QStringLiteral("لا توجد طابعة لـ ") + *blocked +
                                                          QStringLiteral(" بعد — اطبع أحد طلباته الفرعية مرة لتعيينها."))
                                                : QString(*blocked + QStringLiteral(" has no printer yet — print one of its sub-orders once to set it."));
            print->setToolTip(tip);
        } else {
            print->setToolTip(bilingualText(m_context, "Each section's document prints as soon as the sub-orders are created.",
                                            "تُطبع وثيقة كل قسم فور إنشاء الطلبات الفرعية."));
        }
        // The new value is passed on rather than toggled, so m_printOnCreate ends up as the box
        // shows it.
        connect(print, &QCheckBox::clicked, this, [this](bool on) { QTimer::singleShot(0, this, [this, on] { setPrintOnCreate(on); }); });
        toggle = print;
    }
    // Below a window width of 640 the print choice takes its own line above the message and the
    // button; from 640 up it shares their row.
    if (toggle && narrow) {
        column->addWidget(toggle);
    }
    auto* row = new QHBoxLayout;
    if (toggle && !narrow) {
        row->addWidget(toggle);
    }
    QString message;
    KitLabel::ColorOf tone = kSubOrdersOutline;
    // On a narrow window the send error is left out here, because refresh() puts it at the end of
    // the scrolled content, where it has more room.
    if (!narrow && m_sendError) {
        message = *m_sendError;
        tone = kError;
    } else if (!allDistributed() && !m_created) {
        message = bilingualText(m_context, "Distribute all items into sub orders to confirm",
                                "وزّع جميع الأصناف على طلبات فرعية لإتمام الإنشاء");
    }
    KitLabel* said = text(message, TextRole::bodySmall, tone);
    said->setObjectName(QStringLiteral("splitFooterMessage"));
    said->setWordWrap(true);
    row->addWidget(said, 1);
    AppActionButton* confirm = nullptr;
    if (m_created) {
        const AppColors tones = colors(m_context);
        confirm = new AppActionButton({.label = bilingualText(m_context, "Sent", "تم الإرسال"),
                                       .icon = AppGlyphs::checkCircle(),
                                       .onTap = [] {},
                                       .style = AppButtonStyles::primaryOf({.color = tones.successContainer,
                                                                            .foreground = tones.onSuccessContainer})});
    } else {
        QString label = bilingualText(m_context, "Confirm & create sub orders", "تأكيد وإنشاء الطلبات الفرعية");
        if (!m_drafts.empty()) {
            label += QStringLiteral(" (") + QString::number(m_drafts.size()) + u')';
        }
        // Shown as loading from the click on, not just from the bloc's first report. The
        // conditions for `enabled` mirror the guard in sendAll(), which still checks them itself.
        confirm = new AppActionButton({.label = label,
                                       .onTap = [this] { sendAll(); },
                                       .style = AppButtonStyles::primaryOf(),
                                       .loading = m_sending || m_awaiting,
                                       .enabled = allDistributed() && !m_sending && !m_awaiting});
    }
    confirm->setObjectName(QStringLiteral("splitConfirm"));
    row->addWidget(confirm);
    column->addLayout(row);
    return box;
}

void CreateSubOrdersFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses 620: going from 610 to 630 does, going from 630 to 700
    // does not. Comparing with m_sideBySide also keeps a rebuild from setting off another one at
    // the same width.
    if ((width() >= 620) != m_sideBySide) {
        scheduleRefresh();
    }
}

// Goes through later() instead of calling refresh() directly, since the rebuild would otherwise
// replace the children in the middle of their parent's resize event.
void CreateSubOrdersFlow::scheduleRefresh()
{
    editor_pieces::later(this, m_refreshQueued, [this] { refresh(); });
}

// Throws away the cards and the footer and builds them again from the members, so pointers to the
// old widgets must not be kept across a call. Anything that has to survive, such as the selection,
// the hints or the errors, belongs in a member.
void CreateSubOrdersFlow::refresh()
{
    clearLayout(m_content);
    const bool sideBySide = width() >= 620;
    // Stored so that resizeEvent() can tell whether the layout now on screen still fits the width.
    m_sideBySide = sideBySide;
    if (sideBySide) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(12);
        QWidget* pool = poolCard();
        QWidget* builder = builderCard();
        pool->setMinimumHeight(350);
        pair->addWidget(pool, 1);
        pair->addWidget(builder, 1);
        m_content->addLayout(pair);
    } else {
        m_content->addWidget(poolCard());
        m_content->addWidget(builderCard());
    }
    m_content->addWidget(draftsSection());
    // Measures the window and not the flow itself: the 620 limit above decides on columns, while
    // this one decides where messages go.
    const bool narrow = window() && window()->width() < 640;
    if (narrow) {
        QString message;
        KitLabel::ColorOf tone = kSubOrdersOutline;
        if (m_sendError) {
            message = *m_sendError;
            tone = kError;
        } else if (!allDistributed() && !m_created) {
            message = bilingualText(m_context, "Distribute all items into sub orders to confirm",
                                    "وزّع جميع الأصناف على طلبات فرعية لإتمام الإنشاء");
        }
        KitLabel* closing = text(message, TextRole::bodySmall, tone);
        closing->setObjectName(QStringLiteral("splitContentMessage"));
        closing->setWordWrap(true);
        m_content->addWidget(closing);
    }
    m_content->addStretch(1);
    // The footer is built after builderCard(), so the location names that card has noted are
    // already there when the print tooltip needs one.
    clearLayout(m_footerBox->layout());
    m_footerBox->layout()->addWidget(footer());
}

// Opens the flow and returns it at once, long before anything is created. Without the right it
// returns null and requests nothing. `context` and `order` must not be null, as both are
// dereferenced.
CreateSubOrdersFlow* CreateSubOrdersModal::show(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order,
                                                SubOrdersOptions options)
{
    if (!ensureOrderChangeRight(options.right, context)) {
        return nullptr;
    }
    // Asked for before the flow is built; builderCard() reads the driver and location options from
    // the bloc's state each time it runs.
    bloc->add(OrdersEvents::DriverCountsRequested{true});
    bloc->add(OrdersEvents::ReceivingLocationsRequested{false});
    // `order` is copied here and not moved, because the title below still reads it. `options` can
    // be moved, since its right has been checked by now.
    auto* flow = new CreateSubOrdersFlow(bloc, order, std::move(options), context);
    const bool compact = context->window()->width() < 640;
    AdaptiveModalOptions modal;
    modal.widthFraction = 0.62;
    modal.maxWidth = 860;
    modal.heightFraction = 1.0;
    modal.maxHeightFraction = compact ? 0.957 : 1.0;
    modal.headerDivider = false;
    modal.title = textIn(context, OrdersTexts::createSubOrders());
    modal.titleSuffix = QStringLiteral("  ") + orderRef(*order, isAr(context));
    AppModal::openAdaptive(context, flow, std::move(modal));
    return flow;
}

} // namespace zarvo
