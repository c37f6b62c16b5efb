/*
 * Builds the catalogue tab of the order editor: a searchable, paged grid of item cards and, for
 * the item being looked at, an options panel that sits beside the grid or rises over it as a
 * sheet. The tab and the panel share one OrderItemsDraft: steppers write quantities into it, and
 * its changed signal queues rebuilds that redraw from it. Pages come in through load, where a
 * generation number discards answers to an earlier search or category. Opening and closing an item
 * runs from m_open through rebuildPanel to slide. Handlers that would replace the widget being
 * tapped mostly wait for a zero timer, so the widget finishes its own event first.
 */
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zarvo {

namespace {

using editor_pieces::fade;
using editor_pieces::nameIn;
using editor_pieces::text;

// The details widget is fixed to this width in the side panel, while slide animates the width of
// the box around it. The content therefore keeps its layout during the motion and is cut instead
// of being squeezed.
constexpr double kPanelWidth = 420;

// A colour function that takes the widget, not a colour, so it can be set up here before a widget
// or theme exists and be shared by the labels below.
const KitLabel::ColorOf kOutline = editor_pieces::outlineInk();

// Dims the grid behind the options sheet; a tap closes the sheet.
class Scrim final : public QWidget {
public:
    // The parent gives ownership, but the scrim joins no layout: placeSheet must set its geometry
    // whenever the tab changes size.
    Scrim(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {}
    // How far it has faded in (0..1).
    void setLevel(double level)
    {
        // slide sets the level on each animation step, in the wide layout too, so an unchanged
        // level must not cost a repaint.
        if (level != m_level) {
            m_level = level;
            update();
        }
    }
    [[nodiscard]] double level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor tint = colorScheme(this).scrim;
        // The level scales the full shade of 0.32: halfway through the slide, at 0.5, the alpha is
        // 0.16.
        tint.setAlphaF(0.32 * m_level);
        painter.fillRect(rect(), tint);
    }
    // The base handler is not called, so the press counts as accepted and does not go on to the
    // widgets underneath. While the sheet slides away, rebuildPanel makes the scrim transparent to
    // the mouse and this handler is not reached.
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    double m_level = 1;
};

// A missing price and one that formatServerPrice cannot give both become an empty string. Callers
// test for that and leave the price widget out.
QString priceText(const std::optional<QString>& price)
{
    return formatServerPrice(price).value_or(QString());
}

// A group's mark: a check in a success disc once finished, else a dot,
// red while the group is required.
class GroupMark final : public QWidget {
public:
    // The state is fixed for the life of the mark. A group that becomes finished gets a new mark
    // when the panel is rebuilt, and the object name tells the two states apart.
    GroupMark(bool finished, bool required) : m_finished(finished), m_required(required)
    {
        setObjectName(finished ? QStringLiteral("groupMarkDone") : QStringLiteral("groupMark"));
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const AppStatusTones tones = colors(this).tones;
        if (m_finished) {
            painter.setBrush(tones.success.foreground);
            painter.drawEllipse(rect());
            // The glyph is inset by 3 on each side of the 20 pixel disc, which leaves the 14 by 14
            // square, and takes the surface colour to stand out from the filled disc.
            paintStrokeIcon(painter, QRectF(3, 3, 14, 14), AppGlyphs::check(), colorScheme(this).surface, 2.2);
            return;
        }
        painter.setBrush(m_required ? tones.danger.foreground : colorScheme(this).outline);
        painter.drawEllipse(QPointF(10, 10), 4, 4);
    }

private:
    bool m_finished;
    bool m_required;
};

// Two tiles to a row when every option's label, set as chosen, fits half
// the width less the room of its mark and price; else one.
int tilesPerRow(const QWidget* context, const ModifierGroup& group, double width)
{
    // The 8 is the spacing of the tile grid in rebuild, and 108 is the room kept for the rest of
    // the tile. In the 420 wide panel the tiles get 420 - 32 = 388, so half is 190 and a label may
    // be 82 wide before the group falls back to one column.
    const double half = (width - 8) / 2;
    // Measured at weight 600, and with the "without" prefix for removal groups, because that is
    // how a chosen tile is drawn. Measuring the unchosen form could approve two columns for a
    // label that no longer fits after the tap.
    const QFontMetricsF metrics(textTheme(context).styles[size_t(TextRole::labelLarge)].withWeight(600).font());
    const bool removal = group.kind == QLatin1String("remove");
    for (const ModifierOption& option : group.options) {
        const QString label = removal ? textIn(context, OrdersTexts::without()) + nameIn(context, option.name)
                                      : nameIn(context, option.name);
        if (metrics.horizontalAdvance(label) > half - 108) {
            return 1;
        }
    }
    return 2;
}

} // namespace

// The stepper stands for one line of the draft, identified by item, note and picked options
// together. A caller must build a new one when the note or the options change, since the callback
// keeps the values it was made with.
QuantityStepper* itemStepper(OrderItemsDraft* draft, const CatalogItemEntity& item, QtyStepperSize size, bool collapsed,
                             const std::optional<QString>& note, std::function<bool()> onRaise, const PickedIds& optionIds)
{
    // The same normalised note goes into the quantity lookup, the limit and the later write, so
    // all three address the same line.
    const std::optional<QString> trimmed = lineNote(note);
    const qint64 current = draft->itemQuantity(item, trimmed, optionIds);
    const QPointer<OrderItemsDraft> held(draft);
    auto self = std::make_shared<QPointer<QuantityStepper>>();
    // The value the stepper showed last: a refused raise goes back to it.
    auto shown = std::make_shared<qint64>(current);
    // The callback holds its own copies of the item and the option ids, because the references
    // passed in may be gone when it runs. The stepper does not exist yet at this point, so it is
    // reached through the shared pointer that is filled in after construction.
    auto apply = [held, self, item, trimmed, optionIds, onRaise, shown](int value) {
        // The draft may have been destroyed or have begun saving since the stepper was built. In
        // both cases the press changes neither the draft nor the remembered value.
        if (!held || held->saving()) {
            return;
        }
        // Raises alone are put to onRaise. Lowering goes through even when a required group is
        // unmet, so a quantity can still be taken back. With 2 shown and 3 asked for, a refusal
        // leaves the draft at 2 and sends the stepper back to 2.
        if (value > *shown && onRaise && !onRaise()) {
            if (QuantityStepper* stepper = *self) {
                // The stepper is still inside its own change handler, so the old value is put back
                // on the next turn. With the stepper as the timer's context, nothing runs if a
                // rebuild has deleted it by then.
                QTimer::singleShot(0, stepper, [self, back = *shown] {
                    if (QuantityStepper* again = *self) {
                        again->setValue(int(back));
                    }
                });
            }
            return;
        }
        *shown = value;
        held->setItemQuantity(item, value, trimmed, optionIds);
    };
    // The limit is a 64-bit number and is capped at 1000000 before the cast, so it cannot overflow
    // int. The minimum of 0 lets the user take the whole quantity back, which reaches the draft as
    // a quantity of 0.
    auto* stepper = new QuantityStepper({.minValue = 0,
                                         .maxValue = int(std::min<qint64>(draft->maxForItem(item, trimmed, optionIds), 1000000)),
                                         .value = int(current),
                                         .onChanged = apply,
                                         .size = size,
                                         .trashAtOne = false,
                                         .collapseAtMin = collapsed,
                                         .collapsedSize = collapsed ? std::optional<double>(44) : std::nullopt});
    *self = stepper;
    // rebuildGrid looks a card's stepper up by this name to bring its value in line with the
    // draft, so the two must be changed together.
    stepper->setObjectName(QStringLiteral("itemStepper"));
    // Read once, at construction. Cards follow the start and end of a save because cardKey
    // includes the saving state; the panel follows because the draft's changed signal rebuilds it.
    stepper->setEnabled(!draft->saving());
    return stepper;
}

// ---- the options panel ----

EditItemDetails::EditItemDetails(CatalogItemEntity item, OrderItemsDraft* draft, bool sheet, std::function<void()> onClose,
                                 const QWidget* context, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_draft(draft), m_sheet(sheet), m_onClose(std::move(onClose)),
      m_context(context), m_groups(groupsInStepOrder(m_item.modifierGroups))
{
    // The groups are worked out from m_item, not from the parameter, which has been moved from by
    // then. This needs m_item to be declared before m_groups, since members are initialised in
    // declaration order.
    setObjectName(QStringLiteral("editItemDetails"));
    // Asked with nothing chosen yet, so the panel starts at the first group that wants an answer.
    // When there is none, all groups start folded.
    if (const ModifierGroup* first = nextOpenGroup(m_groups, {})) {
        m_openGroup = first->id;
    }
    // Shares m_rebuildQueued with the rebuild that resizeEvent asks for. The work is queued
    // because the signal can come from this panel's own stepper, which the rebuild replaces.
    connect(m_draft, &OrderItemsDraft::changed, this, [this] {
        editor_pieces::later(this, m_rebuildQueued, [this] { rebuild(); });
    });
    // rebuild casts layout() to QVBoxLayout, so the layout must exist before the first call. The
    // side margins of 16 are the 32 that resizeEvent takes off to get the width of the tiles.
    new QVBoxLayout(this);
    layout()->setContentsMargins(16, 16, 16, 12);
    rebuild();
}

// m_note keeps the text exactly as typed, so the field can be rebuilt with it. Everything that
// identifies or shows a line reads it through here instead.
std::optional<QString> EditItemDetails::note() const
{
    return lineNote(m_note);
}

// Returns a new, unparented widget for the present state, which the caller must put into
// m_noteBox: the input while writing, a line with the note once there is one, else the link that
// offers to add it.
QWidget* EditItemDetails::noteSection(const QWidget* context)
{
    const bool saving = m_draft && m_draft->saving();
    if (m_noteEditing) {
        const QString label = bilingualText(context, "Note (optional)", "ملاحظة (اختياري)");
        auto* field = AppInput::multiline({.semanticLabel = label,
                                           .label = label,
                                           .onChanged = [this](const QString& value) {
                                               m_note = value;
                                               // The note is part of what identifies the line, so
                                               // each keystroke needs a new stepper showing the
                                               // quantity of the line with that note. Only the bar
                                               // is rebuilt: a full rebuild would replace the field
                                               // and take the cursor from the user.
                                               QTimer::singleShot(0, this, [this] {
                                                   if (m_barBox) {
                                                       rebuildBar();
                                                   }
                                               });
                                           },
                                           .maxLength = 1000,
                                           .maxLines = 3,
                                           .minLines = 1,
                                           .readOnly = saving,
                                           .initialText = m_note});
        field->setObjectName(QStringLiteral("itemNote"));
        // Leaving the field ends the writing: the note shows as a line.
        if (QWidget* editor = field->editor()) {
            // Focus leaves the inner editor, not the wrapping field, so the filter that notices
            // the end of writing has to sit there.
            editor->installEventFilter(this);
            // The caller adds the field to its layout after this function returns, so the focus is
            // set on the next turn. The timer belongs to the editor and is dropped with it.
            QTimer::singleShot(0, editor, [editor] { editor->setFocus(Qt::OtherFocusReason); });
        }
        return field;
    }
    const auto edit = [this] {
        // Saving is tested again at the tap, since it may have begun after the link was built. The
        // switch itself waits a turn because it clears the layout that holds this link.
        if (!(m_draft && m_draft->saving())) {
            QTimer::singleShot(0, this, [this] { setNoteEditing(true); });
        }
    };
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("itemNoteLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const ColorScheme scheme = colorScheme(context);
    if (const std::optional<QString> written = note()) {
        row->addWidget(new StrokeIconWidget(editor_pieces::noteGlyph(), 16, scheme.outline), 0, Qt::AlignVCenter);
        KitLabel* shown = text(textIn(context, OrdersTexts::notePrefix()) + *written, TextRole::bodySmall);
        shown->setObjectName(QStringLiteral("itemNoteText"));
        // A note may run to 1000 characters. Eliding keeps it to one line, so the Edit link stays
        // beside it.
        shown->setElided(true);
        row->addWidget(shown, 1);
        auto* change = new AppTextLink({.label = textIn(context, OrdersTexts::edit()),
                                        .onTap = edit,
                                        .leadingIcon = editor_pieces::pencilGlyph()});
        change->setObjectName(QStringLiteral("itemNoteEdit"));
        change->setEnabled(!saving);
        row->addWidget(change);
    } else {
        auto* add = new AppTextLink({.label = bilingualText(context, "+ Add a note", "+ إضافة ملاحظة"),
                                     .onTap = edit,
                                     .leadingIcon = editor_pieces::noteGlyph()});
        add->setObjectName(QStringLiteral("itemNoteAdd"));
        add->setEnabled(!saving);
        row->addWidget(add);
        row->addStretch(1);
    }
    return line;
}

void EditItemDetails::setNoteEditing(bool editing)
{
    // More than one queued focus loss may arrive for the same field. A repeat finds the state
    // already set and leaves the line that was just built alone.
    if (m_noteEditing == editing) {
        return;
    }
    m_noteEditing = editing;
    // Only the note changes: a control pressed as the field lost its focus
    // is still there to take the click.
    if (!m_noteBox) {
        // There is no box when the last rebuild found the item not addable. The full rebuild then
        // decides again whether a note can be shown at all.
        rebuild();
        return;
    }
    clearLayout(m_noteBox->layout());
    m_noteBox->layout()->addWidget(noteSection(m_context ? m_context.data() : this));
}

bool EditItemDetails::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid for focus events alone; other types get a placeholder reason and are
    // turned away by the type test below. Clicking another control ends the writing, while opening
    // the field's context menu, which reports the popup reason, keeps it going.
    const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
    // A menu or another window taking the keys for a while does not end the writing.
    if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        // After the event: the field goes with the rebuild.
        QTimer::singleShot(0, this, [this] { setNoteEditing(false); });
    }
    return QWidget::eventFilter(watched, event);
}

void EditItemDetails::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 32 is the left and right layout margin of 16 each, so the 420 wide panel gives 388.
    // Below 32 the width stops at 0.
    const double width = std::max(0, event->size().width() - 32);
    if (width == m_tilesWidth) {
        return;
    }
    const auto open = std::find_if(m_groups.begin(), m_groups.end(), [this](const ModifierGroup& g) { return g.id == m_openGroup; });
    const QWidget* context = m_context ? m_context.data() : this;
    // Only the open group shows tiles, so the others cannot be affected by the width. The panel is
    // rebuilt when the count flips between one and two columns, not on each pixel of a drag.
    const bool regroup = open != m_groups.end() && tilesPerRow(context, *open, width) != tilesPerRow(context, *open, m_tilesWidth);
    // Stored before the rebuild is queued, because rebuild reads it to choose the number of
    // columns.
    m_tilesWidth = width;
    if (regroup) {
        editor_pieces::later(this, m_rebuildQueued, [this] { rebuild(); });
    }
}

