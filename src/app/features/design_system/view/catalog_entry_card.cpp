/*
 * Lays out one catalogue entry as a card: name and tags, description, rows that copy code, a live
 * preview and a foldable list of variants. CatalogEntryCard takes the entry and hands its strings
 * to CatalogCopyRow and its preview functions to CatalogPreviewStage, for the entry itself and
 * again for each variant when the list is unfolded. The stage calls its function anew whenever the
 * Dark or RTL switch changes. Two event filters, each owned by the label it watches, keep ink and
 * alignment in step with the theme and layout direction around that label.
 */
#include "features/design_system/view/catalog_entry_card.h"

#include "core/helpers/outside_text.h"
#include "ui/widgets/kit_label.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_fonts.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/widgets/app_flash.h"

#include <QClipboard>
#include <functional>
#include <QEvent>
#include <QPainter>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Catalogue texts are shown as they stand: code words, brackets and markup
// in a description or a query are never rich text.
QLabel* plainLabel(const QString& text, QWidget* parent, bool selectable = false)
{
    auto* label = new QLabel(parent);
    // QLabel's default format guesses from the content, so a text holding tags could otherwise be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    keepRoomForInk(label);
    if (selectable) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return label;
}

QFont monospace(double pointScale = 1.0)
{
    QFont font = AppFonts::scaled(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointScale);
    return font;
}

// A label's ink, taken from the theme around it whenever it is shown or
// moved: a label made before its card joins a page would otherwise keep the
// light theme's colour on a dark page. Made readable on the theme's grounds.
class InkFollower final : public QObject {
public:
    // The label is the parent, so the follower lives as long as the label and needs no owner
    // elsewhere. The ink is kept as a function, not a colour, because its answer changes with the
    // theme the label sits in.
    InkFollower(QWidget* label, std::function<QColor(const QWidget*)> ink) : QObject(label), m_ink(std::move(ink))
    {
        label->installEventFilter(this);
        // Gives the label a colour at once, before any event arrives; the filter corrects it when
        // the label is moved or shown.
        apply(label);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
        case QEvent::StyleChange:
            // The cast holds because the filter is installed only on the widget given to the
            // constructor.
            apply(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        // The event is only observed; returning true would keep it from the label itself.
        return false;
    }

private:
    void apply(QWidget* widget) const
    {
        const QColor color = readableInk(widget, m_ink(widget));
        // Leaves early when the ink is already right, which spares a palette change on each show.
        // Only WindowText is compared, as both roles are written together below.
        if (widget->palette().color(QPalette::WindowText) == color) {
            return;
        }
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color);
        // Labels draw their text with WindowText and buttons with ButtonText, so setting both lets
        // the follower serve either kind of widget.
        palette.setColor(QPalette::ButtonText, color);
        widget->setPalette(palette);
    }

    std::function<QColor(const QWidget*)> m_ink;
};

void colour(QWidget* widget, std::function<QColor(const QWidget*)> ink) { new InkFollower(widget, std::move(ink)); }

} // namespace

namespace {

// Keeps a label's text at the start edge of its layout direction, whatever script the text is in,
// and works it out again when that direction changes. Like InkFollower, it is owned by its label.
class StartAligner final : public QObject {
public:
    explicit StartAligner(QLabel* label) : QObject(label)
    {
        label->installEventFilter(this);
        apply(label);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange) {
            apply(static_cast<QLabel*>(watched));
        }
        return false;
    }

private:
    static void apply(QLabel* label)
    {
        // Only the vertical part is carried over; the horizontal part is derived afresh from
        // AlignLeading, so repeated calls do not build on an earlier flip. In a right-to-left
        // label, visualAlignment turns AlignLeading into AlignRight and adds AlignAbsolute, which
        // stops QLabel from mirroring it again by the text's direction.
        const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
        // Resolved against the widget's direction, not the text's.
        label->setAlignment(QStyle::visualAlignment(label->layoutDirection(), Qt::AlignLeading) | vertical);
    }
};

} // namespace

