/*
 * Shows the scanner desk as a wide split view or a compact stack of layers, and keeps it in step
 * with the holder's state. build() makes the widgets for the current width and mode, mostly with
 * empty inputs, and render() fills them from the state. A scope change, a crossing of the width
 * threshold or, on the compact desk, a change of the continuous mode builds the tree anew. Codes
 * come in through an arbiter that arm() makes and hands to the holder. Widgets send events to the
 * holder, and onState() answers its changes with feedback, a render and, for single scans, a
 * modal.
 */
#include "features/employee_scanner/view/employee_scanner_page.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "core/scanner/scan_feedback.h"
#include "core/state/guarded_by.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "features/employee_scanner/view/widgets/scan_sheets.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/layout/device_type_detector.h"
#include "ui/layout/screen_scale.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QChildEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

namespace zarvo {

namespace {

namespace ScanPageEv = EmployeeScannerEvents;

// A locale other than "en" gets the Arabic text. The texts are picked while widgets are made or
// filled, so a language change needs a new build.
QString scanPagePick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// A gear: a ring and eight teeth, on the kit's 24 × 24 grid.
const StrokeIcon& scanPageGear()
{
    // Made on the first call and kept, so the returned reference stays valid.
    static const StrokeIcon gear{QStringLiteral("scanner-settings-gear"), {},
                                 {QStringLiteral("M12 8.5a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7z"),
                                  QStringLiteral("M12 3v2.5M12 18.5V21M3 12h2.5M18.5 12H21"),
                                  QStringLiteral("M5.6 5.6l1.8 1.8M16.6 16.6l1.8 1.8M5.6 18.4l1.8-1.8M16.6 7.4l1.8-1.8")}};
    return gear;
}

// One icon segment of an on/off toggle: a checkable button, so that screen
// readers hear a toggle with its state. Choosing the selected one does
// nothing; choosing the other calls `onChoose`.
class ScanPageSegment final : public QAbstractButton {
public:
    // With a null `icon` the segment draws `glyphText` instead. `muted` adds a stroke across the
    // glyph. The icon is copied, so the pointer need not outlive the call.
    ScanPageSegment(const StrokeIcon* icon, QString glyphText, bool muted, const QString& tooltip, bool selected,
                    std::function<void()> onChoose)
        : m_icon(icon ? std::optional<StrokeIcon>(*icon) : std::nullopt), m_glyphText(std::move(glyphText)), m_muted(muted)
    {
        setCheckable(true);
        setChecked(selected);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(34, 30);
        setCursor(Qt::PointingHandCursor);
        // `m_selected` is read at the click, not when connecting, so the same connection stays
        // right after setSelected() has moved the selection.
        connect(this, &QAbstractButton::clicked, this, [this, onChoose = std::move(onChoose)] {
            if (!m_selected && onChoose) {
                onChoose();
            }
        });
        m_selected = selected;
    }
    // Changes the drawn state and the checked state together: painting reads `m_selected`, screen
    // readers hear the checked one. It does not call `onChoose`, so render() can use it without
    // sending an event back to the holder.
    void setSelected(bool selected)
    {
        if (selected != m_selected) {
            m_selected = selected;
            setChecked(selected);
            update();
        }
    }

protected:
    // The state follows the holder, not the click.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        // One pixel in on each side, so that the 2 wide focus ring, centred on this edge, is not
        // cut off by the widget's bounds.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.primary);
            p.drawRoundedRect(box, 8, 8);
        }
        if (hasFocus()) {
            p.setPen(QPen(s.primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 8, 8);
        }
        const QColor ink = m_selected ? s.onPrimary : s.outline;
        // The box of 34 × 30 has its centre at (17, 15), so the glyph runs from (9, 7) to (25,
        // 23).
        const QRectF glyph(box.center().x() - 8, box.center().y() - 8, 16, 16);
        if (m_icon) {
            paintStrokeIcon(p, glyph, *m_icon, ink);
        } else {
            QFont f = font();
            f.setPixelSize(14);
            f.setBold(true);
            p.setFont(f);
            p.setPen(ink);
            p.drawText(glyph, Qt::AlignCenter, m_glyphText);
        }
        if (m_muted) {
            p.setPen(QPen(ink, 1.5));
            // From corner to corner, one pixel in: (10, 8) to (24, 22) for the glyph above.
            p.drawLine(glyph.topLeft() + QPointF(1, 1), glyph.bottomRight() - QPointF(1, 1));
        }
    }

private:
    std::optional<StrokeIcon> m_icon;
    QString m_glyphText;
    bool m_muted;
    bool m_selected = false;
};

// The compact desk's layers. The scanner fills the page and keeps its own
// room free at the bottom; the header floats over its top; the dock floats
// 16 in from the start and end edges, 4 above the bottom in single-scan mode
// and, in continuous mode, above the results sheet's peek (which places
// itself over them all).
class ScanPageCompactStack final : public QWidget {
public:
    // These are set by build() once the stack exists; place() skips a layer that is still null.
    QWidget* scanner = nullptr;
    AppScannerHeader* header = nullptr;
    AppScannerDock* dock = nullptr;
    AppPersistentSheet* sheet = nullptr;
    bool continuous = false;

