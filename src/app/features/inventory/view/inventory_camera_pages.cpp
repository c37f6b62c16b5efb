/*
 * Runs two full-page camera scanners: one adds stock for the items it reads, the other hands a
 * single code to its opener. In the add page a detection passes the busy and repeat checks in
 * onDetect, then goes to the single or multi handler, which looks the item up through the bloc; a
 * successful add ends in addToSession and showFeedback. m_busy gates new detections, and
 * m_reviewing decides what place() shows. Both pages lay out their overlapping layers by hand,
 * start the camera at the first show and dispose of it in the destructor.
 */
#include "features/inventory/view/inventory_camera_pages.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/camera/barcode_capture.h"
#include "core/scanner/camera/camera_scan_controller.h"
#include "core/state/guarded_by.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/view/inventory_add_product_page.h"
#include "features/inventory/view/inventory_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "ui/widgets/scanner/scanner_layout.h"
#include "ui/widgets/scanner/camera_scan_overlay.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zarvo {

namespace {

BilingualText singleText() { return {QStringLiteral("Single"), QStringLiteral("فردي")}; }
BilingualText multiText() { return {QStringLiteral("Multi"), QStringLiteral("متعدد")}; }
BilingualText pointAtBarcode()
{
    return {QStringLiteral("Point the scanner at a product barcode"), QStringLiteral("وجّه الماسح الضوئي نحو باركود المنتج")};
}
BilingualText scanToAdd() { return {QStringLiteral("Scan barcode to add product"), QStringLiteral("امسح الرمز الشريطي لإضافة المنتج")}; }
BilingualText backText() { return {QStringLiteral("Back"), QStringLiteral("رجوع")}; }
BilingualText closeText() { return {QStringLiteral("Close"), QStringLiteral("إغلاق")}; }
BilingualText torchText() { return {QStringLiteral("Torch"), QStringLiteral("الفلاش")}; }

// The window is in milliseconds and the monotonic clock answers in microseconds: 2000 ms becomes
// 2,000,000.
constexpr qint64 kCameraRepeatMicros = InventoryAddScannerPage::kRepeatWindow.count() * 1000;
constexpr int kTopBarHeight = 64;
constexpr int kFeedbackTop = 72;
constexpr int kFeedbackSide = 14;
constexpr int kChipWidth = 230;
constexpr int kChipsHeight = 64;

// The first barcode's value, trimmed; empty when it has none.
QString firstCode(const BarcodeCapture& capture)
{
    // Looks at the front barcode alone: when that has no value the result is empty, even if a
    // later one could be read.
    if (capture.barcodes.isEmpty() || !capture.barcodes.front().rawValue) {
        return {};
    }
    return capture.barcodes.front().rawValue->trimmed();
}

// The first value of any barcode that is not blank, trimmed.
std::optional<QString> firstUsableCode(const BarcodeCapture& capture)
{
    // Goes past barcodes with no value or just spaces, so none, "  " and " 123 " in that order
    // give "123".
    for (const DetectedBarcode& barcode : capture.barcodes) {
        if (barcode.rawValue && !barcode.rawValue->trimmed().isEmpty()) {
            return barcode.rawValue->trimmed();
        }
    }
    return std::nullopt;
}

QColor white(const QWidget*) { return Qt::white; }

// A strip that darkens the picture towards its outer edge.
class Shade : public QWidget {
public:
    Shade(bool fromTop, QWidget* parent) : QWidget(parent), m_fromTop(fromTop) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        const QColor dark(0, 0, 0, 170);
        const QColor clear(0, 0, 0, 0);
        // Alpha 170 of 255 leaves about a third of the picture showing at the dark edge; the other
        // end is fully clear.
        gradient.setColorAt(0, m_fromTop ? dark : clear);
        gradient.setColorAt(1, m_fromTop ? clear : dark);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_fromTop;
};

// Starts `camera` unless the page went away; a refusal stays in its state.
QCoro::Task<void> startQuietly(std::shared_ptr<CameraScanController> camera)
{
    // The shared pointer is taken by value, so the coroutine keeps the controller alive across the
    // wait even if the page is deleted meanwhile.
    try {
        co_await camera->start();
    } catch (const std::exception&) {
    }
}

QCoro::Task<void> stopQuietly(std::shared_ptr<CameraScanController> camera)
{
    try {
        co_await camera->stop();
    } catch (const std::exception&) {
    }
}

void blackPage(QWidget* page, const QString& name)
{
    // The rule selects by object name, so the black does not spread to the children. A plain
    // QWidget subclass needs WA_StyledBackground to paint a style sheet background.
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#%1 { background: black; }").arg(name));
}

} // namespace

