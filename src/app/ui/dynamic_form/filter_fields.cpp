/*
 * Draws and runs the controls of a filter form: a text box, a date or date range field and a
 * select, with the bordered shell, chips and option list they share. The option list knows nothing
 * of filter values: its owner hands it finished rows and gets row numbers back through callbacks.
 * The text and date fields keep what the user entered and then report it, while the select reports
 * through onChanged and shows the new choice once setValue brings it back. Calling setValue on
 * these three fields redraws them without reporting. Wording, fonts and colours are read again
 * whenever watchScopes fires.
 */
#include "ui/dynamic_form/filter_fields.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/modal_host.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStackedLayout>

namespace zarvo {

namespace {

// Present on the footer row alone: true for a footer that acts on a tap, false for the loading
// one. Its mere presence makes a row a footer, so test isValid() for that and toBool() for whether
// it can be tapped.
constexpr int kFooterRole = Qt::UserRole + 1;

// A wall calendar on the kit's 24 grid: the page, its header line and two rings.
StrokeIcon calendarGlyph()
{
    QPainterPath page;
    page.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    QPainterPath header;
    header.moveTo(4, 10);
    header.lineTo(20, 10);
    QPainterPath rings;
    rings.moveTo(8.5, 3.5);
    rings.lineTo(8.5, 7);
    rings.moveTo(15.5, 3.5);
    rings.lineTo(15.5, 7);
    StrokeIcon icon;
    icon.name = QStringLiteral("calendar");
    // Each part becomes a stroke of its own in the icon, the page outline first and the rings
    // last.
    for (const QPainterPath& path : {page, header, rings}) {
        StrokePath stroke;
        stroke.path = path;
        icon.paths.append(stroke);
    }
    return icon;
}
// The delegate paints from these roles rather than from the display text, which joins caption and
// second line for measuring.
constexpr int kSelectedRole = Qt::UserRole + 2;
constexpr int kCaptionRole = Qt::UserRole + 3;
constexpr int kSecondRole = Qt::UserRole + 4;

// The option rows: for multiple choice an 18 check box before the caption,
// for single choice a 16 tick at the end of a selected row; a disabled row
// at 45 % opacity; the footer row a centred link.
class FilterOptionDelegate : public QStyledItemDelegate {
public:
    FilterOptionDelegate(bool multiple, QObject* parent) : QStyledItemDelegate(parent), m_multiple(multiple) {}