void alignToStart(QLabel* label) { new StartAligner(label); }

// Joins title and count with `gap` spaces: left to right, "Buttons", 3 and a gap of 2 give
// "Buttons", two spaces, then "3". For right to left, the leading U+200F mark makes the line's
// base direction right-to-left even if the title starts with Latin letters, so the count lands to
// the left of the title.
QString titleWithCount(Qt::LayoutDirection direction, const QString& title, int count, int gap)
{
    const QString space(gap, u' ');
    if (direction == Qt::RightToLeft) {
        return QChar(0x200F) + isolated(title) + space + QString::number(count);
    }
    return title + space + QString::number(count);
}

// `shown` is what the row displays and `payload` what the button copies; they may differ, as in
// the import row, which shows a path but copies the whole statement. `label` has been moved from
// by the time the body runs, so the body reads m_label.
CatalogCopyRow::CatalogCopyRow(QString label, QString shown, QString payload, QWidget* parent)
    : QFrame(parent), m_label(std::move(label)), m_payload(std::move(payload))
{
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    auto* column = new QVBoxLayout;
    auto* name = plainLabel(m_label, this);
    QFont nameFont = textTheme(this).labelSmall().font();
    nameFont.setBold(true);
    name->setFont(nameFont);
    colour(name, [](const QWidget* w) { return colorScheme(w).primary; });
    column->addWidget(name);
    auto* value = plainLabel(shown, this, /*selectable*/ true);
    value->setFont(monospace(0.9));
    column->addWidget(value);
    // The text column takes all spare width, so long code wraps there while the button keeps its
    // own size.
    row->addLayout(column, 1);
    m_copy = new QToolButton(this);
    m_copy->setText(bilingualText(this, "Copy", "نسخ"));
    m_copy->setToolTip(m_copy->text());
    // A card holds several rows with the same button word, so the accessible name adds the row's
    // label, as in "Copy import".
    m_copy->setAccessibleName(bilingualText(this, "Copy ", "نسخ ") + m_label);
    connect(m_copy, &QToolButton::clicked, this, &CatalogCopyRow::copy);
    row->addWidget(m_copy, 0, Qt::AlignTop);
}

void CatalogCopyRow::copy()
{
    QGuiApplication::clipboard()->setText(m_payload);
    // The row may have scrolled away or its page closed meanwhile.
    if (!isVisible()) {
        return;
    }
    AppFlash::show(this, AppFlashStatus::success, bilingualText(this, "Copied ", "تم نسخ ") + m_label);
}

namespace {

// The stage's ground: the low surface container, every odd 8 × 8 square
// overlaid with the on-surface colour at 4 %.
class ChequerArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter painter(this);
        // Falls back to the plain surface when the scheme has no low container colour.
        painter.fillRect(rect(), scheme.surfaceContainerLow.isValid() ? scheme.surfaceContainerLow : scheme.surface);
        QColor square = scheme.onSurface;
        square.setAlphaF(0.04);
        for (int row = 0; row * 8 < height(); ++row) {
            for (int column = 0; column * 8 < width(); ++column) {
                // Row 0, column 1 sums to 1 and is painted at x 8, y 0; row 1, column 1 sums to 2
                // and keeps the ground. Squares that overhang the right or bottom edge are clipped
                // by the widget.
                if ((row + column) % 2 == 1) {
                    painter.fillRect(column * 8, row * 8, 8, 8, square);
                }
            }
        }
    }
    // The colours are read only while painting, so any change of state, such as a new palette,
    // asks for a repaint.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        update();
    }
};

QToolButton* miniToggle(const QString& word, QWidget* parent)
{
    auto* toggle = new QToolButton(parent);
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setText(word);
    toggle->setAccessibleName(word);
    return toggle;
}

} // namespace