// Rebuilds everything at once, unlike typing, so that an open field is made again with the new
// text and the stepper moves to the line with that note.
void EditItemDetails::setNote(const QString& note)
{
    m_note = note;
    rebuild();
}

void EditItemDetails::toggleOption(const ModifierGroup& group, const ModifierOption& option)
{
    if (m_draft && m_draft->saving()) {
        return;
    }
    // The qualified name reaches the free function that applies the group's own choice rules;
    // inside the class the plain name would find this method. It returns the whole new set of
    // chosen ids, which replaces the old one.
    m_chosen = zarvo::toggleOption(group, m_chosen, option);
    // The warning goes as soon as the minimum is met. With a minimum of 2, the first pick leaves
    // the group red and the second clears it.
    if (m_flagged == group.id && pickedIn(group, m_chosen) >= group.minSelections) {
        m_flagged.reset();
    }
    const bool nowChosen = std::find(m_chosen.begin(), m_chosen.end(), option.id) != m_chosen.end();
    // Only making a choice in a single-choice group moves on, since it is then answered. Taking a
    // choice back, or picking in a group that allows several, leaves the group open. With no
    // further group to open, all are folded.
    if (group.single && nowChosen) {
        const ModifierGroup* next = nextOpenGroup(m_groups, m_chosen, group.id);
        m_openGroup = next ? std::optional(next->id) : std::nullopt;
    }
    rebuild();
}