    // Paints the whole row without calling the base class, so the check state set on the items is
    // never drawn a second time. The text rectangle starts 12 in from both sides and is narrowed
    // by whichever mark is drawn; the caption is then elided to what is left.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        //  12 [☐ 18] 10 caption / second line ............ [✓ 16] 12
        const QWidget* w = option.widget;
        const ColorScheme scheme = colorScheme(w);
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        const QRectF row = QRectF(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!enabled) {
            painter->setOpacity(0.45);
        }
        // A disabled row gets no hover tint, which matches the click handler ignoring it.
        if (enabled && (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))) {
            painter->fillRect(row, withAlpha(scheme.onSurface, 0.06));
        }
        // showRows stores a heavier font on selected rows; the others fall back to the view's
        // font.
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : option.font;
        // Presence is tested, not truth: the loading footer stores false and must still be painted
        // as a footer, in the muted colour.
        if (index.data(kFooterRole).isValid()) {
            painter->setFont(textTheme(w).labelMedium().withWeight(700).font());
            painter->setPen(index.data(kFooterRole).toBool() ? scheme.primary : scheme.onSurfaceVariantOr());
            painter->drawText(row, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
            // The early return needs its own restore to balance the save above.
            painter->restore();
            return;
        }
        const bool selected = index.data(kSelectedRole).toBool();
        QRectF text = row.adjusted(12, 0, -12, 0);
        // Start and end are reading directions: in a right-to-left row the start square sits at
        // the right edge. Both helpers centre the square vertically in the row.
        const auto atStart = [&](double size) {
            const double x = rtl ? text.right() - size : text.left();
            return QRectF(x, row.center().y() - size / 2, size, size);
        };
        const auto atEnd = [&](double size) {
            const double x = rtl ? text.left() : text.right() - size;
            return QRectF(x, row.center().y() - size / 2, size, size);
        };
        if (m_multiple) {
            // The 18 square is inset by 1 on each side, so the 1.5 wide outline stays inside the
            // space kept for it.
            const QRectF box = atStart(18).adjusted(1, 1, -1, -1);
            const QPainterPath shape = AppRadius::all(4).path(box);
            if (selected) {
                painter->fillPath(shape, scheme.primary);
                paintTick(*painter, box.adjusted(3, 3, -3, -3), scheme.onPrimary, 2);
            } else {
                painter->setPen(QPen(scheme.outline, 1.5));
                painter->drawPath(shape);
            }
            // 28 is the 18 box plus a gap of 10. In a left-to-right row 300 wide the text runs
            // from 12 to 288, the box takes 12 to 30 and the caption starts at 40.
            text = rtl ? text.adjusted(0, 0, -28, 0) : text.adjusted(28, 0, 0, 0);
        } else if (selected) {
            paintTick(*painter, atEnd(16), scheme.primary, 2);
            // 24 is the 16 tick plus a gap of 8: in the same 300 wide row the tick takes 272 to
            // 288 and the caption ends at 264. An unselected row keeps the full width.
            text = rtl ? text.adjusted(24, 0, 0, 0) : text.adjusted(0, 0, -24, 0);
        }
        const QString caption = index.data(kCaptionRole).toString();
        const QString second = index.data(kSecondRole).toString();
        const int align = startAlignment(rtl) | Qt::AlignVCenter;
        painter->setFont(font);
        painter->setPen(scheme.onSurface);
        const QFontMetricsF metrics(font);
        if (second.isEmpty()) {
            painter->drawText(text, align, metrics.elidedText(caption, Qt::ElideRight, text.width()));
        } else {
            const QRectF top(text.left(), text.top(), text.width(), text.height() / 2);
            const QRectF bottom(text.left(), text.center().y(), text.width(), text.height() / 2);
            // The vertical flag is swapped, not added: the caption sits at the bottom of the upper
            // half and the second line at the top of the lower half, so the two meet at the middle
            // of the row.
            painter->drawText(top, (align & ~Qt::AlignVCenter) | Qt::AlignBottom,
                              metrics.elidedText(caption, Qt::ElideRight, text.width()));
            QFont small = textTheme(w).labelSmall().font();
            painter->setFont(small);
            painter->setPen(scheme.onSurfaceVariantOr());
            painter->drawText(bottom, (align & ~Qt::AlignVCenter) | Qt::AlignTop,
                              QFontMetricsF(small).elidedText(second, Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class measures the display text, which holds a line break when there is a
        // second line, so such rows come out taller. The 36 is a floor for the short ones.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 36));
        // Rows take the list's width and their captions ellipsise: a long
        // caption never scrolls the list sideways.
        size.setWidth(0);
        return size;
    }

    // A tick drawn in `box` (a short stroke down, a long one up).
    static void paintTick(QPainter& painter, const QRectF& box, const QColor& color, double stroke)
    {
        // The points are fractions of the box, so one shape serves both the small tick inside the
        // check box and the 16 one at the row's end.
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.12, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.80);
        tick.lineTo(box.left() + box.width() * 0.88, box.top() + box.height() * 0.22);
        painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }

private:
    bool m_multiple;
};

} // namespace

// Gives single and multiple values one form: null becomes an empty list, an array its elements,
// and anything else a list of one. The value "a" and the value ["a"] therefore compare as the same
// selection.
std::vector<Json> selectionList(const FilterValue& value)
{
    if (value.is_null()) {
        return {};
    }
    if (value.is_array()) {
        return std::vector<Json>(value.begin(), value.end());
    }
    return {value};
}

// The JSON text keeps types apart: the number 1 gives 1, while the string gives "1" with its
// quotes.
QString valueKey(const Json& value) { return QString::fromStdString(value.dump()); }

// The direction of a text whose letters all run one way, or none when it mixes both or has no such
// letters. Digits, spaces and punctuation do not count, so "A-12" is left to right and "12" has no
// direction of its own.
std::optional<Qt::LayoutDirection> ownDirectionOf(const QString& text)
{
    bool rtl = false;
    bool ltr = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
            rtl = true;
            break;
        case QChar::DirL:
            ltr = true;
            break;
        default:
            break;
        }
    }
    if (rtl && !ltr) {
        return Qt::RightToLeft;
    }
    if (ltr && !rtl) {
        return Qt::LeftToRight;
    }
    return std::nullopt;
}

// ---- shell, label, chip ---------------------------------------------------------

FilterFieldShell::FilterFieldShell(QWidget* content, std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : QFrame(parent), m_onTap(std::move(onTap))
{
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    setDirectionalMargins(row, 10, 4, 6, 4);
    row->addWidget(content, 1);
    if (trailing) {
        row->addWidget(trailing);
    }
}

void FilterFieldShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 wide border on whole pixels and keeps it inside the widget.
    const QPainterPath path = AppRadius::all(8).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(path, colorScheme(this).surfaceContainerLowestOr());
    painter.setPen(QPen(hasFocus() ? colorScheme(this).primary : colorScheme(this).outlineVariant, 1));
    painter.drawPath(path);
}

void FilterFieldShell::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the field before release does not count as a tap. The tap
    // handler may be empty.
    if (rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
    }
    QFrame::mouseReleaseEvent(event);
}

FilterFieldLabel::FilterFieldLabel(const QString& caption, QWidget* parent) : QLabel(parent)
{
    // Captions are shown literally: anything in them that looks like markup stays text.
    setTextFormat(Qt::PlainText);
    setText(caption);
    setContentsMargins(0, 0, 0, 6);
    keepRoomForInk(this);
    // The font comes from the theme, so it is fetched again on each scope change instead of being
    // fixed here.
    watchScopes(this, [this](int) { setFont(textTheme(this).labelLarge().font()); });
}