CatalogPreviewStage::CatalogPreviewStage(CatalogPreview preview, QWidget* parent)
    : QFrame(parent), m_preview(std::move(preview))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    auto* word = new QLabel(this);
    word->setTextFormat(Qt::PlainText);
    word->setText(bilingualText(this, "PREVIEW", "معاينة"));
    word->setFont(textTheme(this).labelSmall().font());
    colour(word, [](const QWidget* w) { return colorScheme(w).outline; });
    header->addWidget(word);
    header->addStretch(1);
    m_dark = miniToggle(bilingualText(this, "Dark", "داكن"), this);
    m_rtl = miniToggle(bilingualText(this, "RTL", "من اليمين"), this);
    header->addWidget(m_dark);
    header->addWidget(m_rtl);
    column->addLayout(header);
    connect(m_dark, &QToolButton::toggled, this, &CatalogPreviewStage::rebuild);
    connect(m_rtl, &QToolButton::toggled, this, &CatalogPreviewStage::rebuild);
    // Comes last because rebuild reads both switches and appends the area under the header. Both
    // start unchecked, so the first preview is left to right and without the dark theme.
    rebuild();
}

void CatalogPreviewStage::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::PaletteChange) {
        // The cached dark theme was built for the former language and palette. Dropping it makes
        // the next rebuild with Dark on build a new one.
        m_darkTheme.reset();
    }
}

// Replaces the whole preview area. The order matters: theme and direction are set on the new area
// before the preview function runs, so widgets that look them up while being built find the right
// ones. The switches sit in the header, outside the area, so deleting it does not destroy the
// sender of the signal that led here.
void CatalogPreviewStage::rebuild()
{
    // A new area each time: the preview is built anew, and a dark theme or a
    // direction never outlives the switch that asked for it.
    delete m_area;
    // The old preview was a child of the deleted area, so this pointer would dangle; it also stays
    // null if the function returns nothing.
    m_built = nullptr;
    m_area = new ChequerArea(this);
    auto* inside = new QVBoxLayout(m_area);
    inside->setContentsMargins(16, 16, 16, 16);
    if (m_dark->isChecked()) {
        // Built on the first use of Dark and then kept, so flipping RTL or turning Dark off and on
        // reuses it.
        if (!m_darkTheme) {
            m_darkTheme = DynamicTheme::build(this, QLocale(zarvo::locale(this)), /*dark*/ true, std::nullopt,
                                              /*applyTenantColors*/ false);
        }
        ThemeScope::install(m_area, m_darkTheme);
    }
    // Left to right is set outright, not inherited, so an unchecked RTL switch means the same on
    // an Arabic page as on an English one.
    m_area->setLayoutDirection(m_rtl->isChecked() ? Qt::RightToLeft : Qt::LeftToRight);
    // The function has to be set; the card creates a stage only for an entry or variant that has
    // one.
    m_built = m_preview(m_area);
    if (m_built) {
        inside->addWidget(m_built, 0, Qt::AlignLeading | Qt::AlignVCenter);
    }
    // The layout dropped the old area when it was deleted, so the new one takes its place below
    // the header.
    layout()->addWidget(m_area);
}

