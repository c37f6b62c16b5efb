/*
 * Draws a select field and the searchable popup list that belongs to it. open() places a
 * DismissLayer and a DropDownMenu on a shared layer and starts runLoad(), which awaits loadTexts()
 * and hands the menu either the items or an error text. The menu keeps the full list and shows the
 * part that matches the query; a chosen row returns to the field's pick() as an index into the
 * full list. m_generation ties a load to the menu it was started for, and both open() and
 * closeMenu() advance it, so a late result is dropped.
 */
#include "ui/layout/scopes.h"
#include "core/state/guarded_by.h"
#include "ui/widgets/inputs/drop_down_custom.h"

#include "core/error/failure.h"
#include "ui/dynamic_form/filter_fields.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/validators.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Wait between typing and filtering, so that a quick run of keys does not rebuild the list for
// each letter.
constexpr std::chrono::milliseconds kFilterDelay{200};
constexpr double kRowInset = 12;
constexpr double kMarkGap = 8;

QColor outlineOf(const QWidget* w) { return colorScheme(w).outline; }

} // namespace

QString resolveLocalizedError(std::exception_ptr error, const QString& languageCode)
{
    // Without an exception there is no failure to read a text from, so a fixed word is returned
    // whatever the language.
    if (!error) {
        return QStringLiteral("Error");
    }
    // The failure's text for the user: the back-end's message, or the stock
    // text of its kind; never an exception's own text.
    return plainOutsideText(Failure::fromException(std::move(error)).text().of(languageCode));
}

// ---- DropDownBase ------------------------------------------------------------

DropDownBase::DropDownBase(Common common, QWidget* parent) : QWidget(parent), m_common(std::move(common))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(placeholder());
    setMinimumHeight(48);
    // Its name and its "Select …" error follow the window's language.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            setAccessibleName(placeholder());
            // Only an error that is already showing is worded again; a language change must not
            // raise one on a field that has not been validated.
            if (!m_error.isEmpty()) {
                m_error = placeholder();
                update();
            }
        }
    });
}

DropDownBase::~DropDownBase()
{
    // The menu is a child of the layer, not of this field, so Qt would not delete it together with
    // the field. Left open, it would keep a dangling m_field.
    closeMenu();
}

QString DropDownBase::placeholder() const
{
    return (isAr(this) ? QStringLiteral("اختر") : QStringLiteral("Select")) + u' ' + plainOutsideText(m_common.label);
}

// Stores the message that paintEvent() draws and returns the same text to the caller. A field
// whose validate flag is off always passes, which also clears an earlier error.
std::optional<QString> DropDownBase::validate()
{
    m_error = m_common.validate && !hasSelection() ? placeholder() : QString();
    update();
    return m_error.isEmpty() ? std::nullopt : std::optional<QString>(m_error);
}

// The box takes 48. An error line starts at 52 and is 18 high, which makes 70.
QSize DropDownBase::sizeHint() const { return {240, m_error.isEmpty() ? 48 : 70}; }

void DropDownBase::open()
{
    // An open menu stays as it is, so pressing Down again neither reloads the list nor loses the
    // query.
    if (m_menu) {
        return;
    }
    QWidget* layer = dropdownLayerFor(this);
    // The layer can outlive the field, so the callback holds a QPointer and does nothing once the
    // field is deleted.
    m_dismissLayer = new DismissLayer(layer, [self = QPointer<DropDownBase>(this)] {
        if (self) {
            self->closeMenu();
        }
    });
    m_menu = new DropDownMenu(this, layer);
    const QRectF field(mapTo(layer, QPoint(0, 0)), QSizeF(width(), 48));
    // Space below the field, less 8, capped by maxHeight. In a layer 800 high with the field
    // ending at 600 and a maxHeight of 300, this gives 192, and the menu runs from 604 to 796. The
    // next line keeps at least 120 even where less space is left.
    const double height = std::min<double>(m_common.maxHeight, layer->height() - field.bottom() - 8);
    m_menu->setGeometry(QRectF(field.left(), field.bottom() + 4, field.width(), std::max(120.0, height)).toRect());
    m_menu->show();
    m_menu->raise();
    m_menu->showLoading();
    update();
    // The number is raised and handed to the load in one step; runLoad() compares it with
    // m_generation when the texts arrive.
    fireAndForget(runLoad(++m_generation));
}