FilterValueChip::FilterValueChip(const QString& caption, std::function<void()> onRemove, QWidget* parent)
    : QFrame(parent),
      m_remove(new KitGlyphButton(AppGlyphs::close(), 14, 22,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this))
{
    auto* row = new QHBoxLayout(this);
    setDirectionalMargins(row, 8, 2, 4, 2);
    row->setSpacing(4);
    // At most 160 wide, less in a narrow field: the caption ellipsises at
    // its reading end rather than widen the field.
    auto* label = new KitLabel(caption, TextRole::bodyMedium,
                               [](const QWidget* w) { return colorScheme(w).onSecondaryContainer; }, this);
    label->setElided(true);
    label->setMaximumWidth(160);
    // A caption in one script keeps its own direction even in a form that runs the other way,
    // which also decides the end it is elided at. A mixed or purely numeric caption inherits the
    // form's direction.
    if (const auto direction = ownDirectionOf(caption)) {
        label->setLayoutDirection(*direction);
    }
    // The caption is part of the name, so a screen reader can tell the remove buttons of several
    // chips apart.
    m_remove->setAccessibleName(bilingualText(this, "Remove", "إزالة") + u' ' + caption);
    m_remove->setToolTip(m_remove->accessibleName());
    // onRemove has to be callable; unlike the shell's tap handler it is called without a test.
    m_remove->setOnTap([onRemove] { onRemove(); });
    row->addWidget(label);
    row->addWidget(m_remove);
}

void FilterValueChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AppRadius::all(AppRadius::pill).path(QRectF(rect())), colorScheme(this).secondaryContainerOr());
}

// ---- the panel --------------------------------------------------------------------

FilterOptionsPanel::FilterOptionsPanel(bool withSearch, bool multiple, QWidget* parent)
    : QFrame(parent), m_list(new QListWidget(this)), m_message(new QLabel(this)),
      m_retry(new AppTextLink({.label = bilingualText(parent, "Re-try", "إعادة المحاولة"),
                               .onTap = [this] {
                                   // Looked up at tap time, because the owner assigns the panel's
                                   // callbacks after construction, as makePanel does with onRow.
                                   if (onRetry) {
                                       onRetry();
                                   }
                               },
                               .leadingIcon = TableGlyphs::refresh(),
                               .size = AppTextLinkSize::medium},
                              this)),
      m_messagePage(new QWidget(this)), m_stack(new QStackedLayout),
      m_multiple(multiple)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withSearch) {
        m_search = new AppSearchBar({{}, {}, {}, std::chrono::milliseconds(0), false, 40, false}, this);
        auto* searchRow = new QVBoxLayout;
        searchRow->setContentsMargins(8, 8, 8, 4);
        searchRow->addWidget(m_search);
        column->addLayout(searchRow);
    }
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    auto* messageColumn = new QVBoxLayout(m_messagePage);
    messageColumn->setContentsMargins(16, 16, 16, 16);
    messageColumn->addWidget(m_message);
    messageColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_list->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(m_list);
    // Goes with the delegate's zero width hint: rows are elided to fit, so there is nothing to
    // scroll to sideways.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setItemDelegate(new FilterOptionDelegate(multiple, m_list));
    m_list->setMouseTracking(true);
    // A tappable footer goes to onFooter and never reaches onRow. The number given to onRow is the
    // position in the list, including any leading row the owner added, so the owner has to
    // translate it.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (item->data(kFooterRole).toBool()) {
            if (onFooter) {
                onFooter();
            }
            return;
        }
        if ((item->flags() & Qt::ItemIsEnabled) && onRow) {
            onRow(row);
        }
    });
    // The first page added becomes the current one, so a new panel counts as showing a message,
    // with empty text, until showRows is called.
    m_stack->addWidget(m_messagePage);
    m_stack->addWidget(m_list);
    column->addLayout(m_stack, 1);
    setAutoFillBackground(false);
    reword();
    // Also runs when the panel is placed in a window.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            reword();
        }
    });
}

namespace {

// The wording for the footer kinds; none gives an empty string, and both callers rule it out
// beforehand.
QString footerText(const QWidget* context, FilterOptionsPanel::Footer footer)
{
    switch (footer) {
    case FilterOptionsPanel::Footer::loadingMore:
        return QStringLiteral("…");
    case FilterOptionsPanel::Footer::retry:
        return bilingualText(context, "Re-try", "إعادة المحاولة");
    case FilterOptionsPanel::Footer::loadMore:
        return bilingualText(context, "Load more", "تحميل المزيد");
    case FilterOptionsPanel::Footer::none:
        break;
    }
    return {};
}

} // namespace

// Changes the texts in place rather than rebuilding the rows, so a change of language leaves the
// rows and the scroll position alone. Row captions come from the owner, who has to supply them
// again.
void FilterOptionsPanel::reword()
{
    m_retry->setLabel(bilingualText(this, "Re-try", "إعادة المحاولة"));
    if (m_search) {
        const QString hint = bilingualText(this, "Search…", "بحث…");
        m_search->setWords(hint, hint);
    }
    // The footer is the last item whenever m_footer is not none; showRows keeps the two in step.
    if (m_footer != Footer::none && m_list->count() > 0) {
        m_list->item(m_list->count() - 1)->setText(footerText(this, m_footer));
    }
}

