/*
 * Puts scan results and scanner settings on screen in four ways: a persistent sheet with a
 * collapsed bar, a modal following one feed item, a settings sheet and a plain feed sheet. The
 * modal, the settings and the feed sheet listen to the bloc's stateChanged and redraw from its
 * state, while taps go back to it as events. ContinuousScanSheet has no bloc and shows what
 * setState is given. One process-wide flag admits a single modal at a time, and closing that modal
 * resumes scanning if the bloc is still paused.
 */
#include "features/employee_scanner/view/widgets/scan_sheets.h"

#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zarvo {

namespace {

// Process-wide: the modal is only opened from the UI event loop.
bool g_scanSheetsSingleOpen = false;

// Every locale other than "en" gets the Arabic text. The choice is made once, at the call, so a
// text follows a later change of language only if its builder runs again.
QString scanSheetsPick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// Follows one feed item: its loading card, its card, or its error card.
class ScanSingleModalBody final : public QWidget {
public:
    // Draws the item at once, then again when the feed changes. The body shares ownership of the
    // bloc, so m_bloc can be used without a null check for as long as the modal's content lives.
    ScanSingleModalBody(std::shared_ptr<EmployeeScannerBloc> bloc, int feedId, ScanEntryBody::Deps deps)
        : m_bloc(std::move(bloc)), m_id(feedId), m_deps(std::move(deps))
    {
        setObjectName(QStringLiteral("scanSingleModal"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 20, 16, 16);
        column->setSpacing(0);
        connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] {
            // State changes that leave the feed alone, such as a settings toggle, must not rebuild
            // the content, since that would throw away the card being read. The whole feed is
            // compared, so a change to another item does rebuild it.
            if (m_bloc->state().feed != m_feed) {
                render();
            }
        });
        render();
    }

protected:
    // The loading card stands on the soft shadow the feed gives its cards.
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        // Only the loading card gets a shadow here. It is a direct child, so its geometry is
        // already in this widget's coordinates, and as children paint after their parent, the card
        // covers the middle of the shadow.
        if (m_loadingCard && m_loadingCard->isVisible()) {
            QPainter painter(this);
            paintScanCardShadow(painter, QRectF(m_loadingCard->geometry()), this);
        }
    }

