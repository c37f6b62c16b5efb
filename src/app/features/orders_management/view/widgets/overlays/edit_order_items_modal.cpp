/*
 * Lets a user change an order's item quantities and add catalogue items in a modal, then sends the
 * edits as one update. An OrderItemsDraft holds the edits: rows are drawn from it, their taps
 * write back to it, and its changed signal queues a refresh that draws them again. EditFlow owns
 * that loop, posts the save to the OrdersBloc and reads the answer from the bloc's state. Closing
 * runs through the modal route, whose closed handler settles the draft first and then acts on the
 * outcome the flow recorded. A draft handed in by the opener is retained on entry, restored if the
 * flow ends without an outcome, and released at the end.
 */
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/keyed_rows.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace zarvo {

namespace {

using editor_pieces::fade;
using editor_pieces::nameIn;
using editor_pieces::text;

// Compared with the bloc's current operation in onState; a flow under another action name does not
// end this editor's wait.
const QString kEditAction = QStringLiteral("edit_items");

// Returns a function that looks the tone up from the widget each time it is called, not a fixed
// colour, so the ink follows whatever theme that widget has at that moment. The member pointer
// picks the tone, as in toneInk(&AppStatusTones::danger).
KitLabel::ColorOf toneInk(ToneColors AppStatusTones::*tone)
{
    return [tone](const QWidget* w) { return (colors(w).tones.*tone).foreground; };
}

// Removes a layout's items; their widgets go once control is back in the
// event loop (a stepper may be reporting the change that rebuilds it).
} // namespace

// Joins the counts that are above zero, so 2 changed, 0 removed and 1 added reads "2 changed · 1
// added". With no counts it returns nullopt, which the footer uses both to fall back to its "no
// changes" text and to pick the lighter weight and outline colour.
std::optional<QString> editCountsSummary(const QWidget* context, const OrderItemsDraft& draft)
{
    const OrderEditCounts counts = draft.counts();
    QStringList parts;
    if (counts.changed > 0) {
        parts << QString::number(counts.changed) + bilingualText(context, " changed", " معدّل");
    }
    if (counts.removed > 0) {
        parts << QString::number(counts.removed) + bilingualText(context, " removed", " محذوف");
    }
    if (counts.added > 0) {
        parts << QString::number(counts.added) + bilingualText(context, " added", " مضاف");
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

QWidget* editItemTag(const QWidget* /*context*/, const QString& label, const ToneColors& tone, bool flexible)
{
    auto* chip = new AppStatusChip({.label = label,
                                    .color = tone.foreground,
                                    .backgroundColor = tone.background,
                                    .borderColor = Qt::transparent,
                                    .flexible = flexible});
    chip->setAccessibleName(label);
    return chip;
}

// Lays the options out in the order given, with a dot before each part but the first. The row does
// not wrap; the compact form lists its options by kind in wrapping labels instead.
QWidget* optionSpans(const QWidget* context, const std::vector<OptionPart>& parts)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    bool first = true;
    for (const OptionPart& part : parts) {
        if (!first) {
            row->addWidget(text(QStringLiteral("·"), TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }));
        }
        first = false;
        const QString name = nameIn(context, part.name);
        // The switch has to set this for every OptionKind, because it is dereferenced right after.
        // A new kind needs its own case here.
        KitLabel* run = nullptr;
        switch (part.kind) {
        case OptionKind::remove:
            run = text(textIn(context, OrdersTexts::without()) + name, TextRole::labelSmall, toneInk(&AppStatusTones::danger), 600);
            break;
        case OptionKind::add:
            run = text(QStringLiteral("+ ") + name, TextRole::labelSmall, toneInk(&AppStatusTones::success), 600);
            break;
        case OptionKind::choice:
            run = text(name, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariant; }, 600);
            break;
        }
        run->setObjectName(QStringLiteral("optionSpan"));
        row->addWidget(run);
    }
    row->addStretch(1);
    return box;
}

namespace {

// Everything a row shows; its tap handler is left out (a new one reaches the
// same line of the same draft).
bool sameLook(const EditItemRow::Fields& a, const EditItemRow::Fields& b)
{
    // A field added to Fields belongs in this comparison if the row shows it. Otherwise a change
    // to that field alone makes setFields return early and the row keeps its old look.
    return a.name == b.name && a.itemId == b.itemId && a.image == b.image && a.unitPrice == b.unitPrice &&
           a.quantity == b.quantity && a.lineTotal == b.lineTotal && a.savedQuantity == b.savedQuantity &&
           a.maxQuantity == b.maxQuantity && a.enabled == b.enabled && a.optionParts == b.optionParts &&
           a.note == b.note && a.compact == b.compact;
}

// What the row's picture and controls show: while these stay, a change of
// quantity rebuilds only the text beside them and sets the stepper.
bool sameControls(const EditItemRow::Fields& a, const EditItemRow::Fields& b)
{
    // The saved quantity counts here by being present, and the quantity by being zero or not.
    // Going from 2 to 3 keeps the stepper; going from 1 to 0 does not, since a removed row shows
    // Undo in its place. The maximum is compared in full because the stepper gets it when it is
    // built and setFields passes on just the value.
    return a.compact == b.compact && a.itemId == b.itemId && a.image == b.image && a.maxQuantity == b.maxQuantity &&
           a.enabled == b.enabled && a.savedQuantity.has_value() == b.savedQuantity.has_value() &&
           (a.quantity == 0) == (b.quantity == 0);
}

} // namespace

EditItemRow::EditItemRow(Fields fields, const QWidget* context) : m_fields(std::move(fields))
{
    setObjectName(QStringLiteral("editItemRow"));
    build(context);
}

// Takes the cheapest of three ways to show new data: swap the handler when nothing visible
// changed, replace the text body and set the stepper when the controls still fit, or build the
// whole row again. Returns false in the first case and true in the other two.
bool EditItemRow::setFields(Fields fields, const QWidget* context)
{
    if (sameLook(fields, m_fields)) {
        // The fresh handler is taken over even when the look is the same. The row's controls read
        // m_fields.onChanged at the moment of the tap, so they need no rebuilding to reach it.
        m_fields.onChanged = std::move(fields.onChanged);
        return false;
    }
    // Worked out before the new fields are moved in, since it compares them with the old ones. A
    // removed row has no stepper, so a visible change to it leads to a full build.
    const bool controlsKept = sameControls(fields, m_fields) && m_body && m_stepper;
    m_fields = std::move(fields);
    if (!controlsKept) {
        build(context);
        return true;
    }
    QWidget* fresh = m_fields.compact ? compactBody(context) : body(context);
    editor_pieces::replaceIn(layout(), m_body, fresh);
    m_body = fresh;
    m_stepper->setValue(int(m_fields.quantity));
    return true;
}

