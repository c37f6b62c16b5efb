/*
 * Shows a catalogue of entries by section, with a search box that narrows it. A new query or a
 * change of language runs through recompute(), which filters the full list into m_visible, places
 * the widgets for the width, then rebuilds the section buttons and the entry panel. Picking a
 * section rebuilds only the buttons and the panel, while a resize rebuilds the buttons only when
 * it crosses the breakpoint. The section index refers to m_visible, not to the full list, so it is
 * read through shownSection(), which clamps it. Cards are added in batches as the panel is
 * scrolled.
 */
#include "features/design_system/view/design_system_playbook_page.h"

#include "features/design_system/view/catalog_entry_card.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_search.h"
#include "features/landing/domain/landing_routes.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// QLabel by default guesses whether its text is markup. Plain text is set here because the
// no-results title carries the typed query: "<b>" must appear as those three characters.
QLabel* plainText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

// Empties a layout for refilling; takeAt(0) returns null once nothing is left, which ends the
// loop. Stretches have no widget, so for them only the item is deleted.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because a section button's own click leads here through
            // select() and rebuildSections(); deleting it at once would destroy the sender while
            // its signal is still running. It is hidden meanwhile, as it stays a child of its host
            // until the event loop deletes it.
            widget->deleteLater();
            widget->hide();
        }
        delete item;
    }
}

// A frameless scroll area that moves along one axis: the bar across that axis is switched off, and
// the content widget is resized with the viewport.
QScrollArea* scroller(QWidget* parent, Qt::Orientation along)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(area);
    if (along == Qt::Horizontal) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return area;
}

} // namespace

// Builds the fixed widgets once and leaves their words, visibility and masthead cells to
// applyLanguage(), which therefore runs last, after the widgets and the section list exist.
DesignSystemPlaybookPage::DesignSystemPlaybookPage(PageNavigation navigation, QWidget* parent)
    : QWidget(parent), m_navigation(std::move(navigation))
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Masthead: back, mark and title over the count line; the search box
    // beside them (wide) or under them (narrow).
    auto* masthead = new QFrame(this);
    masthead->setFrameShape(QFrame::NoFrame);
    m_mastheadLayout = new QGridLayout(masthead);
    m_mastheadLayout->setContentsMargins(20, 16, 20, 16);
    m_mastheadLayout->setHorizontalSpacing(16);
    m_mastheadLayout->setVerticalSpacing(12);
    m_titleBlock = new QWidget(masthead);
    auto* titleColumn = new QVBoxLayout(m_titleBlock);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    m_back = new QToolButton(m_titleBlock);
    m_back->setAutoRaise(true);
    m_back->setArrowType(isRightToLeft() ? Qt::RightArrow : Qt::LeftArrow);
    connect(m_back, &QToolButton::clicked, this, &DesignSystemPlaybookPage::goBack);
    titleRow->addWidget(m_back);
    titleRow->addWidget(new StrokeIconWidget(CatalogIcons::openBook(), 22, colorScheme(this).primary, 1.5, m_titleBlock));
    m_title = plainText(QString(), m_titleBlock);
    m_title->setWordWrap(false);
    QFont titleFont = textTheme(this).titleLarge().font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setMinimumWidth(0);
    alignToStart(m_title);
    titleRow->addWidget(m_title, 1);
    titleColumn->addLayout(titleRow);
    m_count = plainText(QString(), m_titleBlock);
    m_count->setFont(textTheme(this).labelSmall().font());
    alignToStart(m_count);
    titleColumn->addWidget(m_count);
    m_search = new AppSearchBar({.onChanged = [this](const QString& text) { setQuery(text); },
                                 .height = 40,
                                 .onCleared = [this] { setQuery(QString()); }},
                                masthead);
    root->addWidget(masthead);

    // Body: chips above, or rail beside, the entry panel; or the
    // no-results view alone.
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_chips = scroller(body, Qt::Horizontal);
    // The 16 is the chip row's own margin, 8 above and 8 below, which leaves 34 for the row's
    // content.
    m_chips->setFixedHeight(34 + 16);
    auto* chipHost = new QWidget(m_chips);
    m_chipRow = new QHBoxLayout(chipHost);
    m_chipRow->setContentsMargins(16, 8, 16, 8);
    m_chipRow->setSpacing(8);
    m_chips->setWidget(chipHost);
    m_rail = scroller(body, Qt::Vertical);
    m_rail->setFixedWidth(kRailWidth);
    auto* railHost = new QWidget(m_rail);
    m_railRows = new QVBoxLayout(railHost);
    m_railRows->setContentsMargins(8, 8, 8, 8);
    m_rail->setWidget(railHost);
    m_panel = scroller(body, Qt::Vertical);
    connect(m_panel->verticalScrollBar(), &QScrollBar::valueChanged, this, &DesignSystemPlaybookPage::onPanelScrolled);
    m_noResults = new QWidget(body);
    auto* nothing = new QVBoxLayout(m_noResults);
    nothing->addStretch(1);
    auto* searchOff = new StrokeIconWidget(CatalogIcons::searchOff(), 48, colorScheme(this).outline, 1.5, m_noResults);
    nothing->addWidget(searchOff, 0, Qt::AlignHCenter);
    m_noResultsTitle = plainText(QString(), m_noResults);
    m_noResultsTitle->setAlignment(Qt::AlignCenter);
    nothing->addWidget(m_noResultsTitle);
    m_noResultsHint = plainText(QString(), m_noResults);
    m_noResultsHint->setAlignment(Qt::AlignCenter);
    m_noResultsHint->setFont(textTheme(this).bodySmall().font());
    nothing->addWidget(m_noResultsHint);
    nothing->addStretch(1);
    // The no-results view spans the same row as the rail and the panel. They can share it because
    // placeForWidth() shows either that view or the panel, never both.
    grid->addWidget(m_chips, 0, 0, 1, 2);
    grid->addWidget(m_rail, 1, 0);
    grid->addWidget(m_panel, 1, 1);
    grid->addWidget(m_noResults, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    root->addWidget(body, 1);

    // The full list and its total are set only here. Filtering writes to m_visible, so clearing
    // the query can bring back what an earlier one hid.
    m_all = catalogSections();
    m_total = catalogEntryCount(m_all);
    applyLanguage();
    // Built before it is placed: the words follow the language around it.
    onScopesChanged(this, [this] { applyLanguage(); });
}

