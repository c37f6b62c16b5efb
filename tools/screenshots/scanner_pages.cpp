// The scanner surfaces: the camera view in its states, the dock, the header,
// the settings list, the hardware panel in its three shapes, and the
// standalone overlays. Still frames: every animation as it looks 700 ms in.

#include "gallery.h"
#include "gallery_widgets.h"
#include "still_camera.h"
#include "still_motion.h"

#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "core/scanner/camera/camera_scan_controller.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/scanner/app_camera_scanner.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/scanner/camera_scan_overlay.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Only the language is compared, so ar_EG and ar_SA both count as Arabic. Any other locale takes
// the English branch wherever this is asked.
bool scannerArabic(const Variant& v) { return v.locale.language() == QLocale::Arabic; }

// A page whose loops stand 700 ms in, however long it takes to draw.
StillMotionPage* stillPage()
{
    // The page comes back without a parent or layout. The builder that asked for it adds both its
    // content and the outer layout, and its caller owns the result.
    auto* page = new StillMotionPage;
    page->holdRunsAt(std::chrono::milliseconds(700));
    return page;
}

// Both branches fill the same set of fields, and English serves every locale that is not Arabic. A
// label added to one branch only would keep its default value in the other language, so add new
// ones in pairs.
AppScannerLabels labelsFor(const Variant& v)
{
    AppScannerLabels l;
    if (scannerArabic(v)) {
        l.pointHint = QStringLiteral("وجّه الكاميرا نحو رمز التذكرة أو الطلب");
        l.cameraOff = QStringLiteral("الكاميرا متوقفة");
        l.pause = QStringLiteral("إيقاف مؤقت");
        l.resume = QStringLiteral("استئناف");
        l.cameraPaused = QStringLiteral("الكاميرا متوقفة مؤقتًا");
        l.cameraPausedHint = QStringLiteral("لا يتم التقاط أي شيء. اضغط للاستئناف.");
        l.cameraUnavailable = QStringLiteral("الكاميرا غير متاحة");
        l.cameraUnavailableReason = QStringLiteral("إذن الكاميرا محظور أو لم يتم العثور على كاميرا في هذا الجهاز.");
        l.openSettings = QStringLiteral("فتح الإعدادات");
        l.useScanner = QStringLiteral("استخدام الماسح");
        l.continuousCaption = QStringLiteral("مستمر — تتجمع النتائج في اللوحة السفلية");
        l.singleCaption = QStringLiteral("مسح واحد — تفتح كل نتيجة في نافذة");
        l.hardwareSource = QStringLiteral("الماسح");
        l.resultsTitle = QStringLiteral("الرموز الممسوحة");
        l.hardwareReady = QStringLiteral("جاهز للمسح");
        l.hardwareConnected = QStringLiteral("متصل");
        l.hardwareListening = QStringLiteral("بانتظار إدخال الماسح");
        l.hardwareCaptured = QStringLiteral("تم التقاط الرمز");
        l.hardwarePaused = QStringLiteral("الماسح متوقف مؤقتًا");
        l.hardwarePausedHint = QStringLiteral("استأنف لالتقاط المسح من جهازك.");
        l.hardwareTriggerHint = QStringLiteral("اضغط زناد الماسح — يظهر كل رمز أدناه فورًا.");
    } else {
        l.pointHint = QStringLiteral("Point at a pass or request code");
        l.cameraOff = QStringLiteral("Camera off");
        l.pause = QStringLiteral("Pause");
        l.resume = QStringLiteral("Resume");
        l.cameraPaused = QStringLiteral("Camera paused");
        l.cameraPausedHint = QStringLiteral("Nothing is being captured. Tap to resume.");
        l.cameraUnavailable = QStringLiteral("Camera unavailable");
        l.cameraUnavailableReason = QStringLiteral("Camera permission is blocked or no camera was found on this device.");
        l.openSettings = QStringLiteral("Open settings");
        l.useScanner = QStringLiteral("Use scanner");
        l.continuousCaption = QStringLiteral("Continuous — results collect in the bottom panel");
        l.singleCaption = QStringLiteral("Single scan — each result opens in a window");
        l.hardwareSource = QStringLiteral("Scanner");
        l.resultsTitle = QStringLiteral("Scanned codes");
        l.hardwareReady = QStringLiteral("Ready to scan");
        l.hardwareConnected = QStringLiteral("connected");
        l.hardwareListening = QStringLiteral("Listening for scanner input");
        l.hardwareCaptured = QStringLiteral("Code captured");
        l.hardwarePaused = QStringLiteral("Scanner paused");
        l.hardwarePausedHint = QStringLiteral("Resume to capture scans from your device.");
        l.hardwareTriggerHint = QStringLiteral("Pull the trigger on your scanner — each code lands below instantly.");
    }
    return l;
}