// The narrow form of the row's text: the name wraps freely and no prices are shown, while the wide
// form cuts the name at two lines and shows the unit price and line total.
QWidget* EditItemRow::compactBody(const QWidget* context) const
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
    KitLabel* name = text(nameIn(context, m_fields.name), TextRole::bodyMedium, {}, 600);
    name->setObjectName(QStringLiteral("editItemName"));
    name->setWordWrap(true);
    if (isRemoved()) {
        editor_pieces::strikeThrough(name);
    }
    head->addWidget(name, 1);
    if (isNew() && !isRemoved()) {
        head->addWidget(editItemTag(context, textIn(context, OrdersTexts::newBadge()), colors(context).tones.success), 0,
                        Qt::AlignTop);
    }
    column->addLayout(head);
    // The options by what they do: the choices, then what is added, then what is left out.
    const bool arabic = isAr(context);
    const OptionNames names = optionNamesByKind(
        m_fields.optionParts, [context](const BilingualText& n) { return nameIn(context, n); },
        arabic ? QStringLiteral("، ") : QStringLiteral(", "));
    // Skips empty text, so a kind with no options leaves no blank line. Callers that put a prefix
    // in front test the bare names themselves, because the prefix alone would make the text
    // non-empty.
    const auto group = [&](const QString& shown, const char* objectName, KitLabel::ColorOf ink) {
        if (shown.isEmpty()) {
            return;
        }
        KitLabel* line = text(shown, TextRole::labelSmall, std::move(ink), 600);
        line->setObjectName(QString::fromLatin1(objectName));
        line->setWordWrap(true);
        column->addWidget(line);
    };
    group(names.choice, "editOptionsChosen", [](const QWidget* w) { return colorScheme(w).onSurface; });
    if (!names.add.isEmpty()) {
        group(textIn(context, OrdersTexts::addPrefix()) + names.add, "editOptionsAdded", toneInk(&AppStatusTones::success));
    }
    if (!names.remove.isEmpty()) {
        group(textIn(context, OrdersTexts::withoutPrefix()) + names.remove, "editOptionsWithout", toneInk(&AppStatusTones::danger));
    }
    if (m_fields.note && !m_fields.note->trimmed().isEmpty()) {
        group(textIn(context, OrdersTexts::notePrefix()) + m_fields.note->trimmed(), "editNote",
              [](const QWidget* w) { return colorScheme(w).outline; });
    }
    if (QWidget* change = changeLine(context)) {
        column->addWidget(change);
    }
    fade(body, isRemoved() ? 0.5 : 1);
    return body;
}

// Shows the saved and current quantity, as in "was 2 → 5", or returns null for an unchanged row;
// both bodies test for null before adding it. isChanged() has to imply a saved quantity, as that
// value is dereferenced below.
QWidget* EditItemRow::changeLine(const QWidget* context) const
{
    if (!isChanged()) {
        return nullptr;
    }
    const QString was = isAr(context) ? QStringLiteral("كان %1 ← %2") : QStringLiteral("was %1 → %2");
    KitLabel* change = text(was.arg(*m_fields.savedQuantity).arg(m_fields.quantity), TextRole::bodySmall,
                            toneInk(&AppStatusTones::warning), 600);
    change->setObjectName(QStringLiteral("editChangeLine"));
    return change;
}

// Puts a removed row back to its saved quantity, or to 1 if it has none. The value is captured
// when the button is built; that holds because a removed row has no stepper, so a new saved
// quantity makes setFields build the row, and this button, again.
QWidget* EditItemRow::undoButton(const QWidget* context)
{
    const QPointer<EditItemRow> self(this);
    const qint64 back = m_fields.savedQuantity.value_or(1);
    auto* undo = new AppActionButton({.label = bilingualText(context, "Undo", "تراجع"),
                                      .icon = orderGlyph(QStringLiteral("reload")),
                                      .onTap = [self, back] {
                                          // The row is held by a guarded pointer and the handler
                                          // is looked up at tap time, so a tap after the row is
                                          // gone does nothing and a tap on a kept row reaches its
                                          // current handler.
                                          if (self && self->m_fields.onChanged) {
                                              self->m_fields.onChanged(back);
                                          }
                                      },
                                      .primary = false,
                                      .style = AppButtonStyles::secondaryOf(),
                                      .enabled = m_fields.enabled});
    undo->setObjectName(QStringLiteral("editUndo"));
    return undo;
}

void EditItemRow::buildCompactTrailing(QHBoxLayout* row, const QWidget* context)
{
    // Returning here leaves m_stepper null, which setFields reads as a sign that the controls
    // cannot be kept.
    if (isRemoved()) {
        row->addWidget(undoButton(context), 0, Qt::AlignVCenter);
        return;
    }
    // Narrow rows have no separate Delete button; the stepper goes down to 0 and is asked for the
    // trash form at one. The 64-bit maximum is cut to 1000000 before it becomes an int, so a limit
    // such as 5000000000 does not overflow.
    m_stepper = new QuantityStepper({.minValue = 0,
                                     .maxValue = int(std::min<qint64>(m_fields.maxQuantity, 1000000)),
                                     .value = int(m_fields.quantity),
                                     .onChanged = [self = QPointer<EditItemRow>(this)](int value) {
                                         if (self && self->m_fields.onChanged) {
                                             self->m_fields.onChanged(value);
                                         }
                                     },
                                     .showKeyboard = false,
                                     .size = QtyStepperSize::sm,
                                     .trashAtOne = true});
    m_stepper->setObjectName(QStringLiteral("editStepper"));
    m_stepper->setEnabled(m_fields.enabled);
    // Quantities read left to right in both languages.
    m_stepper->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(m_stepper, 0, Qt::AlignVCenter);
}

// Builds the row's contents from m_fields, both for a new row and for one whose controls no longer
// fit. The row's layout is made once and then reused, and the cast relies on that layout being the
// QHBoxLayout created here.
void EditItemRow::build(const QWidget* context)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (row) {
        clearLayout(row);
    } else {
        row = new QHBoxLayout(this);
    }
    // The cleared layout has given up these widgets, so the pointers are reset before the parts
    // are built. A removed row sets no new stepper, and a pointer left over from before would make
    // setFields try to update the old one.
    m_body = nullptr;
    m_stepper = nullptr;
    if (m_fields.compact) {
        // The line over its control: the picture and the words, then the
        // stepper (or Undo) at the end under them.
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(0);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(10);
        auto* thumb = new ImageThumb({.imageUrl = m_fields.image.value_or(QString()),
                                      .index = QString::number(m_fields.itemId),
                                      .width = 36,
                                      .height = 36,
                                      .radius = 8});
        thumb->setObjectName(QStringLiteral("editThumb"));
        fade(thumb, isRemoved() ? 0.5 : 1);
        top->addWidget(thumb, 0, Qt::AlignTop);
        m_body = compactBody(context);
        top->addWidget(m_body, 1);
        column->addLayout(top);
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->addStretch(1);
        buildCompactTrailing(bottom, context);
        column->addLayout(bottom);
        row->addLayout(column, 1);
        return;
    }
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    auto* thumb = new ImageThumb({.imageUrl = m_fields.image.value_or(QString()),
                                  .index = QString::number(m_fields.itemId),
                                  .width = 36,
                                  .height = 36,
                                  .radius = 8});
    fade(thumb, isRemoved() ? 0.5 : 1);
    row->addWidget(thumb, 0, Qt::AlignTop);
    m_body = body(context);
    row->addWidget(m_body, 1);
    buildTrailing(row, context);
}

