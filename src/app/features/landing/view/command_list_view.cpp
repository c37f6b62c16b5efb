/*
 * Shows the list step of a GlobalSearchBloc and sends the user's actions back to it. Typed text
 * and the arrow keys become events on the bloc; its stateChanged signal leads to render(), which
 * compares the commands with those shown, calls rebuild() when they differ, and then moves the
 * highlight. rebuild() fixes the display order, and makeRowsThrough() builds widgets from it in
 * batches. Two numberings run side by side: the bloc's order, used by the focus and m_rowOf, and
 * the display order, used by m_display and m_made.
 */
#include "features/landing/view/command_list_view.h"

#include "features/landing/application/global_search_bloc.h"
#include "features/landing/view/command_row.h"
#include "features/landing/view/palette_bottom_bar.h"
#include "features/landing/view/palette_logo.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QPointer>
#include <QHash>
#include <QScopedValueRollback>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace zarvo {

namespace {

// The thin line between the field and the list.
class PaletteDivider : public QWidget {
public:
    explicit PaletteDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colorScheme(this).outlineVariant);
    }
};

// Null while the bloc is at another step. The pointer leads into the bloc's own state, so fetch it
// again after anything that may change that state.
const CommandListStep* paletteListStep(const GlobalSearchBloc& bloc) { return std::get_if<CommandListStep>(&bloc.state().step); }

} // namespace