// Keeps the gallery's cameras alive with the page.
struct CameraHolder : QObject {
    // Shared ownership matters here because the scanner views and docks are handed raw pointers.
    // The entry in this list is what remains once the shared_ptr returned by camera() has gone out
    // of scope.
    std::vector<std::shared_ptr<CameraScannerAdapter>> adapters;
};

// Makes one adapter around a StillCamera and files it in a holder parented to owner, so it lives
// on after the returned pointer is dropped. Pass a failure code for a camera that has already
// failed when the view is built, or nullopt for a working one.
std::shared_ptr<CameraScannerAdapter> camera(QObject* owner, std::optional<CameraErrorCode> failure)
{
    auto* holder = owner->findChild<CameraHolder*>();
    if (!holder) {
        holder = new CameraHolder;
        holder->setParent(owner);
    }
    auto controller = std::make_unique<StillCamera>();
    // Taken before the move below, which leaves controller empty. This is the only handle through
    // which the failure can be set once the adapter has the camera.
    StillCamera* still = controller.get();
    auto adapter = std::make_shared<CameraScannerAdapter>(std::move(controller));
    // The failure is raised after the adapter is constructed around the camera, not before, so the
    // adapter is already in place when it happens.
    if (failure) {
        still->fail(*failure);
    }
    holder->adapters.push_back(adapter);
    return adapter;
}

// Puts a bold caption above content and pins content to exactly size, whatever its own size hint
// says. The box has no parent yet; scannerGrid gives it one. Content becomes a child of the box
// when it is added to the column.
QWidget* cell(const QString& caption, QWidget* content, QSize size)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new QLabel(caption);
    galleryWords(label);
    // The font is read back after galleryWords has had the label, so bold is added to whatever
    // font the label has by then instead of replacing it.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    content->setFixedSize(size);
    // Leading alignment keeps a narrow piece under the start of its caption when the caption is
    // wider, as with the 260 pixel camera cell. In a right-to-left layout the same flag means the
    // right edge.
    column->addWidget(content, 0, Qt::AlignLeading);
    return box;
}

// Cells in rows: three across on a wide page, one on a compact one.
QWidget* scannerGrid(const Variant& v, const QList<QWidget*>& cells)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(20);
    layout->setVerticalSpacing(20);
    // Three 420 pixel cells need 3 × 420 + 2 × 20 + 2 × 16 = 1332 pixels with gaps and margins,
    // while a single 440 pixel column needs 472.
    const int across = v.width < 600 ? 1 : 3;
    for (int i = 0; i < cells.size(); ++i) {
        // Fills row by row: with three across, cell 4 goes to row 1, column 1; with one across, it
        // goes to row 4, column 0. The order of the list is therefore the reading order on the
        // page.
        layout->addWidget(cells[i], i / across, i % across, Qt::AlignTop | Qt::AlignLeading);
    }
    // Column indexes start at 0, so across names the empty column just past the last cell. It
    // takes all the spare width, and the real columns stay together at the leading edge instead of
    // spreading out.
    layout->setColumnStretch(across, 1);
    return page;
}

// A dark backdrop like a camera picture, for the glass pieces.
class Backdrop : public QWidget {
public:
    // Takes the child into its layout and so becomes its parent. The inset applies on all four
    // sides; code that works out a cell's height from the child must add it twice, as onCamera
    // does in buildDockPage.
    explicit Backdrop(QWidget* child, int inset = 12)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(child);
        // Spare height goes below the child, which stays at the top at its own height.
        layout->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The scene is requested at the widget's own size, so it fills the rectangle without being
        // stretched. Qt paints a parent before its children, which puts the glass piece on top.
        p.drawImage(QRectF(rect()), cameraScene(size(), false));
    }
};