    // Made in its page, so that what it holds speaks the page's language.
    explicit ScanPageCompactStack(QWidget* page) : QWidget(page) { setObjectName(QStringLiteral("scannerCompactStack")); }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool event(QEvent* event) override
    {
        // The stack has no layout of its own, so nothing else moves its children when one of them
        // asks for a new size. The base class handles the event first, then the layers are placed
        // by their current size hints.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Polish) {
            place();
        }
        return handled;
    }

private:
    // Sets each layer's geometry from the stack's size. The header is raised before the dock, so
    // the dock ends up on top where a low window makes the two overlap.
    void place()
    {
        const int w = width();
        const int h = height();
        if (scanner) {
            scanner->setGeometry(0, 0, w, h);
        }
        if (header) {
            header->setGeometry(0, 0, w, header->sizeHint().height());
            header->raise();
        }
        if (dock) {
            // A stack 360 wide gives a dock of 328; one narrower than 32 gives 0 instead of a
            // negative width. The height has to follow from this width, as the dock's labels may
            // wrap.
            const int dockWidth = std::max(0, w - 2 * 16);
            const int dockHeight = dock->heightForWidth(dockWidth);
            // In single-scan mode, a stack 640 high with a dock of 80 puts the dock's top at 640 -
            // 4 - 80 = 556. The lift is scaled by the window's size, not the stack's.
            dock->setGeometry(16, h - EmployeeScannerPage::compactDockLift(continuous, window()->size()) - dockHeight, dockWidth,
                              dockHeight);
            dock->raise();
        }
    }
};

// The wide bar's search is the kit's trigger for the global search: it
// takes no typed text and opens on Enter or a blank. A keyboard-wedge
// scanner typing a code with a blank while the trigger has the focus must
// not open it halfway through (the rest of the code would land in the
// search's field): a key at a scanner's pace after the one before never
// activates it. A person's Enter or blank, after a pause, still does.
class ScanPageSearchGuard final : public QObject {
public:
    // Watches the searches `bar` holds now and those it builds later.
    ScanPageSearchGuard(QWidget* bar, QObject* parent) : QObject(parent)
    {
        // The filter on the bar itself is what reports searches built later; the loop covers those
        // that are already there.
        bar->installEventFilter(this);
        for (AppSearchBar* search : bar->findChildren<AppSearchBar*>()) {
            search->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child is polished after its constructor has finished, so the cast can tell its real
        // class; when a child is merely added it may still be half built.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* search = qobject_cast<AppSearchBar*>(static_cast<QChildEvent*>(event)->child())) {
                search->installEventFilter(this);
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !qobject_cast<AppSearchBar*>(watched)) {
            return false;
        }
        // Monotonic, so a change of the system time cannot make two keys look closer together or
        // further apart.
        const qint64 now = clock().monotonicMicros();
        // The first key has none before it and so never counts as paced. The limit is in
        // milliseconds and the clock in microseconds, hence the factor of 1000.
        const bool paced =
            m_lastKey && now - *m_lastKey < qint64(KeyboardWedgeAdapter::kMaxMeanIntervalMillis * 1000);
        // Stored for swallowed keys too, so the key after a swallowed blank is still measured
        // against it and a code with several blanks stays paced throughout.
        m_lastKey = now;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key before the search sees it. Other paced keys pass through
        // untouched.
        return paced && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }

private:
    std::optional<qint64> m_lastKey;
};

} // namespace