private:
    // Empties the column and builds it again from the bloc's current state; no widget is carried
    // over from the previous build. The item's variant decides which card is made.
    void render()
    {
        // Noted before the early return below, so a later state with the same feed does not queue
        // a second close.
        m_feed = m_bloc->state().feed;
        auto* column = static_cast<QVBoxLayout*>(layout());
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Deferred, so that a button in the old card can finish its own click even if the
                // redraw comes while its handler runs.
                w->deleteLater();
            }
            // takeAt hands the layout item over to the caller, so it has to be deleted apart from
            // its widget. The spacings are items without a widget.
            delete item;
        }
        const ScanFeedItem* item = m_bloc->state().itemWithId(m_id);
        if (!item) {
            // The item was dismissed or the feed cleared: the modal goes.
            QTimer::singleShot(0, this, [this] {
                // Looked up when the timer fires, not before: render also runs from the
                // constructor, when the body has no parent and so stands in no route yet. With
                // `this` as its context, the timer is dropped if the body goes first.
                if (ModalRoute* route = ModalRoute::of(this)) {
                    route->close();
                }
            });
            return;
        }
        // The cards' callbacks hold the bloc weakly, so a card waiting for its deferred deletion
        // does not keep it alive.
        const QPointer<EmployeeScannerBloc> bloc(m_bloc.get());
        // The old loading card lives on until its deferred deletion, so the pointer would not be
        // null yet and paintEvent could still draw a shadow for it.
        m_loadingCard = nullptr;
        if (const auto* loading = std::get_if<ScanFeedItems::Loading>(item)) {
            m_loadingCard = new ScanFeedLoadingCard(*loading);
            column->addWidget(m_loadingCard);
        } else if (const auto* error = std::get_if<ScanFeedItems::Error>(item)) {
            column->addWidget(new ScanFeedErrorCard(
                *error, [bloc](int id) { if (bloc) bloc->add(EmployeeScannerEvents::RetryRequested{id}); },
                [bloc](int id) { if (bloc) bloc->add(EmployeeScannerEvents::FeedItemDismissed{id}); }));
        } else {
            // The last of the three alternatives; std::get throws if the item holds anything else,
            // so a new kind of feed item needs a branch of its own above.
            column->addWidget(successContent(std::get<ScanFeedItems::Success>(*item)));
        }
        // The button comes only once the scan is resolved or has failed. While it is loading, the
        // content offers no way to close the modal.
        if (!std::holds_alternative<ScanFeedItems::Loading>(*item)) {
            column->addSpacing(16);
            auto* next = new AppActionButton(AppActionButton::Args{
                .label = scanSheetsPick(this, "Close & scan the next code", "إغلاق ومسح الرمز التالي"),
                .icon = ScannerGlyphs::qrCode(),
                .onTap =
                    [this] {
                        // Only closes the route. Scanning resumes through the closed handler set
                        // in showSingleScanModal, which covers the other ways of closing too.
                        if (ModalRoute* route = ModalRoute::of(this)) {
                            route->close();
                        }
                    },
                .primary = false});
            next->setObjectName(QStringLiteral("scanNextCode"));
            column->addWidget(next);
            column->addSpacing(8);
        }
    }

    // Lays out a resolved scan without the feed card's header, chevron or toggle: badges and time
    // in one row, then the title, then the entry's body. The widget has no parent until render
    // adds it to the column, so colours, language and time format are taken from `this`.
    QWidget* successContent(const ScanFeedItems::Success& item)
    {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("scanSingleCard"));
        content->setAccessibleName(item.entry.header.title);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 12, 0, 0);
        column->setSpacing(8);
        auto* badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (item.entry.header.badge) {
            badges->addWidget(new ScanBadgeView(*item.entry.header.badge, colors(this).success));
        }
        if (item.entry.header.status) {
            badges->addWidget(new ScanBadgeView(*item.entry.header.status));
        }
        // Takes up the free width, which pushes the time to the end of the row whether there are
        // two badges, one or none.
        badges->addStretch(1);
        badges->addWidget(new KitLabel(scanTimeText(item.at, this), TextRole::labelSmall,
                                       [](const QWidget* w) { return colorScheme(w).outline; }));
        column->addLayout(badges);
        auto* title = new KitLabel(item.entry.header.title, TextRole::titleMedium);
        title->setElided(true);
        // Without AlignAbsolute, Qt mirrors left and right in a right-to-left layout, and the
        // AlignRight chosen for Arabic would come out on the left.
        title->setAlignment(Qt::AlignAbsolute | (isAr(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        column->addWidget(title);
        // m_deps is passed without a move because each later render builds another body from it.
        column->addWidget(new ScanEntryBody(item.entry, std::nullopt, m_deps));
        return content;
    }

    std::shared_ptr<EmployeeScannerBloc> m_bloc;
    int m_id;
    ScanEntryBody::Deps m_deps;
    // The whole feed as of the last render, kept only to tell whether a new state needs another
    // one.
    std::vector<ScanFeedItem> m_feed;
    QPointer<ScanFeedLoadingCard> m_loadingCard;
};

// A barcode inside the corners of a scan frame.
const StrokeIcon& scanSheetsBarcodeFrame()
{
    // Built on first use and shared from then on. The first path draws the four rounded corners,
    // the second the four upright bars.
    static const StrokeIcon frame{QStringLiteral("scan-barcode-frame"), {},
                                  {QStringLiteral("M3 8V5a2 2 0 0 1 2-2h3M16 3h3a2 2 0 0 1 2 2v3M21 16v3a2 2 0 0 1-2 2h-3M8 21H5a2 2 0 0 1-2-2v-3"),
                                   QStringLiteral("M7 8v8M10 8v8M13 8v8M17 8v8")}};
    return frame;
}

// The empty sheet's icon: a 52 box, radius 16, on the low container colour,
// the 23 glyph in the outline colour at its centre.
class ScanSheetsEmptyIcon final : public QWidget {
public:
    ScanSheetsEmptyIcon() { setFixedSize(52, 52); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colorScheme(this).surfaceContainerLowOr());
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        // Centred by hand: (52 - 23) / 2 = 14.5 on each side. The colours are read at each paint,
        // so a repaint picks up a changed scheme.
        paintStrokeIcon(p, QRectF(14.5, 14.5, 23, 23), scanSheetsBarcodeFrame(), colorScheme(this).outline);
    }
};

} // namespace