// Can be called with no menu open. Raising the generation first makes any load still running
// stale.
void DropDownBase::closeMenu()
{
    ++m_generation;
    if (m_menu) {
        m_menu->hide();
        // Deletion is deferred because a click in the menu's own list leads here through pick();
        // deleting at once would destroy the list while it is still emitting its signal. Hiding
        // makes the menu vanish immediately all the same.
        m_menu->deleteLater();
        m_menu = nullptr;
    }
    if (m_dismissLayer) {
        m_dismissLayer->hide();
        m_dismissLayer->deleteLater();
        m_dismissLayer = nullptr;
    }
    update();
}

QCoro::Task<void> DropDownBase::runLoad(int generation)
{
    QStringList texts;
    std::exception_ptr failure;
    try {
        auto loaded = co_await guardedQuietly(this, loadTexts());
        // No result means there is nothing left to fill, so the coroutine ends without touching a
        // member.
        if (!loaded) {
            co_return;
        }
        texts = std::move(*loaded);
    } catch (...) {
        // The exception is only kept here, so that a failed load passes the same staleness test as
        // a successful one before it may show anything.
        failure = std::current_exception();
    }
    // A menu closed (or opened again) meanwhile is not this load's.
    if (m_generation != generation || !m_menu) {
        // For example, the first open() starts load 1, closing moves the counter to 2 and opening
        // again starts load 3. When load 1 then returns, 1 differs from 3 and its texts are
        // dropped, although a menu is open.
        co_return;
    }
    if (failure) {
        m_menu->showError(resolveLocalizedError(failure, zarvo::locale(this)));
        co_return;
    }
    m_menu->showItems(texts, selectedLoadedIndex());
}

// The index counts in the loaded list, not in the filtered rows. The menu is closed first, so
// pickLoaded() runs with the popup already gone.
void DropDownBase::pick(int loadedIndex)
{
    closeMenu();
    pickLoaded(loadedIndex);
    if (!m_error.isEmpty()) {
        m_error.clear();
        // With the error gone the size hint falls from 70 to 48, and the surrounding layout has to
        // be told.
        updateGeometry();
    }
    update();
}

void DropDownBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        isOpen() ? closeMenu() : open();
    }
}

void DropDownBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        // These keys only open; on an open menu the call has no effect.
        open();
        return;
    case Qt::Key_Escape:
        // Escape is used up only when there is a menu to close. Otherwise it goes on to QWidget,
        // so that a surrounding dialog can still react to it.
        if (isOpen()) {
            closeMenu();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void DropDownBase::paintEvent(QPaintEvent*)
{
    //  ┌ radius 8 ──────────────────────────────┐
    //  │16 Select <label> / chosen ……… [⌄ 20] 12 │
    //  └────────────────────────────────────────┘
    //    20 error (label-medium, error colour)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The half-pixel offset centres the 1-wide pen on whole pixels, which keeps the border sharp.
    // The box stays 48 high even when the widget is taller for its error line.
    const QRectF box(0.5, 0.5, width() - 1.0, 47);
    QColor border = withAlpha(scheme.outlineVariant, 0.5);
    if (!m_error.isEmpty()) {
        border = scheme.error;
    } else if (hasFocus() || isOpen()) {
        border = scheme.primary;
    }
    // Tested last so that the disabled colour overrides both error and focus.
    if (!isEnabled()) {
        border = withAlpha(scheme.onSurface, 0.12);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 8, 8);
    const bool rtl = isRightToLeft();
    const QRectF chevron = rtlRect(QRectF(width() - 12 - 20, (48 - 20) / 2.0, 20, 20), width(), rtl);
    paintStrokeIcon(p, isOpen() ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), chevron,
                    isEnabled() ? scheme.outline : withAlpha(scheme.onSurface, 0.38));
    // The width left after 16 at the start, and 8, the chevron's 20 and 12 at the end. A field 240
    // wide leaves 184, so the text ends at 200 and the chevron begins at 208.
    const QRectF textRect = rtlRect(QRectF(16, 0, width() - 16 - 12 - 20 - 8, 48), width(), rtl);
    const QString chosen = plainOutsideText(selectedText());
    TextStyle style = textTheme(this).bodySmall();
    if (chosen.isEmpty()) {
        p.setPen(scheme.outline);
    } else {
        style = style.withWeight(600);
        p.setPen(isEnabled() ? scheme.onSurface : withAlpha(scheme.onSurface, 0.38));
    }
    p.setFont(style.font());
    const QString shown = chosen.isEmpty() ? placeholder() : chosen;
    p.drawText(textRect, Qt::AlignVCenter | startAlignment(rtl),
               p.fontMetrics().elidedText(shown, Qt::ElideRight, int(textRect.width())));
    if (!m_error.isEmpty()) {
        p.setPen(scheme.error);
        p.setFont(textTheme(this).labelMedium().font());
        p.drawText(rtlRect(QRectF(20, 52, width() - 20, 18), width(), rtl),
                   Qt::AlignVCenter | startAlignment(rtl), m_error);
    }
}

