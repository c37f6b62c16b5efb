/*
 * Shows the active sale while items are scanned into it. The overlay feeds scanner input to the
 * scanner bloc, flashes each outcome and closes on Escape; the pane inside it watches the order
 * entry and replaces its body when the sale changes. That body is either a prompt to scan or a
 * view of the lines, drawn as cards when compact and as a grid with totals otherwise. Taps on
 * lines go straight to the order entry, and the change comes back through the watch as a fresh
 * body, so the views hold a snapshot and are not updated in place.
 */
#include "features/till_catalog/view/scanner_pane.h"

#include "core/helpers/clock.h"
#include "core/helpers/money/halalas.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/icon_helper.h"
#include "features/till_catalog/view/till_scan_input.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// One decimal and no percent sign: 5 gives "5.0" and 12.5 gives "12.5".
QString percentText(double percent) { return QString::number(percent, 'f', 1); }

// "Label: " then the amount with its riyal sign, for a compact line card.
QWidget* labelledAmount(QWidget* parent, const QString& label, Halalas amount, TextRole role)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new KitLabel(label + u':', role, {}, box));
    row->addWidget(new SarPrice({.amount = amount.text(),
                                 .style = textTheme(parent)[role],
                                 .colorOf = [](const QWidget* w) { return colorScheme(w).onSurface; }},
                                box));
    // Takes the spare width, so the amount stays next to its label.
    row->addStretch(1);
    return box;
}

// A bordered surface card.
class Card : public QFrame {
public:
    explicit Card(QWidget* parent = nullptr) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read on each paint and not stored, so a repaint picks up a changed colour scheme.
        const ColorScheme scheme = colorScheme(this);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.setBrush(scheme.surface);
        // A pen 1 wide is centred on its path. Moving the path in by half a pixel, from 0.5 to
        // 199.5 on a card 200 wide, keeps the whole stroke inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The button is returned without a parent and belongs to whichever layout it is added to. The
// context serves to pick the language of the label.
KitGlyphButton* removeMark(const QWidget* context, std::function<void()> onTap)
{
    auto* mark = new KitGlyphButton(AppGlyphs::close(), 14, 28, [](const QWidget* w) { return colorScheme(w).error; });
    mark->setOnTap(std::move(onTap));
    // The mark is a bare glyph, so this text is what assistive tools and the tooltip have to go
    // by.
    const QString label = bilingualText(context, "Remove", "إزالة");
    mark->setAccessibleName(label);
    mark->setToolTip(label);
    return mark;
}

} // namespace

// ---- totals ----

ScannerTotalsSection::ScannerTotalsSection(Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scannerTotals"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    struct Box {
        BilingualText label;
        QString amount;
        bool error;
        bool emphasis;
    };
    // Filled in display order: subtotal, discount if there is one, tax, total. A sale therefore
    // shows three boxes, or four with a discount.
    std::vector<Box> boxes{{CatalogueTexts::subtotal(), subtotal.text(), false, false}};
    // A zero discount gets no box. The amount is held as a positive number, so the minus is put in
    // front here: 5.00 is shown as -5.00.
    if (discount.toRiyals() > 0) {
        boxes.push_back({CatalogueTexts::discountAmount(), u'-' + discount.text(), true, false});
    }
    boxes.push_back({CatalogueTexts::tax(), tax.text(), false, false});
    boxes.push_back({CatalogueTexts::total(), total.text(), false, true});
    for (const Box& box : boxes) {
        auto* card = new Card(this);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(4);
        const QString label = textIn(this, box.label);
        column->addWidget(new KitLabel(label, box.emphasis ? TextRole::titleSmall : TextRole::bodySmall, {}, card));
        // Copied out of the box because the colour function is kept by the price widget, while the
        // vector of boxes ends with this constructor.
        const bool error = box.error;
        column->addWidget(new SarPrice({.amount = box.amount,
                                        .colorOf = [error](const QWidget* w) {
                                            return error ? colorScheme(w).error : colorScheme(w).primary;
                                        }},
                                       card));
        row->addWidget(card, 1);
        // Keeps the shown content as plain text, one "label: amount" entry per box in the same
        // order.
        m_texts << label + QStringLiteral(": ") + box.amount;
    }
}

// ---- lines ----

QString ScannerItemsView::totalText(const PosCartLineEntity& line) { return line.lineTotal().text(); }