DesignSystemPlaybookPage::~DesignSystemPlaybookPage() = default;

// An unchanged query returns early, so if the search box reports one clearing through both of its
// callbacks, the second costs nothing. The selection goes back to 0 because the old index pointed
// into the previous filtered list.
void DesignSystemPlaybookPage::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    m_selected = 0;
    recompute();
}

// The index is stored unchecked, since shownSection() clamps it on reading. The panel goes to the
// top only after rebuildPanel(), which puts the old scroll position back.
void DesignSystemPlaybookPage::select(int index)
{
    m_selected = index;
    rebuildSections();
    rebuildPanel();
    m_panel->verticalScrollBar()->setValue(0);
}

// Returns -1 when nothing is visible, which callers must test before indexing; the early return
// also keeps std::clamp from getting an upper bound below its lower one. With three visible
// sections, a stored 5 gives 2.
int DesignSystemPlaybookPage::shownSection() const
{
    if (m_visible.empty()) {
        return -1;
    }
    return std::clamp(m_selected, 0, static_cast<int>(m_visible.size()) - 1);
}

// Asks isHidden() rather than isVisible(), so the answer follows what placeForWidth() chose even
// while the page itself is not on screen. The two queries below do the same.
bool DesignSystemPlaybookPage::isRailShown() const
{
    return !m_rail->isHidden();
}

bool DesignSystemPlaybookPage::isChipsShown() const
{
    return !m_chips->isHidden();
}

bool DesignSystemPlaybookPage::isNoResultsShown() const
{
    return !m_noResults->isHidden();
}

QString DesignSystemPlaybookPage::countLine() const
{
    return m_count->text();
}

QList<QToolButton*> DesignSystemPlaybookPage::sectionButtons() const
{
    return m_sectionButtons;
}

void DesignSystemPlaybookPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeForWidth();
}

// The constructor has already placed the widgets once, possibly before the page had its final
// window, so the width is read again on show.
void DesignSystemPlaybookPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeForWidth();
}

void DesignSystemPlaybookPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_back->setArrowType(isRightToLeft() ? Qt::RightArrow : Qt::LeftArrow);
    }
}