// The wide form of the row's text. The price line has three cases: a known unit price is shown, a
// new line without one says it is calculated on save, and a saved line without one shows nothing.
QWidget* EditItemRow::body(const QWidget* context) const
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    KitLabel* name = editor_pieces::cappedText(nameIn(context, m_fields.name), TextRole::bodyMedium, 2, 600);
    name->setObjectName(QStringLiteral("editItemName"));
    if (isRemoved()) {
        editor_pieces::strikeThrough(name);
    }
    column->addWidget(name);

    if (m_fields.unitPrice) {
        // On a narrow window the line total goes under the unit price
        // rather than widening the row past the list.
        auto* price = new editor_pieces::HeightCached<WrapLayout>(0, 0);
        // A price that formatServerPrice cannot format is shown as the raw text it came in.
        auto* unit = new SarPrice({.amount = formatServerPrice(m_fields.unitPrice).value_or(*m_fields.unitPrice),
                                   .style = textTheme(context).styles[size_t(TextRole::bodySmall)]});
        unit->setObjectName(QStringLiteral("editUnitPrice"));
        price->addWidget(unit);
        price->addWidget(text(bilingualText(context, " each", " للوحدة"), TextRole::bodySmall,
                              [](const QWidget* w) { return colorScheme(w).outline; }));
        // The total appears from a quantity of 2 upwards and is dropped for a removed row.
        if (m_fields.lineTotal && !isRemoved() && m_fields.quantity > 1) {
            auto* total = new SarPrice({.amount = m_fields.lineTotal->text(),
                                        .style = textTheme(context).styles[size_t(TextRole::bodySmall)].withWeight(700)});
            total->setObjectName(QStringLiteral("editLineTotal"));
            // The dot goes with the total: a wrapped total starts its line with it.
            auto* withDot = new QWidget;
            auto* dotted = new QHBoxLayout(withDot);
            dotted->setContentsMargins(0, 0, 0, 0);
            dotted->setSpacing(0);
            dotted->addWidget(text(QStringLiteral("  ·  "), TextRole::bodySmall));
            dotted->addWidget(total);
            price->addWidget(withDot);
        }
        column->addLayout(price);
    } else if (isNew()) {
        KitLabel* later = text(bilingualText(context, "Calculated on save", "يُحسب عند الحفظ"), TextRole::bodySmall,
                               [](const QWidget* w) { return colorScheme(w).outline; });
        later->setObjectName(QStringLiteral("editCalculatedOnSave"));
        column->addWidget(later);
    }
    if (!m_fields.optionParts.empty()) {
        column->addWidget(optionSpans(context, m_fields.optionParts));
    }
    if (m_fields.note && !m_fields.note->trimmed().isEmpty()) {
        KitLabel* note = text(textIn(context, OrdersTexts::notePrefix()) + *m_fields.note, TextRole::bodySmall,
                              [](const QWidget* w) { return colorScheme(w).outline; });
        note->setWordWrap(true);
        column->addWidget(note);
    }
    if (QWidget* change = changeLine(context)) {
        column->addWidget(change);
    }
    fade(body, isRemoved() ? 0.5 : 1);
    return body;
}

// Adds the controls at the end of a wide row: Undo alone when removed, otherwise the New tag if
// the line is new, the stepper and a Delete button.
void EditItemRow::buildTrailing(QHBoxLayout* row, const QWidget* context)
{
    // The handlers ask the row for its current one: a kept stepper reaches
    // the line through the fields it shows now.
    const QPointer<EditItemRow> self(this);
    const auto report = [self](qint64 value) {
        if (self && self->m_fields.onChanged) {
            self->m_fields.onChanged(value);
        }
    };
    if (isRemoved()) {
        row->addWidget(undoButton(context), 0, Qt::AlignVCenter);
        return;
    }
    if (isNew()) {
        row->addWidget(editItemTag(context, textIn(context, OrdersTexts::newBadge()), colors(context).tones.success), 0,
                       Qt::AlignVCenter);
    }
    m_stepper = new QuantityStepper({.minValue = 0,
                                     .maxValue = int(std::min<qint64>(m_fields.maxQuantity, 1000000)),
                                     .value = int(m_fields.quantity),
                                     .onChanged = [report](int value) { report(value); },
                                     .size = QtyStepperSize::base,
                                     .trashAtOne = false});
    m_stepper->setObjectName(QStringLiteral("editStepper"));
    m_stepper->setEnabled(m_fields.enabled);
    row->addWidget(m_stepper, 0, Qt::AlignVCenter);
    // Delete reports a quantity of 0 through the same handler as the stepper, so the draft sees
    // one kind of change whichever control was used.
    auto* remove = AppActionButton::icon({.label = bilingualText(context, "Delete", "حذف"),
                                          .icon = AppGlyphs::trash(),
                                          .onTap = [report] { report(0); },
                                          .primary = false,
                                          .style = AppButtonStyles::secondaryOf(),
                                          .enabled = m_fields.enabled});
    remove->setObjectName(QStringLiteral("editDelete"));
    remove->setToolTip(bilingualText(context, "Delete", "حذف"));
    row->addWidget(remove, 0, Qt::AlignVCenter);
}