InventoryAddScannerPage::InventoryAddScannerPage(std::shared_ptr<InventoryBloc> bloc,
                                                 std::shared_ptr<CameraScanController> camera,
                                                 std::function<void()> back, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_camera(std::move(camera)), m_back(std::move(back))
{
    blackPage(this, QStringLiteral("inventoryAddScannerPage"));
    m_preview = new CameraPreview(m_camera.get(), this);
    m_preview->setObjectName(QStringLiteral("cameraPreview"));
    m_preview->setOnDetect([this](const BarcodeCapture& capture) { onDetect(capture); });
    m_frame = new CameraScanOverlay(240, this);
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_topBar = new Shade(true, this);
    auto* top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(12, 10, 12, 10);
    m_backButton = new AppScannerGlassButton(true, ScannerGlyphs::arrowBack(), inventoryText(this, backText()),
                                             [this] {
                                                 if (m_back) {
                                                     m_back();
                                                 }
                                             },
                                             m_topBar, true);
    m_mode = new AppPillToggle<bool>({.segments = {{true, PillContent{inventoryText(this, singleText())}},
                                                   {false, PillContent{inventoryText(this, multiText())}}},
                                      .selected = true,
                                      .onChanged = [this](const bool& single) { setSingleMode(single); },
                                      .height = 34},
                                     m_topBar);
    m_mode->setObjectName(QStringLiteral("inventoryScanMode"));
    m_torch = new AppScannerGlassButton(true, ScannerGlyphs::flashOff(), inventoryText(this, torchText()),
                                        [this] { toggleTorch(); }, m_topBar);
    m_torch->setObjectName(QStringLiteral("inventoryScanTorch"));
    top->addWidget(m_backButton);
    top->addStretch(1);
    top->addWidget(m_mode);
    top->addStretch(1);
    top->addWidget(m_torch);

    m_hint = new KitLabel(inventoryText(this, pointAtBarcode()), TextRole::bodyMedium, white, this);
    m_hint->setObjectName(QStringLiteral("inventoryScanHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_bar = new Shade(false, this);
    m_bar->setObjectName(QStringLiteral("inventoryAddedBar"));
    auto* barColumn = new QVBoxLayout(m_bar);
    barColumn->setContentsMargins(14, 24, 14, 14);
    barColumn->setSpacing(8);
    // This row must stay the first item of barColumn and start as title plus stretch: rebuildBar
    // fetches it by position and puts the count pill between the two.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_barTitle = new KitLabel(inventoryText(this, InventoryTexts::added()), TextRole::titleSmall, white, m_bar);
    heading->addWidget(m_barTitle);
    heading->addStretch(1);
    barColumn->addLayout(heading);
    auto* scroll = new QScrollArea(m_bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by the wheel or a drag; no bar over the picture.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kChipsHeight);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_chips = new QWidget(scroll);
    scroll->setWidget(m_chips);
    // Not kept in a member: rebuildBar and addedChips fetch it from m_chips, and rebuildBar casts
    // it to QHBoxLayout.
    new QHBoxLayout(m_chips);
    barColumn->addWidget(scroll);
    m_bar->hide();

    if (m_bloc) {
        connect(m_bloc.get(), &BlocBase::stateChanged, this, &InventoryAddScannerPage::onState);
    }
    place();
}

InventoryAddScannerPage::~InventoryAddScannerPage()
{
    // The review stands on the window's modal host, not in the page.
    if (m_reviewRoute) {
        m_reviewRoute->close();
    }
    if (m_feedbackTimer) {
        m_feedbackTimer->cancel();
    }
    // Done by hand, since QObject drops its connections only after this class's members are
    // destroyed, and a state change in between would reach onState on a half-gone page.
    if (m_bloc) {
        disconnect(m_bloc.get(), nullptr, this, nullptr);
    }
    // The controller goes in as a parameter, not a capture: the lambda object dies at the end of
    // this statement, while parameters are copied into the coroutine frame.
    fireAndForget([](std::shared_ptr<CameraScanController> camera) -> QCoro::Task<void> {
        co_await camera->dispose();
    }(m_camera));
}

void InventoryAddScannerPage::setSingleMode(bool single)
{
    m_single = single;
    if (m_mode->selected().toBool() != single) {
        m_mode->setSelected(single);
    }
}

void InventoryAddScannerPage::toggleTorch()
{
    m_camera->toggleTorch();
    m_torchOn = !m_torchOn;
    m_torch->setInputs(true, m_torchOn ? ScannerGlyphs::flash() : ScannerGlyphs::flashOff(),
                       inventoryText(this, torchText()), [this] { toggleTorch(); });
}

void InventoryAddScannerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page reappears; the flag keeps this start to the first
    // one. Later starts come from handleSingleScan.
    if (!m_started) {
        m_started = true;
        startCamera();
    }
}

void InventoryAddScannerPage::startCamera() { fireAndForget(startQuietly(m_camera)); }

void InventoryAddScannerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Must run again after each change to the entries, the banner or the review, because visibility
// and positions depend on all three.
void InventoryAddScannerPage::place()
{
    const QRect all = rect();
    m_preview->setGeometry(all);
    // Codes are read only inside the frame the overlay draws.
    m_preview->setScanWindow(cameraScanWindow(QSizeF(all.size())));
    m_frame->setGeometry(all);
    m_topBar->setGeometry(0, 0, width(), kTopBarHeight);
    const bool reviewing = isReviewing();
    // An empty session shows no bar, and a review hides the bar, the hint and the banner until it
    // closes.
    const bool barShown = !m_entries.empty() && !reviewing;
    m_bar->setVisible(barShown);
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
    m_hint->setVisible(!reviewing);
    const int hintHeight = m_hint->sizeHint().height();
    // The top edge is counted up from the bottom: on a page 800 high, a hint 20 high sits at 800 -
    // 32 - 20 = 748 alone, or at 800 - 180 - 20 = 600 over the bar.
    m_hint->setGeometry(16, height() - (barShown ? kHintOverBar : kHintAlone) - hintHeight, std::max(0, width() - 32),
                        hintHeight);
    if (m_feedbackBanner) {
        m_feedbackBanner->setVisible(!reviewing);
        const int w = std::max(0, width() - 2 * kFeedbackSide);
        // On a page 400 wide the banner gets 372. QWidget answers -1 for heightForWidth when the
        // height does not depend on the width, and then the size hint is used.
        m_feedbackBanner->setGeometry(kFeedbackSide, kFeedbackTop, w, m_feedbackBanner->heightForWidth(w) > 0
                                                                          ? m_feedbackBanner->heightForWidth(w)
                                                                          : m_feedbackBanner->sizeHint().height());
    }
    // Each raise() puts its widget above its siblings, so the order of calls matters: the banner
    // ends on top, then the bar, then the hint.
    m_topBar->raise();
    m_hint->raise();
    m_bar->raise();
    if (m_feedbackBanner) {
        m_feedbackBanner->raise();
    }
}

void InventoryAddScannerPage::onDetect(const BarcodeCapture& capture)
{
    // Detections that come during a lookup or a review are dropped, not queued, and they do not
    // touch the repeat window.
    if (m_busy) {
        return;
    }
    const QString code = firstCode(capture);
    if (code.isEmpty()) {
        return;
    }
    const qint64 now = clock().monotonicMicros();
    // The window runs from the last accepted read, and dropped repeats do not extend it: the same
    // code at 0 s, 1.5 s and 2.1 s is taken at 0 s and 2.1 s. A different code in between ends the
    // window.
    if (code == m_lastCode && m_lastCodeMicros && now - *m_lastCodeMicros < kCameraRepeatMicros) {
        return;
    }
    m_lastCode = code;
    m_lastCodeMicros = now;
    // A QCoro task runs at once up to its first suspension, so the handler has set m_busy before
    // this call returns.
    fireAndForget(m_single ? handleSingleScan(code) : handleMultiScan(code));
}

// Stops the camera, looks the code up, then waits for the review dialog; m_busy stays true
// throughout, and each way out must clear it and restart the camera.
QCoro::Task<void> InventoryAddScannerPage::handleSingleScan(QString code)
{
    m_busy = true;
    const std::shared_ptr<CameraScanController> camera = m_camera;
    const std::shared_ptr<InventoryBloc> bloc = m_bloc;
    std::optional<InventoryItemEntity> found;
    try {
        co_await guardedBy(this, stopQuietly(camera));
        found = co_await guardedBy(this, bloc->findItemByBarcode(code));
    } catch (const std::exception&) {
        // Without these two steps a failed lookup would leave the camera stopped and later
        // detections dropped. The error then goes on to whoever runs the task.
        m_busy = false;
        startCamera();
        throw;
    }
    if (!found) {
        showNotFound(code);
        startCamera();
        m_busy = false;
        co_return;
    }
    // Busy, with the camera stopped, until the review closes. The dialog's
    // panel sends the add; the dialog closes with what it added.
    const InventoryItemEntity item = *found;
    m_reviewing = true;
    place();
    const QPointer<ModalRoute> route = AddProductTile::openReview(this, bloc, item);
    // Kept so that closeReview and the destructor can close the dialog while this coroutine is
    // suspended on its result.
    m_reviewRoute = route;
    std::optional<qint64> added;
    try {
        added = co_await guardedBy(this, AppModal::resultAs<qint64>(route->result()));
    } catch (const std::exception&) {
        added.reset();
    }
    m_reviewRoute = nullptr;
    // Cleared before addToSession, whose rebuildBar ends in place(): with the flag still set the
    // added bar would stay hidden. This add is not in m_pending, so onState passes over its
    // outcome and it is counted once, here.
    m_reviewing = false;
    if (added) {
        addToSession(item, *added);
        showFeedback(addedFeedback(item, *added));
    }
    // Needed when nothing was added, since no other call has laid the page out again.
    place();
    startCamera();
    m_busy = false;
}

// The camera keeps running and m_busy covers the lookup, not the add. The outcome is picked up by
// onState, so the next code can be read before this one is settled.
QCoro::Task<void> InventoryAddScannerPage::handleMultiScan(QString code)
{
    m_busy = true;
    const std::shared_ptr<InventoryBloc> bloc = m_bloc;
    std::optional<InventoryItemEntity> found;
    try {
        found = co_await guardedBy(this, bloc->findItemByBarcode(code));
    } catch (const std::exception&) {
        m_busy = false;
        throw;
    }
    if (found) {
        const quint64 request = bloc->addProduct(*found, 1);
        if (request != 0) {
            m_pending.emplace(request, *found);
            // An outcome the holder settled before answering the id (one
            // refused before sending, or a repository that answers at once)
            // is already in its state.
            if (bloc->state().addProductAction.answers(request)) {
                onState();
            }
        }
    } else {
        showNotFound(code);
    }
    m_busy = false;
}

void InventoryAddScannerPage::onState()
{
    const InventoryAddProductState& action = m_bloc->state().addProductAction;
    if (action.isInitial()) {
        return;
    }
    const auto pending = m_pending.find(action.requestId);
    if (pending == m_pending.end()) {
        return; // an add made elsewhere, or one already heard
    }
    // Copied before the erase, which destroys the map's element. Erasing on the first answer makes
    // later state changes that still carry this action find nothing, so it is not counted twice.
    const InventoryItemEntity item = pending->second;
    m_pending.erase(pending);
    const QString name = item.name.valueFor(zarvo::locale(this));
    if (action.isSuccess()) {
        addToSession(item, action.quantity);
        showFeedback(addedFeedback(item, action.quantity));
    } else {
        showFeedback({ScanFeedbackTone::error, name, action.failure ? inventoryFailureText(this, *action.failure) : QString(),
                      AppGlyphs::crossCircle()});
    }
}

// Merges by itemId and moves the item to the front: with [A 2, B 1], adding 3 of B gives [B 4, A
// 2]. `item` must not refer into m_entries, because the old entry is erased before the new one is
// built from it.
void InventoryAddScannerPage::addToSession(const InventoryItemEntity& item, qint64 quantity)
{
    if (quantity <= 0) {
        return;
    }
    qint64 total = quantity;
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& entry) { return entry.item.itemId == item.itemId; });
    if (same != m_entries.end()) {
        total += same->quantity;
        m_entries.erase(same);
    }
    m_entries.insert(m_entries.begin(), Entry{item, total});
    rebuildBar();
}