// Answers whether every group's minimum is met and, when not, opens and marks the first one that
// is short. The stepper uses the answer as its permission to raise; the tab's open calls it for
// the marking alone and ignores the result.
bool EditItemDetails::mayRaise()
{
    if (const ModifierGroup* unmet = firstUnmetGroup(m_groups, m_chosen)) {
        m_openGroup = unmet->id;
        m_flagged = unmet->id;
        // This runs inside the stepper's change handler, and the rebuild replaces that stepper, so
        // it must wait for the handler to return.
        QTimer::singleShot(0, this, [this] { rebuild(); });
        return false;
    }
    return true;
}

// Clears the panel and builds it all again from the members. State that has to survive, such as
// the chosen ids, the open and flagged groups and the note, must therefore live in members and not
// in the widgets.
void EditItemDetails::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    clearLayout(column);
    const QWidget* context = m_context ? m_context.data() : this;
    const AppStatusTones tones = colors(context).tones;

    // Header: picture, name, price, stock, close.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new ImageThumb({.imageUrl = m_item.image.value_or(QString()),
                                      .index = QString::number(m_item.id),
                                      .width = 72,
                                      .height = 72,
                                      .radius = 8}),
                      0, Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    KitLabel* name = editor_pieces::cappedText(nameIn(context, m_item.name), TextRole::titleSmall, 2, 600);
    name->setObjectName(QStringLiteral("itemOptionsName"));
    heading->addWidget(name);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(8);
    if (const QString price = priceText(m_item.priceInclTax); !price.isEmpty()) {
        facts->addWidget(new SarPrice({.amount = price}));
    }
    // An unknown quantity shows no tag at all, which differs from a quantity of 0: that one reads
    // "0 in stock" in the danger tone.
    if (m_item.quantity) {
        facts->addWidget(editItemTag(context, QString::number(*m_item.quantity) + bilingualText(context, " in stock", " متوفر"),
                                     *m_item.quantity < 1 ? tones.danger : tones.success));
    }
    facts->addStretch(1);
    heading->addLayout(facts);
    header->addLayout(heading, 1);
    auto* close = AppActionButton::icon({.label = bilingualText(context, "Close", "إغلاق"),
                                         .icon = AppGlyphs::close(),
                                         .onTap = [this] {
                                             if (m_onClose) {
                                                 m_onClose();
                                             }
                                         },
                                         .primary = false,
                                         .style = AppButtonStyles::secondaryOf()});
    close->setObjectName(QStringLiteral("itemDetailsClose"));
    close->setToolTip(bilingualText(context, "Close", "إغلاق"));
    header->addWidget(close, 0, Qt::AlignTop);

    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    inner->addLayout(header);
    inner->addSpacing(12);

    // Facts.
    inner->addWidget(text(bilingualText(context, "Allergens", "مسببات الحساسية"), TextRole::labelMedium,
                          [](const QWidget* w) { return colors(w).tones.warning.foreground; }));
    if (m_item.allergens.empty()) {
        inner->addWidget(text(bilingualText(context, "No allergens listed", "لا توجد مسببات حساسية"), TextRole::bodySmall, kOutline));
    } else {
        auto* tags = new QHBoxLayout;
        tags->setSpacing(6);
        for (const BilingualText& allergen : m_item.allergens) {
            tags->addWidget(editItemTag(context, nameIn(context, allergen), tones.warning));
        }
        tags->addStretch(1);
        inner->addLayout(tags);
    }
    if (m_item.calories && !m_item.calories->trimmed().isEmpty()) {
        auto* calories = new QHBoxLayout;
        calories->setSpacing(12);
        calories->addWidget(text(bilingualText(context, "Calories", "السعرات الحرارية"), TextRole::labelMedium, kOutline));
        calories->addWidget(editItemTag(context, *m_item.calories + bilingualText(context, " kcal", " سعرة"), tones.success));
        calories->addStretch(1);
        inner->addLayout(calories);
    }
    if (!m_item.ingredients.empty()) {
        QStringList names;
        for (const BilingualText& ingredient : m_item.ingredients) {
            names << nameIn(context, ingredient);
        }
        inner->addWidget(text(bilingualText(context, "Ingredients", "المكونات"), TextRole::labelMedium, kOutline));
        KitLabel* list = text(names.join(isAr(context) ? QStringLiteral("، ") : QStringLiteral(", ")), TextRole::bodySmall);
        list->setWordWrap(true);
        inner->addWidget(list);
    }

    // Modifier groups, required first.
    int step = 0;
    for (const ModifierGroup& group : m_groups) {
        // Counts places in m_groups, which is in step order, so the second of three groups reads
        // "Step 2 of 3" whatever its place in the item's own list.
        ++step;
        QStringList rule{QStringLiteral("·"), group.minSelections < 1 ? bilingualText(context, "Optional", "اختياري")
                                                                      : bilingualText(context, "Required", "مطلوب")};
        // A limit is stated for groups that allow several choices, and a maximum of 0 or less
        // counts as none to state. A group with a minimum of 1 and a maximum of 3 reads "·
        // Required · Up to 3" after its name.
        if (!group.single && group.maxSelections > 0) {
            rule << QStringLiteral("·") << bilingualText(context, "Up to ", "حتى ") + QString::number(group.maxSelections);
        }
        const bool finished = groupFinished(group, m_chosen);
        // m_flagged is optional, and an empty one equals no id, so nothing is marked until
        // mayRaise has refused a raise.
        const bool flagged = m_flagged == group.id;
        auto* section = new QWidget;
        section->setObjectName(m_openGroup == group.id ? QStringLiteral("groupOpen") : QStringLiteral("groupFolded"));
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 0, 0, 0);
        sectionColumn->setSpacing(6);
        auto* headline = new QWidget;
        auto* headRow = new QHBoxLayout(headline);
        headRow->setContentsMargins(0, 0, 0, 0);
        const bool isOpen = m_openGroup == group.id;
        headRow->setSpacing(8);
        headRow->addWidget(new GroupMark(finished, group.minSelections > 0), 0, Qt::AlignVCenter);
        // Folded with a choice made, the group reads what was chosen.
        const std::vector<OptionPart> picked = isOpen ? std::vector<OptionPart>{} : chosenOptionParts({group}, m_chosen);
        // Once the picked options are shown the rule text is dropped, which leaves the row to the
        // choice. An open group keeps its rule, because picked is left empty for it.
        KitLabel* title = text(nameIn(context, group.name) + (picked.empty() ? QStringLiteral("  ") + rule.join(u' ') : QString()),
                               TextRole::labelLarge,
                               flagged ? KitLabel::ColorOf([](const QWidget* w) { return colors(w).tones.danger.foreground; })
                                       : KitLabel::ColorOf{},
                               isOpen ? 800 : 600);
        title->setObjectName(QStringLiteral("groupTitle"));
        title->setElided(true);
        if (picked.empty()) {
            headRow->addWidget(title, 1);
        } else {
            headRow->addWidget(title);
            headRow->addWidget(text(QStringLiteral("·"), TextRole::labelLarge, kOutline));
            QWidget* spans = optionSpans(context, picked);
            spans->setObjectName(QStringLiteral("groupChosen"));
            headRow->addWidget(spans, 1);
        }
        if (isOpen) {
            headRow->addWidget(text(bilingualText(context, "Step ", "الخطوة ") + QString::number(step) +
                                        bilingualText(context, " of ", " من ") + QString::number(m_groups.size()),
                                    TextRole::labelSmall, kOutline));
        }
        headRow->addWidget(new StrokeIconWidget(isOpen ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), 16,
                                                colorScheme(context).outline),
                           0, Qt::AlignVCenter);
        const qint64 groupId = group.id;
        auto* headCard = AppSelectableCard::quiet({.child = headline,
                                                   .selected = m_openGroup == group.id,
                                                   .onTap = [this, groupId] {
                                                       // One id is held, so opening a group folds the one
                                                       // that was open, and tapping the open group folds
                                                       // it. The state changes at once, but the rebuild
                                                       // waits a turn because it deletes the card being
                                                       // tapped.
                                                       m_openGroup = m_openGroup == groupId ? std::nullopt
                                                                                            : std::optional(groupId);
                                                       QTimer::singleShot(0, this, [this] { rebuild(); });
                                                   }});
        headCard->setAccessibleName(nameIn(context, group.name));
        sectionColumn->addWidget(headCard);
        if (m_openGroup == group.id) {
            if (flagged) {
                KitLabel* alert = text(bilingualText(context, "Choose one to continue", "اختر واحدًا للمتابعة"),
                                       TextRole::labelMedium,
                                       [](const QWidget* w) { return colors(w).tones.danger.foreground; }, 600);
                alert->setObjectName(QStringLiteral("groupFlag"));
                sectionColumn->addWidget(alert);
            }
            auto* tiles = new QGridLayout;
            tiles->setSpacing(8);
            const bool removal = group.kind == QLatin1String("remove");
            const int perRow = tilesPerRow(context, group, m_tilesWidth);
            for (int c = 0; c < perRow; ++c) {
                tiles->setColumnStretch(c, 1);
            }
            int index = 0;
            for (const ModifierOption& option : group.options) {
                const bool selected = std::find(m_chosen.begin(), m_chosen.end(), option.id) != m_chosen.end();
                // Fixed when the tile is built. A save that starts between the tap and the queued
                // call is still caught, since toggleOption tests the draft again.
                const bool enabled = optionPickable(group, m_chosen, option) && !(m_draft && m_draft->saving());
                auto* tile = new QWidget;
                auto* tileRow = new QHBoxLayout(tile);
                tileRow->setContentsMargins(0, 0, 0, 0);
                // An option that can be removed shows its plain name until chosen, then the
                // "without" form. tilesPerRow measures the longer form for this reason.
                const QString label = removal && selected ? textIn(context, OrdersTexts::without()) + nameIn(context, option.name)
                                                          : nameIn(context, option.name);
                KitLabel* tileLabel = text(label, TextRole::labelLarge, {}, selected ? 600 : 400);
                tileLabel->setObjectName(QStringLiteral("optionLabel"));
                tileLabel->setElided(true);
                tileRow->addWidget(tileLabel, 1);
                if (!removal) {
                    if (option.isFree) {
                        tileRow->addWidget(text(bilingualText(context, "Free", "مجاني"), TextRole::labelMedium, kOutline));
                    } else if (option.priceAdjustment) {
                        auto* price = new SarPrice({.amount = formatServerPrice(optionPriceInclVat(*option.priceAdjustment,
                                                                                                    m_item.taxPercent))
                                                                  .value_or(QString()),
                                                    .prefix = QStringLiteral("+")});
                        price->setObjectName(QStringLiteral("optionPrice"));
                        tileRow->addWidget(price);
                    }
                }
                // The tap is carried out a turn later, so the handler takes copies of the group
                // and the option and does not depend on the loop's references.
                const ModifierGroup groupCopy = group;
                auto* card = new AppSelectableCard({.child = tile,
                                                    .selected = selected,
                                                    .onTap = [this, groupCopy, option, enabled] {
                                                        if (enabled) {
                                                            QTimer::singleShot(0, this, [this, groupCopy, option] {
                                                                toggleOption(groupCopy, option);
                                                            });
                                                        }
                                                    },
                                                    .accent = removal ? tones.danger.foreground : tones.success.foreground});
                card->setObjectName(QStringLiteral("optionTile"));
                card->setMinimumHeight(44);
                card->setAccessibleName(label);
                // A chosen tile stays at full strength even when it cannot be tapped, for instance
                // while saving, so the choice can still be read.
                if (!enabled && !selected) {
                    fade(card, 0.4);
                }
                // Fills row by row: with two to a row, index 3 lands in row 1, column 1, and with
                // one to a row it lands in row 3, column 0.
                tiles->addWidget(card, index / perRow, index % perRow);
                ++index;
            }
            sectionColumn->addLayout(tiles);
        }
        inner->addWidget(section);
    }

    // The note, while the item can be added: a field while it is being
    // written, else a line offering to add it or showing it with Edit.
    m_noteBox = nullptr;
    // The old box went when the layout was cleared, so the pointer stays null for an item that
    // cannot be added. setNoteEditing relies on that to tell whether there is a box to fill.
    if (itemAddable(m_item)) {
        inner->addSpacing(12);
        m_noteBox = new QWidget;
        auto* holder = new QVBoxLayout(m_noteBox);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(noteSection(context));
        inner->addWidget(m_noteBox);
    }
    inner->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // The bar sits outside the scroll area, so the stepper stays in view however long the options
    // are. Its own box lets rebuildBar replace it without touching the rest.
    m_barBox = new QWidget;
    m_barBox->setObjectName(QStringLiteral("itemDetailsBar"));
    new QHBoxLayout(m_barBox);
    m_barBox->layout()->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_barBox);
    rebuildBar();
}