// Turns the draft into row data, the order's own lines first and the new ones after them. The key
// decides which widget a line keeps between refreshes, so it must stay the same while the line
// does. A draft that is gone gives an empty list.
std::vector<EditItemRowData> editItemRowData(const QPointer<OrderItemsDraft>& draft, bool compact)
{
    std::vector<EditItemRowData> rows;
    if (!draft) {
        return rows;
    }
    const bool saving = draft->saving();
    int index = 0;
    for (const OrderItemEntity& line : draft->lines()) {
        // The quantity comes from the draft while savedQuantity below comes from the line itself;
        // the difference between the two is what a row shows as changed or removed.
        const qint64 quantity = draft->quantityOf(line);
        // A line with an id is keyed by it, as "line:42"; one without is keyed by its position, as
        // "line#0", and is disabled since it has no id to send an edit for. The tax-inclusive
        // price and the view image are preferred, with the plain ones as fallback.
        rows.push_back({.key = line.lineId ? QStringLiteral("line:%1").arg(*line.lineId)
                                           : QStringLiteral("line#%1").arg(index),
                        .fields = {.name = line.name,
                                   .itemId = line.id,
                                   .image = line.imageViewUrl ? line.imageViewUrl : line.image,
                                   .unitPrice = line.priceInclTax ? line.priceInclTax : line.price,
                                   .quantity = quantity,
                                   .lineTotal = savedLineTotalMinor(line, quantity),
                                   .savedQuantity = line.quantity,
                                   .maxQuantity = draft->maxFor(line),
                                   .enabled = line.lineId && !saving,
                                   .onChanged =
                                       [draft, line](qint64 value) {
                                           // The handler keeps its own copy of the line but a
                                           // guarded pointer to the draft, so a late tap after the
                                           // draft is gone has no effect.
                                           if (draft) {
                                               draft->setLine(line, value);
                                           }
                                       },
                                   .optionParts = lineOptionParts(line),
                                   .note = line.note,
                                   .compact = compact}});
        ++index;
    }
    for (const NewOrderLine& line : draft->newLines()) {
        QStringList options;
        for (const qint64 id : line.optionIds) {
            options << QString::number(id);
        }
        // An unknown unit price stays empty rather than zero, which makes the wide row say the
        // price is calculated on save.
        const std::optional<Halalas> unit = catalogUnitGrossMinor(line.item, line.optionIds);
        // A new line has no id yet, so item, options and note together identify it: item 7 with
        // options 3 and 5 and the note "hot" is "item:7:3,5:hot". The same item with other options
        // is therefore a row of its own, and the change handler names the line to the draft by the
        // same three values.
        rows.push_back({.key = QStringLiteral("item:%1:%2:%3")
                                   .arg(line.item.id)
                                   .arg(options.join(u','), line.note.value_or(QString())),
                        .fields = {.name = line.item.name,
                                   .itemId = line.item.id,
                                   .image = line.item.image,
                                   .unitPrice = unit ? std::optional(unit->text()) : std::nullopt,
                                   .quantity = line.quantity,
                                   .lineTotal = newLineTotalMinor(line),
                                   .savedQuantity = std::nullopt,
                                   .maxQuantity = draft->maxForItem(line.item, line.note, line.optionIds),
                                   .enabled = !saving,
                                   .onChanged =
                                       [draft, line](qint64 value) {
                                           if (draft) {
                                               draft->setItemQuantity(line.item, value, line.note, line.optionIds);
                                           }
                                       },
                                   .optionParts = chosenOptionParts(line.item.modifierGroups, line.optionIds),
                                   .note = line.note,
                                   .compact = compact}});
    }
    return rows;
}

// Makes a new widget for each line on every call, unlike the editor's own list, which keeps its
// rows by key. The rows have no parent yet, so the caller has to put them in a layout or delete
// them.
QList<EditItemRow*> editItemRows(const QPointer<OrderItemsDraft>& draft, bool compact, const QWidget* context)
{
    QList<EditItemRow*> rows;
    for (EditItemRowData& row : editItemRowData(draft, compact)) {
        rows.append(new EditItemRow(std::move(row.fields), context));
    }
    return rows;
}