// Empty while the list is showing, even though the label still holds its last text.
QString FilterOptionsPanel::message() const { return m_stack->currentWidget() == m_messagePage ? m_message->text() : QString(); }

bool FilterOptionsPanel::showsList() const { return m_stack->currentWidget() == m_list; }

// Replaces all rows and brings the list to the front, whatever message was showing. The rows keep
// the caller's order and the footer, if there is one, comes after them.
void FilterOptionsPanel::showRows(const QList<Row>& rows, Footer footer, bool refreshing)
{
    // Keep the scroll position across a rebuild of the same rows.
    const int scrolled = m_list->verticalScrollBar()->value();
    // Silences the list widget's own signals while the rows are swapped. Its model is a separate
    // object and still tells the view about the changes.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Row& row : rows) {
        // The joined text is there to be measured by the size hint; the delegate paints the two
        // lines from their own roles.
        auto* item = new QListWidgetItem(row.second.isEmpty() ? row.caption : row.caption + u'\n' + row.second);
        item->setData(kCaptionRole, row.caption);
        item->setData(kSecondRole, row.second);
        item->setData(kSelectedRole, row.selected);
        // Assistive technology reads the chosen rows as checked (the
        // delegate draws the marks itself).
        item->setData(Qt::CheckStateRole, row.selected ? Qt::Checked : Qt::Unchecked);
        if (row.selected) {
            QFont font = item->font();
            font.setWeight(QFont::DemiBold);
            item->setFont(font);
        }
        if (!row.enabled) {
            // This one flag dims the row, removes its hover tint and stops its clicks.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
        m_list->addItem(item);
    }
    m_footer = footer;
    if (footer != Footer::none) {
        auto* item = new QListWidgetItem(footerText(this, footer));
        item->setTextAlignment(Qt::AlignCenter);
        // Stored for the loading footer too, as false, because the delegate recognises a footer by
        // the role being set.
        item->setData(kFooterRole, footer != Footer::loadingMore);
        m_list->addItem(item);
    }
    m_list->setProperty("refreshing", refreshing);
    m_stack->setCurrentWidget(m_list);
    m_list->verticalScrollBar()->setValue(scrolled);
}

// Hides the list page without clearing it; the next showRows replaces its rows and brings it back.
void FilterOptionsPanel::showMessage(const QString& message, bool withRetry)
{
    m_message->setText(message);
    m_retry->setVisible(withRetry);
    m_stack->setCurrentWidget(m_messagePage);
}

// Loading is an ordinary message without a retry link, so message() returns the ellipsis
// meanwhile.
void FilterOptionsPanel::showSpinner() { showMessage(QStringLiteral("…"), false); }

void FilterOptionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AppRadius::all(12).path(QRectF(rect())), colorScheme(this).surfaceContainerLowestOr());
    painter.setPen(QPen(colorScheme(this).outlineVariant, 1));
    painter.drawPath(AppRadius::all(12).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

// Chooses the side of the field the panel opens on, and its height. The 6 is the gap to the field
// and the 8 the margin at the far edge. With an overlay 800 high, a field from 560 to 600 and
// neither keyboard nor top padding, there is 186 below and 546 above: 186 is short of the
// preferred 320, so the panel opens upward, 320 high, from 234 to 554.
DropdownPlacement placeDropdown(const QRectF& field, const QSizeF& overlay, double keyboardInset,
                                std::optional<double> roomInScrollArea, double topPadding)
{
    double below = overlay.height() - keyboardInset - field.bottom() - 6 - 8;
    // Just the downward room is limited by the scroll area; the room above is measured to the
    // overlay's top.
    if (roomInScrollArea) {
        below = std::min(below, *roomInScrollArea - 6 - 8);
    }
    const double preferred = keyboardInset > 0 ? 166 : 320;
    const double above = field.top() - topPadding - 6 - 8;
    // Down wins when the preferred height fits there, even if there is more room above, and it
    // also wins a tie.
    const bool downward = below >= preferred || below >= above;
    // The lower bound of 120 holds even when the chosen side has less room than that.
    const double height = std::clamp(downward ? below : above, 120.0, preferred);
    const double top = downward ? field.bottom() + 6 : field.top() - 6 - height;
    return {QRectF(field.left(), top, field.width(), height), downward};
}

// Measures from the element's bottom edge to the bottom of the nearest enclosing scroll area's
// viewport. The result is negative when the element's end is scrolled out below, which makes
// placeDropdown favour the upper side.
std::optional<double> roomBelowInScrollArea(const QWidget* element)
{
    for (const QWidget* w = element->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            // An area that never shows a vertical bar sets no limit, and the search ends here
            // instead of going on to an outer area.
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                return std::nullopt;
            }
            const QWidget* viewport = area->viewport();
            // Global coordinates make the two comparable, however many widgets lie between them.
            const int viewportBottom = viewport->mapToGlobal(QPoint(0, viewport->height())).y();
            const int elementBottom = element->mapToGlobal(QPoint(0, element->height())).y();
            return double(viewportBottom - elementBottom);
        }
    }
    return std::nullopt;
}

