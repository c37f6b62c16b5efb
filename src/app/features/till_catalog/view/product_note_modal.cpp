/*
 * Shows one catalogue item in a modal and collects a quantity and a note for its cart line. The
 * coroutine at the end opens the modal around the content widget and resumes when it has closed.
 * The content keeps what was chosen in members (quantity, note text, whether the details are
 * unfolded) and build() makes the widgets from them, so the tree can be thrown away and remade
 * when the window crosses the compact width. Stepper and note field write back into those members
 * as they change. add() hands the values to the caller's callback, waits for it, then closes the
 * modal.
 */
#include "features/till_catalog/view/product_note_modal.h"

#include "core/helpers/money/halalas.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/zarvo_banner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Bounds both the constructor's clamp and the stepper, which keeps the cast of m_quantity to int
// in build() in range.
constexpr int kNoteMaxQuantity = 999;
// Rows listed while folded. An item with 4 fields shows them all and gets no link; one with 5
// shows 4 and a link.
constexpr int kDetailsFolded = 4;
// Compared with a strict less-than: a window 919 wide is compact, one 920 wide is not.
constexpr double kNoteCompactBelow = 920;

QColor outlineOf(const QWidget* w) { return colorScheme(w).outline; }

// A tappable caption with a chevron, for "Show all" / "Show fewer".
class DetailsLink : public KitTapTarget {
public:
    // The open state is fixed for the life of a link. Toggling does not flip the chevron but makes
    // a new link, because buildDetails() rebuilds the whole block.
    DetailsLink(const QString& text, bool open, std::function<void()> onTap, QWidget* parent) : KitTapTarget(parent)
    {
        setOnTap(std::move(onTap));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(4);
        label = new KitLabel(text, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).primary; }, this);
        label->setWeight(600);
        row->addWidget(label);
        row->addWidget(new StrokeIconWidget(open ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), 14,
                                            colorScheme(this).primary, 1.8, this));
        row->addStretch(1);
        setAccessibleName(text);
    }
    // Owned by this widget through Qt's parent link; the content keeps a QPointer to it to report
    // the link's text.
    KitLabel* label = nullptr;
};

} // namespace