// ---- DropDownRowDelegate -----------------------------------------------------

std::optional<QRectF> DropDownRowDelegate::checkMarkRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // applyFilter() sets this role on the selected row alone; for the others the missing value
    // reads as 0, which is unchecked.
    if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked) {
        return std::nullopt;
    }
    const QRectF row(option.rect);
    const QRectF column = atEnd(row, kCheckMark, kRowInset, option.direction == Qt::RightToLeft);
    return QRectF(column.left(), row.center().y() - kCheckMark / 2, kCheckMark, kCheckMark);
}

void DropDownRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    //  12 text ………………………………… 8 [✓ 16] 12   (8 above and below the line)
    const QWidget* w = option.widget;
    const ColorScheme scheme = colorScheme(w);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF row(option.rect);
    // The view uses one painter for all its rows, so the font, pen and render hint set here must
    // not leak into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        painter->fillRect(row, withAlpha(scheme.onSurface, 0.06));
    }
    QRectF text = row.adjusted(kRowInset, 0, -kRowInset, 0);
    if (const std::optional<QRectF> mark = checkMarkRect(option, index)) {
        paintStrokeIcon(*painter, AppGlyphs::check(), *mark, scheme.primary, 2);
        // The reserved strip is taken from the end side, left in right-to-left layouts, so that a
        // long caption is elided before it reaches the mark.
        const double reserved = kCheckMark + kMarkGap;
        text = rtl ? text.adjusted(reserved, 0, 0, 0) : text.adjusted(0, 0, -reserved, 0);
    }
    // Font and colour set on the item win over the view's defaults; this is how the selected row
    // gets its heavier weight and primary colour.
    const QVariant font = index.data(Qt::FontRole);
    painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color() : scheme.onSurface);
    const QString caption = index.data(Qt::DisplayRole).toString();
    painter->drawText(text, Qt::AlignVCenter | startAlignment(rtl),
                      painter->fontMetrics().elidedText(caption, Qt::ElideRight, int(text.width())));
    painter->restore();
}

// ---- DropDownMenu ------------------------------------------------------------

DropDownMenu::DropDownMenu(DropDownBase* field, QWidget* layer)
    : QFrame(layer), m_field(field), m_filterDebounce(std::make_unique<Debouncer>(kFilterDelay, this))
{
    // The menu's parent is the layer, whose direction may differ from the field's, so it is copied
    // explicitly.
    setLayoutDirection(field->layoutDirection());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    const bool ar = isAr(field);
    m_search = new AppSearchBar({ar ? QStringLiteral("بحث…") : QStringLiteral("Search…"),
                                 ar ? QStringLiteral("بحث…") : QStringLiteral("Search…"),
                                 [this](const QString& text) {
                                     // The query is stored at once and only the filtering waits.
                                     // If the list arrives in between, showItems() already filters
                                     // by the latest text.
                                     m_query = text;
                                     m_filterDebounce->call([this] { applyFilter(); });
                                 },
                                 std::chrono::milliseconds(0), false, 40},
                                this);
    column->addWidget(m_search);
    auto* body = new QWidget(this);
    // The pages are addressed by position elsewhere: 0 is the spinner, 1 the message with its
    // button, 2 the list. The addWidget() calls below must keep this order.
    m_stack = new QStackedLayout(body);
    auto* spinnerBox = new QWidget(body);
    auto* spinnerRow = new QVBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(26, 26, 26, 26);
    m_spinner = new AppSpinner({.size = 20, .strokeWidth = 2}, spinnerBox);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerBox);
    auto* messageBox = new QWidget(body);
    auto* messageColumn = new QVBoxLayout(messageBox);
    messageColumn->setContentsMargins(16, 16, 16, 16);
    m_message = new KitLabel(QString(), TextRole::bodySmall, outlineOf, messageBox);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    messageColumn->addWidget(m_message);
    m_retry = new QPushButton(ar ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try"), messageBox);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_field->m_common.onRetry) {
            m_field->m_common.onRetry();
        }
    });
    messageColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    m_retry->hide();
    m_stack->addWidget(messageBox);
    m_list = new QListWidget(body);
    useKitScrollBars(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAccessibleName(m_field->accessibleName());
    // Lets the view measure one row and reuse the result, which holds because applyFilter() gives
    // every item the same size hint.
    m_list->setUniformItemSizes(true);
    QPalette listPalette = m_list->palette();
    // The list leaves its background clear so that the rounded surface drawn by the menu's
    // paintEvent() shows behind the rows.
    listPalette.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(listPalette);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new DropDownRowDelegate(m_list));
    m_list->setMouseTracking(true);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The position within the loaded list travels in UserRole, because the row number shifts
        // as soon as a filter hides entries.
        m_field->pick(item->data(Qt::UserRole).toInt());
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_field->pick(item->data(Qt::UserRole).toInt());
    });
    m_stack->addWidget(m_list);
    column->addWidget(body, 1);
    // An open menu's own words follow the window's language.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            const QString hint = bilingualText(m_field, "Search…", "بحث…");
            m_search->setWords(hint, hint);
            m_retry->setText(bilingualText(m_field, "Re-try", "إعادة المحاولة"));
        }
    });
    // Typing goes straight into the search without a click first.
    m_search->setFocus(Qt::PopupFocusReason);
}