// Builds one of two layouts from the given lines and returns early for the compact one. Reads go
// through m_args because args has already been moved from.
ScannerItemsView::ScannerItemsView(Args args, Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent)
    : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("scannerItems"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(8);
    const QString language = zarvo::locale(this);
    if (m_args.compact) {
        auto* scroll = new QScrollArea(this);
        useKitScrollBars(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget(scroll);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (int i = 0; i < int(m_args.lines.size()); ++i) {
            const PosCartLineEntity& line = m_args.lines[size_t(i)];
            auto* card = new Card(list);
            card->setObjectName(QStringLiteral("scannerLineCard"));
            auto* body = new QVBoxLayout(card);
            body->setContentsMargins(14, 10, 10, 10);
            body->setSpacing(6);
            auto* top = new QHBoxLayout;
            top->addWidget(new KitLabel(PosCatalogBloc::displayName(line.name, language), TextRole::titleSmall, {}, card), 1);
            // The handler keeps the item's id and not its position, so a removal names the item
            // itself.
            const qint64 id = line.itemId;
            top->addWidget(removeMark(this, [this, id] {
                if (m_args.onRemove) {
                    m_args.onRemove(id);
                }
            }));
            body->addLayout(top);
            // This helper and the next capture by reference, which is sound because they are
            // called only within this pass of the loop.
            const auto text = [&](const BilingualText& label, const QString& value) {
                return new KitLabel(textIn(this, label) + QStringLiteral(": ") + value, TextRole::bodySmall, {}, card);
            };
            const auto pair = [&](QWidget* a, QWidget* b) {
                auto* row = new QHBoxLayout;
                row->addWidget(a, 1);
                row->addWidget(b, 1);
                body->addLayout(row);
            };
            pair(text(CatalogueTexts::quantity(), QString::number(line.quantity)),
                 text(CatalogueTexts::itemId(), QString::number(line.itemId)));
            pair(labelledAmount(card, textIn(this, CatalogueTexts::unitPrice()), Halalas::fromRiyals(line.unitPrice), TextRole::bodySmall),
                 text(CatalogueTexts::discountPercent(), percentText(line.discountPercent)));
            body->addWidget(labelledAmount(card, textIn(this, CatalogueTexts::lineTotal()), line.lineTotal(), TextRole::titleSmall));
            // A card has no click signal, so the view filters its events. The position property
            // carries the line's index to eventFilter(), which ignores objects without it.
            card->installEventFilter(this);
            card->setProperty("position", i);
            card->setCursor(Qt::PointingHandCursor);
            column->addWidget(card);
            m_cards << card;
        }
        // Keeps a few cards at the top instead of spreading them over the height.
        column->addStretch(1);
        scroll->setWidget(list);
        root->addWidget(scroll, 1);
        // The compact view ends here: it has no grid and no totals section, and it does not use
        // the selected position.
        return;
    }

    QList<AppGridColumn> columns;
    {
        TextColumnOptions name;
        name.minWidth = 280;
        name.width = 320;
        name.enableDropToResize = true;
        columns << AppDataColumn::createTextColumn(QStringLiteral("name"), textIn(this, CatalogueTexts::itemName()), name);
        NumberColumnOptions quantity;
        quantity.minWidth = 80;
        quantity.width = 80;
        columns << AppDataColumn::createNumberColumn(QStringLiteral("quantity"), textIn(this, CatalogueTexts::quantity()), quantity);
        NumberColumnOptions code;
        code.numberFormat = QStringLiteral("0"); // an id, never grouped like an amount
        columns << AppDataColumn::createNumberColumn(QStringLiteral("itemId"), textIn(this, CatalogueTexts::itemId()), code);
        NumberColumnOptions amount;
        amount.numberFormat = QStringLiteral("0.00");
        // The cell's figures as the totals show them, the kit's price; the
        // empty row at the table's end has none.
        const GridRenderer withRiyal = AppDataColumn::priceRenderer([](const QVariant& value) -> std::optional<QString> {
            bool ok = false;
            const double riyals = value.toDouble(&ok);
            return ok && value.isValid() ? std::optional(Halalas::fromRiyals(riyals).text()) : std::nullopt;
        });
        AppGridColumn unitPrice =
            AppDataColumn::createNumberColumn(QStringLiteral("unitPrice"), textIn(this, CatalogueTexts::unitPrice()), amount);
        unitPrice.renderer = withRiyal;
        columns << unitPrice;
        columns << AppDataColumn::createTextColumn(QStringLiteral("discount"), textIn(this, CatalogueTexts::discountPercent()));
        // Copied from the unit price options to share their number format, then made wider.
        NumberColumnOptions lineTotalOptions = amount;
        lineTotalOptions.minWidth = 120;
        lineTotalOptions.width = 130;
        AppGridColumn lineTotal =
            AppDataColumn::createNumberColumn(QStringLiteral("total"), textIn(this, CatalogueTexts::lineTotal()), lineTotalOptions);
        lineTotal.renderer = withRiyal;
        columns << lineTotal;
        TextColumnOptions actions;
        actions.minWidth = 70;
        actions.width = 70;
        // The remove mark is a text column with empty text and a renderer that draws a cross. Its
        // field name, "actions", is what the selection handler tests for.
        AppGridColumn remove = AppDataColumn::createTextColumn(QStringLiteral("actions"), QString(), actions);
        remove.textOf = [](const QVariant&, const AppGridRow&) { return QString(); };
        const QColor error = colorScheme(this).error;
        remove.renderer = [error](QPainter& p, const QRect& content, const GridCellContext& cell) {
            // Rows without an "_id" get no cross. The selection handler makes the same test, so
            // what is drawn and what can be removed agree.
            if (!cell.row || !cell.row->has(QStringLiteral("_id"))) {
                return;
            }
            // A 14 by 14 square around the cell's centre: a centre of (35, 20) gives corners (28,
            // 13) and (42, 27), joined by the two diagonals.
            const QRectF mark(content.center().x() - 7.0, content.center().y() - 7.0, 14, 14);
            // The painter is shared with the grid, so pen and antialiasing are put back
            // afterwards.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(error, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(mark.topLeft(), mark.bottomRight());
            p.drawLine(mark.topRight(), mark.bottomLeft());
            p.restore();
        };
        columns << remove;
    }
    QList<AppGridRow> rows;
    for (const PosCartLineEntity& line : m_args.lines) {
        AppGridRow row;
        // No column shows this field; it carries the id to the remove handler and marks the row as
        // a real line.
        row.set(QStringLiteral("_id"), line.itemId);
        row.set(QStringLiteral("name"), PosCatalogBloc::displayName(line.name, language));
        row.set(QStringLiteral("quantity"), line.quantity);
        row.set(QStringLiteral("itemId"), line.itemId);
        // Goes through Halalas as the renderer does, so the cell's value and the drawn figure
        // start from the same amount.
        row.set(QStringLiteral("unitPrice"), Halalas::fromRiyals(line.unitPrice).toRiyals());
        row.set(QStringLiteral("discount"), percentText(line.discountPercent));
        row.set(QStringLiteral("total"), line.lineTotal().toRiyals());
        row.set(QStringLiteral("actions"), QString());
        rows << row;
    }
    AppDataGridOptions options;
    options.columns = columns;
    options.rows = rows;
    // One tap on a cell selects its line (or, on the close mark, removes it).
    options.gridMode = GridMode::selectWithOneTap;
    options.accessibleName = textIn(this, CatalogueTexts::scanToAdd());
    // Without lines the upper bound would be -1, below the lower bound 0, which std::clamp does
    // not allow. With 3 lines a selected position of 5 gives row 2, and -1 gives row 0.
    if (!m_args.lines.empty()) {
        options.focusedRowIndex = std::clamp(m_args.selected, 0, int(m_args.lines.size()) - 1);
    }
    options.onSelected = [this](const AppGridSelectedEvent& event) {
        // Handled first and always returned from, so a tap on the cross removes the line without
        // also selecting it.
        if (event.field == QLatin1String("actions")) {
            if (event.row.has(QStringLiteral("_id")) && m_args.onRemove) {
                m_args.onRemove(event.row.value(QStringLiteral("_id")).toLongLong());
            }
            return;
        }
        if (m_args.onSelect) {
            // Rows were added in the order of the lines, and the row index is passed on as the
            // line's position.
            m_args.onSelect(event.rowIndex);
        }
    };
    m_grid = new AppDataGrid(std::move(options), this);
    m_grid->setObjectName(QStringLiteral("scannerGrid"));
    root->addWidget(m_grid, 1);
    m_totals = new ScannerTotalsSection(subtotal, discount, tax, total, this);
    root->addWidget(m_totals);
}

ScannerItemsView::~ScannerItemsView()
{
    // The grid follows the application's focus changes from its own slot;
    // losing the focus while it is still whole keeps that slot from running
    // inside its destruction.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

// Turns a mouse release on a card into a selection. Position 0 counts, because the test is whether
// the property exists and not whether it is non-zero. Returning true ends the event here. The
// selection may make the pane replace this view, which its deferred deletion allows while this
// call is still running.
bool ScannerItemsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_args.onSelect) {
        const QVariant position = watched->property("position");
        if (position.isValid()) {
            m_args.onSelect(position.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- pane ----

int ScannerPane::selectedPosition(const std::vector<PosCartLineEntity>& lines, std::optional<qint64> selected)
{
    // The answer for an empty sale, where there is no position to give.
    if (lines.empty()) {
        return -1;
    }
    // Looks the id up afresh, since positions shift when a line is removed. For items 7, 9 and 12
    // a selected 9 gives position 1.
    if (selected) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].itemId == *selected) {
                return int(i);
            }
        }
    }
    // With nothing selected, or a selected item that is no longer in the sale, the last line is
    // used: position 2 in that example.
    return int(lines.size()) - 1;
}