// The quantity is clamped before it is stored: 1500 becomes 999 and -2 becomes 0. build() reads
// the members, so it runs last. When there is no parent yet, window() is this widget itself, so
// the first layout is chosen from its own width and resizeEvent() corrects it later if needed.
PosProductNoteContent::PosProductNoteContent(PosItemEntity item, qint64 quantity, QString note, PosProductNoteAdd onAdd,
                                             std::shared_ptr<PictureSource> pictures, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_quantity(std::clamp<qint64>(quantity, 0, kNoteMaxQuantity)),
      m_onAdd(std::move(onAdd)), m_pictures(std::move(pictures)), m_noteText(std::move(note))
{
    setObjectName(QStringLiteral("productNoteModal"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    build();
}

// Measures the window and not the content, so a narrow dialog inside a wide window still gets the
// side-by-side layout.
bool PosProductNoteContent::isCompact() const
{
    const QWidget* host = window();
    return (host ? host->width() : width()) < kNoteCompactBelow;
}

QWidget* PosProductNoteContent::preview()
{
    // Made without a parent; the layout that build() adds it to takes it over.
    auto* panel = new PanelBox(12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowestOr(); },
                               [](const QWidget* w) { return colorScheme(w).outlineVariant; });
    panel->setFixedHeight(180);
    auto* layout = new QVBoxLayout(panel);
    // The 1 pixel margin keeps the picture inside the border. It explains the numbers below: 180
    // less 2 is 178, and the corner radius 12 less 1 is 11.
    layout->setContentsMargins(1, 1, 1, 1);
    auto* thumb = new ImageThumb({.imageUrl = m_item.image.value_or(QString()),
                                  .index = QString::number(m_item.id),
                                  .width = 178,
                                  .height = 178,
                                  .radius = 11,
                                  .source = m_pictures},
                                 panel);
    thumb->setObjectName(QStringLiteral("productPreview"));
    // Lifts any fixed size, so the picture fills the panel, whose width depends on the layout.
    thumb->setMinimumSize(0, 0);
    thumb->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    thumb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(thumb);
    return panel;
}

// Safe to repeat: quantity, note text, unfolded state and a running add live in members and are
// read again here. Scroll position and focus are not kept.
void PosProductNoteContent::build()
{
    // takeAt() hands the layout item to the caller, hence the delete. The widgets go through
    // deleteLater() so that one still handling an event can finish.
    while (QLayoutItem* old = m_root->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            w->deleteLater();
        }
        delete old;
    }
    // The old widgets live on until the event loop deletes them, so these pointers would not be
    // null yet. A null m_notesCaption also tells buildDetails() that the note is not laid out.
    m_alert = nullptr;
    m_details = nullptr;
    m_detailsLink = nullptr;
    m_notesCaption = nullptr;
    const QString language = zarvo::locale(this);
    const bool compact = isCompact();
    // Remembered for resizeEvent(), which rebuilds when the current width no longer agrees with
    // it.
    m_builtCompact = compact;

    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(20, 16, 20, 16);
    m_body->setSpacing(14);

    auto* title = new QWidget(body);
    auto* titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    auto* name = new KitLabel(PosCatalogBloc::displayName(m_item.name, language),
                              compact ? TextRole::titleMedium : TextRole::headlineSmall, {}, title);
    name->setObjectName(QStringLiteral("productName"));
    name->setWeight(500);
    name->setWordWrap(true);
    titleLayout->addWidget(name);
    // A missing description and one that is blank after trimming both end up empty and add no
    // line.
    const QString description =
        m_item.description ? PosCatalogBloc::displayName(*m_item.description, language).trimmed() : QString();
    if (!description.isEmpty()) {
        auto* line = new KitLabel(description, TextRole::bodyMedium, &outlineOf, title);
        line->setWordWrap(true);
        titleLayout->addWidget(line);
    }
    // Keeps name and description at the top when the block is taller than its text, as beside the
    // 180 high picture.
    titleLayout->addStretch(1);
    if (compact) {
        m_body->addWidget(preview());
        m_body->addWidget(title);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        // Equal stretch gives picture and text half of the row each.
        row->addWidget(preview(), 1);
        row->addWidget(title, 1);
        m_body->addLayout(row);
    }

    if (m_item.hasAlert()) {
        // Dereferenced without a test of its own, so this relies on hasAlert() being true only
        // when a title is set.
        const QString heading = PosCatalogBloc::displayName(*m_item.alertTitle, language).trimmed();
        const QString detail =
            m_item.alertDescription ? PosCatalogBloc::displayName(*m_item.alertDescription, language).trimmed() : QString();
        // A title "Allergy" with the detail "Contains nuts" gives two lines; without a detail
        // there is no trailing line break.
        const QString message = detail.isEmpty() ? heading : heading + u'\n' + detail;
        auto* banner = new ZarvoBanner({.message = message, .tone = ZarvoBannerTone::warning, .collapsible = compact}, body);
        banner->setObjectName(QStringLiteral("productAlert"));
        m_alert = banner;
        m_body->addWidget(banner);
    }
    // Runs before the caption is made, so the details are appended here, after the alert. Calling
    // it later in build() would take the other branch of its position choice.
    buildDetails();

    m_notesCaption = new KitLabel(textIn(this, CatalogueTexts::notes()), TextRole::labelMedium, &outlineOf, body);
    m_body->addWidget(m_notesCaption);
    // The initial text comes from m_noteText, so a rebuild gives back what was typed, spaces
    // included. Trimming is applied for the caption and on commit, not to the stored text.
    m_note = AppInput::multiline({.semanticLabel = textIn(this, CatalogueTexts::notes()),
                                  .hint = textIn(this, CatalogueTexts::notes()),
                                  .onChanged =
                                      [this](const QString& text) {
                                          m_noteText = text;
                                          if (m_notesCaption) {
                                              m_notesCaption->setVisible(!text.trimmed().isEmpty());
                                          }
                                      },
                                  .maxLines = 3,
                                  .minLines = 1,
                                  .initialText = m_noteText},
                                 body);
    m_note->setObjectName(QStringLiteral("productNote"));
    // Sets the first state by the same rule as the change handler: a note of spaces counts as
    // empty and leaves the caption hidden.
    m_notesCaption->setVisible(!m_noteText.trimmed().isEmpty());
    m_body->addWidget(m_note);
    m_body->addStretch(1);
    scroll->setWidget(body);
    // The scroll area takes the spare height, so the bar below stays in view however long the
    // item's text is.
    m_root->addWidget(scroll, 1);

    // The bar: stepper at the start, the unit price and "Add to order" at the end.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    m_root->addWidget(line);
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(20, 12, 20, 12);
    barLayout->setSpacing(12);
    // Zero is allowed here but cannot be added: the handler stores the value and refreshAddBar()
    // then disables the button.
    m_stepper = new QuantityStepper({.minValue = 0,
                                     .maxValue = kNoteMaxQuantity,
                                     .value = int(m_quantity),
                                     .onChanged =
                                         [this](int value) {
                                             m_quantity = value;
                                             m_stepper->setValue(value);
                                             refreshAddBar();
                                         },
                                     .showKeyboard = true,
                                     .size = QtyStepperSize::sm,
                                     .trashAtOne = true},
                                    bar);
    m_stepper->setObjectName(QStringLiteral("productQuantity"));
    barLayout->addWidget(m_stepper);
    barLayout->addStretch(1);
    // The price of one unit; it does not follow the stepper.
    barLayout->addWidget(sarPriceView(Halalas::fromRiyals(m_item.price), TextRole::titleMedium, 700,
                                   [](const QWidget* w) { return colorScheme(w).primary; }, bar));
    m_add = new AppActionButton({.label = textIn(this, CatalogueTexts::addToOrder()), .onTap = [this] { add(); }}, bar);
    m_add->setObjectName(QStringLiteral("productAdd"));
    barLayout->addWidget(m_add);
    m_root->addWidget(bar);
    // Needs m_add, which it uses unchecked. After a rebuild during a running add it also puts the
    // disabled, loading state back on the new button.
    refreshAddBar();
}

// Called from build() and again from toggleDetails(), so it finds its own place in m_body. Without
// extra fields it adds nothing and m_detailsShown stays 0.
void PosProductNoteContent::buildDetails()
{
    if (m_item.extraFields.empty()) {
        return;
    }
    const QString language = zarvo::locale(this);
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("productDetails"));
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new KitLabel(textIn(this, CatalogueTexts::details()), TextRole::labelMedium, &outlineOf, details));
    const int total = int(m_item.extraFields.size());
    // With 6 fields this is 4 while folded and 6 once unfolded; with 3 it is 3 in either state.
    const int shown = total > kDetailsFolded && !m_showAllDetails ? kDetailsFolded : total;
    m_detailsShown = shown;
    for (int i = 0; i < shown; ++i) {
        const ItemExtraField& field = m_item.extraFields[size_t(i)];
        AppLabeledValue::Args args{.label = field.labelFor(language),
                                   .value = field.value,
                                   .horizontal = true,
                                   .labelMaxLines = 2,
                                   .valueMaxLines = 4};
        // Latin text and numbers read left to right in Arabic too.
        if (!ItemExtraField::isRightToLeft(field.value)) {
            args.valueTextDirection = Qt::LeftToRight;
        }
        layout->addWidget(new AppLabeledValue(std::move(args), details));
    }
    // Tested on the total, not on the rows shown, so the link stays after unfolding and the list
    // can be folded again. The caption is given the full count, 6 in that example, not the 2
    // hidden rows.
    if (total > kDetailsFolded) {
        const QString text = m_showAllDetails ? textIn(this, CatalogueTexts::showFewer())
                                              : textIn(this, CatalogueTexts::showAll(total));
        auto* link = new DetailsLink(text, m_showAllDetails, [this] { toggleDetails(); }, details);
        link->setObjectName(QStringLiteral("detailsLink"));
        m_detailsLink = link->label;
        layout->addWidget(link);
    }
    m_details = details;
    // After the title block and the alert, before the note.
    const int at = m_notesCaption ? m_body->indexOf(m_notesCaption) : m_body->count();
    m_body->insertWidget(at, details);
}