// Needs m_barBox, which rebuild creates. It must run after each change of the note or the chosen
// options, since the stepper is tied to the values it was built with.
void EditItemDetails::rebuildBar()
{
    auto* bar = static_cast<QHBoxLayout*>(m_barBox->layout());
    clearLayout(bar);
    const QWidget* context = m_context ? m_context.data() : this;
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    if (!m_item.modifierGroups.empty()) {
        // Uses the item's own group order, not the step order of m_groups, so the summary may list
        // choices in another order than the sections above it.
        const std::vector<OptionPart> parts = chosenOptionParts(m_item.modifierGroups, m_chosen);
        if (parts.empty()) {
            left->addWidget(text(bilingualText(context, "No options chosen", "لم تختر أي خيار"), TextRole::bodySmall, kOutline));
        } else {
            left->addWidget(optionSpans(context, parts));
        }
    }
    KitLabel* final = text(bilingualText(context, "Final price set on save", "السعر النهائي يحسبه الخادم عند الحفظ"),
                           TextRole::labelSmall, kOutline);
    final->setWordWrap(true);
    left->addWidget(final);
    bar->addLayout(left, 1);
    if (itemAddable(m_item) && m_draft) {
        // The stepper shows the quantity of this exact combination. With 2 of the plain item in
        // the draft, choosing an extra moves the stepper to another line, which stands at 0 if it
        // was not added before. The guarded pointer makes a raise fail when the panel is gone.
        bar->addWidget(itemStepper(m_draft, m_item, m_sheet ? QtyStepperSize::base : QtyStepperSize::md, false, note(),
                                   [self = QPointer<EditItemDetails>(this)] { return self && self->mayRaise(); }, m_chosen));
    } else {
        // A stepper fixed between 0 and 0 keeps the bar's shape for an item that cannot be added.
        // It has its own name, so looking up "itemStepper" does not find it.
        auto* stepper = new QuantityStepper({.minValue = 0, .maxValue = 0, .value = 0});
        stepper->setObjectName(QStringLiteral("itemStepperOff"));
        stepper->setEnabled(false);
        fade(stepper, 0.4);
        bar->addWidget(stepper);
    }
    // The sheet covers much of the grid and gets a button of its own to leave it by. The side
    // panel relies on the close button in its header.
    if (m_sheet) {
        bar->addWidget(new AppActionButton({.label = textIn(context, OrdersTexts::done()), .onTap = [this] {
                                                if (m_onClose) {
                                                    m_onClose();
                                                }
                                            }}));
    }
}