CatalogEntryCard::CatalogEntryCard(CatalogEntry entry, QWidget* parent) : QFrame(parent), m_entry(std::move(entry))
{
    setFrameShape(QFrame::StyledPanel);
    // Named by its code name, which stays as typed in both languages.
    setAccessibleName(bilingualText(this, "%1", "المدخل %1").arg(m_entry.name));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* name = plainLabel(m_entry.name, this, /*selectable*/ true);
    QFont nameFont = monospace(1.05);
    nameFont.setBold(true);
    name->setFont(nameFont);
    alignToStart(name);
    head->addWidget(name);
    // Each tag's words and its ink.
    std::vector<std::function<QColor(const QWidget*)>> inks;
    // Each branch appends to m_tags and inks together, because the loop below pairs them by index.
    // A deprecated entry with 3 variants gets "DEPRECATED" and "3 variants", each with its own
    // ink.
    if (m_entry.isDeprecated()) {
        m_tags.append(bilingualText(this, "DEPRECATED", "مهجور"));
        inks.emplace_back([](const QWidget* w) { return colors(w).tones.warning.foreground; });
    }
    if (m_entry.isApiOnly()) {
        m_tags.append(bilingualText(this, "API only", "واجهة برمجية فقط"));
        inks.emplace_back([](const QWidget* w) { return colorScheme(w).outline; });
    }
    if (!m_entry.variants.empty()) {
        m_tags.append(bilingualText(this, "%1 variants", "%1 صيغ").arg(m_entry.variants.size()));
        inks.emplace_back([](const QWidget* w) { return colors(w).tones.info.foreground; });
    }
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        auto* label = plainLabel(m_tags[i], this);
        // plainLabel turns wrapping on; a tag has to stay on one line beside the name.
        label->setWordWrap(false);
        label->setFont(textTheme(this).labelSmall().font());
        colour(label, inks[std::size_t(i)]);
        head->addWidget(label);
    }
    head->addStretch(1);
    column->addLayout(head);

    auto* description = plainLabel(m_entry.shownDescription(isAr(this)), this);
    alignToStart(description);
    column->addWidget(description);
    column->addWidget(
        new CatalogCopyRow(bilingualText(this, "import", "التضمين"), m_entry.path, m_entry.importStatement(), this));
    column->addWidget(new CatalogCopyRow(bilingualText(this, "usage", "الاستخدام"), m_entry.code, m_entry.code, this));
    if (m_entry.preview) {
        column->addWidget(new CatalogPreviewStage(m_entry.preview, this));
    }

    if (!m_entry.variants.empty()) {
        m_variantsToggle = new QToolButton(this);
        m_variantsToggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(m_variantsToggle, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
        column->addWidget(m_variantsToggle);
        // Built on first unfolding: a folded list costs nothing, previews included.
        m_variants = new QWidget(this);
        auto* rows = new QVBoxLayout(m_variants);
        rows->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_variants);
        // Run only after the toggle and the container exist, as it uses both: it hides the list
        // and gives the toggle its first text.
        setExpanded(false);
    }
}

// The search covers all descendants, so the result grows when the variants are first unfolded: an
// entry with 2 variants has 2 rows before and 4 after.
QList<CatalogCopyRow*> CatalogEntryCard::copyRows() const
{
    return findChildren<CatalogCopyRow*>();
}

// Holds the entry's own stage, if it has a preview, plus those of the variants once they have been
// built.
QList<CatalogPreviewStage*> CatalogEntryCard::stages() const
{
    return findChildren<CatalogPreviewStage*>();
}

// Valid only for an entry with variants, since the constructor creates the toggle and the
// container for no other. Folding merely hides the container, so the rows and the state of their
// Dark and RTL switches are still there at the next unfolding.
void CatalogEntryCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    if (expanded && m_variants->layout()->isEmpty()) {
        for (const CatalogVariant& variant : m_entry.variants) {
            m_variants->layout()->addWidget(new CatalogCopyRow(variant.label, variant.code, variant.code, m_variants));
            // A variant without a preview gets its copy row alone.
            if (variant.preview) {
                m_variants->layout()->addWidget(new CatalogPreviewStage(variant.preview, m_variants));
            }
        }
    }
    m_variants->setVisible(expanded);
    m_variantsToggle->setText(expanded ? bilingualText(this, "Hide variants", "إخفاء الصيغ")
                                       : bilingualText(this, "Show %1 variants", "عرض الصيغ (%1)").arg(m_entry.variants.size()));
    // Follows the text on every change, so a screen reader announces the action the next press
    // will take.
    m_variantsToggle->setAccessibleName(m_variantsToggle->text());
}

} // namespace zarvo