// Inside a modal the dropdown belongs over that modal's panel; elsewhere the whole window serves
// as its layer.
QWidget* dropdownLayerFor(QWidget* field)
{
    if (ModalRoute* route = ModalRoute::of(field)) {
        return route->panel();
    }
    return field->window();
}

// ---- text -----------------------------------------------------------------------

FilterTextField::FilterTextField(DynamicFilterField field, std::optional<QString> value,
                                 std::function<void(const std::optional<QString>&)> onChanged, QWidget* parent)
    : QWidget(parent), m_field(std::move(field)), m_input(new QLineEdit(this)), m_onChanged(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_input->setFrame(false);
    // Kept as a function because the same wording is set now and again on each scope change.
    const auto word = [this] {
        m_input->setPlaceholderText(bilingualText(this, "Select", "اختر"));
        m_input->setAccessibleName(m_field.labelFor(zarvo::locale(this)));
    };
    word();
    // The pattern takes digits alone, so no sign or decimal point can be typed, while an empty box
    // stays acceptable. The value is still reported as text, so "007" keeps its zeros.
    if (m_field.datatype == u"integer") {
        // Typing and pasting both pass through the validator.
        m_input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_input));
        m_input->setInputMethodHints(Qt::ImhDigitsOnly);
        markLeftToRightIsland(m_input);
    }
    // Set before the signal is connected, so the initial value is not reported as a change.
    m_input->setText(value.value_or(QString()));
    connect(m_input, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_applying || !m_onChanged) {
            return;
        }
        // An emptied box means no filter, not a filter on the empty string.
        m_onChanged(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    // A tap on the shell's padding around the input also puts the cursor in it.
    column->addWidget(new FilterFieldShell(m_input, [this] { m_input->setFocus(); }, nullptr, this));
    watchScopes(this, [word](int) { word(); });
}

void FilterTextField::setValue(const std::optional<QString>& value)
{
    const QString text = value.value_or(QString());
    // Setting equal text again would move the cursor to the end, which would disturb typing
    // whenever the owner hands back the value it was just given.
    if (text == m_input->text()) {
        return;
    }
    // textChanged fires during setText; the flag keeps that from being reported as user input.
    m_applying = true;
    m_input->setText(text);
    m_applying = false;
}

// ---- date range ---------------------------------------------------------------------

namespace {

// The default picker: the kit's calendar, in a sheet on a compact window and
// a dialog otherwise.
QCoro::Task<std::optional<FilterDateChoice>> calendarPicker(QWidget* context, bool range, QDate start, QDate end)
{
    AppDatePickerDialog::Args args;
    args.mode = range ? AppDateMode::range : AppDateMode::single;
    // An invalid date is left out, so the calendar opens without a selection.
    if (start.isValid()) {
        args.start = start.startOfDay();
    }
    if (range && end.isValid()) {
        args.end = end.startOfDay();
    }
    args.compact = isCompactPage(context);
    std::optional<DatePickerResult> picked;
    if (args.compact) {
        SheetOptions options;
        options.showDragHandle = true;
        picked = co_await AppModal::sheet<DatePickerResult>(context, new AppDatePickerDialog(std::move(args)), options);
    } else {
        picked = co_await AppDatePickerDialog::show(context, std::move(args));
    }
    // Closing the picker without a start date counts as a cancel and leaves the field as it was.
    if (!picked || !picked->start) {
        co_return std::nullopt;
    }
    // A range with one day picked becomes that day twice, and days that come back in reverse are
    // put in order: the 20th and then the 5th gives the 5th to the 20th.
    const QDate a = picked->start->date();
    const QDate b = picked->end ? picked->end->date() : a;
    co_return FilterDateChoice{std::min(a, b), std::max(a, b)};
}

// One picker shared by all date fields. It is created on first use, so it does not depend on the
// order in which static objects are set up.
DatePicker& pickerSlot()
{
    static DatePicker picker = &calendarPicker;
    return picker;
}

} // namespace

// An empty picker restores the calendar, so the slot always holds something callable.
void setDatePicker(DatePicker picker) { pickerSlot() = picker ? std::move(picker) : DatePicker(&calendarPicker); }

const DatePicker& datePicker() { return pickerSlot(); }

// Qt writes years and days in lower case and months in upper case, so "DD/MM/YYYY" becomes
// "dd/MM/yyyy". pick uses the result both to read and to write dates, so it can read back what it
// wrote.
QString FilterDateRangeField::patternOf(const DynamicFilterField& field)
{
    QString pattern = field.format.value_or(QStringLiteral("YYYY-MM-DD"));
    pattern.replace(u'Y', u'y');
    pattern.replace(u'D', u'd');
    return pattern;
}