// Parts outside the body are set up once here; rebuild() replaces the body alone.
ScannerPane::ScannerPane(TillCatalogServices services, bool compact, bool cameraOffered, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_compact(compact), m_cameraOffered(cameraOffered)
{
    setObjectName(QStringLiteral("scannerPane"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(12);
    // Without an order entry there is nothing to watch, and the pane stays on the scan prompt.
    if (m_services.orders) {
        m_services.orders->watch(this, [this] { rebuild(); });
    }
    rebuild();
    // Added to the root and not to the body, so the quick actions survive each rebuild.
    if (!m_compact && m_services.quickActions) {
        m_root->addWidget(m_services.quickActions(this));
    }
}

void ScannerPane::openCamera()
{
    if (!m_services.openCameraScanner) {
        return;
    }
    // The callback may run after the pane has gone, so it holds a QPointer and its own copy of
    // closeTop and does not reach through this.
    const QPointer<ScannerPane> self(this);
    m_services.openCameraScanner([self, closeTop = m_services.closeTop] {
        // If the pane no longer exists, nothing is closed, as the top page could then be a
        // different one.
        if (self && closeTop) {
            closeTop();
        }
    });
}

void ScannerPane::rebuild()
{
    // A tap on the old lines may be what changed the sale: they go once it
    // has returned.
    if (m_body) {
        // Deletion waits for the event loop, so the old body is hidden at once and does not show
        // beside the new one.
        m_body->hide();
        m_root->removeWidget(m_body);
        m_body->deleteLater();
    }
    // Set again only when there are lines, so it must not keep pointing at the old view when the
    // prompt is shown.
    m_items = nullptr;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const std::optional<OrderEntry::Order> sale = m_services.orders ? m_services.orders->activeOrder() : std::nullopt;
    // A missing sale and a sale without lines are treated alike.
    const bool hasLines = sale && !sale->lines.empty();
    if (!hasLines) {
        // The animation takes 15% of the window's height but at least 80: a height of 1000 gives
        // 150, while 400 would give 60 and is raised to 80.
        AppFeedbackState::Args empty{.message = textIn(this, CatalogueTexts::scanToAdd()),
                                     .lottie = QStringLiteral("assets/icons/motif/bar_code_scan.json"),
                                     .lottieHeight = std::max(80.0, 0.15 * double(window()->height()))};
        if (m_cameraOffered) {
            // The feedback state's retry button serves as the start button for the camera; without
            // a camera on offer it is left out.
            empty.onRetry = [this] { openCamera(); };
            empty.retryLabel = textIn(this, CatalogueTexts::start());
        }
        column->addWidget(new AppFeedbackState(std::move(empty), body), 1);
    } else {
        auto* header = new Card(body);
        header->setObjectName(QStringLiteral("scanHeaderCard"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(10);
        row->addWidget(new StrokeIconWidget(TableGlyphs::barcode(), 22, colorScheme(this).primary, 1.6));
        row->addWidget(new KitLabel(textIn(this, CatalogueTexts::scanToAdd()), TextRole::bodyMedium, {}, header), 1);
        if (m_cameraOffered) {
            row->addWidget(new AppTextLink({.label = textIn(this, CatalogueTexts::start()), .onTap = [this] { openCamera(); }},
                                           header));
        }
        column->addWidget(header);
        const OrderEntry::Order& tab = *sale;
        // The handlers below outlive this call, while sale is local to it. They hold the shared
        // order entry, which also keeps it alive as long as they exist.
        const std::shared_ptr<OrderEntry> orders = m_services.orders;
        m_items = new ScannerItemsView({.lines = tab.lines,
                                        .onSelect = [orders](int position) { orders->selectLine(position); },
                                        .onRemove = [orders](qint64 id) { orders->removeItem(id); },
                                        .selected = selectedPosition(tab.lines, tab.selectedItem),
                                        .compact = m_compact},
                                       tab.subtotal, tab.discountTotal, tab.taxTotal, tab.total, body);
        column->addWidget(m_items, 1);
    }
    // Index 0 keeps the body above the quick actions on every rebuild, and the stretch gives it
    // the remaining height.
    m_root->insertWidget(0, body, 1);
    m_body = body;
}

// ---- overlay ----

ScannerOverlay::ScannerOverlay(TillCatalogServices services, bool compact, bool cameraOffered, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("scannerOverlay"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pane = new ScannerPane(m_services, compact, cameraOffered, this);
    root->addWidget(m_pane);
    // Without a scanner there is no input and no flash, but the pane and Escape still work. The
    // test also guards onScannerState(), which dereferences the scanner and is connected here.
    if (m_services.scanner) {
        connect(m_services.scanner.get(), &BlocBase::stateChanged, this, &ScannerOverlay::onScannerState);
        m_input = std::make_unique<TillScanInput>(m_services.scanner);
        // Its own repeat record, fresh for each overlay: the same code again
        // within 450 ms of the last one is one scan.
        auto last = std::make_shared<std::optional<std::pair<QString, qint64>>>();
        m_input->setFilter([last](const QString& raw) {
            // Trimmed before comparing, so the same code with and without a trailing line break
            // counts as one. A blank code is turned down without touching the record.
            const QString code = raw.trimmed();
            if (code.isEmpty()) {
                return false;
            }
            // A monotonic clock, so a change of the system time can neither stretch nor cut the
            // window.
            const qint64 now = clock().monotonicMicros();
            const bool repeat = *last && (*last)->first == code &&
                                now - (*last)->second <= std::chrono::microseconds(kRepeatWindow).count();
            *last = std::pair(code, now);
            return !repeat;
        });
    }
    // Installed on the application so that Escape works wherever in this window the focus is.
    qApp->installEventFilter(this);
}

// Taken off before the members and child widgets are torn down, so that events sent during that
// time do not reach a half-destroyed overlay.
ScannerOverlay::~ScannerOverlay() { qApp->removeEventFilter(this); }

// Sees the events of the whole application, so it tests the type first and passes on whatever it
// does not handle.
bool ScannerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // One Escape, on its key-down: a held key repeats nothing. A dialog
        // over the till, or another window, takes its own Escape: leaving
        // the page under it would pull the till away from the dialog.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window()) {
            // With a modal open the key is passed on unhandled, so it can still reach the dialog.
            if (const ModalHost* host = ModalHost::of(this); host && host->openCount() > 0) {
                return QWidget::eventFilter(watched, event);
            }
            dismiss();
            // Ends the event, so the focused widget does not act on the same Escape.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The scanner is told first and the page closed last; nothing touches the overlay after
// closeTop(), neither here nor in eventFilter(). Either service may be absent and is then skipped.
void ScannerOverlay::dismiss()
{
    if (m_services.scanner) {
        m_services.scanner->add(PosScannerEvents::Dismissed{});
    }
    if (m_services.closeTop) {
        m_services.closeTop();
    }
}

// Runs on each state change of the scanner and leaves it to flashScanOutcome() to read the state.
// It is reached through the connection made in the constructor, so the scanner is set.
void ScannerOverlay::onScannerState() { flashScanOutcome(this, *m_services.scanner); }

} // namespace zarvo
