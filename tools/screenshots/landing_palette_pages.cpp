// Gallery page of the command palette: its glass card over a personal
// device's commands and a store terminal's, filtered, with nothing left, and
// in the input step idle, typed and checking.

#include "gallery.h"
#include "gallery_widgets.h"

#include "features/landing/application/global_search_bloc.h"
#include "features/landing/application/search_command_registry.h"
#include "features/landing/view/global_search_modal.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/inputs/app_input.h"
#include "features/landing/view/command_input_view.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Replays each palette state as events into a real GlobalSearchBloc and lets GlobalSearchModal
// build the card over it, so the gallery shows what those events lead to and not a mock-up. A
// made-up session decides which commands exist; a State then says how far to go: filter, move the
// focus, choose, type, submit. PalettePage does this once for each cell while it is constructed
// and sets the cards in a grid, each under its caption. The registered builder therefore has to
// put the variant's language in place before it constructs the page.
QString palettePick(const Variant& v, const char* en, const char* ar)
{
    return QString::fromUtf8(v.locale.language() == QLocale::Arabic ? ar : en);
}

// Builds a session with a single tenant. Its permissions, solutions and function type features are
// the input the registry gets for choosing commands, so changing any of them can change which
// cards have something to show.
AppSessionSnapshotPtr session(DeviceMode mode)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.permissions = {QStringLiteral("view tasks"), QStringLiteral("deliver orders"), QStringLiteral("view location stock"),
                          QStringLiteral("add location stock"), QStringLiteral("create tickets")};
    for (const char* key : {"orders", "task-management", "inventory-sync", "tickets"}) {
        tenant.solutions.push_back(TenantSolution{QString::fromLatin1(key), Json::object()});
    }
    FunctionTypeOption type;
    type.key = QStringLiteral("store");
    type.features = FunctionTypeFeatures::fromMap(Json::parse(R"({"allow_fulfilling_order":true,"allow_order_delivery":true})"));
    tenant.functionType = type;
    snapshot->tenants.push_back(tenant);
    // Points at the one tenant pushed just above; a second tenant pushed before it would move it
    // off index 0.
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// A check that never answers while the page is drawn.
QCoro::Task<SearchVerification> neverAnswers(QString)
{
    // Suspends here, which holds the submitted text in its checking state. The result after it
    // gives the coroutine a value to end with should it be resumed.
    co_await UntilPageGone{};
    co_return SearchVerificationNotFound{};
}

// The defaults describe a plain card with nothing filtered or chosen. `choose` is an index into
// the full command list, not the filtered one, and `typed` and `verifying` count only when it is
// set.
struct State {
    DeviceMode mode = DeviceMode::personal;
    QString filter;
    int down = 0;
    std::optional<int> choose;
    QString typed;
    bool verifying = false;
};

QWidget* paletteCard(const Variant& v, const State& s)
{
    const QString language = v.locale.language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("en");
    const AppSessionSnapshotPtr snapshot = session(s.mode);
    std::vector<SearchCommand> commands = SearchCommandRegistry::forSession(language, snapshot.get(), nullptr);
    for (SearchCommand& command : commands) {
        // Commands that are not quick ones get the stalled verifier, so a submit stays pending and
        // never reaches the registry's own check. This comes before the list goes to the bloc, and
        // the command chosen further down is taken from the same changed list.
        if (!command.isQuick) {
            command.verifier = neverAnswers;
        }
    }
    auto bloc = makeHolder<GlobalSearchBloc>();
    // The commands must be in the bloc before the filter, focus moves or choice that refer to
    // them.
    bloc->add(GlobalSearchReset{commands});
    if (!s.filter.isEmpty()) {
        bloc->add(GlobalSearchFilterChanged{s.filter});
    }
    // One step for each move: `down = 1` sends a single +1, which is the cell captioned as having
    // the second command focused.
    for (int i = 0; i < s.down; ++i) {
        bloc->add(GlobalSearchFocusMoved{+1});
    }
    if (s.choose) {
        // The index is not range-checked, so `choose` must be below the number of commands the
        // session yields.
        bloc->add(GlobalSearchCommandSelected{commands[std::size_t(*s.choose)]});
        bloc->add(GlobalSearchInputChanged{s.typed});
        if (s.verifying) {
            bloc->add(GlobalSearchSubmitted{});
        }
    }
    // Lets work queued by the events run before the card is built over the bloc.
    QCoreApplication::processEvents();
    QWidget* card = GlobalSearchModal::card({.bloc = bloc, .commands = {}, .navigator = {}});
    if (s.choose) {
        // The bloc already has the text through its event; the field is filled separately so that
        // both agree. Without an input view in the card the lookup gives null and the step is
        // skipped.
        if (auto* input = card->findChild<CommandInputView*>()) {
            input->input()->setText(s.typed);
        }
    }
    return card;
}

class PalettePage final : public QWidget {
public:
    explicit PalettePage(const Variant& v)
    {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(8);
        // At the tool's default widths, 1400 gives two columns and 480 gives one.
        const bool wide = v.width >= 900;
        struct Cell {
            QString caption;
            State state;
        };
        const QList<Cell> cells{
            {palettePick(v, "Personal device: tasks and quick actions, the second focused",
                         "جهاز شخصي: المهام والإجراءات السريعة، والثاني محدد"),
             {.mode = DeviceMode::personal, .down = 1}},
            {palettePick(v, "Filtered by \"scan\"", "مصفاة بـ \"امسح\""),
             {.mode = DeviceMode::personal, .filter = palettePick(v, "scan", "امسح")}},
            {palettePick(v, "Nothing left by the filter", "لا شيء بعد التصفية"), {.mode = DeviceMode::personal, .filter = QStringLiteral("zzz")}},
            {palettePick(v, "Store terminal: the order's text typed", "جهاز المتجر: نص الطلب مكتوب"),
             {.mode = DeviceMode::store, .choose = 0, .typed = QStringLiteral("1042")}},
            {palettePick(v, "Store terminal: the text being checked", "جهاز المتجر: النص قيد التحقق"),
             {.mode = DeviceMode::store, .choose = 0, .typed = QStringLiteral("1042"), .verifying = true}},
            {palettePick(v, "Input step, nothing typed", "خطوة الإدخال، دون نص"), {.mode = DeviceMode::personal, .choose = 0}},
        };
        const int columns = wide ? 2 : 1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Each cell takes two grid rows, caption above card. With two columns, cell 3 gets row
            // 3 / 2 * 2 = 2 and column 1, and its card goes in row 3.
            const int row = int(i / columns) * 2;
            const int column = int(i % columns);
            auto* caption = new KitLabel(cells[i].caption, TextRole::labelLarge, {}, this);
            galleryWords(caption);
            grid->addWidget(caption, row, column);
            QWidget* card = paletteCard(v, cells[i].state);
            card->setParent(this);
            // The 48 is the grid's left and right margins, 24 each: a 480 px page gives a 432 px
            // card, while a 1400 px page stops at 636.
            card->setFixedWidth(std::min(600 + 36, v.width - 48));
            grid->addWidget(card, row + 1, column, Qt::AlignTop);
        }
        grid->setRowStretch(int(cells.size()), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pageBackground(this));
    }
};

} // namespace

QList<Page> landingPalettePages()
{
    return {
        {QStringLiteral("palette"), QStringLiteral("Command palette"), {},
         [](const Variant& v) -> QWidget* {
             // Stays alive until the page is returned, because the constructor builds all the
             // cards.
             const VariantLanguage language(v);
             return new PalettePage(v);
         }},
    };
}

} // namespace zarvo::gallery