CommandListView::CommandListView(std::shared_ptr<GlobalSearchBloc> bloc, std::function<void(const SearchCommand&)> choose,
                                 QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("CommandListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(int(AppSpacing::base), int(AppSpacing::md), int(AppSpacing::base), int(AppSpacing::md));
    top->setSpacing(int(AppSpacing::md));
    top->addWidget(new PaletteLogo(28, this), 0, Qt::AlignVCenter);
    AppSearchBarOptions options;
    // Every change at once: the list follows each key.
    options.debounce = std::chrono::milliseconds(0);
    options.autofocus = true;
    options.onChanged = [this](const QString& text) {
        if (!m_bloc->isClosed()) {
            m_bloc->add(GlobalSearchFilterChanged{text});
        }
    };
    m_field = new AppSearchBar(std::move(options), this);
    m_field->setObjectName(QStringLiteral("PaletteFilter"));
    // The filter sees the field's key presses before the field does, so eventFilter() can take the
    // arrows and Enter.
    m_field->installEventFilter(this);
    top->addWidget(m_field, 1);
    column->addLayout(top);
    column->addWidget(new PaletteDivider(this));

    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(int(AppSpacing::sm), int(AppSpacing::xs), int(AppSpacing::sm), int(AppSpacing::sm));
    m_contentLayout->setSpacing(2);
    m_scroll = new QScrollArea(this);
    useKitScrollBars(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area becomes the owner of m_content, which was made without a parent. Its layout
    // has to be in place by now.
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns this flag on for the widget it is given, so it has to be cleared
    // afterwards, not before.
    m_content->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeMoreWhenNearTheEnd(); });
    // The range changes once new rows are laid out, with no scrolling involved, so the check runs
    // again then.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { makeMoreWhenNearTheEnd(); });

    m_empty = new KitLabel(QString(), TextRole::bodyMedium,
                           [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    m_empty->setObjectName(QStringLiteral("NoCommandsFound"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(int(AppSpacing::x5l + AppSpacing::xl));
    column->addWidget(m_empty);

    m_bar = new PaletteBottomBar([this] { chooseFocused(); }, {}, this);
    column->addWidget(m_bar);

    // The words follow the language around the palette, which it learns
    // once it is placed in its window.
    const auto word = [this] {
        const QString hint = bilingualText(this, "Type a command or search…", "اكتب أمرًا أو ابحث…");
        m_field->setWords(hint, hint);
        m_empty->setText(bilingualText(this, "No commands found", "لا توجد أوامر"));
    };
    watchScopes(this, [word](int) { word(); });
    word();

    // The signal tells of later states; the state the bloc already has needs the direct call
    // below. That call comes last because render() uses the widgets made above.
    connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] { render(); });
    render();
}

CommandListView::~CommandListView() = default;

// Brings the widgets in line with the bloc's state. A state that merely moves the focus passes the
// comparison with m_shown and keeps its rows, so no widgets are torn down for an arrow key.
void CommandListView::render()
{
    const CommandListStep* step = paletteListStep(*m_bloc);
    if (!step) {
        return; // the palette is moving to the input step
    }
    // The comparison goes by position, so the same commands in another order count as a new list.
    const bool same = m_shown.size() == step->commands.size()
        && std::ranges::equal(m_shown, step->commands, [](const std::array<QString, 3>& shown, const SearchCommand& command) {
               return shown[0] == command.id && shown[1] == command.label && shown[2] == command.groupTitle;
           });
    if (!same) {
        m_shown.clear();
        m_shown.reserve(step->commands.size());
        for (const SearchCommand& command : step->commands) {
            m_shown.push_back({command.id, command.label, command.groupTitle});
        }
        rebuild(*step);
    }
    CommandRow* focused = nullptr;
    // A focus outside the list, such as -1, leaves no row highlighted.
    if (step->focus >= 0 && std::size_t(step->focus) < m_rowOf.size()) {
        // The focus is an index in the bloc's order, while rows are made in display order. The row
        // has to be made before m_rowOf is read, or the pointer would still be null.
        makeRowsThrough(m_positionOf[std::size_t(step->focus)]);
        focused = m_rowOf[std::size_t(step->focus)];
    }
    if (m_focused != focused) {
        if (m_focused) {
            m_focused->setFocused(false);
        }
        m_focused = focused;
    }
    if (focused) {
        focused->setFocused(true);
        m_scroll->ensureWidgetVisible(focused, 0, int(AppSpacing::sm));
        // A row made just now has its place, and the list its new range,
        // once the layouts have run: then again.
        QTimer::singleShot(0, focused, [this, row = QPointer<CommandRow>(focused)] {
            // By the time this runs the row may be gone or the focus may have moved on; scrolling
            // to it then would undo the newer move.
            if (row && row == m_focused) {
                m_scroll->ensureWidgetVisible(row, 0, int(AppSpacing::sm));
            }
        });
    }
}

// Drops the old rows and works out the new order. The step must be the bloc's current one, because
// makeRowsThrough() reads the commands from the bloc again.
void CommandListView::rebuild(const CommandListStep& step)
{
    // takeAt() hands over the layout item but not its widget. The widget is hidden at once because
    // deleteLater() waits for the event loop. The stretch has no widget, so its item alone is
    // deleted.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old row is about to be deleted, so render() must not reach it through this pointer to
    // take its highlight away.
    m_focused = nullptr;
    m_made = 0;
    // Sections in the order their first command appears; the rows are
    // numbered across all of them, as the focus counts.
    const std::size_t count = step.commands.size();
    // For group keys A, B, C, A the sections are 0, 1, 2, 0. The sort then gives m_display 0, 3,
    // 1, 2, and its inverse m_positionOf is 0, 2, 3, 1.
    QHash<QString, int> sectionOf;
    std::vector<int> sections(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto known = sectionOf.constFind(step.commands[i].groupKey);
        if (known == sectionOf.cend()) {
            // The size is read before the insertion, so it is the next unused section number.
            known = sectionOf.insert(step.commands[i].groupKey, int(sectionOf.size()));
        }
        sections[i] = known.value();
    }
    m_display.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_display[i] = int(i);
    }
    // The sort has to be stable: commands of one section keep the bloc's order among themselves.
    std::ranges::stable_sort(m_display, {}, [&sections](int index) { return sections[std::size_t(index)]; });
    m_positionOf.assign(count, 0);
    for (std::size_t at = 0; at < count; ++at) {
        m_positionOf[std::size_t(m_display[at])] = int(at);
    }
    m_rowOf.assign(count, nullptr);
    m_contentLayout->addStretch(1);
    // With 50 commands this asks for position 19, with 7 for position 6, and with none for -1,
    // which makes nothing.
    makeRowsThrough(std::min(int(count), kRowsAtOnce) - 1);

    const bool none = step.commands.empty();
    m_scroll->setVisible(!none);
    m_empty->setVisible(none);
    // Needed for an empty list, where makeRowsThrough() returns before its own call.
    fitHeight();
}

// m_made is both the number of rows made and the next display position, so each call carries on
// where the last one stopped and a position already made costs nothing.
void CommandListView::makeRowsThrough(int last)
{
    const CommandListStep* step = paletteListStep(*m_bloc);
    if (!step || step->commands.size() != m_display.size()) {
        return; // a new list is on its way; render makes its rows
    }
    // Callers may ask past the end: with 40 of 50 rows made, the next batch asks for 59 and gets
    // 49.
    last = std::min(last, int(m_display.size()) - 1);
    if (last < m_made) {
        return;
    }
    // Inserting rows and fitting the height can move the scroll bar's range, which calls
    // makeMoreWhenNearTheEnd(). The flag stops it from starting another batch inside this one, and
    // is restored on return.
    const QScopedValueRollback making(m_making, true);
    for (; m_made <= last; ++m_made) {
        const std::size_t index = std::size_t(m_display[std::size_t(m_made)]);
        const SearchCommand& command = step->commands[index];
        // The stretch stays last.
        const int at = m_contentLayout->count() - 1;
        // The row before is looked up in the commands, so a section that runs over from one batch
        // to the next gets no second heading.
        const bool opensSection = m_made == 0
            || step->commands[std::size_t(m_display[std::size_t(m_made - 1)])].groupKey != command.groupKey;
        if (opensSection) {
            m_contentLayout->insertWidget(at, new CommandSectionHeader(command.groupKey, command.groupTitle, m_content));
        }
        auto* row = new CommandRow(command, m_content);
        // The tap handler keeps its own copy of the command, as the reference into the bloc's
        // state may not outlive the next change.
        row->setOnTap([this, command] { m_choose(command); });
        // The count is taken afresh because a heading may just have moved the stretch by one.
        m_contentLayout->insertWidget(m_contentLayout->count() - 1, row);
        m_rowOf[index] = row;
    }
    fitHeight();
}

void CommandListView::makeMoreWhenNearTheEnd()
{
    if (m_making || m_made >= int(m_display.size()) || !m_scroll->isVisible()) {
        return;
    }
    // Unplaced, the list has no range yet: nothing is near its end.
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Near means within one viewport of the end: with a maximum of 900 and a viewport of 340, the
    // next rows are made from 560 on.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - m_scroll->viewport()->height()) {
        makeRowsThrough(m_made + kRowsAtOnce - 1);
    }
}