// The two builders create the widgets that setState fills in, and setState uses them without null
// checks. Both must therefore have run by the time persistentSheet returns, as the constructor
// calls setState straight after it. The builders capture `this` and must not run once this object
// is gone.
ContinuousScanSheet::ContinuousScanSheet(QWidget* parent, ScanFeedList* feed, std::function<void()> onClear)
    : QObject(parent), m_feed(feed)
{
    AppPersistentSheetOptions options;
    options.title = scanSheetsPick(parent, "Scanned codes", "الرموز الممسوحة");
    options.subtitle = scanSheetsPick(parent, "Scanning continues — every new code is added here automatically",
                                      "المسح مستمر — كل رمز جديد يُضاف هنا تلقائيًا");
    options.collapsedBuilder = [this](QWidget* sheet) {
        // 16 ┌ Scanned codes ──────────── (n) · 8 · spinner ┐ 16, 4 above and below
        m_bar = new QWidget;
        m_bar->setObjectName(QStringLiteral("scanSheetCollapsedBar"));
        auto* row = new QHBoxLayout(m_bar);
        m_barRow = row;
        row->setContentsMargins(16, 4, 16, 4);
        row->setSpacing(0);
        auto* title = new KitLabel(scanSheetsPick(sheet, "Scanned codes", "الرموز الممسوحة"), TextRole::titleSmall);
        title->setElided(true);
        row->addWidget(title, 1);
        m_spinner = new AppSpinner(AppSpinner::Args{.size = 12, .strokeWidth = 1.6});
        m_spinner->hide();
        // The spinner is at index 1 only until setState inserts the pill there, between the title
        // and the spinner.
        row->addWidget(m_spinner);
        return m_bar;
    };
    options.contentBuilder = [this, onClear = std::move(onClear)](QWidget* sheet) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        m_body = new QWidget;
        m_body->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(m_body);
        column->setSpacing(0);
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("scanSheetEmpty"));
        auto* empty = new QVBoxLayout(m_empty);
        empty->setContentsMargins(0, 0, 0, 0);
        empty->setSpacing(8);
        empty->addWidget(new ScanSheetsEmptyIcon, 0, Qt::AlignHCenter);
        auto* word = new KitLabel(scanSheetsPick(sheet, "No codes scanned yet — results appear here instantly.",
                                                 "لم تُمسح رموز بعد — ستظهر النتائج هنا فورًا."),
                                  TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
        word->setObjectName(QStringLiteral("scanSheetEmptyWord"));
        word->setWordWrap(true);
        word->setAlignment(Qt::AlignCenter);
        empty->addWidget(word, 0, Qt::AlignHCenter);
        m_empty->setAccessibleName(word->fullText());
        column->addWidget(m_empty);
        m_clear = new AppTextLink(AppTextLink::Args{.label = scanSheetsPick(sheet, "Clear list", "حذف القائمة"),
                                                    .onTap = onClear,
                                                    .color = colorScheme(sheet).error,
                                                    .leadingIcon = scanClearListGlyph()});
        // The list keeps its cards' shadow room at its sides; the link stands
        // as far in as the cards.
        auto* clearRow = new QHBoxLayout;
        // Once the feed has items, the body's own side margins are 12 - 12 = 0, so the row needs
        // this inset to line up with the cards.
        clearRow->setContentsMargins(ScanFeedList::kShadowRoom.left(), 0, ScanFeedList::kShadowRoom.right(), 0);
        clearRow->addStretch(1);
        clearRow->addWidget(m_clear);
        column->addLayout(clearRow);
        // Adding the list to the layout makes the body its parent, so from here on it is destroyed
        // with the sheet's content.
        column->addWidget(m_feed);
        column->addStretch(1);
        scroll->setWidget(m_body);
        useKitScrollBars(scroll);
        return scroll;
    };
    m_sheet = AppModal::persistentSheet(std::move(options), parent);
    // Brings the widgets to their empty look before the first feed arrives. While m_count is unset
    // it differs from 0, so this call already makes a pill.
    setState({}, false);
}