// Two initial dates open the field as a range, none or one as a single date. m_range is worked out
// from the member m_value because the parameter has been moved from by then, so m_value has to be
// declared before m_range.
FilterDateRangeField::FilterDateRangeField(DynamicFilterField field, QStringList value,
                                           std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent), m_field(std::move(field)), m_value(std::move(value)), m_onChanged(std::move(onChanged)),
      m_range(m_value.size() > 1), m_caption(new FilterFieldLabel(QString(), this)), m_top(new QHBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption->setContentsMargins(0, 0, 0, 0);
    // In a narrow field the caption takes a second line before the row
    // outgrows the field.
    m_caption->setWordWrap(true);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->addWidget(m_caption, 1, Qt::AlignVCenter);
    column->addLayout(m_top);
    column->addSpacing(8);
    // Builds one date box and stores its label in the member passed by reference. Either box opens
    // the same picker for the whole value, not for its own end of the range.
    const auto dateBox = [this](KitLabel*& text) {
        // A date shows whole: never ellipsised, never wrapped.
        text = new KitLabel(QString(), TextRole::bodySmall);
        text->setWordWrap(false);
        auto* icon = new StrokeIconWidget(calendarGlyph(), 16, colorScheme(this).primary, 1.5);
        m_calendarIcons.push_back(icon);
        return new FilterFieldShell(text, [this] { fireAndForget(pick()); }, icon, this);
    };
    m_startBox = dateBox(m_startText);
    m_endBox = dateBox(m_endText);
    m_arrow = new StrokeIconWidget(AppGlyphs::chevronEnd(), 16, colorScheme(this).outline, 1.5, this);
    m_dates = new QBoxLayout(QBoxLayout::LeftToRight);
    m_dates->setContentsMargins(0, 0, 0, 0);
    m_dates->setSpacing(8);
    m_dates->addWidget(m_startBox, 1);
    m_dates->addWidget(m_arrow, 0, Qt::AlignCenter);
    m_dates->addWidget(m_endBox, 1);
    column->addLayout(m_dates);
    // The minimum is this widget's own (one date box wide), not the side-by-side row's.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    watchScopes(this, [this](int) { rebuild(); });
    rebuild();
}

QString FilterDateRangeField::caption() const
{
    return m_range ? bilingualText(this, "Date Range", "نطاق التاريخ") : bilingualText(this, "Single Date", "تاريخ واحد");
}

// Going from range to single drops the end date and reports the shortened value. Going from single
// to range reports nothing, since no date has changed until the user picks.
void FilterDateRangeField::setRange(bool range)
{
    // Still rebuilt, so that the switcher shows the mode the field is really in.
    if (range == m_range) {
        rebuild();
        return;
    }
    m_range = range;
    if (!range && m_value.size() > 1) {
        m_value = {m_value.first()};
        if (m_onChanged) {
            m_onChanged(m_value);
        }
    }
    rebuild();
}

// Replaces the dates but not the mode: one date given in range mode leaves the second box showing
// its placeholder.
void FilterDateRangeField::setValue(QStringList value)
{
    m_value = std::move(value);
    rebuild();
}

void FilterDateRangeField::rebuildToggle()
{
    // The kit's pill switcher: a low track, the picked segment raised on the
    // surface colour, its label in the primary colour.
    const ColorScheme scheme = colorScheme(this);
    AppPillToggleBase::Args pills;
    pills.segments = {{false, PillContent{bilingualText(this, "Single", "تاريخ واحد")}},
                      {true, PillContent{bilingualText(this, "Range", "فترة")}}};
    pills.selected = m_range;
    pills.onChanged = [this](const QVariant& range) {
        const bool wanted = range.toBool();
        // The switcher is rebuilt by the change: leave its handler first.
        QMetaObject::invokeMethod(this, [this, wanted] { setRange(wanted); }, Qt::QueuedConnection);
    };
    pills.height = 28;
    pills.segmentPadding = 12;
    pills.radius = 8;
    pills.borderWidth = 0;
    pills.trackColor = scheme.surfaceContainerHighOr();
    pills.selectedColor = scheme.surface;
    pills.selectedForeground = scheme.primary;
    pills.unselectedForeground = scheme.outline;
    // Hidden at once so the layout gives its place to the new switcher, and deleted later because
    // one of its own events may still be running.
    if (m_toggle) {
        m_toggle->hide();
        m_toggle->deleteLater();
    }
    m_toggle = new AppPillToggleBase(std::move(pills), this);
    m_top->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

// Brings the widgets in line with m_value, m_range, the language and the colours. It reports
// nothing, so setters and scope changes can call it freely.
void FilterDateRangeField::rebuild()
{
    m_caption->setText(caption());
    rebuildToggle();
    const ColorScheme scheme = colorScheme(this);
    const QString empty = bilingualText(this, "Select Date", "اختر التاريخ");
    const auto show = [&](KitLabel* text, int index) {
        // value() gives an empty string past the end of the list, so a missing date and an empty
        // one both show the placeholder.
        const QString date = m_value.value(index);
        text->setText(date.isEmpty() ? empty : date);
        text->setWeight(date.isEmpty() ? 0 : 600);
        const QColor color = date.isEmpty() ? scheme.outline : scheme.onSurface;
        text->setColorOf([color](const QWidget*) { return color; });
    };
    show(m_startText, 0);
    show(m_endText, 1);
    m_endBox->setVisible(m_range);
    // Comes after the texts are set, because the choice between row and column depends on the
    // widths they give the boxes.
    placeDates();
    // Along the reading direction: right in English, left in Arabic.
    m_arrow->setIcon(isRtl(this) ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd());
    m_arrow->setColor(scheme.outline);
    // Kept by pointer: without a meta-object of its own, findChildren would
    // take every child widget for an icon.
    for (StrokeIconWidget* icon : m_calendarIcons) {
        icon->setColor(scheme.primary);
    }
}

// The width asked for is the larger of the top row and one date box. Asking for both boxes side by
// side would keep the field from ever getting narrow enough to stack them. The height is the
// layout's, so it depends on the current direction.
QSize FilterDateRangeField::minimumSizeHint() const
{
    const QSize laidOut = QWidget::minimumSizeHint();
    const int box = std::max(m_startBox->minimumSizeHint().width(), m_endBox->minimumSizeHint().width());
    return {std::max(m_top->minimumSize().width(), box), laidOut.height()};
}

void FilterDateRangeField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDates();
}

