/*
 * Builds the page header and the record header, along with the painted title the first one uses.
 * Both headers assemble their child widgets once, in their constructors, from an options struct
 * they keep. Widgets handed in through the options are placed in the layouts beside the ones made
 * here, and a part that was not asked for leaves its pointer null. Lines that must survive narrow
 * widths use a wrapping layout, so items move down instead of being cut. The title and the page
 * header paint themselves and read their colours at paint time.
 */
#include "ui/widgets/app_page_header.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/kit_label.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

// The control is returned without a parent; AppPageHeader gives it one when it fills the end
// group.
AppBarIconButton* AppHeaderAction::build() const
{
    return new AppBarIconButton({.icon = icon, .onTap = onTap, .semanticLabel = semanticLabel, .tooltip = tooltip});
}

// ---- AppPageTitle ----

namespace {

// The painted title reads as the page's heading label to screen readers.
QAccessibleInterface* pageTitleAccessible(const QString&, QObject* object)
{
    // Qt offers installed factories objects of other classes too, so null here means "not mine"
    // and lets the lookup go on.
    if (auto* title = qobject_cast<AppPageTitle*>(object)) {
        return new QAccessibleWidget(title, QAccessible::StaticText);
    }
    return nullptr;
}

} // namespace

AppPageTitle::AppPageTitle(QString title, bool accentLastWord, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_accent(accentLastWord)
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first title and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(&pageTitleAccessible);
        return true;
    }();
    (void)accessible;
    // The accessible name is the bare title, without the dots that parts() adds for painting.
    setAccessibleName(m_title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The size hint depends on the theme's font, so a repaint alone would leave the layout with
    // the old width.
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

// The space travels with the accented part, so joining the two gives the spacing back: "Order
// Details" becomes "Order" and " Details....". A title with no space, or with its only space at
// the very start, stays whole and plain.
std::pair<QString, QString> AppPageTitle::parts() const
{
    const qsizetype space = m_title.lastIndexOf(u' ');
    if (!m_accent || space <= 0) {
        return {m_title, QString()};
    }
    return {m_title.left(space), m_title.mid(space) + QStringLiteral("....")};
}

QSize AppPageTitle::sizeHint() const
{
    const QFontMetricsF metrics(textTheme(this).titleLarge().font());
    const auto [plain, accent] = parts();
    // Rounded up, since a fraction of a pixel lost here would make the hint narrower than the
    // text. It measures the dots too, because they are painted.
    return QSizeF(std::ceil(metrics.horizontalAdvance(plain + accent)), std::ceil(metrics.height())).toSize();
}

// Lets a layout squeeze the title down to 40 pixels wide while its height stays that of one line.
QSize AppPageTitle::minimumSizeHint() const { return {40, sizeHint().height()}; }

void AppPageTitle::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setLayoutDirection(layoutDirection());
    p.setFont(textTheme(this).titleLarge().font());
    const auto [plain, accent] = parts();
    const QFontMetricsF metrics(p.font());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The two runs are laid out as one line in the reading direction.
    const double plainW = metrics.horizontalAdvance(plain);
    const double accentW = metrics.horizontalAdvance(accent);
    // Centres the line by its ascent and descent: in a height of 30 with ascent 18 and descent 6,
    // the baseline lies at (30 + 18 - 6) / 2 = 21.
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    // With a width of 200, a plain run of 80 and an accent of 50, right-to-left text puts the
    // plain run at 120 and the accent at 70; left-to-right puts them at 0 and 80.
    double x = rtl ? width() - plainW : 0;
    p.setPen(scheme.onSurface);
    p.drawText(QPointF(x, baseline), plain);
    if (!accent.isEmpty()) {
        x = rtl ? x - accentW : plainW;
        p.setPen(scheme.primary);
        p.drawText(QPointF(x, baseline), accent);
    }
}

// ---- AppPageHeader ----