// With no earlier page to pop, the button leads to the landing route, so it still goes somewhere.
void DesignSystemPlaybookPage::goBack()
{
    if (m_navigation.canPop()) {
        m_navigation.pop();
    } else {
        m_navigation.go(resolvePath(LandingRoutes::landing));
    }
}

bool DesignSystemPlaybookPage::wide() const
{
    return deviceSizeWidth(this) >= kRailBreakpoint;
}

// Ends in recompute() because the count line, the no-results title, the section buttons and the
// panel also hold words in the chosen language. The query and the selected index are kept.
void DesignSystemPlaybookPage::applyLanguage()
{
    const bool arabic = isAr(this);
    setAccessibleName(pick(arabic, "Design System Playbook", "دليل نظام التصميم"));
    m_title->setText(accessibleName());
    m_back->setToolTip(pick(arabic, "Back", "رجوع"));
    m_back->setAccessibleName(m_back->toolTip());
    const QString search = pick(arabic, "Search name, purpose or synonym…", "ابحث بالاسم أو الغرض أو المرادف…");
    m_search->setWords(search, search);
    m_noResultsHint->setText(pick(arabic,
                                  "If it genuinely doesn't exist yet, that's the signal to add it to core/utils — and "
                                  "to this catalog.",
                                  "إن لم يكن موجودًا بعد حقًّا، فتلك إشارة لإضافته إلى \u2066core/utils\u2069، وإلى هذا الكتالوج."));
    recompute();
}

// The order matters: m_visible comes first because the later steps read it, and placement precedes
// the buttons because they are built for the rail or the chips according to m_placedWide.
void DesignSystemPlaybookPage::recompute()
{
    m_visible = CatalogSearch::visibleSections(m_all, m_query);
    const bool arabic = isAr(this);
    m_count->setText(CatalogSearch::countLine(m_query, catalogEntryCount(m_visible), m_total, arabic));
    m_noResultsTitle->setText(pick(arabic, "Nothing matches \"", "لا شيء يطابق \"") + m_query + u"\""_s);
    // Forgetting the placement makes placeForWidth() run in full yet skip its own
    // rebuildSections(), which follows here anyway; the buttons are thus built once, not twice.
    m_placedWide.reset();
    placeForWidth();
    rebuildSections();
    rebuildPanel();
}

void DesignSystemPlaybookPage::placeForWidth()
{
    const bool isWide = wide();
    const bool any = !m_visible.empty();
    m_noResults->setVisible(!any);
    m_panel->setVisible(any);
    m_rail->setVisible(any && isWide);
    m_chips->setVisible(any && !isWide);
    // An empty optional equals neither true nor false, so the first call and the one after a reset
    // go on. Otherwise a resize on the same side of the breakpoint stops here.
    if (m_placedWide == isWide) {
        return;
    }
    // True only when an earlier placement is being changed, that is, when a resize or show crossed
    // the breakpoint. The existing buttons then sit in the host that was just hidden and must be
    // made again in the other.
    const bool rebuildButtons = m_placedWide.has_value();
    m_placedWide = isWide;
    m_mastheadLayout->removeWidget(m_titleBlock);
    m_mastheadLayout->removeWidget(m_search);
    if (isWide) {
        m_search->setFixedWidth(340);
        m_mastheadLayout->addWidget(m_titleBlock, 0, 0);
        m_mastheadLayout->addWidget(m_search, 0, 1, Qt::AlignVCenter);
    } else {
        // Undoes setFixedWidth(340), which pins both the minimum and the maximum; lifting only one
        // would leave the box limited.
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_mastheadLayout->addWidget(m_titleBlock, 0, 0);
        m_mastheadLayout->addWidget(m_search, 1, 0);
    }
    if (rebuildButtons) {
        rebuildSections();
    }
}