void InventoryAddScannerPage::rebuildBar()
{
    auto* row = static_cast<QHBoxLayout*>(m_chips->layout());
    // The layout does not own the widgets, so item and widget are both deleted. widget() is null
    // for the closing stretch, and deleting null does nothing.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Entry& entry : m_entries) {
        row->addWidget(new RecentScanChip({.item = entry.item, .quantity = entry.quantity, .width = kChipWidth, .onDark = true},
                                          m_chips));
    }
    row->addStretch(1);
    // The count of entries, not of units.
    auto* heading = static_cast<QHBoxLayout*>(m_bar->layout()->itemAt(0)->layout());
    // Two items are the title and the stretch; a third means an earlier count pill sits at index 1
    // and has to go before the new one takes its place.
    if (heading->count() > 2) {
        QLayoutItem* old = heading->takeAt(1);
        delete old->widget();
        delete old;
    }
    AppPill* count = AppPill::tone({.label = inventoryLtrIsolate(QString::number(m_entries.size())),
                                    .tone = AppPillTone::success,
                                    .size = AppPillSize::sm,
                                    .uppercase = false},
                                   m_bar);
    count->setObjectName(QStringLiteral("inventoryAddedCount"));
    heading->insertWidget(1, count);
    place();
}

std::vector<RecentScanChip*> InventoryAddScannerPage::addedChips() const
{
    std::vector<RecentScanChip*> chips;
    QLayout* row = m_chips->layout();
    for (int i = 0; i < row->count(); ++i) {
        if (auto* chip = qobject_cast<RecentScanChip*>(row->itemAt(i)->widget())) {
            chips.push_back(chip);
        }
    }
    return chips;
}