// How far the dock's bottom edge stands above the stack's. Only the gap over the peek is scaled,
// not the peek: if 16 scales to 17.6, it rounds to 18 and the lift is 168.
int EmployeeScannerPage::compactDockLift(bool continuous, QSize window)
{
    if (!continuous) {
        return 4;
    }
    // Over the results sheet's peek of 150, and 16 design units above it.
    const ScreenScale scale = ScreenScale::of(DeviceTypeDetector::isTablet(), QSizeF(window));
    return 150 + int(std::lround(scale.height(16)));
}

// The order matters: the adapters' maker is settled before arm() can call it, and the first build
// is done before the scanner starts reporting codes.
EmployeeScannerPage::EmployeeScannerPage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("EmployeeScannerPage"));
    // A caller may bring its own adapters; without them the desk reads scanners that type like a
    // keyboard.
    if (!m_deps.makeAdapters) {
        m_deps.makeAdapters = [] {
            return std::vector<std::shared_ptr<ScannerInputAdapter>>{std::make_shared<KeyboardWedgeAdapter>()};
        };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Taken before connecting, so that the first onState() compares with the state the page was
    // built from.
    m_previous = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &EmployeeScannerPage::onState);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &EmployeeScannerPage::onApplicationState);
    onScopesChanged(this, [this] { build(); });
    build();
    // Armed once the page is on screen.
    QTimer::singleShot(0, this, [this] { arm(); });
}

EmployeeScannerPage::~EmployeeScannerPage()
{
    // The holder is this visit's own; the arbiter is the page's.
    m_deps.bloc->close();
    if (m_arbiter) {
        // A destructor cannot wait, so the disposal runs on by itself.
        fireAndForget(m_arbiter->dispose());
    }
}

// Starts scanning with a new arbiter and new adapters, on the first showing and again on the
// footer's reload. An earlier arbiter is told to dispose of itself and let go first, so the page
// holds one at a time.
void EmployeeScannerPage::arm()
{
    if (m_arbiter) {
        fireAndForget(m_arbiter->dispose());
        m_arbiter.reset();
    }
    m_arbiter = std::make_shared<ScanArbiter>(m_deps.makeAdapters());
    m_armed = true;
    // No built-in scanner service and no camera on this desktop.
    m_deps.bloc->add(ScanPageEv::Started{m_arbiter, false, false});
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine's frame. Captures would live in the lambda object, which is gone before
    // the coroutine resumes. The shared `bloc` keeps the holder alive across the wait.
    fireAndForget([](EmployeeScannerPage* self, std::shared_ptr<EmployeeScannerBloc> bloc) -> QCoro::Task<void> {
        const auto name = co_await guardedQuietly(self, HardwareScannerProbe::detectExternalScanner());
        // Two layers are checked: whether the guarded wait gave a result at all, and whether the
        // probe named a scanner. The holder may also have been closed during the wait.
        if (name && *name && !bloc->isClosed()) {
            bloc->add(ScanPageEv::ExternalScannerDetected{**name});
        }
    }(this, m_deps.bloc));
}