// Clears both hosts, since the previous buttons may be in either one, then fills the one in use.
// The button list is emptied too, as its pointers refer to widgets about to be deleted.
void DesignSystemPlaybookPage::rebuildSections()
{
    clearLayout(m_railRows);
    clearLayout(m_chipRow);
    m_sectionButtons.clear();
    // Follows the placement already made rather than a new reading of the width, so the buttons
    // land in the host that is shown.
    const bool isWide = m_placedWide.value_or(wide());
    const int shown = shownSection();
    const bool arabic = isAr(this);
    for (int i = 0; i < static_cast<int>(m_visible.size()); ++i) {
        const CatalogSection& section = m_visible[static_cast<std::size_t>(i)];
        const int count = static_cast<int>(section.entries.size());
        auto* button = new QToolButton(isWide ? m_rail->widget() : m_chips->widget());
        button->setCheckable(true);
        button->setChecked(i == shown);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A button reads "&" as a mnemonic mark: doubled, it shows as written.
        QString title = section.shownTitle(arabic);
        // "A & B" becomes "A && B" in this copy only; the accessible name below takes the title
        // undoubled.
        title.replace(u'&', u"&&"_s);
        button->setText(titleWithCount(button->layoutDirection(), title, count, isWide ? 4 : 2));
        button->setAccessibleName(pick(arabic, "%1, %2 entries", "%1، %2 مدخلًا").arg(section.shownTitle(arabic)).arg(count));
        // The captured index stays valid because recompute() rebuilds the buttons whenever it
        // replaces m_visible.
        connect(button, &QToolButton::clicked, this, [this, i] { select(i); });
        if (isWide) {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_railRows->addWidget(button);
        } else {
            m_chipRow->addWidget(button);
        }
        m_sectionButtons.append(button);
    }
    if (isWide) {
        m_railRows->addStretch(1);
    } else {
        m_chipRow->addStretch(1);
    }
}

// Fills a new host and then swaps it in for the old one. With no visible section the host holds
// only the stretch, and appendCards() returns without adding anything.
void DesignSystemPlaybookPage::rebuildPanel()
{
    const int keep = m_panel->verticalScrollBar()->value();
    // Under the panel from the start, so its cards read the page's language.
    auto* host = new QWidget(m_panel);
    m_panelColumn = new QVBoxLayout(host);
    m_panelColumn->setContentsMargins(20, 16, 20, 24);
    m_panelColumn->setSpacing(14);
    // Must be zeroed together with the new column and before appendCards(), which takes this count
    // as the index of the next entry to build.
    m_builtCards = 0;
    const int shown = shownSection();
    if (shown >= 0) {
        const CatalogSection& section = m_visible[static_cast<std::size_t>(shown)];
        auto* heading = new QHBoxLayout;
        heading->addWidget(new StrokeIconWidget(section.icon, 22, colorScheme(this).primary, 1.5, host));
        auto* title = plainText(section.shownTitle(isAr(this)), host);
        QFont titleFont = textTheme(this).headlineSmall().font();
        titleFont.setBold(true);
        title->setFont(titleFont);
        alignToStart(title);
        heading->addWidget(title, 1);
        m_panelColumn->addLayout(heading);
        auto* description = plainText(section.shownDescription(isAr(this)), host);
        alignToStart(description);
        m_panelColumn->addWidget(description);
    }
    m_panelColumn->addStretch(1);
    appendCards(kCardBatch);
    // takeWidget() hands ownership back, so the old host is deleted here along with its cards. On
    // the first build it returns null, and deleting null does nothing.
    delete m_panel->takeWidget();
    m_panel->setWidget(host);
    // A new query or a rebuild keeps the scroll position; select() resets it.
    m_panel->verticalScrollBar()->setValue(keep);
}

// Continues from m_builtCards and stops at the section's end: with 20 entries and batches of 8 the
// count goes 8, 16, 20, and further calls add nothing.
void DesignSystemPlaybookPage::appendCards(int count)
{
    const int shown = shownSection();
    if (shown < 0 || !m_panelColumn) {
        return;
    }
    const CatalogSection& section = m_visible[static_cast<std::size_t>(shown)];
    const int total = static_cast<int>(section.entries.size());
    const int until = std::min(total, m_builtCards + count);
    for (; m_builtCards < until; ++m_builtCards) {
        // Before the closing stretch.
        m_panelColumn->insertWidget(m_panelColumn->count() - 1,
                                    new CatalogEntryCard(section.entries[static_cast<std::size_t>(m_builtCards)],
                                                         m_panelColumn->parentWidget()));
    }
}

// Adds a batch once the view is within one page of the bottom: with a maximum of 2000 and a page
// step of 600, from 1400 on. New cards lengthen the content, so the threshold moves down with
// them.
void DesignSystemPlaybookPage::onPanelScrolled(int value)
{
    const QScrollBar* bar = m_panel->verticalScrollBar();
    if (value >= bar->maximum() - bar->pageStep()) {
        appendCards(kCardBatch);
    }
}

} // namespace zarvo