void InventoryAddScannerPage::showFeedback(Feedback feedback)
{
    // Without the cancel an old timer would take the new banner down early: with outcomes at 0 s
    // and 2 s, the second would vanish at 3 s instead of 5 s.
    if (m_feedbackTimer) {
        m_feedbackTimer->cancel();
        m_feedbackTimer.reset();
    }
    // m_feedbackBanner is a QPointer, so it turns null on delete and place() can test it.
    delete m_feedbackBanner;
    m_feedback = feedback;
    m_feedbackBanner = new ScanFeedbackBanner({.tone = feedback.tone,
                                               .title = feedback.title,
                                               .message = feedback.message,
                                               .icon = feedback.icon,
                                               .floating = true},
                                              this);
    m_feedbackBanner->setObjectName(QStringLiteral("inventoryScanFeedback"));
    // A child made after its parent is shown starts hidden. During a review place() below hides it
    // again.
    m_feedbackBanner->show();
    m_feedbackTimer = clock().schedule(kFeedbackFor, false, this, [this] {
        m_feedbackTimer.reset();
        m_feedback.reset();
        delete m_feedbackBanner;
        place();
    });
    place();
}

InventoryAddScannerPage::Feedback InventoryAddScannerPage::addedFeedback(const InventoryItemEntity& item, qint64 quantity) const
{
    return {ScanFeedbackTone::success, item.name.valueFor(zarvo::locale(this)), QStringLiteral("+") + QString::number(quantity),
            AppGlyphs::checkCircle()};
}