// Releases the scanner while the application is suspended and takes it up again when it becomes
// active.
void EmployeeScannerPage::onApplicationState(Qt::ApplicationState state)
{
    // This can be called before arm() has run, since the signal is connected in the constructor
    // and arming waits for the event loop.
    if (!m_arbiter) {
        return;
    }
    // A copy of its own, so that a reload during the wait below does not swap the arbiter being
    // started.
    const std::shared_ptr<ScanArbiter> arbiter = m_arbiter;
    if (state == Qt::ApplicationSuspended) {
        fireAndForget(arbiter->stop());
    } else if (state == Qt::ApplicationActive) {
        fireAndForget([](EmployeeScannerPage* self, std::shared_ptr<ScanArbiter> arbiter,
                         std::shared_ptr<EmployeeScannerBloc> bloc) -> QCoro::Task<void> {
            // The holder hears of the resumption after start() has succeeded, not when it is asked
            // for, and not if the desk was closed meanwhile.
            if (co_await guardedQuietly(self, arbiter->start()) && !bloc->isClosed()) {
                bloc->add(ScanPageEv::HardwareResumed{});
            }
        }(this, arbiter, m_deps.bloc));
    }
    // Inactive and hidden change nothing.
}

void EmployeeScannerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The threshold itself counts as wide. Only a crossing builds anew: doing so at each step of a
    // drag would throw away focus and scroll positions.
    const bool wide = event->size().width() >= kWideFrom;
    if (wide != m_wide) {
        m_wide = wide;
        build();
    }
}

QAbstractButton* EmployeeScannerPage::modeSegment(bool continuous) const
{
    // Null on the compact desk, where no segments are made. Index 0 is the continuous segment, 1
    // the one that stops after each code; controls() and render() rely on the same order.
    return m_modeSegments.size() == 2 ? m_modeSegments[continuous ? 0 : 1] : nullptr;
}

QAbstractButton* EmployeeScannerPage::soundSegment(bool on) const
{
    // Index 0 is the audible segment, 1 the muted one; null on the compact desk, as for the mode.
    return m_soundSegments.size() == 2 ? m_soundSegments[on ? 0 : 1] : nullptr;
}

// Makes both toggles from the current state and remembers their segments, which render() later
// updates in place. The returned box has no parent, so the caller must put it into a layout.
QWidget* EmployeeScannerPage::controls()
{
    const EmployeeScannerState& s = m_deps.bloc->state();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("scannerControls"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 9, 0, 9);
    row->setSpacing(16);
    const std::shared_ptr<EmployeeScannerBloc> bloc = m_deps.bloc;
    const auto pair = [row](QAbstractButton* on, QAbstractButton* off) {
        auto* toggle = new QWidget;
        auto* inner = new QHBoxLayout(toggle);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(2);
        inner->addWidget(on);
        inner->addWidget(off);
        row->addWidget(toggle);
    };
    // The event flips the mode instead of naming one, and both segments of a pair send it. That
    // works because a selected segment ignores its click: from continuous, only the "1" segment
    // can send the flip.
    const auto toggleMode = [bloc] { bloc->add(ScanPageEv::ContinuousToggled{}); };
    const auto toggleSound = [bloc] { bloc->add(ScanPageEv::SoundToggled{}); };
    m_modeSegments = {new ScanPageSegment(&ScannerGlyphs::continuous(), {}, false,
                                          scanPagePick(this, "Continuous scanning", "مسح متواصل"), s.continuous, toggleMode),
                      new ScanPageSegment(nullptr, QStringLiteral("1"), false,
                                          scanPagePick(this, "Stops after each code", "يتوقف بعد كل رمز"), !s.continuous, toggleMode)};
    m_soundSegments = {new ScanPageSegment(&ScannerGlyphs::sound(), {}, false, scanPagePick(this, "Beep on scan", "صوت عند المسح"),
                                           s.soundOn, toggleSound),
                       new ScanPageSegment(&ScannerGlyphs::sound(), {}, true, scanPagePick(this, "Muted", "صامت"), !s.soundOn,
                                           toggleSound)};
    pair(m_modeSegments[0], m_modeSegments[1]);
    pair(m_soundSegments[0], m_soundSegments[1]);
    return box;
}