void FilterDateRangeField::placeDates()
{
    // With boxes of 120, an arrow of 16 and a spacing of 8 this gives 120 + 120 + 16 + 16 = 272: a
    // range stacks at 271 wide and stays in a row at 272.
    const int sideBySide = m_startBox->minimumSizeHint().width() + m_endBox->minimumSizeHint().width() +
        m_arrow->sizeHint().width() + 2 * m_dates->spacing();
    const bool stacked = m_range && width() < sideBySide;
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Runs on each resize, so the layout is touched only when the direction really changes; the
    // new direction alters the height, which the parent has to be told.
    if (m_dates->direction() != direction) {
        m_dates->setDirection(direction);
        updateGeometry();
    }
    // The arrow points along the row, so it has no place between stacked boxes or beside a single
    // date.
    m_arrow->setVisible(m_range && !stacked);
}

QCoro::Task<void> FilterDateRangeField::pick()
{
    const QString pattern = patternOf(m_field);
    // An unreadable date counts as none.
    const QDate start = QDate::fromString(m_value.value(0), pattern);
    const QDate end = QDate::fromString(m_value.value(1), pattern);
    const auto picked = co_await guardedQuietly(this, datePicker()(this, m_range, start, end));
    // Two layers are tested before any member is used: the outer optional comes from the guard
    // around the wait, the inner one from the picker and is empty on a cancel.
    if (!picked || !*picked) {
        co_return;
    }
    const std::optional<FilterDateChoice>& result = *picked;
    QStringList next{result->start.toString(pattern)};
    // A single date is stored as a list of one, which is how the constructor and setRange tell it
    // from a range.
    if (m_range) {
        next << result->end.toString(pattern);
    }
    m_value = next;
    rebuild();
    // Reported last, when the field already holds and shows the new dates, so a handler can call
    // setValue without being overwritten.
    if (m_onChanged) {
        m_onChanged(next);
    }
}

// ---- select ---------------------------------------------------------------------

FilterSelectField::FilterSelectField(Options options, QWidget* parent)
    : OptionsPanelField(parent), m_options(std::move(options))
{
    watchScopes(this, [this](int) { rebuildField(); });
    rebuildField();
}

// The panel is a child of the layer, not of this field, and its callbacks capture this, so it has
// to go while the field's members still exist.
FilterSelectField::~FilterSelectField() { discardPanel(); }

// The full option count is compared, not the filtered one, and it must exceed the threshold: with
// a threshold of 10, ten options get no search bar and eleven do.
bool FilterSelectField::offersSearch() const { return m_options.options.size() > m_options.searchThreshold; }

// The options matching the query, in their original order. Both labels are searched whatever the
// language shown: the English one without regard to case, the Arabic one as typed. Second lines
// are not searched.
QList<DynamicFilterOption> FilterSelectField::visible() const
{
    if (m_query.isEmpty()) {
        return m_options.options;
    }
    QList<DynamicFilterOption> out;
    for (const DynamicFilterOption& o : m_options.options) {
        if (o.labelEn.toLower().contains(m_query.toLower()) || (o.labelAr && o.labelAr->contains(m_query))) {
            out << o;
        }
    }
    return out;
}

QString FilterSelectField::labelFor(const Json& value) const
{
    for (const DynamicFilterOption& o : m_options.options) {
        if (o.value == value) {
            return isAr(this) && o.labelAr ? *o.labelAr : o.labelEn;
        }
    }
    // A value with no matching option is still shown: a string without its JSON quotes, anything
    // else as its JSON text.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : valueKey(value);
}

QString FilterSelectField::displayText() const
{
    const std::vector<Json> selected = selectionList(m_options.value);
    if (selected.empty()) {
        return m_options.placeholder.value_or(bilingualText(this, "Select", "اختر"));
    }
    if (selected.size() == 1) {
        return labelFor(selected.front());
    }
    // The suffix carries its own leading space in both languages: three values read "3 selected".
    return QString::number(selected.size()) + bilingualText(this, " selected", " محدد");
}

// This is where the shown selection changes; taps merely ask for it through onChanged. An open
// panel is redrawn too, so its marks follow.
void FilterSelectField::setValue(const FilterValue& value)
{
    m_options.value = value;
    rebuildField();
    rebuildPanel();
}

void FilterSelectField::setQuery(const QString& query)
{
    m_query = query;
    // Opened before the redraw, since rebuildPanel does nothing without a panel.
    if (!isOpen()) {
        open();
    }
    rebuildPanel();
}