AppPageHeader::AppPageHeader(AppPageHeaderOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    // Read once, at construction; the scope watcher at the end only repaints and does not set the
    // margins again.
    const HorizontalSpacing gutter = HorizontalSpacing::forWindow(windowSize(this));
    auto* band = new QWidget(this);
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(int(gutter.left), 12, int(gutter.right), 12);
    bandColumn->setSpacing(12);
    column->setContentsMargins(0, 0, 0, 0);

    // Title at the start, the rest at the end; the rest moves to its own line
    // before the title is cut.
    auto* titleRow = new QWidget(band);
    auto* row = new WrapLayout(16, 12, WrapLayout::Align::spaceBetween, titleRow);
    m_title = new AppPageTitle(m_options.title, m_options.accentLastWord, titleRow);
    row->addWidget(m_title);

    QList<QWidget*> actionList;
    // Actions given as data come before the ready-made widgets of m_options.actions.
    for (const AppHeaderAction& action : m_options.headerActions) {
        actionList << action.build();
    }
    actionList += m_options.actions;
    QWidget* endGroup = nullptr;
    QList<QWidget*> endItems = m_options.extras;
    if (m_options.viewLeading) {
        endItems << m_options.viewLeading;
    }
    // The emptiness check also guards first() below, which needs at least one option.
    if (m_options.viewOptions && !m_options.viewOptions->isEmpty()) {
        QList<std::pair<QString, AppSegmentedToggleBase::Item>> items;
        for (const AppViewOption& option : *m_options.viewOptions) {
            AppSegmentedToggleBase::Item item;
            item.icon = option.icon;
            // An option with an icon shows just the icon at a fixed width of 38, and its label
            // serves as the tooltip. One without an icon shows the label and leaves the width
            // unset.
            if (option.icon.isEmpty()) {
                item.label = option.label;
            }
            item.tooltip = option.label;
            item.iconSize = option.iconSize;
            item.width = option.icon.isEmpty() ? std::optional<double>{} : std::optional<double>{38};
            item.height = 35;
            item.selectedBgColor = isDark(this) ? colorScheme(this).surfaceContainerHighOr() : colorScheme(this).surface;
            items.append({option.key, item});
        }
        const QString view = m_options.currentView.value_or(m_options.viewOptions->first().key);
        // The callback is captured by value, so the lambda does not reach back into this header.
        // It may be empty, and calling an empty std::function throws, hence the test inside.
        auto onChanged = m_options.onViewChanged;
        m_switcher = new AppSegmentedToggle<QString>(
            view, items, [onChanged](const QString& v) {
                if (onChanged) {
                    onChanged(v);
                }
            },
            8, 5);
        endItems << m_switcher;
    }
    if (!endItems.isEmpty()) {
        // The view switcher and what leads it stay on one line.
        endGroup = new QWidget;
        auto* endRow = new QHBoxLayout(endGroup);
        endRow->setContentsMargins(0, 0, 0, 0);
        endRow->setSpacing(12);
        for (QWidget* w : endItems) {
            w->setParent(endGroup);
            endRow->addWidget(w);
        }
    }
    // With neither actions nor end items m_rest stays null, and the title is alone in its row.
    if (!actionList.isEmpty() || endGroup) {
        m_rest = new QWidget(titleRow);
        auto* rest = new WrapLayout(12, 8, WrapLayout::Align::end, m_rest);
        for (QWidget* w : actionList) {
            w->setParent(m_rest);
            rest->addWidget(w);
        }
        if (endGroup) {
            endGroup->setParent(m_rest);
            rest->addWidget(endGroup);
        }
        row->addWidget(m_rest);
    }
    bandColumn->addWidget(titleRow);
    if (m_options.subtitle) {
        auto* subtitle = new KitLabel(*m_options.subtitle, TextRole::labelLarge,
                                      [](const QWidget* w) { return colorScheme(w).outline; });
        subtitle->setWordWrap(true);
        bandColumn->addWidget(subtitle);
    }
    // The tabs are added to the outer column and not to the band, so the band's gutters and
    // 12-pixel margins do not apply to them.
    column->addWidget(band);
    if (m_options.tabs) {
        m_options.tabs->setParent(this);
        column->addWidget(m_options.tabs);
    }
    watchScopes(this, [this](int) { update(); });
}

void AppPageHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_options.card) {
        painter.fillRect(rect(), colorScheme(this).surface);
        return;
    }
    // Half a pixel in on all sides, so that a one-pixel stroke centred on the path stays inside
    // the widget: a width of 300 gives edges at 0.5 and 299.5.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = AppRadius::all(AppRadius::card).path(area);
    painter.fillPath(path, colorScheme(this).surface);
    painter.setPen(QPen(surfaces(this).hairline(), AppBorder::thin));
    painter.drawPath(path);
}

// ---- AppDetailHeader ----

namespace {

// A box 16 wide and 14 high, a line across it at y 10, and two ticks that cross its top edge.
StrokeIcon calendarGlyph()
{
    return StrokeIcon{"calendar", {}, {"M4 6h16v14H4z", "M4 10h16", "M8 3v4", "M16 3v4"}};
}

} // namespace

// Takes one of three forms: a single wrapping line, a band whose actions can drop below when
// tight, or a plain row. Only the band sets m_tight, m_head and m_tail, and the inline form leaves
// m_actions null as well, so callers of the accessors must expect null.
AppDetailHeader::AppDetailHeader(AppDetailHeaderArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_args.inline_) {
        auto* line = new QWidget(this);
        auto* wrap = new WrapLayout(8, 4, WrapLayout::Align::start, line);
        // A leading widget from the caller replaces the tile, which is then not built at all.
        wrap->addWidget(m_args.leading ? m_args.leading : buildTile());
        auto* title = new KitLabel(m_args.title, m_args.titleStyle.value_or(TextRole::titleSmall));
        wrap->addWidget(title);
        for (QWidget* a : m_args.actions) {
            wrap->addWidget(a);
        }
        if (m_args.subtitleWidget) {
            wrap->addWidget(m_args.subtitleWidget);
        } else if (m_args.subtitle) {
            wrap->addWidget(new KitLabel(*m_args.subtitle, TextRole::bodySmall,
                                         [](const QWidget* w) { return readableInk(w, withAlpha(colorScheme(w).outline, 0.8)); }));
        }
        column->addWidget(line);
        // The inline form is complete here; what follows belongs to the other two.
        return;
    }
    // Without actions nothing could move below, so the plain row is used even when the flag is
    // set.
    if (m_args.actionsBelowWhenTight && !m_args.actions.isEmpty()) {
        auto* band = new QWidget(this);
        m_tight = new ActionsBelowWhenTight(band);
        m_head = new QWidget(band);
        auto* head = new QHBoxLayout(m_head);
        head->setContentsMargins(0, 0, 0, 0);
        head->setSpacing(0);
        if (m_args.onClose) {
            head->addWidget(buildClose(), 0, Qt::AlignTop);
        }
        head->addWidget(m_args.leading ? m_args.leading : buildTile(), 0, Qt::AlignTop);
        head->addSpacing(12);
        head->addWidget(buildTitleBlock(true), 0, Qt::AlignTop);
        // Created even when there is neither overflow nor trailing, so the tight layout is given
        // three items in either case.
        m_tail = new QWidget(band);
        auto* tail = new QHBoxLayout(m_tail);
        tail->setContentsMargins(0, 0, 0, 0);
        tail->setSpacing(0);
        if (m_args.overflow) {
            tail->addSpacing(4);
            tail->addWidget(m_args.overflow, 0, Qt::AlignTop);
        }
        if (m_args.trailing) {
            tail->addSpacing(12);
            tail->addWidget(m_args.trailing, 0, Qt::AlignTop);
        }
        m_tight->addWidget(m_head);
        m_tight->addWidget(buildActionWrap());
        m_tight->addWidget(m_tail);
        column->addWidget(band);
    } else {
        auto* rowWidget = new QWidget(this);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (m_args.onClose) {
            row->addWidget(buildClose(), 0, Qt::AlignTop);
        }
        row->addWidget(m_args.leading ? m_args.leading : buildTile(), 0, Qt::AlignTop);
        row->addSpacing(12);
        QWidget* titleBlock = buildTitleBlock(false);
        // Exactly one of the title and the actions gets the spare width. A capped title (250 by
        // default) could not use it, so it goes to the actions; with the cap unset the title takes
        // it.
        row->addWidget(titleBlock, m_args.titleMaxWidth ? 0 : 1, Qt::AlignTop);
        row->addSpacing(12);
        row->addWidget(buildActionWrap(), m_args.titleMaxWidth ? 1 : 0, Qt::AlignTop);
        if (m_args.overflow) {
            row->addSpacing(4);
            row->addWidget(m_args.overflow, 0, Qt::AlignTop);
        }
        if (m_args.trailing) {
            row->addSpacing(12);
            row->addWidget(m_args.trailing, 0, Qt::AlignTop);
        }
        column->addWidget(rowWidget);
    }
    // Shared by the band and the plain row: the chips go on a line of their own below either.
    if (m_args.chips) {
        column->addWidget(m_args.chips);
    }
}