// Call it on every change of the feed or of `resolving`; it may be repeated with the same values.
// Without a sheet it does nothing.
void ContinuousScanSheet::setState(const std::vector<ScanFeedItem>& feed, bool resolving)
{
    if (!m_sheet) {
        return;
    }
    const bool empty = feed.empty();
    // An empty feed takes the count off the sheet itself, whereas the pill in the collapsed bar
    // reads 0.
    m_sheet->setCount(empty ? std::nullopt : std::optional<int>(int(feed.size())));
    m_sheet->setLoading(resolving);
    // The pill gets its text when it is built, so a new number means a new pill. A call that
    // changes only `resolving` keeps the old one.
    if (m_count != int(feed.size())) {
        // The pill shows the number of codes, 0 too.
        m_count = int(feed.size());
        // Deleting the old pill also takes it out of the row, so index 1 is again the place right
        // after the title.
        delete m_pill;
        m_pill = AppPill::custom(AppPill::CustomArgs{.label = QString::number(*m_count),
                                                     .foreground = colorScheme(m_bar).onPrimary,
                                                     .background = colorScheme(m_bar).primary,
                                                     .size = AppPillSize::xs,
                                                     .uppercase = false});
        m_pill->setFocusPolicy(Qt::NoFocus);
        m_barRow->insertWidget(1, m_pill);
    }
    m_spinner->setVisible(resolving);
    // One spacing serves all gaps of the row, so while the spinner shows, the 8 also opens between
    // the title and the pill.
    m_barRow->setSpacing(resolving ? 8 : 0);
    m_empty->setVisible(empty);
    m_clear->setVisible(!empty);
    m_feed->setVisible(!empty);
    // Empty: 16 all round, the word 70 % of the window wide; else 12 at the
    // sides and 20 below the cards.
    m_body->layout()->setContentsMargins(empty ? QMargins(16, 16, 16, 16) : QMargins(12, 0, 12, 20) - ScanFeedList::kShadowRoom);
    if (QWidget* word = m_empty->findChild<QWidget*>(QStringLiteral("scanSheetEmptyWord"))) {
        // Worked out anew at each call, with 120 as the floor: a window 400 wide gives 280, one
        // 150 wide would give 105 and gets 120.
        word->setFixedWidth(std::max(120, int(0.7 * m_sheet->window()->width())));
    }
}

QWidget* ContinuousScanSheet::collapsedBar() const { return m_bar; }

QString ContinuousScanSheet::collapsedCount() const { return m_pill ? m_pill->labelWidget()->fullText() : QString(); }

// isVisibleTo asks whether the spinner would show if the bar did, so the answer holds even while
// the bar itself is hidden.
bool ContinuousScanSheet::collapsedSpins() const { return m_spinner && m_spinner->isVisibleTo(m_bar); }

// True from the moment showSingleScanModal claims the flag until its route reports closed, or
// until opening throws.
bool isSingleScanModalOpen() { return g_scanSheetsSingleOpen; }

// Builds the modal's content without opening it and without touching the open flag. The widget has
// no parent, so the caller must place or delete it.
QWidget* singleScanModalContent(const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId, ScanEntryBody::Deps deps)
{
    return new ScanSingleModalBody(bloc, feedId, std::move(deps));
}

// False means that nothing was opened or changed: a modal is already up, the context or bloc is
// null, or the feed has no such item. Without that last check the body would open only to close
// itself at once.
bool showSingleScanModal(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId,
                         ScanEntryBody::Deps deps)
{
    if (g_scanSheetsSingleOpen || !context || !bloc || !bloc->state().itemWithId(feedId)) {
        return false;
    }
    // Claimed before the modal is built, so a call that arrives while it is opening is turned
    // away.
    g_scanSheetsSingleOpen = true;
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.barrierDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 560;
    ModalRoute* route = nullptr;
    QWidget* content = singleScanModalContent(bloc, feedId, std::move(deps));
    // Room for a card's texts on a wide window, never past a narrow one.
    content->setMinimumWidth(std::min(520, std::max(0, context->window()->width() - 48)));
    // If opening throws, no closed signal will come to clear the flag, and every later modal would
    // be refused.
    try {
        route = AppModal::openAdaptive(context, content, std::move(options));
    } catch (...) {
        g_scanSheetsSingleOpen = false;
        throw;
    }
    // Held weakly so that this connection does not prolong the bloc's life.
    const std::weak_ptr<EmployeeScannerBloc> weak = bloc;
    // Runs however the modal was closed. The flag is cleared first, and whatever has become of the
    // bloc; the resume event goes only to one that is alive, not closed and still paused.
    QObject::connect(route, &ModalRoute::closed, route, [weak] {
        g_scanSheetsSingleOpen = false;
        const std::shared_ptr<EmployeeScannerBloc> holder = weak.lock();
        if (holder && !holder->isClosed() && holder->state().paused) {
            holder->add(EmployeeScannerEvents::ScanningResumed{});
        }
    });
    return true;
}

void showScannerSettingsSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc)
{
    showAppScannerSettings(context, scanSheetsPick(context, "Scanner settings", "إعدادات الماسح"), scannerSettingsContent(bloc));
}

// Builds the rows of the settings and rebuilds them all on a state change or a change of scope.
// The bloc is held weakly; once it is gone, the next rebuild leaves the content empty.
QWidget* scannerSettingsContent(const std::shared_ptr<EmployeeScannerBloc>& bloc)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<EmployeeScannerBloc> holder(bloc.get());
    const auto render = [content, column, holder] {
        while (QLayoutItem* item = column->takeAt(0)) {
            // Deleted at once, not deferred, so this must not run from inside a row's own handler.
            delete item->widget();
            delete item;
        }
        if (!holder) {
            return;
        }
        const EmployeeScannerState& s = holder->state();
        // The handlers ignore the switch's new value, because the events are toggles: the bloc
        // flips its own setting, and the rows then show what its state says.
        QList<AppScannerSetting> rows{
            {ScannerGlyphs::continuous(), scanSheetsPick(content, "Continuous scanning", "مسح متواصل"),
             scanSheetsPick(content, "Keep capturing and stack each result — no tapping between scans.",
                            "استمر في الالتقاط وكدّس كل نتيجة — دون نقرات بين المسحات."),
             s.continuous, [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::ContinuousToggled{}); }},
            {ScannerGlyphs::sound(), scanSheetsPick(content, "Beep on scan", "صوت عند المسح"),
             scanSheetsPick(content, "Play a short confirmation sound for every successful scan.", "تشغيل صوت تأكيد قصير عند كل مسح ناجح."),
             s.soundOn, [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::SoundToggled{}); }},
            {ScannerGlyphs::vibrate(), scanSheetsPick(content, "Vibrate on scan", "اهتزاز عند المسح"),
             scanSheetsPick(content, "Vibrate on every successful scan.", "اهتزاز عند كل مسح ناجح."), s.hapticsOn,
             [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::HapticsToggled{}); }},
        };
        column->addWidget(new AppScannerSettingsList(std::move(rows)));
    };
    render();
    // Made before it joins its sheet: its words are those of the window it
    // is shown in, again whenever that window's language changes.
    onScopesChanged(content, render);
    // The rebuild waits for the next turn of the event loop, as it deletes the very switch whose
    // tap may have caused the change. With `content` as the context, a waiting rebuild is dropped
    // if the sheet is closed first.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, content, [render, content] { QTimer::singleShot(0, content, render); });
    return content;
}

// Shows the feed in a sheet with a list of its own, apart from the one ContinuousScanSheet is
// given. The bloc must not be null, as its state is read straight away.
void showScanFeedSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, ScanEntryBody::Deps deps)
{
    const QPointer<EmployeeScannerBloc> holder(bloc.get());
    auto* list = new ScanFeedList(ScanFeedActions{
        .retry = [holder](int id) { if (holder) holder->add(EmployeeScannerEvents::RetryRequested{id}); },
        .dismiss = [holder](int id) { if (holder) holder->add(EmployeeScannerEvents::FeedItemDismissed{id}); },
        .card = std::move(deps)});
    // stateChanged tells only of later changes, so the feed as it stands has to be set by hand.
    list->setFeed(bloc->state().feed);
    // With the list as the context, the connection ends when the list is destroyed, so the raw
    // pointer in the lambda does not outlive it.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, list, [list, holder] {
        if (holder) {
            list->setFeed(holder->state().feed);
        }
    });
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    // 12 at the sides and 20 below the cards, their shadows' room among them.
    column->setContentsMargins(QMargins(12, 0, 12, 20) - ScanFeedList::kShadowRoom);
    // The column's margins come to 0 at the sides and 20 - 16 = 4 below, as the list keeps the
    // rest itself and paints the shadows there.
    column->addWidget(list);
    column->addStretch(1);
    scroll->setWidget(padded);
    useKitScrollBars(scroll);
    SheetOptions options;
    options.title = scanSheetsPick(context, "Scanned codes", "الرموز الممسوحة");
    options.headerAction = new AppTextLink(AppTextLink::Args{
        .label = scanSheetsPick(context, "Clear list", "حذف القائمة"),
        .onTap = [holder] { if (holder) holder->add(EmployeeScannerEvents::FeedCleared{}); },
        .color = colorScheme(context).error,
        .leadingIcon = scanClearListGlyph()});
    AppModal::openSheet(context, scroll, std::move(options));
}

} // namespace zarvo