// ---- the catalogue tab ----

EditOrderItemsAddTab::EditOrderItemsAddTab(OrderItemsDraft* draft, OrdersCatalog catalog, std::function<void()> onDone,
                                           const QWidget* context, QWidget* parent)
    : QWidget(parent), m_draft(draft), m_catalog(std::move(catalog)), m_onDone(std::move(onDone)), m_context(context)
{
    setObjectName(QStringLiteral("editOrderItemsAddTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* browse = new QWidget;
    auto* column = new QVBoxLayout(browse);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);
    const QString hint = bilingualText(context, "Search name, SKU or barcode", "ابحث بالاسم أو رمز الصنف أو الباركود");
    // Both callbacks set m_query before loading, because load reads the member. Typing passes
    // through the 350 millisecond delay, and clearing the field has its own callback that loads
    // the unfiltered first page.
    m_search = new AppSearchBar({.label = hint,
                                 .hint = hint,
                                 .onChanged =
                                     [this](const QString& value) {
                                         m_query = value;
                                         fireAndForget(load(true));
                                     },
                                 .debounce = std::chrono::milliseconds(350),
                                 .height = 46,
                                 .onCleared =
                                     [this] {
                                         m_query.clear();
                                         fireAndForget(load(true));
                                     },
                                 .maxWidth = 360});
    m_search->setObjectName(QStringLiteral("catalogSearch"));
    column->addWidget(m_search);
    m_chips = new QWidget;
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    m_chips->layout()->setSpacing(8);
    column->addWidget(m_chips);
    m_errorBox = new QWidget;
    new QVBoxLayout(m_errorBox);
    m_errorBox->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_errorBox);
    m_scroll = new QScrollArea;
    useKitScrollBars(m_scroll);
    m_scroll->setObjectName(QStringLiteral("catalogGrid"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(new QWidget);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    column->addWidget(m_scroll, 1);
    m_doneBar = new QWidget;
    m_doneBar->setFixedHeight(76);
    new QHBoxLayout(m_doneBar);
    column->addWidget(m_doneBar);
    row->addWidget(browse, 1);
    m_panelBox = new QWidget;
    m_panelBox->setObjectName(QStringLiteral("catalogPanel"));
    new QVBoxLayout(m_panelBox);
    m_panelBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_panelBox->hide();
    row->addWidget(m_panelBox);
    // The scrim and the sheet are children of the tab but not part of its row, so they lie over
    // the grid and take no room from it. placeSheet positions both by hand.
    m_scrim = new Scrim([this] { QTimer::singleShot(0, this, [this] { closeItem(); }); }, this);
    m_scrim->hide();
    m_sheetBox = new QWidget(this);
    m_sheetBox->setObjectName(QStringLiteral("catalogSheet"));
    m_sheetBox->setAutoFillBackground(true);
    new QVBoxLayout(m_sheetBox);
    m_sheetBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_sheetBox->hide();
    m_slide = new KitAnimation(this, AppMotion::medium, AppMotion::standard());

    connect(m_draft, &OrderItemsDraft::changed, this, [this] { scheduleRebuild(); });
    rebuild();
    fireAndForget(load(true));
    fireAndForget(loadCategories());
}

int EditOrderItemsAddTab::columnsFor(double width)
{
    // One gap of 12 is added because a row has one gap fewer than it has cards; a card and its gap
    // take 192. A width of 800 gives 812 / 192, so 4 columns; 300 would give 1 and is raised to 2;
    // 1400 would give 7 and is held at 6.
    return std::clamp(int(std::floor((width + 12) / 192)), 2, 6);
}

// Measures the tab, not the window. The answer chooses between side panel and sheet, fixes the
// grid's columns and decides whether Done steps back, so these change together at the same width.
bool EditOrderItemsAddTab::wide() const
{
    return width() >= 1000;
}

void EditOrderItemsAddTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != event->size().width()) {
        scheduleRebuild();
    }
    // The sheet belongs to the narrow layout. Wide with a visible sheet, or narrow without one,
    // means the open item is in the wrong form, and the panel is built again in the other.
    if (bool(m_open) && wide() == m_sheetBox->isVisible()) {
        rebuildPanel();
    }
    placeSheet();
}

void EditOrderItemsAddTab::placeSheet()
{
    m_scrim->setGeometry(rect());
    // Wants at least 320 but no more than 92 percent of the tab, and the cap wins. In a tab 600
    // high, a hint of 200 gives 320 and a hint of 900 gives 552; in a tab 300 high the cap of 276
    // holds.
    const int height = std::min(int(this->height() * 0.92), std::max(m_sheetBox->sizeHint().height(), 320));
    // Slid up by as much as it has come in.
    m_sheetBox->setGeometry(0, this->height() - int(std::lround(height * m_shown)), width(), height);
}

// No value stands for all categories. The chips are rebuilt before the answer comes, so the new
// choice is marked at once.
void EditOrderItemsAddTab::pickCategory(std::optional<qint64> category)
{
    if (category == m_category) {
        return;
    }
    m_category = category;
    rebuildChips();
    fireAndForget(load(true));
}

void EditOrderItemsAddTab::toggle(const CatalogItemEntity& item)
{
    if (m_open && m_open->id == item.id) {
        closeItem();
        return;
    }
    // A copy, not a pointer into m_items: a new search clears that list while the panel stays open
    // on its item.
    m_open = item;
    rebuildPanel();
    scheduleRebuild();
}

// Used by the plus and the "Added" tag of a card with options. Unlike toggle it does not close an
// item that is already open: another press points at the required group that still lacks a choice.
void EditOrderItemsAddTab::open(const CatalogItemEntity& item)
{
    if (m_open && m_open->id == item.id) {
        ++m_plusAgain;
        if (auto* details = findChild<EditItemDetails*>()) {
            details->mayRaise();
        }
        return;
    }
    toggle(item);
}

void EditOrderItemsAddTab::closeItem()
{
    // Cleared first, because rebuildPanel and the queued rebuild both read m_open to decide what
    // to show.
    m_open.reset();
    rebuildPanel();
    scheduleRebuild();
}

QCoro::Task<void> EditOrderItemsAddTab::load(bool reset)
{
    // A further page waits for the one under way and stops after the last. A reset passes even
    // while loading, since a new search must not wait for the old one.
    if (!reset && (m_loading || !m_hasMore)) {
        co_return;
    }
    if (reset) {
        ++m_generation;
    }
    // The generation and the page are kept as locals because the members can change while the
    // answer is awaited. Comparing the local generation afterwards shows whether a later reset has
    // taken over.
    const int generation = m_generation;
    const int page = reset ? 1 : m_nextPage;
    m_loading = true;
    const bool hadError = m_error.has_value();
    m_error.reset();
    if (reset) {
        m_items.clear();
        m_hasMore = true;
        m_gridStale = true;
        // The grid's cards name items by position: none may be built from
        // the cleared list before the grid is rebuilt.
        if (m_cardGrid) {
            m_cardGrid->reset(0, m_cardGrid->columns(), m_cardGrid->cellWidth());
        }
    }
    // A page asked for at the end changes nothing shown until it comes.
    if (reset || hadError) {
        scheduleRebuild();
    }
    // The copied pointer keeps the use case alive while this coroutine is suspended.
    const auto useCase = m_catalog.page;
    if (!useCase) {
        m_loading = false;
        co_return;
    }
    const Result<CatalogPage> result = co_await guardedBy(this, (*useCase)(m_category, page, m_query));
    // A newer search or category made this answer void.
    if (generation != m_generation) {
        // m_loading is left as it is: by now it belongs to the newer request, and clearing it
        // would let another page be asked for in parallel.
        co_return;
    }
    m_loading = false;
    if (result.isFailure()) {
        // m_nextPage and m_hasMore stay untouched, so a retry asks for the same page again. The
        // items already loaded remain on show under the banner.
        m_error = failureMessage(result.failure(), m_context ? m_context.data() : this);
        scheduleRebuild();
        co_return;
    }
    const CatalogPage& answer = result.value();
    m_items.insert(m_items.end(), answer.items.begin(), answer.items.end());
    if (m_draft) {
        // Each page also tells the draft about the stock of its items, which it can use for lines
        // on the order as well as for those in the grid.
        m_draft->noteStock(answer.items);
    }
    // Until the category list has arrived, the chips are gathered from the items seen, each
    // category once. If page one holds categories 4, 4 and 9, the list becomes 4 and 9, and a
    // later page adds only the ones not yet known.
    if (!m_categoriesFromUseCase) {
        for (const CatalogItemEntity& item : answer.items) {
            if (item.categoryId && std::none_of(m_categories.begin(), m_categories.end(),
                                                [&](const auto& known) { return known.first == *item.categoryId; })) {
                m_categories.emplace_back(*item.categoryId, item.categoryName);
            }
        }
    }
    m_hasMore = answer.hasMore;
    m_nextPage = page + 1;
    rebuildChips();
    // The first page of a new query replaces the grid's content, so its cards are made anew. A
    // further page leaves the flag alone, and rebuildGrid extends the count.
    if (reset) {
        m_gridStale = true;
    }
    scheduleRebuild();
}