void FilterSelectField::rebuildField()
{
    QLayout* row = clearedFieldRow();
    const std::vector<Json> selected = selectionList(m_options.value);
    // Chips are for multiple choice with something chosen; a summarised, single or empty selection
    // falls through to one line of text.
    if (m_options.field.multiple && !m_options.summarize && !selected.empty()) {
        // The chips wrap onto further lines: a row of them never widens the field.
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(6, 4, WrapLayout::Align::start, chips);
        row->addWidget(chips);
        for (const Json& v : selected) {
            wrap->addWidget(new FilterValueChip(labelFor(v), [this, v] {
                std::vector<Json> rest;
                // The remaining values are worked out when the chip is tapped, from the selection
                // of that moment rather than the one the chip was built with.
                for (const Json& s : selectionList(m_options.value)) {
                    if (s != v) {
                        rest.push_back(s);
                    }
                }
                // Removing "a" from ["a","b"] reports ["b"], still an array; removing the last
                // value reports no value instead of an empty array.
                m_options.onChanged(rest.empty() ? std::nullopt : std::optional<FilterValue>(Json(rest)));
            }));
        }
        return;
    }
    addFieldText(row, displayText());
}

FilterOptionsPanel* FilterSelectField::makePanel(QWidget* layer)
{
    auto* panel = new FilterOptionsPanel(offersSearch(), m_options.field.multiple, layer);
    if (AppSearchBar* search = panel->searchBar()) {
        search->setOnChanged([this](const QString& text) { setQuery(text); });
    }
    panel->onRow = [this](int row) {
        const bool all = m_options.allLabel.has_value();
        // The "all" row, when there is one, takes position 0 and moves the options down by one:
        // row 3 is then option 2.
        if (all && row == 0) {
            clear();
            return;
        }
        // Filtered again with the current query, the same way the rows were built, so positions in
        // the list and in this result agree.
        const QList<DynamicFilterOption> shown = visible();
        const int index = row - (all ? 1 : 0);
        if (index >= 0 && index < shown.size()) {
            toggle(shown[index]);
        }
    };
    return panel;
}

// Forgets the query, so that visible() offers the whole list again.
void FilterSelectField::closed() { m_query.clear(); }

void FilterSelectField::rebuildPanel()
{
    FilterOptionsPanel* panel = this->panel();
    if (!panel) {
        return;
    }
    // While loading, the rows are withheld even if some options are already known.
    if (m_options.loading) {
        panel->showSpinner();
        return;
    }
    QList<FilterOptionsPanel::Row> rows;
    const std::vector<Json> selected = selectionList(m_options.value);
    // Shown whatever the query is, and marked as selected when no value is chosen.
    if (m_options.allLabel) {
        rows << FilterOptionsPanel::Row{*m_options.allLabel, {}, selected.empty(), true};
    }
    for (const DynamicFilterOption& o : visible()) {
        const bool isSelected = std::find(selected.begin(), selected.end(), o.value) != selected.end();
        // The reason for being disabled takes the second line in place of the subtitle, and having
        // one is what disables the row.
        rows << FilterOptionsPanel::Row{isAr(this) && o.labelAr ? *o.labelAr : o.labelEn,
                                        o.disabledReason.value_or(o.subtitle.value_or(QString())), isSelected,
                                        !o.disabledReason.has_value()};
    }
    // With an "all" row the list is never empty, so this message appears just for selects without
    // one.
    if (rows.isEmpty()) {
        panel->showMessage(bilingualText(this, "No results", "لا توجد نتائج"), false);
        return;
    }
    panel->showRows(rows, FilterOptionsPanel::Footer::none, false);
}

void FilterSelectField::toggle(const DynamicFilterOption& option)
{
    if (m_options.field.multiple) {
        std::vector<Json> selected = selectionList(m_options.value);
        const auto before = selected.size();
        // Erasing first and comparing sizes tells which way to toggle: from ["a","b"], "b" leaves
        // ["a"], while "c" removes nothing and is appended, giving ["a","b","c"].
        std::erase(selected, option.value);
        if (selected.size() == before) {
            selected.push_back(option.value);
        }
        // The search text and the query are both reset, so the bar and the list agree. The panel
        // stays open for further choices.
        if (panel() && panel()->searchBar()) {
            panel()->searchBar()->clear();
        }
        m_query.clear();
        m_options.onChanged(selected.empty() ? std::nullopt : std::optional<FilterValue>(Json(selected)));
        return;
    }
    // Tapping the chosen option again clears it. Comparing as lists also recognises a value held
    // as an array of one; the new value goes out bare, not as an array.
    const bool wasSelected = selectionList(m_options.value) == std::vector<Json>{option.value};
    m_options.onChanged(wasSelected ? std::nullopt : std::optional<FilterValue>(option.value));
    close();
}

void FilterSelectField::clear()
{
    m_options.onChanged(std::nullopt);
    // Multiple choice keeps the panel open after clearing, as it does after a toggle.
    if (!m_options.field.multiple) {
        close();
    }
}

} // namespace zarvo