void PosProductNoteContent::toggleDetails()
{
    m_showAllDetails = !m_showAllDetails;
    if (m_details) {
        m_body->removeWidget(m_details);
        // The tap that leads here comes from the link inside this block, so deleting it at once
        // would destroy the link while its handler still runs.
        m_details->deleteLater();
        m_details = nullptr;
        m_detailsLink = nullptr;
    }
    buildDetails();
}

QString PosProductNoteContent::detailsLinkText() const { return m_detailsLink ? m_detailsLink->text() : QString(); }

// isHidden() reports the explicit hide, so the answer holds even before the modal is on screen,
// when isVisible() would be false.
bool PosProductNoteContent::showsNotesCaption() const { return m_notesCaption && !m_notesCaption->isHidden(); }

QString PosProductNoteContent::alertText() const
{
    const auto* banner = qobject_cast<const ZarvoBanner*>(m_alert.data());
    return banner && banner->messageLabel() ? banner->messageLabel()->text() : QString();
}

void PosProductNoteContent::refreshAddBar()
{
    m_add->setButtonEnabled(m_quantity > 0 && !m_adding);
    m_add->setLoading(m_adding);
}

void PosProductNoteContent::add()
{
    // The button is disabled in both cases, but add() is public and can be called directly, so the
    // test is repeated here.
    if (m_quantity <= 0 || m_adding) {
        return;
    }
    // Set before the coroutine starts, so a second call made while the first is waiting returns
    // above.
    m_adding = true;
    refreshAddBar();
    const QString note = m_noteText.trimmed();
    // The lambda captures nothing and takes everything as parameters. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    fireAndForget([](PosProductNoteContent* self, PosProductNoteAdd onAdd, qint64 quantity, QString note) -> QCoro::Task<void> {
        // The lines after the wait use self, so the wait is tied to it through guardedBy().
        co_await guardedBy(self, onAdd(quantity, note));
        self->m_adding = false;
        self->refreshAddBar();
        // The true becomes the bool result of the modal opened below; that result is not passed on
        // to its caller.
        AppModal::close(self, true);
    }(this, m_onAdd, m_quantity, note));
}

void PosProductNoteContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Going from 900 to 940 rebuilds, going from 940 to 1000 does not. The rebuild is queued
    // because replacing the layout inside its own resize event would pull widgets from under it;
    // with this as context, the call is dropped if the widget is destroyed first.
    if (isCompact() != m_builtCompact) {
        // The layout follows the window across 920; what was typed stays.
        QMetaObject::invokeMethod(this, [this] { build(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<void> PosProductNoteModal(QWidget* context, qint64 quantity, PosItemEntity item, QString note,
                                      PosProductNoteAdd onAdd, std::shared_ptr<PictureSource> pictures)
{
    // Must be read before item is moved into the content on the next statement.
    const QString title = PosCatalogBloc::displayName(item.name, zarvo::locale(context));
    auto* content = new PosProductNoteContent(std::move(item), quantity, std::move(note), std::move(onAdd),
                                              std::move(pictures));
    AdaptiveModalOptions options;
    options.title = title;
    options.headerDivider = true;
    options.showDragHandle = false;
    options.barrierDismissible = false;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 560;
    const QWidget* window = context ? context->window() : nullptr;
    // A separate threshold from the content's 920: in a window 700 wide the modal is expanded
    // while its content is laid out compact. Without a window it counts as wide.
    options.expanded = !window || window->width() >= 600;
    co_await AppModal::adaptive<bool>(context, content, std::move(options));
}

} // namespace zarvo