void InventoryAddScannerPage::showNotFound(const QString& code)
{
    showFeedback({ScanFeedbackTone::error, inventoryText(this, InventoryTexts::noItemsFound()), code, inventorySearchOffGlyph()});
}

ModalRoute* InventoryAddScannerPage::review() const { return m_reviewRoute; }

AddProductTile* InventoryAddScannerPage::reviewTile() const { return AddProductTile::reviewIn(m_reviewRoute); }

// Just asks the route to close; handleSingleScan, waiting on its result, resets the review state
// and restarts the camera.
void InventoryAddScannerPage::closeReview()
{
    if (m_reviewRoute) {
        m_reviewRoute->close();
    }
}

// ---- the scanner page ----

InventoryScannerPage::InventoryScannerPage(std::shared_ptr<CameraScanController> camera,
                                           std::function<void(std::optional<QString>)> done, QWidget* parent)
    : QWidget(parent), m_camera(std::move(camera)), m_onDone(std::move(done))
{
    blackPage(this, QStringLiteral("inventoryScannerPage"));
    m_preview = new CameraPreview(m_camera.get(), this);
    m_preview->setObjectName(QStringLiteral("cameraPreview"));
    m_preview->setOnDetect([this](const BarcodeCapture& capture) { onDetect(capture); });
    m_frame = new CameraScanOverlay(240, this);
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_chrome = new Shade(true, this);
    auto* column = new QVBoxLayout(m_chrome);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    m_close = new AppScannerGlassButton(true, ScannerGlyphs::close(), inventoryText(this, closeText()),
                                        [this] { finish(std::nullopt); }, m_chrome);
    top->addWidget(m_close);
    top->addStretch(1);
    column->addLayout(top);
    auto* heading = new KitLabel(inventoryText(this, InventoryTexts::scanABarcode()), TextRole::titleLarge, white, m_chrome);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* line = new KitLabel(inventoryText(this, pointAtBarcode()), TextRole::bodyMedium, white, m_chrome);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    m_footer = new KitLabel(inventoryText(this, scanToAdd()), TextRole::bodyMedium, white, this);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setWordWrap(true);
    m_footer->setAttribute(Qt::WA_TransparentForMouseEvents);
}

