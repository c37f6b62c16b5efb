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
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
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
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    column->addWidget(m_scroll);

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

    connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] { render(); });
    render();
}

CommandListView::~CommandListView() = default;

void CommandListView::render()
{
    const CommandListStep* step = paletteListStep(*m_bloc);
    if (!step) {
        return; // the palette is moving to the input step
    }
    QStringList shown;
    for (const SearchCommand& command : step->commands) {
        shown << command.id + u'\n' + command.label + u'\n' + command.groupTitle;
    }
    if (shown != m_shown || m_rows.size() != qsizetype(step->commands.size())) {
        m_shown = shown;
        rebuild(*step);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setFocused(i == step->focus);
    }
    if (step->focus >= 0 && step->focus < m_rows.size()) {
        m_scroll->ensureWidgetVisible(m_rows[step->focus], 0, int(AppSpacing::sm));
    }
}

void CommandListView::rebuild(const CommandListStep& step)
{
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    // Sections in the order their first command appears; the rows are
    // numbered across all of them, as the focus counts.
    QStringList groups;
    for (const SearchCommand& command : step.commands) {
        if (!groups.contains(command.groupKey)) {
            groups << command.groupKey;
        }
    }
    std::vector<std::pair<CommandRow*, int>> numbered;
    for (const QString& group : groups) {
        bool headed = false;
        for (std::size_t i = 0; i < step.commands.size(); ++i) {
            const SearchCommand& command = step.commands[i];
            if (command.groupKey != group) {
                continue;
            }
            if (!headed) {
                m_contentLayout->addWidget(new CommandSectionHeader(command.groupKey, command.groupTitle, m_content));
                headed = true;
            }
            auto* row = new CommandRow(command, m_content);
            row->setOnTap([this, command] { m_choose(command); });
            m_contentLayout->addWidget(row);
            numbered.emplace_back(row, int(i));
        }
    }
    // m_rows in the holder's order, so the focus index names its row.
    std::ranges::sort(numbered, {}, &std::pair<CommandRow*, int>::second);
    for (const auto& [row, index] : numbered) {
        m_rows << row;
    }
    m_contentLayout->addStretch(1);
    const bool none = step.commands.empty();
    m_scroll->setVisible(!none);
    m_empty->setVisible(none);
    m_content->adjustSize();
    const int wanted = m_contentLayout->sizeHint().height();
    m_scroll->setFixedHeight(std::min(kMaxListHeight, wanted));
    updateGeometry();
}

void CommandListView::chooseFocused()
{
    const CommandListStep* step = paletteListStep(*m_bloc);
    if (!step || step->commands.empty()) {
        return;
    }
    const int at = std::clamp(step->focus, 0, int(step->commands.size()) - 1);
    m_choose(step->commands[std::size_t(at)]);
}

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