void DropDownMenu::showLoading()
{
    m_view = View::loading;
    m_stack->setCurrentIndex(0);
}

void DropDownMenu::showError(const QString& message)
{
    m_view = View::error;
    m_message->setText(message);
    // The button appears only if the owner supplied something for it to call.
    m_retry->setVisible(bool(m_field->m_common.onRetry));
    m_stack->setCurrentIndex(1);
}

void DropDownMenu::showItems(QStringList texts, int selected)
{
    m_texts = std::move(texts);
    m_selected = selected;
    // Must be set before applyFilter(), which returns early without it. That early return keeps
    // the spinner or the error on screen while the user types.
    m_loaded = true;
    applyFilter();
}

void DropDownMenu::applyFilter()
{
    if (!m_loaded) {
        return; // the query waits for the list
    }
    m_list->clear();
    const QString query = m_query.toLower();
    for (int i = 0; i < m_texts.size(); ++i) {
        // The match is made on the cleaned text the user sees, not on the raw one, and ignores
        // case.
        const QString text = plainOutsideText(m_texts.at(i));
        if (!query.isEmpty() && !text.toLower().contains(query)) {
            continue;
        }
        auto* item = new QListWidgetItem(text, m_list);
        // With Apple, Banana and Cherry loaded and "an" typed, Banana is row 0 but carries 1, so a
        // click picks the right entry.
        item->setData(Qt::UserRole, i);
        QFont f = textTheme(m_field).bodySmall().font();
        if (i == m_selected) {
            f.setWeight(QFont::DemiBold);
            item->setForeground(colorScheme(m_field).primary);
            item->setData(Qt::CheckStateRole, Qt::Checked);
            // Makes the selected entry current, so keyboard movement through the list starts from
            // it.
            m_list->setCurrentItem(item);
        }
        item->setFont(f);
        item->setSizeHint(QSize(0, int(textTheme(m_field).bodySmall().lineHeight()) + 16));
    }
    // Reached both by an empty load and by a query without matches. The message page is shared
    // with showError(), so its button has to be hidden here.
    if (m_list->count() == 0) {
        m_view = View::empty;
        m_message->setText(plainOutsideText(m_field->m_common.emptyString));
        m_retry->hide();
        m_stack->setCurrentIndex(1);
    } else {
        m_view = View::items;
        m_stack->setCurrentIndex(2);
    }
}

QStringList DropDownMenu::visibleTexts() const
{
    QStringList out;
    // The list widget may still hold nothing or be covered by another page, so it is read only
    // while it is the page on view.
    if (m_view != View::items) {
        return out;
    }
    for (int i = 0; i < m_list->count(); ++i) {
        out << m_list->item(i)->text();
    }
    return out;
}

QString DropDownMenu::message() const { return m_view == View::error || m_view == View::empty ? m_message->fullText() : QString(); }

void DropDownMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    paintBoxShadow(p, QRectF(rect()).adjusted(4, 4, -4, -4), 12, withAlpha(scheme.shadowOr(), 0.18), QPointF(0, 2), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(scheme.surfaceContainerLowestOr());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace zarvo