QCoro::Task<void> EditOrderItemsAddTab::loadCategories()
{
    const auto useCase = m_catalog.categories;
    if (!useCase) {
        co_return;
    }
    const auto result = co_await guardedBy(this, (*useCase)());
    // A failure is not reported: the chips gathered from the loaded items go on serving.
    if (result.isFailure()) {
        co_return;
    }
    // Set together with the list, so that pages arriving later stop adding categories of their own
    // to it.
    m_categoriesFromUseCase = true;
    m_categories = result.value();
    rebuildChips();
}

void EditOrderItemsAddTab::onScrolled()
{
    // The grid keeps cards by position, so it is told of each scroll step before the distance to
    // the end is looked at.
    if (m_cardGrid) {
        m_cardGrid->place();
    }
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // After an error, scrolling asks for nothing more, else each movement near the end would
    // repeat the failed request. The Retry button calls load, which clears the error. Repeated
    // calls while a page is on its way are turned away by load itself.
    if (!m_error && bar->maximum() - bar->value() <= kLoadMoreDistance) {
        fireAndForget(load(false));
    }
}

void EditOrderItemsAddTab::scheduleRebuild()
{
    editor_pieces::later(this, m_rebuildQueued, [this] { rebuild(); });
}

QList<QWidget*> EditOrderItemsAddTab::cards() const
{
    return m_cardGrid ? m_cardGrid->widgets() : QList<QWidget*>{};
}

// Finds an item's place among the loaded ones and has the grid bring that card up. The result is
// null when the item is not in the loaded pages or there is no grid, so callers must test it.
QWidget* EditOrderItemsAddTab::showCard(qint64 itemId)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [itemId](const CatalogItemEntity& item) {
        return item.id == itemId;
    });
    if (found == m_items.end() || !m_cardGrid) {
        return nullptr;
    }
    return m_cardGrid->reveal(size_t(found - m_items.begin()));
}

// Gathers what makes a card look different, so that equal keys mean the card can stay. An open
// item 7 with options, 2 added and 1 saved, gives "7 open added 2 saved 1"; a plain one with a
// limit of 5 gives "7 max 5". Something new that a card shows from changing state belongs in here.
QString EditOrderItemsAddTab::cardKey(const CatalogItemEntity& item) const
{
    QString key = QString::number(item.id);
    if (m_open && m_open->id == item.id) {
        key += QStringLiteral(" open");
    }
    // Such a card has no control, so neither saving nor quantities change its look, and the key
    // can end here.
    if (!m_draft || !itemAddable(item)) {
        return key;
    }
    if (m_draft->saving()) {
        key += QStringLiteral(" saving");
    }
    // A plain item's stepper follows the draft in place (it keeps its
    // focus); its limit is fixed when it is built.
    if (item.modifierGroups.empty()) {
        return key + QStringLiteral(" max ") + QString::number(m_draft->maxForItem(item, std::nullopt, {}));
    }
    return key + QStringLiteral(" added ") + QString::number(m_draft->addedQuantityOf(item)) + QStringLiteral(" saved ") +
           QString::number(m_draft->savedQuantityOf(item));
}

void EditOrderItemsAddTab::rebuild()
{
    rebuildGrid();
    const QWidget* context = m_context ? m_context.data() : this;
    // While the side panel is open, Done turns into a secondary button at the start of the bar,
    // leaving the emphasis to the panel.
    const bool primary = !(wide() && m_open);
    const int added = m_draft ? m_draft->counts().added : 0;
    const bool saving = m_draft && m_draft->saving();
    // The bars are built again only when what they say changed: a new
    // button lays the whole tab out again.
    const QString barsKey = m_error.value_or(QStringLiteral("-")) + QChar(u'|') + QString::number(added) +
                            (primary ? QStringLiteral("|primary") : QString()) + (saving ? QStringLiteral("|saving") : QString());
    // With no error, 2 added and no side panel the key is "-|2|primary". A value newly shown in
    // the error box or the Done bar must be added to the key, or the bars would keep their old
    // text.
    if (barsKey == m_barsKey) {
        return;
    }
    m_barsKey = barsKey;
    clearLayout(m_errorBox->layout());
    if (m_error) {
        // With nothing loaded the retry starts the query over; with items on show it asks for the
        // page that failed and keeps them.
        auto* retry = new AppActionButton({.label = textIn(context, OrdersTexts::retry()),
                                           .onTap = [this] { fireAndForget(load(m_items.empty())); },
                                           .primary = false,
                                           .style = AppButtonStyles::secondaryOf()});
        retry->setObjectName(QStringLiteral("catalogRetry"));
        auto* banner = new ZarvoErrorBanner(*m_error, retry);
        banner->setObjectName(QStringLiteral("catalogError"));
        m_errorBox->layout()->addWidget(banner);
    }
    m_errorBox->setVisible(m_error.has_value());
    auto* bar = static_cast<QHBoxLayout*>(m_doneBar->layout());
    clearLayout(bar);
    auto* done = new AppActionButton({.label = bilingualText(context, "Done · ", "تم · ") + QString::number(added) +
                                               bilingualText(context, " added", " مضاف"),
                                      .onTap = [this] {
                                          if (m_onDone) {
                                              m_onDone();
                                          }
                                      },
                                      .primary = primary,
                                      .style = primary ? ButtonStyleOf{} : AppButtonStyles::secondaryOf(),
                                      .enabled = !saving});
    done->setObjectName(QStringLiteral("catalogDone"));
    if (primary) {
        bar->addStretch(1);
        bar->addWidget(done);
    } else {
        bar->addWidget(done);
        bar->addStretch(1);
    }
}

void EditOrderItemsAddTab::rebuildChips()
{
    clearLayout(m_chips->layout());
    const QWidget* context = m_context ? m_context.data() : this;
    // One category or none offers nothing to choose between, so the row stays empty and is hidden
    // below.
    if (m_categories.size() > 1) {
        auto* all = new AppFilterChip({.label = textIn(context, OrdersTexts::tabAll()),
                                       .selected = !m_category,
                                       .onTap = [this] { pickCategory(std::nullopt); }});
        all->setObjectName(QStringLiteral("catalogCategory"));
        m_chips->layout()->addWidget(all);
        for (const auto& [id, name] : m_categories) {
            auto* chip = new AppFilterChip({.label = nameIn(context, name),
                                            .selected = m_category == id,
                                            .onTap = [this, id = id] { pickCategory(id); }});
            chip->setObjectName(QStringLiteral("catalogCategory"));
            m_chips->layout()->addWidget(chip);
        }
        static_cast<QHBoxLayout*>(m_chips->layout())->addStretch(1);
    }
    m_chips->setVisible(m_categories.size() > 1);
    // The chips come with the first answers, after the search and often
    // after the cards: Tab reads them in between, as they are shown.
    QWidget* previous = m_search;
    for (QWidget* chip : chipsShown()) {
        QWidget::setTabOrder(previous, chip);
        previous = chip;
    }
    // Rebuilding the chips replaces the widget that lastBeforeCards returns, so the cards must be
    // chained again behind the new one.
    if (m_cardGrid) {
        m_cardGrid->orderTabs();
    }
}