// Shows the order's current total and, when the draft has changes and can be estimated, the total
// expected after saving. The amounts are fixed at construction; EditFlow makes a new summary on
// each refresh.
EditTotalSummary::EditTotalSummary(const OrderEntity& order, const OrderItemsDraft& draft, bool compact,
                                   const QWidget* context)
{
    setObjectName(QStringLiteral("editTotalSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(4);
    const MainOrderDetails* main = order.main();
    const std::optional<QString> current = main ? formatServerPrice(main->totalPrice) : std::nullopt;
    // Without main order details or a total that can be formatted, the widget hides itself and
    // stays empty. It is still returned to the caller, so it can take its place in the list as
    // usual.
    if (!current) {
        hide();
        return;
    }
    // The estimate stays empty while nothing has changed, so an untouched order shows its current
    // total with the note that the new one is worked out after saving.
    if (draft.hasChanges()) {
        m_estimate = draft.estimatedTotal(main->discount, main->totalPrice);
    }
    const TextStyle amountStyle =
        textTheme(context).styles[size_t(compact ? TextRole::labelLarge : TextRole::bodyMedium)].withWeight(700);
    // Runs rather than a row: the note beside the total goes under it whole,
    // its dot first, when the line is too short for both.
    auto* first = new editor_pieces::HeightCached<WrapLayout>(0, 0);
    first->addWidget(text(bilingualText(context, "Current total", "الإجمالي الحالي") + u' ', TextRole::bodyMedium));
    auto* now = new SarPrice({.amount = *current, .style = amountStyle});
    now->setObjectName(QStringLiteral("editCurrentTotal"));
    first->addWidget(now);
    KitLabel* later = nullptr;
    if (!m_estimate) {
        // Beside the total where there is room, under it in the card's narrow form.
        const QString note = bilingualText(context, "the new one is worked out after saving", "يُحسب الجديد بعد الحفظ");
        later = text(compact ? note : QStringLiteral("  ·  ") + note, TextRole::bodySmall,
                     [](const QWidget* w) { return colorScheme(w).outline; });
        later->setObjectName(QStringLiteral("editWorkedOutAfterSaving"));
        if (!compact) {
            later->setWordWrap(false);
            first->addWidget(later);
        }
    }
    column->addLayout(first);
    if (later && compact) {
        later->setWordWrap(true);
        column->addWidget(later);
    }
    if (m_estimate) {
        auto* second = new QHBoxLayout;
        second->setSpacing(0);
        second->addWidget(text(bilingualText(context, "Total after save ≈", "الإجمالي بعد الحفظ ≈") + u' ',
                               TextRole::bodyMedium));
        auto* after = new SarPrice({.amount = m_estimate->text(),
                                    .style = amountStyle,
                                    .colorOf = [](const QWidget* w) { return colorScheme(w).primary; }});
        after->setObjectName(QStringLiteral("editEstimate"));
        second->addWidget(after);
        second->addStretch(1);
        column->addLayout(second);
        column->addWidget(text(bilingualText(context, "The final amount is confirmed when you save",
                                             "يتأكد المبلغ النهائي عند الحفظ"),
                               TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; }));
    }
}

namespace {

QWidget* rowDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

// The item editor's rows, each followed by a divider, kept by key: a line's
// row shows its new data in place, rows come and go only with their lines,
// and every other row (its widgets, focus and picture) stays as it was. The
// rows sit in blocks of a few dozen, so a row that grows lays out its own
// block and the short column of blocks, not every row of a long order.
class KeyedRowColumn {
public:
    // A block's size in rows. Each row takes two places in its block's layout, itself and its
    // divider, so a block counts as full at 48 widgets.
    static constexpr int kBlockRows = 24;

    explicit KeyedRowColumn(QVBoxLayout* column) : m_column(column) {}

    // Brings the rows in line with the new data in two passes: the steps first remove, move and
    // insert until the keys match, then each row gets its fields. The second pass pairs rows by
    // index, so after the steps m_entries must have the length and order of next.
    void sync(std::vector<EditItemRowData> next, const QWidget* context)
    {
        QStringList before;
        QStringList after;
        for (const Entry& entry : m_entries) {
            before << entry.key;
        }
        for (const EditItemRowData& row : next) {
            after << row.key;
        }
        const std::optional<std::vector<KeyedStep>> steps = keyedSteps(before, after);
        // When keyedSteps offers no steps, the rows are all dropped and made again. They are built
        // from the final fields, so the field pass is not needed.
        if (!steps) {
            while (!m_entries.empty()) {
                drop(0);
            }
            for (int at = 0; at < int(next.size()); ++at) {
                place(at, {next[size_t(at)].key, new EditItemRow(next[size_t(at)].fields, context), rowDivider()});
            }
            return;
        }
        // The steps are applied in the order given, since each one shifts the positions that the
        // later ones refer to.
        for (const KeyedStep& step : *steps) {
            switch (step.kind) {
            case KeyedStep::remove:
                for (int k = 0; k < step.count; ++k) {
                    // The same index is dropped each time because the list closes up: removing 2
                    // rows at 3 takes the fourth row, then the one that moved into its place.
                    drop(step.at);
                }
                break;
            case KeyedStep::move:
                place(step.at, take(step.from));
                break;
            case KeyedStep::insert:
                for (int k = 0; k < step.count; ++k) {
                    // The fields are copied here, not moved, because the closing loop still needs
                    // them. For a row made here that loop finds the same look and just replaces
                    // the handler.
                    const EditItemRowData& row = next[size_t(step.at + k)];
                    place(step.at + k, {row.key, new EditItemRow(row.fields, context), rowDivider()});
                }
                break;
            }
        }
        for (size_t i = 0; i < next.size(); ++i) {
            m_entries[i].row->setFields(std::move(next[i].fields), context);
        }
    }

private:
    // One row with its divider and the block layout that holds both. The divider sits directly
    // after its row, which place relies on to find where the next row goes.
    struct Entry {
        QString key;
        EditItemRow* row = nullptr;
        QWidget* divider = nullptr;
        QVBoxLayout* block = nullptr;
    };

    // Takes a row out of its block and the list but keeps its widgets alive, so a move carries
    // focus state and the loaded picture to the new position. The caller has to place or delete
    // them.
    Entry take(int at)
    {
        Entry entry = m_entries[size_t(at)];
        entry.block->removeWidget(entry.row);
        entry.block->removeWidget(entry.divider);
        m_entries.erase(m_entries.begin() + at);
        return entry;
    }

    void drop(int at)
    {
        const Entry entry = take(at);
        for (QWidget* widget : {static_cast<QWidget*>(entry.row), entry.divider}) {
            // Hidden at once because deleteLater leaves the widget alive until control returns to
            // the event loop, and without a layout it would stay painted where it was.
            widget->hide();
            widget->deleteLater();
        }
    }

    // Puts a row at `at`: after the row before it, in that row's block (the
    // first row goes first into the first block); a full last block at the
    // end opens a new one.
    void place(int at, Entry entry)
    {
        QVBoxLayout* block = nullptr;
        int index = 0;
        if (at > 0) {
            const Entry& previous = m_entries[size_t(at - 1)];
            block = previous.block;
            index = block->indexOf(previous.divider) + 1;
            // A new block is opened when a row is appended behind a full last block: the 25th row
            // of a fresh list starts the second one. A row put between others joins the block of
            // the row before it, even if that block then holds more than 24.
            if (at == int(m_entries.size()) && block == m_blocks.back() && block->count() >= 2 * kBlockRows) {
                block = openBlock();
                index = 0;
            }
        } else {
            block = m_blocks.empty() ? openBlock() : m_blocks.front();
        }
        block->insertWidget(index, entry.row);
        block->insertWidget(index + 1, entry.divider);
        entry.block = block;
        m_entries.insert(m_entries.begin() + at, std::move(entry));
    }

    QVBoxLayout* openBlock()
    {
        auto* box = new QWidget;
        auto* block = new editor_pieces::HeightCached<QVBoxLayout>(box);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(0);
        // Inserted at the count of blocks, not appended, because the flow places the total and a
        // stretch after the blocks in the same column. The count has to be read before the new
        // block is pushed.
        m_column->insertWidget(int(m_blocks.size()), box);
        m_blocks.push_back(block);
        return block;
    }

    QVBoxLayout* m_column;
    std::vector<QVBoxLayout*> m_blocks;
    std::vector<Entry> m_entries;
};

// The modal's content and the one place that decides how editing ends. m_awaiting marks a save in
// progress, and m_outcome stays empty until Done, a completed save or a save that would cancel the
// order sets it.
class EditFlow final : public QWidget {
public:
    EditFlow(std::shared_ptr<OrdersBloc> bloc, OrderRef order, OrdersCatalog catalog,
             EditOrderItemsModal::Options options, const QWidget* context, std::function<void(const QString&)> onTab)
        : m_bloc(std::move(bloc)), m_order(std::move(order)), m_catalog(std::move(catalog)),
          m_options(std::move(options)), m_context(context), m_onTab(std::move(onTab)),
          m_tab(m_options.initialTab == QLatin1String("add") ? QStringLiteral("add") : QStringLiteral("order")),
          m_addVisited(m_tab == QLatin1String("add"))
    {
        setObjectName(QStringLiteral("editOrderItemsFlow"));
        // A given draft belongs to the opener, so it is retained and a snapshot is kept for
        // undoing this session's edits. Without one the flow makes its own draft as a child, which
        // needs neither.
        if (m_options.draft) {
            m_draft = m_options.draft->retained();
            m_before = m_draft->snapshot();
        } else {
            m_draft = new OrderItemsDraft(m_order->items, this);
        }
        // A new edit clears the last error, since that message was about the earlier attempt.
        connect(m_draft, &OrderItemsDraft::changed, this, [this] {
            m_error.reset();
            scheduleRefresh();
        });
        // Starts from the operation already in the bloc, so an answer that was there before the
        // editor opened is not taken for news.
        m_lastFlow = m_bloc->state().scope().action;
        connect(m_bloc.get(), &BlocBase::stateChanged, this, &EditFlow::onState);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_tabsBox = new QWidget;
        m_tabsLayout = new QVBoxLayout(m_tabsBox);
        m_tabsLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_tabsBox);
        column->addWidget(rowDivider());
        m_missing = new ZarvoBanner({.message = textIn(m_context, OrdersTexts::cannotEditHereYet()),
                                     .tone = ZarvoBannerTone::warning});
        m_missing->setObjectName(QStringLiteral("editMissingLineIds"));
        column->addWidget(m_missing);
        m_stack = new QStackedWidget;
        auto* scroll = new QScrollArea;
        useKitScrollBars(scroll);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget;
        m_list = new QVBoxLayout(list);
        m_list->setContentsMargins(16, 4, 16, 4);
        m_list->setSpacing(0);
        m_rows = std::make_unique<KeyedRowColumn>(m_list);
        scroll->setWidget(list);
        m_stack->addWidget(scroll);
        m_addHolder = new QWidget;
        m_addLayout = new QVBoxLayout(m_addHolder);
        m_addLayout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(m_addHolder);
        column->addWidget(m_stack, 1);
        m_banners = new QWidget;
        m_bannersLayout = new QVBoxLayout(m_banners);
        m_bannersLayout->setContentsMargins(16, 8, 16, 0);
        column->addWidget(m_banners);
        m_footerDivider = rowDivider();
        column->addWidget(m_footerDivider);
        m_footer = new QWidget;
        auto* footer = new QHBoxLayout(m_footer);
        footer->setContentsMargins(16, 12, 16, 12);
        footer->setSpacing(12);
        m_counts = text({}, TextRole::bodyMedium);
        m_counts->setObjectName(QStringLiteral("editCounts"));
        footer->addWidget(m_counts, 1);
        m_discard = new AppActionButton({.label = textIn(m_context, OrdersTexts::discard()),
                                         .onTap = [this] { AppModal::dismiss(this); },
                                         .primary = false,
                                         .style = AppButtonStyles::secondaryOf()});
        m_discard->setObjectName(QStringLiteral("editDiscard"));
        footer->addWidget(m_discard);
        // Opened from a card, the button hands the edits back through the shared draft and sends
        // nothing; otherwise it saves.
        m_save = new AppActionButton({.label = {}, .onTap = [this] { m_options.fromCard ? done() : save(); }});
        m_save->setObjectName(QStringLiteral("editSave"));
        footer->addWidget(m_save);
        column->addWidget(m_footer);
        refresh();
    }

    // Covers a flow that is destroyed without its route's closed handler having run. If onClosed
    // has run before, this second call does nothing.
    ~EditFlow() override { onClosed(); }

    // What closing the modal leaves behind, whatever closed it: a given
    // draft restored unless Done or a save ended the flow, and let go.
    void onClosed()
    {
        if (m_closedOnce) {
            return;
        }
        m_closedOnce = true;
        if (m_draft) {
            // Cut off before the restore, so that changes made to the draft there do not queue a
            // refresh on an editor that is closing.
            disconnect(m_draft, nullptr, this, nullptr);
        }
        // An empty outcome means the editor was dismissed or refused, so the snapshot goes back.
        // The cancel outcome counts as an outcome too and leaves the draft's edits in place. The
        // flow's own draft has no snapshot and is skipped.
        if (!m_outcome && m_before && m_draft) {
            m_draft->restore(*m_before);
        }
        if (m_draft && m_options.draft) {
            m_draft->release();
        }
    }
    [[nodiscard]] std::optional<EditOrderItemsModal::Outcome> outcome() const { return m_outcome; }
    void rememberRoute(ModalRoute* route) { m_route = route; }

private:
    // The refresh is deferred because the call can come from a tab or button that the refresh
    // itself replaces.
    void scheduleRefresh()
    {
        editor_pieces::later(this, m_refreshQueued, [this] { refresh(); });
    }

    // The width callback runs first, so the modal can change size before the new tab is drawn.
    // m_addVisited is set on the first visit and not cleared, which keeps the item picker and its
    // state when the user switches back and forth.
    void openTab(const QString& tab)
    {
        if (m_onTab) {
            m_onTab(tab);
        }
        m_tab = tab;
        if (tab == QLatin1String("add")) {
            m_addVisited = true;
        }
        scheduleRefresh();
    }

    // Used by the save button and by the item picker. From a card it ends the editor; otherwise it
    // returns to the order tab, where the additions wait to be saved.
    void done()
    {
        if (m_options.fromCard) {
            closeWith(EditOrderItemsModal::Outcome::done);
        } else {
            openTab(QStringLiteral("order"));
        }
    }

    // Sends the draft's edits once. A save already under way or a draft without edits is ignored,
    // and a refused right shows a message and leaves the editor open.
    void save()
    {
        if (m_awaiting || m_draft->saving() || m_draft->edits().empty()) {
            return;
        }
        // Removing every line is a cancellation, not an update, so nothing is sent here. The flow
        // closes with the cancel outcome and the route's closed handler opens the cancel dialog.
        if (m_draft->removesEverything()) {
            closeWith(EditOrderItemsModal::Outcome::cancel);
            return;
        }
        if (!m_options.right.granted()) {
            m_error = orderChangeRefusal(m_context);
            scheduleRefresh();
            return;
        }
        m_route = ModalRoute::of(this);
        // Set before the event is added, so that an answer arriving during that call is already
        // recognised as this save's own. Marking the draft as saving disables the rows and, on the
        // next refresh, locks the modal.
        m_awaiting = true;
        m_error.reset();
        m_draft->setSaving(true);
        m_bloc->add(OrdersEvents::UpdateOrderItems{m_order->id, m_draft->edits(), m_order->status});
        scheduleRefresh();
    }

    // Ends the flow with a result. The outcome is recorded before the route is closed because both
    // onClosed and the route's closed handler read it. A route already closing is left to finish,
    // and without a route the draft is settled directly.
    void closeWith(EditOrderItemsModal::Outcome outcome)
    {
        m_outcome = outcome;
        ModalRoute* route = m_route ? m_route.data() : ModalRoute::of(this);
        if (route) {
            if (!route->isClosing()) {
                route->close(std::any(outcome));
            }
        } else {
            onClosed();
        }
    }

    void onState()
    {
        const OperationFlow& flow = m_bloc->state().scope().action;
        // The signal fires for other state changes as well; an operation equal to the last one
        // seen has nothing new to handle.
        if (flow == m_lastFlow) {
            return;
        }
        m_lastFlow = flow;
        // Refreshes for operations of other orders too, because one that is loading keeps the save
        // button disabled.
        scheduleRefresh();
        // Only this flow's own edit of its own order ends the wait.
        if (!m_awaiting || !flow.isFor(kEditAction, m_order->type, m_order->id)) {
            return;
        }
        if (const auto* loaded = flow.asLoaded()) {
            // An answer that carries a different order is not this save's, so the wait goes on.
            // One that carries no order is accepted.
            if (loaded->updatedOrder && loaded->updatedOrder->id != m_order->id) {
                return;
            }
            m_awaiting = false;
            // The edits are now on the server, so they are dropped from the draft. The saved
            // outcome set next keeps onClosed from bringing the old snapshot back.
            m_draft->discard();
            closeWith(EditOrderItemsModal::Outcome::saved);
            return;
        }
        if (const auto* failed = flow.asFailed()) {
            m_awaiting = false;
            m_draft->setSaving(false);
            // On a 403 the editor closes without an outcome: a given draft returns to its snapshot
            // and the opener is told nothing was saved. Other failures keep the editor and its
            // edits open with an error banner.
            if (failed->failure.exception().statusCode() == 403) {
                ModalRoute* route = m_route ? m_route.data() : ModalRoute::of(this);
                if (route && !route->isClosing()) {
                    route->close();
                }
                return;
            }
            // Set after setSaving(false), because a changed signal from the draft clears m_error.
            m_error = failureMessage(failed->failure, m_context);
            scheduleRefresh();
        }
    }

    void syncRows() { m_rows->sync(editItemRowData(m_draft, false), m_context); }

    // Redraws the editor from the draft and the bloc's state. Tabs, banners and the total are made
    // anew each time, while the rows and the item picker are kept, as they hold focus, pictures
    // and input.
    void refresh()
    {
        if (!m_draft) {
            return;
        }
        const bool saving = m_draft->saving();
        const OrderEditCounts counts = m_draft->counts();

        clearLayout(m_tabsLayout);
        QWidget* addedTag = nullptr;
        if (counts.added > 0) {
            addedTag = editItemTag(m_context, QStringLiteral("+%1").arg(counts.added), colors(m_context).tones.success);
        }
        auto* tabs = new AppStatusTabs(
            {AppStatusTab{.key = QStringLiteral("order"),
                          .label = bilingualText(m_context, "On the order", "في الطلب"),
                          .count = int(m_order->items.size()),
                          .trailing = addedTag},
             AppStatusTab{.key = QStringLiteral("add"), .label = textIn(m_context, OrdersTexts::addItem())}},
            m_tab, [this](const QString& key) { openTab(key); }, false, true);
        tabs->setObjectName(QStringLiteral("editTabs"));
        m_tabsLayout->addWidget(tabs);

        m_missing->setVisible(m_draft->missingLineIds());

        syncRows();
        auto* total = new EditTotalSummary(*m_order, *m_draft, false, m_context);
        // The first refresh appends the total and a stretch after the row blocks. Later ones swap
        // the total in its place, which keeps that order.
        if (m_summary) {
            editor_pieces::replaceIn(m_list, m_summary, total);
        } else {
            m_list->addWidget(total);
            m_list->addStretch(1);
        }
        m_summary = total;

        // The picker is built on the first visit to the add tab, so an editor that stays on the
        // order tab does not pay for it.
        if (m_addVisited && !m_picker) {
            m_picker = new EditOrderItemsAddTab(m_draft, m_catalog, [this] { done(); }, m_context);
            m_addLayout->addWidget(m_picker);
        }
        const bool onOrder = m_tab == QLatin1String("order");
        m_stack->setCurrentIndex(onOrder ? 0 : 1);

        clearLayout(m_bannersLayout);
        // Requires changes as well, so an order that has nothing to remove does not show the
        // cancellation warning.
        const bool cancels = m_draft->removesEverything() && m_draft->hasChanges();
        if (cancels) {
            auto* banner = new ZarvoBanner({.message = bilingualText(m_context, "All items are removed. Saving cancels the order.",
                                                                     "تمت إزالة جميع الأصناف. الحفظ يلغي الطلب."),
                                            .tone = ZarvoBannerTone::warning});
            banner->setObjectName(QStringLiteral("editRemovesEverything"));
            m_bannersLayout->addWidget(banner);
        }
        if (m_error) {
            auto* banner = new ZarvoErrorBanner(*m_error);
            banner->setObjectName(QStringLiteral("editError"));
            m_bannersLayout->addWidget(banner);
        }
        m_banners->setVisible(onOrder && (cancels || m_error));
        m_footerDivider->setVisible(onOrder);
        m_footer->setVisible(onOrder);

        const std::optional<QString> summary = editCountsSummary(m_context, *m_draft);
        m_counts->setText(summary.value_or(textIn(m_context, OrdersTexts::noChanges())));
        m_counts->setWeight(summary ? 600 : 400);
        m_counts->setColorOf(summary ? KitLabel::ColorOf{} : [](const QWidget* w) { return colorScheme(w).outline; });
        m_discard->setButtonEnabled(!saving);

        if (m_options.fromCard) {
            m_save->setLabel(bilingualText(m_context, "Done · ", "تم · ") + QString::number(counts.added) +
                             bilingualText(m_context, " added", " مضاف"));
            m_save->setButtonEnabled(true);
        } else {
            // Some other operation is loading in the bloc. This draft's own save is left out,
            // since the button shows that as its loading state.
            const bool otherBusy = m_bloc->state().scope().action.isLoading() && !saving;
            // The style is given when a button is created, so the button is exchanged when the
            // save turns into a cancellation or back. On other refreshes it is kept and just gets
            // a new label and state. The replacement takes the same object name, so lookups by
            // name still find it.
            if (cancels != m_saveCancels) {
                // Saving that cancels the order wears the error colours.
                m_saveCancels = cancels;
                auto* replacement = new AppActionButton(
                    {.label = {},
                     .onTap = [this] { save(); },
                     .style = cancels ? ButtonStyleOf([](const QWidget* w) {
                         return AppButtonStyles::primary(w, {.color = colorScheme(w).error, .foreground = colorScheme(w).onError});
                     })
                                      : ButtonStyleOf{}});
                replacement->setObjectName(QStringLiteral("editSave"));
                editor_pieces::replaceIn(m_footer->layout(), m_save, replacement);
                m_save = replacement;
            }
            // The ellipsis marks that tapping leads to a further dialog and does not cancel the
            // order by itself.
            m_save->setLabel(cancels ? textIn(m_context, OrdersTexts::cancelOrder()) + QStringLiteral("…")
                                     : bilingualText(m_context, "Save Changes", "حفظ التغييرات"));
            m_save->setLoading(saving);
            // Saving needs at least one edit, an id on the lines, and no operation in progress,
            // this one's or another's. The guards in save repeat part of this for a tap that comes
            // before the refresh.
            m_save->setButtonEnabled(!m_draft->edits().empty() && !m_draft->missingLineIds() && !otherBusy && !m_awaiting);
        }
        if (!m_lock) {
            m_lock = ModalBusyLock::install(this, saving);
        } else {
            m_lock->setBusy(saving);
        }
    }

    std::shared_ptr<OrdersBloc> m_bloc;
    OrderRef m_order;
    OrdersCatalog m_catalog;
    EditOrderItemsModal::Options m_options;
    QPointer<const QWidget> m_context;
    std::function<void(const QString&)> m_onTab;
    // May point to a draft owned outside this widget, so it is a guarded pointer and is tested
    // where the flow could outlive the draft.
    QPointer<OrderItemsDraft> m_draft;
    // Must stay declared after m_options and before m_addVisited: the constructor derives the tab
    // from the options and the visited flag from the tab, and members are initialised in
    // declaration order.
    QString m_tab;
    bool m_addVisited;
    // Set for a draft given by the opener and empty for the flow's own.
    std::optional<OrderItemsDraft::Snapshot> m_before;
    bool m_awaiting = false;
    std::optional<QString> m_error;
    QPointer<ModalRoute> m_route;
    OperationFlow m_lastFlow;
    std::optional<EditOrderItemsModal::Outcome> m_outcome;
    bool m_closedOnce = false;
    bool m_refreshQueued = false;
    // The style the save button wears now, compared with the wanted one on each refresh.
    bool m_saveCancels = false;

    QWidget* m_tabsBox = nullptr;
    QVBoxLayout* m_tabsLayout = nullptr;
    ZarvoBanner* m_missing = nullptr;
    QStackedWidget* m_stack = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::unique_ptr<KeyedRowColumn> m_rows;
    EditTotalSummary* m_summary = nullptr;
    QWidget* m_addHolder = nullptr;
    QVBoxLayout* m_addLayout = nullptr;
    EditOrderItemsAddTab* m_picker = nullptr;
    QWidget* m_banners = nullptr;
    QVBoxLayout* m_bannersLayout = nullptr;
    QWidget* m_footerDivider = nullptr;
    QWidget* m_footer = nullptr;
    KitLabel* m_counts = nullptr;
    AppActionButton* m_discard = nullptr;
    AppActionButton* m_save = nullptr;
    ModalBusyLock* m_lock = nullptr;
};

} // namespace