// Builds one view from live defaults, then lets adjust change them. The camera is stored under
// owner, so owner has to be the page that will hold the view, not a temporary widget.
AppCameraScanner* cameraView(QObject* owner, const Variant& v, std::function<void(AppCameraScanner::Inputs&)> adjust,
                             std::optional<CameraErrorCode> failure = std::nullopt)
{
    AppCameraScanner::Inputs in;
    // The shared_ptr returned here dies at the end of this statement. The raw pointer stays valid
    // because the holder under owner keeps its own copy.
    in.camera = camera(owner, failure).get();
    in.labels = labelsFor(v);
    in.live = true;
    in.onResume = [] {};
    // Runs last so that a cell can override any default, including live, which the paused and
    // capturing cells turn off again. It is called right here and not kept, so its lambdas may
    // capture the builder's locals by reference.
    adjust(in);
    auto* view = new AppCameraScanner(std::move(in));
    // The picture goes in through the finished view's preview, so it can only be set after
    // construction. Failed cameras get it too, since the call does not depend on the failure.
    view->preview()->setStillImage(cameraScene({1280, 720}));
    return view;
}

QWidget* buildCameraPage(const Variant& v)
{
    auto* page = stillPage();
    const QSize size = v.width < 600 ? QSize(440, 560) : QSize(420, 560);
    QList<QWidget*> cells;
    cells << cell(QStringLiteral("Live"), cameraView(page, v, [](auto&) {}), size);
    // The hint is lengthened before the labels are copied into the dock, so the view and its dock
    // carry the same long text. Swapping those steps would leave the dock with the short one.
    cells << cell(QStringLiteral("Live, dock and long status"), cameraView(page, v, [&](AppCameraScanner::Inputs& in) {
                      in.labels.pointHint += scannerArabic(v) ? QStringLiteral(" المطبوع على البطاقة") : QStringLiteral(" printed on the card");
                      AppScannerDock::Inputs dock;
                      dock.labels = in.labels;
                      dock.isLive = true;
                      dock.continuous = true;
                      dock.showSurfaceSwitch = true;
                      dock.surface = ScannerInputSurface::camera;
                      in.dock = new AppScannerDock(dock);
                  }), size);
    // Both this cell and the next clear live by hand, because cameraView starts every view as live
    // and setting paused or capturing does not change that field.
    cells << cell(QStringLiteral("Paused"), cameraView(page, v, [](auto& in) { in.paused = true; in.live = false; }), size);
    cells << cell(QStringLiteral("Capturing"), cameraView(page, v, [](auto& in) { in.capturing = true; in.live = false; }), size);
    cells << cell(QStringLiteral("Unavailable: permission denied"),
                  cameraView(page, v, [](auto& in) {
                      in.canUseScanner = true;
                      in.onUseScanner = [] {};
                  }, CameraErrorCode::permissionDenied),
                  size);
    // Keeps the usual width but cuts the height from 560 to 300, so the error content has to fit
    // in little more than half the normal room.
    cells << cell(QStringLiteral("Unavailable, wide and short"),
                  cameraView(page, v, [](auto&) {}, CameraErrorCode::noCamera),
                  QSize(size.width(), 300));
    cells << cell(QStringLiteral("Unavailable, no actions (narrow)"),
                  cameraView(page, v, [](auto& in) { in.showErrorActions = false; }, CameraErrorCode::cameraBusy),
                  QSize(260, 360));
    cells << cell(QStringLiteral("Full bleed, window lifted"),
                  cameraView(page, v, [](auto& in) { in.fullBleed = true; in.windowY = 0.43; }), size);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

// Unlike the camera and hardware pages this one is a plain QWidget, with no held animation time.
// Each dock is made by the dock helper, then sized by onCamera or plain from its own height at the
// width it will get.
QWidget* buildDockPage(const Variant& v)
{
    auto* page = new QWidget;
    const AppScannerLabels labels = labelsFor(v);
    const int w = v.width < 600 ? 440 : 420;
    auto dock = [&](std::function<void(AppScannerDock::Inputs&)> adjust) {
        AppScannerDock::Inputs in;
        in.labels = labels;
        // Empty lambdas still count as set callbacks, so a dock can tell that an action exists
        // although pressing it does nothing here. Results has no such default; cells that want it
        // set onResults themselves.
        in.onPauseResume = [] {};
        in.onSurfaceChanged = [](ScannerInputSurface) {};
        adjust(in);
        return new AppScannerDock(in);
    };
    auto onCamera = [&](const QString& caption, AppScannerDock* d) {
        // The 24 is Backdrop's default inset of 12 on both sides. At w = 420 the dock is measured
        // at 396 wide, and the cell is that height plus 24, which leaves nothing for the stretch.
        // Change the inset and both numbers must follow.
        return cell(caption, new Backdrop(d), QSize(w, d->heightForWidth(w - 24) + 24));
    };
    auto plain = [&](const QString& caption, AppScannerDock* d) {
        // No backdrop means no inset, so the dock is measured at the full cell width.
        return cell(caption, d, QSize(w, d->heightForWidth(w)));
    };
    QList<QWidget*> cells;
    cells << onCamera(QStringLiteral("Camera, live, switch, continuous"), dock([](auto& in) {
                          in.isLive = true;
                          in.showSurfaceSwitch = true;
                          in.continuous = true;
                      }));
    cells << onCamera(QStringLiteral("Camera, paused, single, results"), dock([](auto& in) {
                          in.continuous = false;
                          in.resultCount = 12;
                          in.onResults = [] {};
                      }));
    auto failed = camera(page, CameraErrorCode::permissionDenied);
    cells << onCamera(QStringLiteral("Camera failure: no button, same height"), dock([&](auto& in) {
                          // Live is left on with a failed camera on purpose: the cell pairs the
                          // two so that the dock has to choose between them.
                          in.isLive = true;
                          in.camera = failed.get();
                      }));
    cells << plain(QStringLiteral("Hardware, live, switch"), dock([](auto& in) {
                       in.isLive = true;
                       in.surface = ScannerInputSurface::hardware;
                       in.showSurfaceSwitch = true;
                       in.continuous = true;
                   }));
    cells << plain(QStringLiteral("Hardware, long device name"), dock([&](auto& in) {
                       in.surface = ScannerInputSurface::hardware;
                       in.hardwareLabel = scannerArabic(v) ? QStringLiteral("ماسح هانيويل فوييجر ١٤٧٠ جي المتصل عبر USB")
                                                    : QStringLiteral("Honeywell Voyager 1470g on the front counter USB hub");
                   }));
    // Kept in a variable, unlike the other docks, because its button must be reached before the
    // dock is wrapped in a cell.
    auto* focused = dock([](auto& in) {
        in.surface = ScannerInputSurface::hardware;
        in.hardwareLabel = QStringLiteral("USB HID");
        in.resultCount = 3;
        in.onResults = [] {};
    });
    // The ring is requested through a property, not by giving the button real focus. Real focus
    // needs an active window and can rest on only one widget at a time, which does not suit a
    // still picture.
    focused->pauseResumeButton()->setProperty("showFocusRing", true);
    cells << plain(QStringLiteral("Focused button, results"), focused);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

QWidget* buildHeaderPage(const Variant& v)
{
    auto* page = new QWidget;
    const int w = v.width < 600 ? 440 : 440;
    const QString status = scannerArabic(v) ? QStringLiteral("مسح مستمر") : QStringLiteral("Continuous scanning");
    // Builds one header from a few switches. An empty label falls back to the shared status text,
    // and back = false leaves onBack as an empty function, which is how a header is told it has no
    // back action.
    auto header = [&](bool dark, int actions, bool centre, bool active, bool back = true, QString label = {}) {
        AppScannerHeader::Inputs in;
        in.dark = dark;
        if (back) {
            in.onBack = [] {};
        }
        in.status = {label.isEmpty() ? status : label, active};
        in.centerStatus = centre;
        const QList<AppScannerHeaderAction> all = {
            {ScannerGlyphs::flash(), scannerArabic(v) ? QStringLiteral("الكشاف") : QStringLiteral("Torch"), [] {}},
            {ScannerGlyphs::sound(), scannerArabic(v) ? QStringLiteral("الصوت") : QStringLiteral("Sound"), [] {}},
            {ScannerGlyphs::close(), scannerArabic(v) ? QStringLiteral("إغلاق") : QStringLiteral("Close"), [] {}},
        };
        // Takes the first so many actions in the fixed order torch, sound, close: 0 gives an empty
        // list, 2 gives torch and sound. Asking for more than three would simply give all three.
        in.actions = all.mid(0, actions);
        return new AppScannerHeader(in);
    };
    QList<QWidget*> cells;
    // Each look adds three cells and three more follow the loop, so on a wide page glass fills the
    // first row, surface the second and the special cases the third. Adding a cell inside the loop
    // breaks that pairing.
    for (bool dark : {true, false}) {
        const QString look = dark ? QStringLiteral("Glass") : QStringLiteral("Surface");
        // The cast gives both arms of the conditional the same pointer type. Inset 0 lets the
        // header run to the edges of its 56 pixel cell, where the default 12 would leave it only
        // 32.
        auto wrap = [&](QWidget* h) { return dark ? static_cast<QWidget*>(new Backdrop(h, 0)) : h; };
        cells << cell(look + QStringLiteral(", plain, no actions"), wrap(header(dark, 0, false, true)), QSize(w, 56));
        cells << cell(look + QStringLiteral(", plain, 3 actions (pill off centre)"), wrap(header(dark, 3, false, true)),
                      QSize(w, 56));
        cells << cell(look + QStringLiteral(", balanced, 3 actions"), wrap(header(dark, 3, true, false)), QSize(w, 56));
    }
    cells << cell(QStringLiteral("Balanced, 1 action, long label"),
                  new Backdrop(header(true, 1, true, true, true,
                                      scannerArabic(v) ? QStringLiteral("بانتظار إدخال الماسح من جهاز الكاونتر الأمامي")
                                                : QStringLiteral("Listening for the front counter scanner input")),
                               0),
                  QSize(w, 56));
    cells << cell(QStringLiteral("No back action (disabled)"), header(false, 1, false, false, false), QSize(w, 56));
    auto* focused = header(false, 2, true, true);
    focused->backButton()->setProperty("showFocusRing", true);
    cells << cell(QStringLiteral("Focused back"), focused, QSize(w, 56));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

QWidget* scannerBuildSettingsPage(const Variant& v)
{
    auto* page = new QWidget;
    const bool ar = scannerArabic(v);
    // Each entry gives glyph, title, description, state and change callback, in that order. The
    // last one has an empty function where the others have a lambda that does nothing, and that
    // difference is what marks it as inert.
    QList<AppScannerSetting> settings = {
        {ScannerGlyphs::continuous(), ar ? QStringLiteral("مسح مستمر") : QStringLiteral("Continuous scanning"),
         ar ? QStringLiteral("استمر في المسح بعد كل رمز بدل التوقف.")
            : QStringLiteral("Keep scanning after each code instead of stopping."),
         true, [](bool) {}},
        {ScannerGlyphs::sound(), ar ? QStringLiteral("صوت عند المسح") : QStringLiteral("Beep on scan"),
         ar ? QStringLiteral("تشغيل صوت عند كل مسح ناجح.") : QStringLiteral("Play a sound on every successful scan."),
         false, [](bool) {}},
        {ScannerGlyphs::vibrate(), ar ? QStringLiteral("اهتزاز عند المسح") : QStringLiteral("Vibrate on scan"),
         ar ? QStringLiteral("غير متاح على هذا الجهاز: لا يوجد محرك اهتزاز، لذلك يبقى هذا الخيار معطلاً دائمًا.")
            : QStringLiteral("Not available on this terminal: it has no vibration motor, so this switch stays off and "
                             "cannot be changed."),
         false, {}},
    };
    const int w = v.width < 600 ? 440 : 460;
    QList<QWidget*> cells;
    auto* list = new AppScannerSettingsList(settings);
    // The size hint is read before cell fixes the width, so it cannot take w into account. The
    // fixed height is that hint plus 40 pixels here, and plus 10 for the single setting below.
    cells << cell(QStringLiteral("Three settings (the last inert)"), list, QSize(w, list->sizeHint().height() + 40));
    auto* one = new AppScannerSettingsList(settings.mid(0, 1));
    cells << cell(QStringLiteral("One setting: no divider"), one, QSize(w, one->sizeHint().height() + 10));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

// Crosses three shapes with four states into twelve cells, shape by shape. With three across, a
// shape's four cells do not fit one row: the hero failure cell starts row 1 and the strip cells
// follow it there.
QWidget* buildHardwarePage(const Variant& v)
{
    auto* page = stillPage();
    const AppScannerLabels labels = labelsFor(v);
    // The flags are independent, so a row can describe any mix. In the table below, captured and
    // failure both keep live on; only paused turns it off.
    struct State {
        const char* name;
        bool live;
        bool captured;
        bool failure;
    };
    const State states[] = {{"paused", false, false, false},
                            {"live", true, false, false},
                            {"captured", true, true, false},
                            {"failure", true, false, true}};
    QList<QWidget*> cells;
    const bool compact = v.width < 600;
    for (AppHardwareScannerVariant shape :
         {AppHardwareScannerVariant::hero, AppHardwareScannerVariant::strip, AppHardwareScannerVariant::fullscreen}) {
        // Any shape that is not hero or strip gets the full screen name, so a new variant needs a
        // name here as well as a size in the switch below.
        const QString shapeName = shape == AppHardwareScannerVariant::hero    ? QStringLiteral("Hero")
                                  : shape == AppHardwareScannerVariant::strip ? QStringLiteral("Strip")
                                                                              : QStringLiteral("Full screen");
        for (const State& s : states) {
            AppHardwareScannerPanel::Inputs in;
            in.labels = labels;
            in.variant = shape;
            in.live = s.live;
            in.captured = s.captured;
            in.sourceLabel = scannerArabic(v) ? QStringLiteral("ماسح مدمج") : QStringLiteral("Scanner");
            // Set in every state, paused and failure included, so what differs between the cells
            // comes from the flags and not from the code being absent. Its length also tries how
            // each shape handles a code too long for its line.
            in.lastCode = QStringLiteral("ZRV-2026-000184-7781-ACCESS-PASS-LONG-CODE");
            if (s.failure) {
                // The tags are part of the sample text. If the panel read the message as rich
                // text, the picture would show bold words instead of the angle brackets.
                in.failureMessage = scannerArabic(v) ? QStringLiteral("لم يتم التعرف على الرمز <b>١٢٣</b>")
                                              : QStringLiteral("Code not recognised: <b>not markup</b>");
                // A fixed moment in UTC, not the current time, so the input is the same on every
                // run and in every time zone.
                in.failureAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
            }
            in.onPauseResume = [] {};
            QSize size;
            switch (shape) {
            case AppHardwareScannerVariant::hero:
                size = QSize(compact ? 440 : 420, 380);
                break;
            case AppHardwareScannerVariant::strip:
                size = QSize(compact ? 440 : 420, 176);
                break;
            case AppHardwareScannerVariant::fullscreen:
                size = QSize(compact ? 440 : 390, 640);
                in.bottomClearance = 40;
                break;
            }
            cells << cell(shapeName + QStringLiteral(", ") + QString::fromLatin1(s.name), new AppHardwareScannerPanel(in),
                          size);
        }
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

// A camera picture with an overlay stacked over it.
class OverlayStack : public QWidget {
public:
    // Takes ownership of the overlay by becoming its parent. This happens before the overlay is
    // ever shown, so it appears together with the stack and needs no show() of its own.
    explicit OverlayStack(QWidget* overlay)
    {
        overlay->setParent(this);
        m_overlay = overlay;
    }

protected:
    // There is no layout, so this is the only place the overlay gets its size. It always covers
    // the whole stack, with its origin at the picture's top left corner.
    void resizeEvent(QResizeEvent*) override { m_overlay->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(QRectF(rect()), cameraScene(size()));
    }

private:
    QWidget* m_overlay;
};

QWidget* buildOverlaysPage(const Variant& v)
{
    auto* page = stillPage();
    QList<QWidget*> cells;
    const int w = v.width < 600 ? 440 : 390;
    // The list mixes the default size with two smaller ones in the same 420 pixel high cell, so
    // only the frame changes. The literals are written as doubles because every item of such a
    // list must have one type.
    for (double frame : {kCameraScanFrameSize, 130.0, 90.0}) {
        cells << cell(QStringLiteral("Camera overlay, frame %1").arg(frame), new OverlayStack(new CameraScanOverlay(frame)),
                      QSize(w, 420));
    }
    // The size is fixed and ignores w, so this cell stays 390 wide on a compact page too, where
    // the others are 440.
    cells << cell(QStringLiteral("Phone overlay, 390 × 780"), new OverlayStack(new QrScanOverlay), QSize(390, 780));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scannerGrid(v, cells));
    return page;
}

} // namespace

// The only function here visible outside the unnamed namespace. It lists the builders by address
// without running them, so no widget exists until someone calls one with a Variant. A new page
// needs its builder above and an entry here with its own id.
QList<Page> scannerPages()
{
    return {
        {QStringLiteral("scanner-camera"), QStringLiteral("Camera scanner view"), {}, &buildCameraPage},
        {QStringLiteral("scanner-dock"), QStringLiteral("Scanner dock"), {}, &buildDockPage},
        {QStringLiteral("scanner-header"), QStringLiteral("Scanner header"), {}, &buildHeaderPage},
        {QStringLiteral("scanner-settings"), QStringLiteral("Scanner settings list"), {}, &scannerBuildSettingsPage},
        {QStringLiteral("scanner-hardware"), QStringLiteral("Hardware scanner panel"), {}, &buildHardwarePage},
        {QStringLiteral("scan-overlays"), QStringLiteral("Standalone scan overlays"), {}, &buildOverlaysPage},
    };
}

} // namespace zarvo::gallery