// The widget after which Tab enters the cards. The grid asks for it through a callback because
// rebuilt chips make a stored pointer stale.
QWidget* EditOrderItemsAddTab::lastBeforeCards() const
{
    const QList<QWidget*> chips = chipsShown();
    return chips.isEmpty() ? m_search : chips.back();
}

QList<QWidget*> EditOrderItemsAddTab::chipsShown() const
{
    // The layout, not the children: chips built over wait for deletion.
    QList<QWidget*> chips;
    // isHidden tells whether the row itself was hidden. isVisible would also be false while the
    // tab is not on screen yet, and the chips would drop out of the tab order.
    if (m_chips->isHidden()) {
        return chips;
    }
    for (int i = 0; i < m_chips->layout()->count(); ++i) {
        // The stretch at the end of the row is a layout item without a widget and is skipped here.
        if (QWidget* chip = m_chips->layout()->itemAt(i)->widget()) {
            chips.append(chip);
        }
    }
    return chips;
}

void EditOrderItemsAddTab::rebuildGrid()
{
    if (m_items.empty()) {
        m_gridStale = false;
        // The grid widget belongs to the scroll area and goes with the widget taken out below, so
        // the pointer is dropped to keep onScrolled and cards from using it.
        m_cardGrid = nullptr;
        const QWidget* context = m_context ? m_context.data() : this;
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->addStretch(1);
        if (m_loading) {
            column->addWidget(text(QStringLiteral("…"), TextRole::titleMedium, kOutline), 0, Qt::AlignCenter);
        } else {
            KitLabel* none = text(bilingualText(context, "No items", "لا توجد عناصر"), TextRole::bodyMedium, kOutline);
            none->setObjectName(QStringLiteral("catalogEmpty"));
            column->addWidget(none, 0, Qt::AlignCenter);
        }
        column->addStretch(1);
        // setWidget deletes the widget it replaces on the spot. Taking it out first allows a later
        // deletion, in case one of its cards is still handling an event.
        QWidget* old = m_scroll->takeWidget();
        m_scroll->setWidget(holder);
        if (old) {
            old->hide();
            old->deleteLater();
        }
        return;
    }
    // While the side panel slides the cards stay as they are (cut at the
    // end, or with room beside them); they take their columns once it stops.
    if (m_cardGrid && m_slide->isRunning() && !m_sheetBox->isVisible()) {
        // Nothing is lost by leaving here: the end of the slide queues another rebuild, which
        // finds the same changes.
        return;
    }
    // Before the first layout the viewport can be very narrow; the floor of 200 keeps the cell
    // width positive.
    const double available = std::max(200, m_scroll->viewport()->width());
    // The wide layout has fixed counts, four cards to a row or three beside an open panel. In the
    // narrow one the sheet lies over the grid, so the count depends on the width alone.
    m_columns = wide() ? (m_open ? 3 : 4) : columnsFor(available);
    const double cellWidth = (available - (m_columns - 1) * double(kPerRowGap)) / m_columns;
    if (!m_cardGrid) {
        const int scrollValue = m_scroll->verticalScrollBar()->value();
        // The callbacks index m_items directly, so the grid's count must not exceed the size of
        // the list. load resets the grid right after clearing the list for this reason.
        m_cardGrid = new editor_pieces::LazyCardGrid(
            m_scroll, kPerRowGap, 12,
            [this](size_t index, double width) { return card(m_items[index], width); },
            [this](size_t index) { return cardKey(m_items[index]); }, [this] { scheduleRebuild(); });
        m_cardGrid->setTabLead([this] { return lastBeforeCards(); });
        QWidget* old = m_scroll->takeWidget();
        m_scroll->setWidget(m_cardGrid);
        if (old) {
            old->hide();
            old->deleteLater();
        }
        m_cardGrid->resize(m_scroll->viewport()->width(), m_scroll->viewport()->height());
        // Swapping the scroll area's widget can move the bar, so the position read before the swap
        // is put back once the grid has its size.
        m_scroll->verticalScrollBar()->setValue(scrollValue);
        m_gridStale = true;
    }
    // A changed column count or cell width, a new query or a list that shrank needs a full reset.
    // Growth from 20 to 40 items passes this test and goes to setCount, and an equal count just
    // refreshes.
    if (m_gridStale || m_cardGrid->columns() != m_columns || m_cardGrid->cellWidth() != cellWidth ||
        m_cardGrid->count() > m_items.size()) {
        m_gridStale = false;
        m_cardGrid->reset(m_items.size(), m_columns, cellWidth);
    } else if (m_cardGrid->count() != m_items.size()) {
        m_cardGrid->setCount(m_items.size());
        m_cardGrid->refresh();
    } else {
        m_cardGrid->refresh();
    }
    // A plain item's stepper shows the draft's quantity whoever changed it.
    if (m_draft) {
        for (QWidget* shown : m_cardGrid->widgets()) {
            // Reads the id that card stored on the widget. Cards of items with options hold a tag
            // or a plus instead of a stepper, so the lookup gives null and they are passed over.
            const qint64 id = shown->property("itemId").toLongLong();
            auto* stepper = shown->findChild<QuantityStepper*>(QStringLiteral("itemStepper"));
            const auto item = std::find_if(m_items.begin(), m_items.end(), [id](const CatalogItemEntity& it) { return it.id == id; });
            if (stepper && item != m_items.end()) {
                stepper->setValue(int(m_draft->itemQuantity(*item, std::nullopt, {})));
            }
        }
    }
}

QWidget* EditOrderItemsAddTab::card(const CatalogItemEntity& item, double cellWidth)
{
    const QWidget* context = m_context ? m_context.data() : this;
    const AppStatusTones tones = colors(context).tones;
    const bool compact = cellWidth < 220;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Takes 24 off the cell for the card around the picture, with a floor of 40. A cell of 224
    // gives a picture of 200 by 112.5, and at a device pixel ratio of 2 the cache width is 400.
    const double pictureWidth = std::max(40.0, cellWidth - 24);
    auto* picture = new ImageThumb({.imageUrl = item.image.value_or(QString()),
                                    .index = QString::number(item.id),
                                    .width = pictureWidth,
                                    .height = pictureWidth * 9 / 16,
                                    .radius = 8,
                                    .memCacheWidth = int(std::lround(pictureWidth * devicePixelRatioF()))});
    // The layout is set on the picture itself, so the tags lie over it and add no height to the
    // card.
    auto* tags = new QHBoxLayout(picture);
    tags->setContentsMargins(8, 8, 8, 8);
    if (!item.allergens.empty()) {
        const QString allergens = item.allergens.size() == 1
                                      ? bilingualText(context, "1 allergen", "مسبب واحد")
                                      : QString::number(item.allergens.size()) + bilingualText(context, " allergens", " مسببات");
        tags->addWidget(editItemTag(context, allergens, tones.warning), 0, Qt::AlignTop);
    }
    tags->addStretch(1);
    // An unknown quantity is not treated as sold out; the tag needs a known value below 1.
    if (item.quantity && *item.quantity < 1) {
        QWidget* out = editItemTag(context, bilingualText(context, "Out of stock", "نفذ المخزون"), tones.danger);
        out->setObjectName(QStringLiteral("catalogOutOfStock"));
        tags->addWidget(out, 0, Qt::AlignTop);
    }
    column->addWidget(picture);
    KitLabel* name = editor_pieces::cappedText(nameIn(context, item.name), TextRole::titleSmall, 2, 600);
    name->setObjectName(QStringLiteral("catalogItemName"));
    column->addWidget(name);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    if (const QString price = priceText(item.priceInclTax); !price.isEmpty()) {
        bottom->addWidget(new SarPrice({.amount = price}), 1);
    } else {
        bottom->addStretch(1);
    }
    const bool addable = itemAddable(item);
    if (addable) {
        bottom->addWidget(addControl(item, compact));
    }
    column->addLayout(bottom);
    auto* card = new AppSelectableCard({.child = content,
                                        .selected = m_open && m_open->id == item.id,
                                        .onTap = [this, item] {
                                            QTimer::singleShot(0, this, [this, item] { toggle(item); });
                                        },
                                        .padding = EdgeInsets::all(8)});
    card->setObjectName(QStringLiteral("catalogCard"));
    // rebuildGrid matches cards to items by this property, so it must be set on the widget that is
    // handed to the grid.
    card->setProperty("itemId", item.id);
    card->setProperty("addable", addable);
    card->setAccessibleName(nameIn(context, item.name));
    if (!addable) {
        fade(card, 0.55);
    }
    return card;
}