// Leaves 48 pixels of the window free, up to the maximum: a 700 wide window gives 652 if the
// maximum is not lower.
double EditOrderItemsModal::addTabWidth(double windowWidth)
{
    return std::min(windowWidth - 48, kMaxAddTabWidth);
}

// Both conditions must hold: the window is not in its compact form, and the add tab would gain
// enough width to be worth the change. At a window width of 640 the tab gets at most 592.
bool EditOrderItemsModal::widensForCatalogue(double windowWidth)
{
    return windowWidth >= 640 && addTabWidth(windowWidth) >= kWideAddTab;
}

// Gives the editor without opening a modal, for a caller that hosts it itself. There is no width
// callback, and the flow looks for a surrounding route when it needs one.
QWidget* EditOrderItemsModal::content(std::shared_ptr<OrdersBloc> bloc, OrderRef order, OrdersCatalog catalog,
                                      Options options, const QWidget* context)
{
    return new EditFlow(std::move(bloc), std::move(order), std::move(catalog), std::move(options), context, {});
}

// Opens the editor and returns it, or null if the right to change the order is not granted. That
// check comes first, before anything is built. The context must not be null, as its window's width
// decides the layout.
QWidget* EditOrderItemsModal::show(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order,
                                   OrdersCatalog catalog, Options options)
{
    if (!ensureOrderChangeRight(options.right, context)) {
        return nullptr;
    }
    const double windowWidth = context->window()->width();
    const bool compact = windowWidth < 640;
    QPointer<ModalWidth> width;
    std::function<void(const QString&)> onTab;
    // On a window with room the modal's width follows the tab. Otherwise both objects stay empty,
    // and the flow skips the callback.
    if (widensForCatalogue(windowWidth)) {
        const double wideWidth = addTabWidth(windowWidth);
        width = new ModalWidth(options.initialTab == QLatin1String("add") ? wideWidth : kOrderTabWidth);
        onTab = [width, wideWidth](const QString& tab) {
            if (width) {
                width->setValue(tab == QLatin1String("add") ? wideWidth : kOrderTabWidth);
            }
        };
    }
    // Copied before options is moved into the flow, because the closed handler still needs both.
    auto onClosed = options.onClosed;
    const OrderChangeRight right = options.right;
    auto* flow = new EditFlow(bloc, order, std::move(catalog), std::move(options), context, std::move(onTab));
    if (width) {
        // The flow owns the width object, so the two go together; the tab callback holds a guarded
        // pointer to it for the same reason.
        width->setParent(flow);
    }
    AdaptiveModalOptions modal;
    modal.desktop = ModalShape::dialog;
    modal.widthFraction = 0.8;
    modal.maxWidth = kOrderTabWidth;
    modal.width = width;
    modal.heightFraction = compact ? 1.0 : 0.92;
    modal.maxHeightFraction = compact ? 0.957 : 0.92;
    modal.title = textIn(context, OrdersTexts::editItems());
    modal.titleSuffix = QStringLiteral("  ") + orderRef(*order, isAr(context));
    ModalRoute* route = AppModal::openAdaptive(context, flow, std::move(modal));
    // Without a route there is no closed signal to connect to. The flow then settles its draft in
    // closeWith or in its destructor.
    if (!route) {
        return flow;
    }
    flow->rememberRoute(route);
    const QPointer<QWidget> opener(context);
    const QPointer<QWidget> window(context->window());
    const QPointer<EditFlow> guard(flow);
    // The draft is settled first, so the cancel dialog and the opener's callback see its final
    // state. The flow may already be gone by then, in which case there is no outcome and the
    // callback gets false.
    QObject::connect(route, &ModalRoute::closed, route, [guard, opener, window, bloc, order, onClosed, right] {
        std::optional<Outcome> outcome;
        if (guard) {
            guard->onClosed();
            outcome = guard->outcome();
        }
        if (outcome == Outcome::cancel) {
            // Falls back to the window in case the widget that opened the editor was destroyed
            // while it was open.
            QWidget* on = opener ? opener.data() : window.data();
            if (on) {
                CancelOrderModal::show(on, OrdersViewContext{bloc, nullptr}, order, right);
            }
        }
        // True is reported for a completed save alone; Done, a cancellation and a dismissal all
        // report false.
        if (onClosed) {
            onClosed(outcome == Outcome::saved);
        }
    });
    return flow;
}

} // namespace zarvo