QWidget* AppDetailHeader::buildTile()
{
    auto* tile = new QWidget;
    tile->setFixedSize(50, 50);
    const StrokeIcon icon = m_args.icon.value_or(AppGlyphs::box());
    auto* glyph = new StrokeIconWidget(icon, 24, colorScheme(this).onSurfaceVariantOr(), 1.5, tile);
    // Centres the 24-pixel glyph in the 50-pixel tile: (50 - 24) / 2 = 13.
    glyph->setGeometry(13, 13, 24, 24);
    // Makes Qt fill the tile from its palette's Window role, the role the colour below is given
    // for.
    tile->setAutoFillBackground(true);
    keepInk(tile, [](const QWidget* w) { return colorScheme(w).surfaceContainerOr(); }, QPalette::Window);
    return tile;
}

// hugText is true in the band, where the subtitle label gets no stretch factor, and false in the
// plain row, where it takes the rest of its line.
QWidget* AppDetailHeader::buildTitleBlock(bool hugText)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new KitLabel(m_args.title, m_args.titleStyle.value_or(TextRole::titleSmall));
    // Only a limit of exactly 1 cuts the title with an ellipsis; unset or any other number lets it
    // wrap.
    if (m_args.titleMaxLines == 1) {
        title->setElided(true);
    } else {
        title->setWordWrap(true);
    }
    // Applies to the title alone, so a left-to-right reference can keep its order while the
    // subtitle follows the page.
    if (m_args.titleDirection) {
        title->setLayoutDirection(*m_args.titleDirection);
    }
    column->addWidget(title);
    // A ready-made subtitle widget wins over the text, and brings no icon with it.
    if (m_args.subtitleWidget) {
        column->addWidget(m_args.subtitleWidget);
    } else if (m_args.subtitle) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(new StrokeIconWidget(m_args.subtitleIcon.value_or(calendarGlyph()), 17,
                                            withAlpha(colorScheme(this).outline, 0.5)));
        auto* sub = new KitLabel(*m_args.subtitle, TextRole::bodySmall,
                                 [](const QWidget* w) { return readableInk(w, withAlpha(colorScheme(w).outline, 0.8)); });
        sub->setElided(true);
        row->addWidget(sub, hugText ? 0 : 1);
        if (hugText) {
            row->addStretch(0);
        }
        column->addWidget(line);
    }
    if (m_args.titleMaxWidth) {
        block->setMaximumWidth(int(*m_args.titleMaxWidth));
    }
    return block;
}

// Also sets m_actions, which actionWrap() returns. With no actions the result is an empty widget
// and not null, so the plain row can add it without a check.
QWidget* AppDetailHeader::buildActionWrap()
{
    m_actions = new QWidget;
    auto* wrap = new WrapLayout(10, 8, WrapLayout::Align::end, m_actions);
    for (QWidget* a : m_args.actions) {
        wrap->addWidget(a);
    }
    return m_actions;
}

// Both call sites test onClose first, so the button is not built without something to run.
QWidget* AppDetailHeader::buildClose()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    // The margins lower the button by 6 pixels, as the row aligns this box to its top edge.
    layout->setContentsMargins(0, 6, 0, 6);
    auto* close = new KitGlyphButton(AppGlyphs::close(), 17, 36, [](const QWidget* w) { return colorScheme(w).onSurface; });
    // The name is supplied in English and in Arabic, since the button shows only a glyph.
    keepKitName(close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    close->setOnTap(m_args.onClose);
    layout->addWidget(close);
    return box;
}

} // namespace zarvo