// A plain item can be added from the card, so it gets a stepper. An item with options gets a tag
// or a plus that leads to the panel, because its line is not known until the options are chosen.
QWidget* EditOrderItemsAddTab::addControl(const CatalogItemEntity& item, bool compact)
{
    const QWidget* context = m_context ? m_context.data() : this;
    if (item.modifierGroups.empty()) {
        // No note and no options name the plain line, the same one that rebuildGrid reads to
        // update this stepper. There is no group to check, so raises need no permission.
        return itemStepper(m_draft, item, compact ? QtyStepperSize::dense : QtyStepperSize::base, true, std::nullopt, {}, {});
    }
    const qint64 added = m_draft->addedQuantityOf(item);
    const qint64 saved = m_draft->savedQuantityOf(item);
    if (added > 0 || saved > 0) {
        // What was added in this edit comes before what the order already holds: with 2 added and
        // 1 saved the tag reads "Added ×2", and with 0 added it reads "On order ×1".
        const QString label = added > 0 ? bilingualText(context, "Added ×", "مضاف ×") + QString::number(added)
                                        : bilingualText(context, "On order ×", "على الطلب ×") + QString::number(saved);
        auto* tag = new AppStatusChip({.label = label,
                                       .color = colors(context).tones.success.foreground,
                                       .backgroundColor = colors(context).tones.success.background,
                                       .borderColor = Qt::transparent,
                                       .onTap = [this, item] { QTimer::singleShot(0, this, [this, item] { open(item); }); },
                                       .flexible = true});
        tag->setObjectName(QStringLiteral("catalogAddedTag"));
        return tag;
    }
    // Drawn as a collapsed stepper's plus, but it opens the options rather
    // than adding one, and is named for what it does.
    auto* plus = new StepButton(StepButton::Glyph::plus);
    plus->setOnTap([this, item] {
        if (!(m_draft && m_draft->saving())) {
            QTimer::singleShot(0, this, [this, item] { open(item); });
        }
    });
    const auto restyle = [plus](int) {
        constexpr double kSize = 44;
        const ColorScheme scheme = colorScheme(plus);
        plus->setLook(StepButton::Glyph::plus, kSize, kSize / 2, true, qtySpecOf(QtyStepperSize::md).radius,
                      withAlpha(scheme.primary, 0.12), scheme.primary);
    };
    // The look depends on the theme's colours, so the same function is registered for scope
    // changes and then called once by hand for the first look. Its argument is not used.
    watchScopes(plus, restyle);
    restyle(0);
    plus->setAccessibleName(bilingualText(context, "Choose options", "اختيار الخيارات"));
    plus->setObjectName(QStringLiteral("catalogOpenOptions"));
    return plus;
}

// Installed on the application while a sheet is open, so it sees the keys of every widget in it.
// It must let through whatever is not meant for this tab, which returning false does.
bool EditOrderItemsAddTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const auto* target = qobject_cast<QWidget*>(watched);
    // The key has to go to a widget in this tab's own window while an item is open and its sheet
    // is visible; otherwise it is left to its target.
    if ((key != Qt::Key_Escape && key != Qt::Key_Back) || !target || target->window() != window() || !m_open ||
        !m_sheetBox->isVisible()) {
        return false;
    }
    // Only while this editor is the top modal: a dialog over it takes its own keys.
    if (const ModalRoute* route = ModalRoute::of(this); route && !route->isCurrent()) {
        return false;
    }
    closeItem();
    // Consuming the key stops it here, so one press closes the sheet and leaves the modal around
    // it open.
    return true;
}

void EditOrderItemsAddTab::rebuildPanel()
{
    // Seen ahead of the modal's own Escape only while a sheet is open.
    qApp->removeEventFilter(this);
    if (!m_open) {
        // The item last shown goes with the panel as it slides away.
        m_scrim->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_sheetBox->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        slide(0);
        return;
    }
    // Both boxes are emptied and hidden, whichever was in use, so changing the item or crossing
    // the wide limit cannot leave two panels behind.
    clearLayout(m_panelBox->layout());
    clearLayout(m_sheetBox->layout());
    m_panelBox->hide();
    m_sheetBox->hide();
    m_scrim->hide();
    m_scrim->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_sheetBox->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const bool sheet = !wide();
    auto* details = new EditItemDetails(*m_open, m_draft, sheet,
                                        [this] { QTimer::singleShot(0, this, [this] { closeItem(); }); }, m_context);
    if (sheet) {
        m_sheetBox->layout()->addWidget(details);
        // Placed before it is shown, so it appears where the slide starts from. The scrim is
        // raised first and the sheet after it, which puts the sheet on top.
        placeSheet();
        m_scrim->show();
        m_scrim->raise();
        m_sheetBox->show();
        m_sheetBox->raise();
        qApp->installEventFilter(this);
    } else {
        details->setFixedWidth(int(kPanelWidth));
        m_panelBox->layout()->addWidget(details);
        m_panelBox->show();
    }
    // When one open item replaces another, m_shown is already 1 and the new content appears in
    // place without moving.
    slide(1);
}

void EditOrderItemsAddTab::slide(double target)
{
    // Starts from where the last slide stands, so an interrupted one turns back without a jump.
    // Closing at 0.4, the halfway value is 0.4 + (0 - 0.4) * 0.5 = 0.2.
    const double from = m_shown;
    const auto shown = [this] {
        // Wide: the panel's width, its content laid out from the start edge
        // and cut at the end. Narrow: the sheet's rise and the scrim's shade.
        m_panelBox->setFixedWidth(int(std::lround((kPanelWidth + 1) * m_shown)));
        static_cast<Scrim*>(m_scrim)->setLevel(m_shown);
        placeSheet();
    };
    m_slide->run(
        AppMotion::fromContext(this, AppMotion::medium), AppMotion::standard(),
        [this, from, target, shown] {
            m_shown = from + (target - from) * m_slide->value();
            shown();
        },
        [this, target, shown] {
            // Set to the exact target rather than the last computed step, so the comparison with 0
            // below holds and the next slide starts from a clean value.
            m_shown = target;
            shown();
            // The closed item's widgets are removed here, after the motion, and hiding the boxes
            // gives the grid its full row again.
            if (target == 0) {
                clearLayout(m_panelBox->layout());
                clearLayout(m_sheetBox->layout());
                m_panelBox->hide();
                m_sheetBox->hide();
                m_scrim->hide();
            }
            // The grid takes the columns of the room it ends with.
            scheduleRebuild();
        });
}

} // namespace zarvo