QWidget* EmployeeScannerPage::headerBar()
{
    // The kit's page header: its title (a label to screen readers), the
    // subtitle under it and the scanner's controls at its end, placed there
    // by render() once they are made.
    auto* controlsBox = new QWidget;
    controlsBox->setObjectName(QStringLiteral("scannerControlsSlot"));
    // Left empty here and filled by render(), which takes a non-null slot as the sign that the
    // header wants controls.
    m_controlsSlot = new QHBoxLayout(controlsBox);
    m_controlsSlot->setContentsMargins(0, 0, 0, 0);
    AppPageHeaderOptions options;
    options.title = scanPagePick(this, "Scan code", "مسح الرمز");
    options.subtitle = scanPagePick(this, "Scan a customer wallet pass or a request QR code to pull up its details.",
                                    "امسح بطاقة محفظة العميل أو رمز QR الخاص بالطلب لعرض تفاصيله.");
    options.extras = {controlsBox};
    auto* bar = new AppPageHeader(std::move(options));
    bar->setObjectName(QStringLiteral("scannerHeaderBar"));
    m_headerBar = bar;
    return bar;
}

// Throws away the whole widget tree and makes the one for the current width and mode. The holder
// and the arbiter are untouched, so the feed and a running scan survive the rebuild.
void EmployeeScannerPage::build()
{
    if (m_scaffold) {
        // Deleted at once, with its children, so build() must not be called from inside a handler
        // of one of those widgets.
        delete m_scaffold;
    }
    // These pointed into the deleted tree. Clearing them also matters for the new one: render()
    // tests them to learn which widgets the layout has.
    m_modeSegments.clear();
    m_soundSegments.clear();
    m_controls = nullptr;
    m_controlsSlot = nullptr;
    m_headerBar = nullptr;
    m_feedHeader = nullptr;
    m_feedHeaderSlot = nullptr;
    m_header = nullptr;
    m_dock = nullptr;
    m_sheet = nullptr;
    m_continuousSheet = nullptr;
    m_footer = nullptr;
    m_split = nullptr;
    const std::shared_ptr<EmployeeScannerBloc> bloc = m_deps.bloc;
    // The widgets' callbacks hold the holder weakly: they neither prolong its life nor call it
    // once it is gone.
    const QPointer<EmployeeScannerBloc> holder(bloc.get());
    m_feed = new ScanFeedList(ScanFeedActions{
        .retry = [holder](int id) { if (holder) holder->add(ScanPageEv::RetryRequested{id}); },
        .dismiss = [holder](int id) { if (holder) holder->add(ScanPageEv::FeedItemDismissed{id}); },
        .card = m_deps.card});
    m_panel = new AppHardwareScannerPanel(AppHardwareScannerPanel::Inputs{});
    m_panel->setObjectName(QStringLiteral("scannerPanel"));

    QWidget* body = nullptr;
    // 16 around the feed's cards, their shadows' room among it.
    static const QMargins kFeedPadding = QMargins(16, 16, 16, 16) - ScanFeedList::kShadowRoom;
    // Puts `inner` into a scroll area, which takes ownership of it through the widget tree.
    const auto scrolled = [](QWidget* inner, QMargins padding) {
        auto* holderWidget = new QWidget;
        auto* padded = new QVBoxLayout(holderWidget);
        padded->setContentsMargins(padding);
        padded->addWidget(inner);
        // Takes up the spare height, so short content stays at the top instead of being stretched
        // over the pane.
        padded->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(holderWidget);
        // On the pane's own fill.
        scroll->viewport()->setAutoFillBackground(false);
        holderWidget->setAutoFillBackground(false);
        useKitScrollBars(scroll);
        return scroll;
    };
    if (m_wide) {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(headerBar());
        // The feed at the start (7), the scanner at the end (5).
        auto* feedHeader = new QWidget;
        m_feedHeaderSlot = new QVBoxLayout(feedHeader);
        m_feedHeaderSlot->setContentsMargins(16, 8, 16, 8);
        auto* pane = new QWidget;
        pane->setObjectName(QStringLiteral("wideScannerPane"));
        auto* paneColumn = new QVBoxLayout(pane);
        paneColumn->setContentsMargins(0, 12, 0, 0);
        paneColumn->setSpacing(0);
        paneColumn->addWidget(m_panel);
        m_split = DesktopSplitView::masterDetail(this, DesktopSplitView::MasterDetailArgs{.leftChild = scrolled(m_feed, kFeedPadding),
                                                                                          .rightChild = scrolled(pane, QMargins(16, 16, 16, 16)),
                                                                                          .leftFlex = 7,
                                                                                          .rightFlex = 5,
                                                                                          .leftHeader = feedHeader});
        column->addWidget(m_split, 1);
    } else {
        // Layers, bottom to top: the scanner from edge to edge, its floating
        // header, the dock and, in continuous mode, the results sheet.
        auto* stack = new ScanPageCompactStack(this);
        body = stack;
        // Records the mode this tree is built for. render() compares it with the state to see when
        // the results sheet must come or go.
        m_sheetContinuous = bloc->state().continuous;
        stack->continuous = m_sheetContinuous;
        // The stack has no layout to adopt its children, so the panel is given its parent by hand.
        m_panel->setParent(stack);
        stack->scanner = m_panel;
        m_header = new AppScannerHeader(AppScannerHeader::Inputs{}, stack);
        stack->header = m_header;
        m_dock = new AppScannerDock(AppScannerDock::Inputs{}, stack);
        m_dock->setObjectName(QStringLiteral("scannerDock"));
        stack->dock = m_dock;
        if (!m_sheetContinuous) {
            // In single-scan mode the feed is the sheet's that the dock opens.
            m_feed->setParent(stack);
            // Without this the feed would show up as a loose child over the scanner, since the
            // stack does not place it.
            m_feed->hide();
        }
        if (m_sheetContinuous) {
            m_continuousSheet = new ContinuousScanSheet(
                stack, m_feed, [holder] { if (holder) holder->add(ScanPageEv::FeedCleared{}); });
            m_sheet = m_continuousSheet->sheet();
            stack->sheet = m_sheet;
        }
    }

    if (m_wide) {
        AdaptivePageParams params;
        params.title = scanPagePick(this, "Code Scanner", "ماسح الأكواد");
        params.showBack = true;
        params.onBack = m_deps.back;
        params.showSearch = true;
        params.showLanguage = true;
        params.showDarkMode = true;
        params.child = body;
        // Its reload arms the scanner again; its support opens the chat.
        m_footer = new AppWideFooter(AppWideFooter::Args{
            .onReload = [this] { arm(); },
            .onSupport = m_deps.openSupport ? std::function<void()>([this] { m_deps.openSupport(this); }) : std::function<void()>(),
            .supportTooltip = scanPagePick(this, "Support", "الدعم"),
            .showVersion = false});
        m_footer->setObjectName(QStringLiteral("scannerFooter"));
        params.wideFooter = m_footer;
        m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
        if (auto* bar = m_scaffold->findChild<WideAppBar*>()) {
            // Owned by the scaffold, so the guard goes with the bar it watches at the next build,
            // and guards do not pile up.
            new ScanPageSearchGuard(bar, m_scaffold);
        }
    } else {
        // The compact desk has no app bar: its header floats over the scanner.
        m_scaffold = body;
    }
    layout()->addWidget(m_scaffold);
    // The panel, header and dock were made with empty inputs and show nothing useful until this
    // call.
    render();
}