// Sizes the list to its content up to the limit: a content height of 200 gives 200, one of 900
// gives 340 and scrolls.
void CommandListView::fitHeight()
{
    m_content->adjustSize();
    const int wanted = m_contentLayout->sizeHint().height();
    m_scroll->setFixedHeight(std::min(kMaxListHeight, wanted));
    updateGeometry();
}

QList<CommandRow*> CommandListView::rows() const
{
    QList<CommandRow*> made;
    for (CommandRow* row : m_rowOf) {
        if (row) {
            made << row;
        }
    }
    return made;
}

void CommandListView::chooseFocused()
{
    const CommandListStep* step = paletteListStep(*m_bloc);
    if (!step || step->commands.empty()) {
        return;
    }
    // This goes by the bloc's focus, not by m_focused, so a focus of -1, which highlights no row,
    // still chooses the first command.
    const int at = std::clamp(step->focus, 0, int(step->commands.size()) - 1);
    m_choose(step->commands[std::size_t(at)]);
}

// Returning true keeps the key from the field, so the arrows and Enter never act on its text.
// Other keys go on to the field and are typed as usual.
bool CommandListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            m_bloc->add(GlobalSearchFocusMoved{+1});
            return true;
        case Qt::Key_Up:
            m_bloc->add(GlobalSearchFocusMoved{-1});
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseFocused();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