InventoryScannerPage::~InventoryScannerPage()
{
    fireAndForget([](std::shared_ptr<CameraScanController> camera) -> QCoro::Task<void> {
        co_await camera->dispose();
    }(m_camera));
}

void InventoryScannerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        fireAndForget(startQuietly(m_camera));
    }
}

// The one place that lays this page out; Qt delivers a resize event before a widget is first
// shown, so the constructor does not need to.
void InventoryScannerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_preview->setGeometry(rect());
    m_preview->setScanWindow(cameraScanWindow(QSizeF(size())));
    m_frame->setGeometry(rect());
    const int chromeHeight = m_chrome->heightForWidth(width()) > 0 ? m_chrome->heightForWidth(width())
                                                                   : m_chrome->sizeHint().height();
    m_chrome->setGeometry(0, 0, width(), chromeHeight);
    const int footer = m_footer->heightForWidth(width() - 32);
    m_footer->setGeometry(16, height() - 32 - footer, width() - 32, footer);
    m_chrome->raise();
    m_footer->raise();
}

void InventoryScannerPage::onDetect(const BarcodeCapture& capture)
{
    if (m_done) {
        return;
    }
    // Any readable barcode in the capture will do, not just the first; a capture without one
    // leaves the page waiting.
    if (const std::optional<QString> code = firstUsableCode(capture)) {
        finish(code);
    }
}

void InventoryScannerPage::finish(std::optional<QString> code)
{
    if (m_done) {
        return;
    }
    // Set before the callback, so a detection or a press on close that arrives while it runs
    // cannot report a second time.
    m_done = true;
    if (m_onDone) {
        m_onDone(std::move(code));
    }
}

} // namespace zarvo