// Copies the holder's state into the widgets of the current layout. It runs at the end of build()
// and after each state change, so it must be repeatable: inputs are made afresh each time, and a
// value left unset falls back to its default.
void EmployeeScannerPage::render()
{
    const EmployeeScannerState& s = m_deps.bloc->state();
    // Runs once per build, as `m_controls` is null only after build() has cleared it; later
    // renders take the branch below.
    if (m_controlsSlot && !m_controls && m_wide) {
        m_controls = controls();
        m_controlsSlot->addWidget(m_controls);
    } else if (m_modeSegments.size() == 2 && m_soundSegments.size() == 2) {
        // In place, so that a toggle chosen from the keyboard keeps the focus.
        static_cast<ScanPageSegment*>(m_modeSegments[0])->setSelected(s.continuous);
        static_cast<ScanPageSegment*>(m_modeSegments[1])->setSelected(!s.continuous);
        static_cast<ScanPageSegment*>(m_soundSegments[0])->setSelected(s.soundOn);
        static_cast<ScanPageSegment*>(m_soundSegments[1])->setSelected(!s.soundOn);
    }
    if (m_feedHeaderSlot) {
        // The count is given at construction, so a new header is made for each render. On the
        // first one the pointer is null and the delete does nothing; later, deleting the widget
        // also takes it out of the slot's layout.
        delete m_feedHeader;
        const QPointer<EmployeeScannerBloc> holder(m_deps.bloc.get());
        // Made in its place, so that it speaks the page's language.
        m_feedHeader = new ScanFeedHeader(int(s.feed.size()), [holder] { if (holder) holder->add(ScanPageEv::FeedCleared{}); },
                                          m_feedHeaderSlot->parentWidget());
        m_feedHeaderSlot->addWidget(m_feedHeader);
    }
    m_feed->setFeed(s.feed);
    if (!m_wide && m_sheetContinuous != s.continuous) {
        // The results sheet comes and goes with the continuous mode.
        QTimer::singleShot(0, this, [this] { build(); });
    }
    if (m_header) {
        const QPointer<EmployeeScannerBloc> holder(m_deps.bloc.get());
        AppScannerHeader::Inputs header;
        header.dark = false;
        header.onBack = m_deps.back;
        header.backTooltip = scanPagePick(this, "Back", "العودة");
        header.status = {s.continuous ? scanPagePick(this, "Continuous scanning", "مسح متواصل")
                                      : scanPagePick(this, "Stops after each code", "يتوقف بعد كل رمز"),
                         s.isLive()};
        header.actions = {{scanPageGear(), scanPagePick(this, "Open settings", "فتح الإعدادات"), [this] {
                               showScannerSettingsSheet(this, m_deps.bloc);
                           }}};
        m_header->setInputs(std::move(header));
    }
    if (m_dock) {
        AppScannerDock::Inputs dock;
        dock.labels = employeeScannerLabels(this);
        dock.isLive = s.isLive();
        dock.hardwareLabel = ScannerHardwareLabel::hardwareLabel(s, this);
        dock.continuous = s.continuous;
        dock.surface = ScannerInputSurface::hardware;
        const QPointer<EmployeeScannerBloc> holder(m_deps.bloc.get());
        dock.onPauseResume = [holder] {
            if (holder) {
                // The paused state is read at the click, so the button does the right thing even
                // if the state has moved on since this render.
                holder->state().paused ? holder->add(ScanPageEv::ScanningResumed{}) : holder->add(ScanPageEv::ScanningPaused{});
            }
        };
        // In continuous mode the sheet already shows the results, and an empty feed has none to
        // open, so in both cases the dock gets neither a count nor a callback.
        if (!s.continuous && !s.feed.empty()) {
            dock.resultCount = int(s.feed.size());
            dock.onResults = [this] { showScanFeedSheet(this, m_deps.bloc, m_deps.card); };
        }
        m_dock->setInputs(std::move(dock));
    }
    if (m_continuousSheet) {
        m_continuousSheet->setState(s.feed, s.isResolving());
    }
    AppHardwareScannerPanel::Inputs inputs;
    inputs.labels = employeeScannerLabels(this);
    inputs.variant = m_wide ? AppHardwareScannerVariant::hero : AppHardwareScannerVariant::fullscreen;
    inputs.live = s.isLive();
    inputs.captured = s.isResolving();
    // Set only while the flow is a failure. Since `inputs` starts empty, the message goes away by
    // itself at the first render after the flow moves on.
    if (const auto* failed = std::get_if<ScanFlows::Failed>(&s.flow)) {
        inputs.failureMessage = ScanFailureKindCopy::message(failed->kind, this);
        inputs.failureAt = failed->scan.at;
    }
    inputs.sourceLabel = ScannerHardwareLabel::hardwareLabel(s, this);
    // Before the first scan `lastCode` keeps its default.
    if (s.lastScan) {
        inputs.lastCode = s.lastScan->value;
    }
    const QPointer<EmployeeScannerBloc> holder(m_deps.bloc.get());
    inputs.onPauseResume = [holder] {
        if (holder) {
            holder->state().paused ? holder->add(ScanPageEv::ScanningResumed{}) : holder->add(ScanPageEv::ScanningPaused{});
        }
    };
    inputs.showPauseResume = m_wide;
    // Continuous mode needs more free room at the bottom, because there the dock stands above the
    // sheet's peek instead of near the edge.
    inputs.bottomClearance = s.continuous ? 218 : 110;
    m_panel->setInputs(std::move(inputs));
}

void EmployeeScannerPage::onState()
{
    // Copied, because the calls below may lead to new events and must go on working with one
    // state. `m_previous` is replaced before they run, so a state change they set off is compared
    // with this one.
    const EmployeeScannerState next = m_deps.bloc->state();
    const EmployeeScannerState previous = std::exchange(m_previous, next);
    react(previous, next);
    render();
    // Opens on the step into resolving, not while it lasts: idle to resolving shows the modal, and
    // a further change during the same resolution does not open a second one.
    if (!next.continuous && !previous.isResolving() && next.isResolving()) {
        if (const auto* resolving = std::get_if<ScanFlows::Resolving>(&next.flow)) {
            // The item the resolution fills, not merely the newest one.
            showSingleScanModal(this, m_deps.bloc, resolving->feedId, m_deps.card);
        }
    }
}

// Gives the sound, vibration and error bar for a new flow, at most once for each run of equal
// flows.
void EmployeeScannerPage::react(const EmployeeScannerState& previous, const EmployeeScannerState& next)
{
    // Changes elsewhere, such as the sound switch or a dismissed feed item, give no feedback.
    if (previous.flow == next.flow && previous.paused == next.paused && previous.surface == next.surface) {
        return;
    }
    // The check above lets a pause through even though the flow is the same. Pausing after a
    // failure, for example, would otherwise show the same error bar again.
    if (m_reactedFlow && *m_reactedFlow == next.flow) {
        return;
    }
    m_reactedFlow = next.flow;
    if (next.isResolving()) {
        // Sounds when a code is taken up for resolving, so staff hear that it was read before the
        // answer is there; a later failure is reported separately below.
        ScanFeedback::success(next.hapticsOn, next.soundOn);
    } else if (const auto* failed = std::get_if<ScanFlows::Failed>(&next.flow)) {
        ScanFeedback::error(next.hapticsOn);
        ++m_failureBars;
        showSnackBarMessage(this, QIcon(), ScanFailureKindCopy::message(failed->kind, this), true);
    }
}

} // namespace zarvo
