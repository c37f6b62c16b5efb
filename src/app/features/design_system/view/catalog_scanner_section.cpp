/*
 * Builds the scanner section of the design catalogue as plain data: titles, an icon, and ten
 * entries that pair a widget or helper name with its header path, an English description, a usage
 * snippet and tags. scannerSection() is the way in. It takes the English entries from
 * scannerEntries() and the Arabic texts from scannerInArabic(), then hands both to
 * withArabicDescriptions(), so the two tables meet through the entry names they share. No scanner
 * widget or camera is created here, since the code that mentions them sits inside string literals.
 * Nothing is cached, so a call builds fresh tables.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Two entries, CameraScanOverlay and QrScanOverlay, name the same header, so the path is held once
// and a move of that header needs one edit for both. The _s suffix wraps the literal's static
// storage in a QString without a heap allocation, and copies in the entries share it. The constant
// is set up during static initialisation, and the order of that across translation units is not
// fixed. So scannerSection() must not be called from another file's static initialiser, where this
// string may not be constructed yet.
const QString kCameraOverlay = u"ui/widgets/scanner/camera_scan_overlay.h"_s;

// Each entry passes catalogEntry() the name, header path, description, usage code and tags, in
// that order. The first three are all given as QStrings, so the compiler would accept them
// swapped. A sixth argument, the list of variants, appears on two entries: AppScannerHeader has
// two variants and CameraScanOverlay has one. That last one shows frameSize 180, while
// cameraScanWindow() is described as building a 240 square, so without a matching scan window
// codes would be detected up to 30 units outside the visible frame on each side, (240 - 180) / 2.
// No entry here passes a preview.
std::vector<CatalogEntry> scannerEntries()
{
    // The snippets are raw string literals, so line breaks and indentation are kept as typed, and
    // their lines start at column zero instead of following the surrounding indent. The first )"
    // inside one ends it, so sample code must not contain that pair; QStringLiteral("Single") is
    // fine because there the quote comes before the bracket. The compiler does not check a
    // snippet, so a renamed widget field must be changed here by hand. Descriptions are split into
    // adjacent literals that join without a separator: "and the " needs its trailing blank, or the
    // next word would be glued to it.
    return {
        catalogEntry(u"AppScannerHeader"_s, u"ui/widgets/scanner/app_scanner_header.h"_s,
                     u"The bar floating over a scanner: back, a status pill saying which mode is running, and the "
                     u"screen’s actions. `dark: true` is the glass treatment for a camera feed; false gives a light "
                     u"card. Shared by the employee scanner, POS and the delivery scanner. `centerStatus: true` balances "
                     u"the two sides so the pill sits at the true centre however many actions there are. An action's "
                     u"icon is an icon-font glyph or a stroke-icon glyph."_s,
                     R"(new AppScannerHeader({
    .dark = onCamera,
    .onBack = [this] { navigation().pop(); },
    .backTooltip = loc(this).back(),
    .status = AppScannerHeaderStatus{.label = modeLabel, .active = isLive},
    .actions = {AppScannerHeaderAction{.icon = settingsIcon, .tooltip = loc(this).open_settings(),
                                       .onTap = [this] { openSettings(); }}},
});)",
                     {u"scanner"_s, u"header"_s, u"glass"_s, u"overlay"_s, u"top bar"_s, u"appbar"_s, u"status"_s},
                     {
                         codeVariant(u"dark: false — over a hardware-scanner screen"_s, R"(new AppScannerHeader({
    .dark = false,
    .onBack = onBack,
    .status = AppScannerHeaderStatus{.label = QStringLiteral("Single"), .active = false},
    .actions = {settingsAction},
});)"),
                         codeVariant(u"status.onTap — a tappable mode pill"_s, R"(AppScannerHeaderStatus{
    .label = m_single ? loc(this).single_scan() : loc(this).multi_scan(),
    .onTap = [this] { m_single = !m_single; rebuild(); },
};)"),
                     }),
        catalogEntry(u"AppScannerSettingsList"_s, u"ui/widgets/scanner/app_scanner_settings_list.h"_s,
                     u"The scanner settings rows — continuous / beep / vibrate — with `showAppScannerSettings` opening "
                     u"them as a sheet on phones and a dialog on desktop. It is presentation only: the caller wraps it "
                     u"in whatever rebuilds its state (a listener on its state holder, or a local rebuilding scope)."_s,
                     R"(showAppScannerSettings(this, loc(this).scanner_settings(), new AppScannerSettingsList({
    AppScannerSetting{
        .icon = infinityIcon,
        .title = loc(this).continuous_title(),
        .description = loc(this).continuous_description(),
        .value = state.continuous,
        .onChanged = [bloc](bool on) { bloc->add(SetContinuous{on}); },
    },
}));)",
                     {u"scanner"_s, u"settings"_s, u"sheet"_s, u"switch"_s, u"beep"_s, u"haptics"_s, u"toggle"_s}),
        catalogEntry(u"AppScannerDock"_s, u"ui/widgets/scanner/app_scanner_dock.h"_s,
                     u"The control cluster under or over a scanner: which input is in use, the flash, stop/resume, and "
                     u"a caption for the current mode. Dark glass over a camera, a light card over a scanner screen. "
                     u"Pass `camera: null` and the flash button drops out. On the camera, once `camera.lastError` is "
                     u"set, flash and stop/resume drop out too and the dock keeps its height — Retry under the frame is "
                     u"the only action."_s,
                     R"(new AppScannerDock({
    .labels = labels,
    .isLive = state.isLive,
    .hardwareLabel = state.hardwareLabel,
    .continuous = state.continuous,
    .surface = state.surface,
    .onSurfaceChanged = [bloc](ScanSurface surface) { bloc->add(SetSurface{surface}); },
    .onPauseResume = [bloc] { bloc->add(PauseResume{}); },
    .showSurfaceSwitch = hasCamera && hasHardware,
    .camera = cameraAdapter,
});)",
                     {u"scanner"_s, u"dock"_s, u"controls"_s, u"flash"_s, u"torch"_s, u"pause"_s, u"source"_s}),
        catalogEntry(u"AppHardwareScannerPanel"_s, u"ui/widgets/scanner/app_hardware_scanner_panel.h"_s,
                     u"The surface shown when a hardware scanner is the input — a trigger prompt, the attached device, "
                     u"the last code and any failure. Three shapes: `hero` fills a pane, `strip` is a short row beside "
                     u"a camera, `fullscreen` takes the phone screen."_s,
                     R"(new AppHardwareScannerPanel({
    .labels = labels,
    .variant = HardwarePanelVariant::hero,
    .live = state.isLive,
    .captured = state.isResolving,
    .sourceLabel = state.hardwareLabel,
    .lastCode = state.lastScan ? std::optional<QString>(state.lastScan->value) : std::nullopt,
    .onPauseResume = [bloc] { bloc->add(PauseResume{}); },
});)",
                     {u"scanner"_s, u"hardware"_s, u"sunmi"_s, u"wedge"_s, u"trigger"_s, u"panel"_s}),
        catalogEntry(u"AppCameraScanner"_s, u"ui/widgets/scanner/app_camera_scanner.h"_s,
                     u"The camera viewfinder — scanning, paused and unavailable states, torch and flip, and slots for a "
                     u"dock, a top overlay and bottom items. `frameStyle` picks the crosshair frame (aim a pass) or the "
                     u"laser (keep moving at a till). No preview here: it needs a live CameraScannerAdapter. "
                     u"CameraErrorActions is split out so a screen can place the retry / way-out pair outside the "
                     u"preview; `expand: true` turns its pills into one full-width row at the control height (stacked "
                     u"when too narrow to share), for a screen where they replace a full-width control (the wide scanner "
                     u"pane's Pause)."_s,
                     R"(new AppCameraScanner({
    .camera = cameraAdapter,
    .labels = labels,
    .live = state.isLive,
    .capturing = state.isResolving,
    .paused = state.isPaused,
    .onResume = [bloc] { bloc->add(Resume{}); },
    .frameStyle = CameraFrameStyle::laser,
    .dock = dock,
    .dockPlacement = AppScannerDockPlacement::overlayBottom,
});)",
                     {u"scanner"_s, u"camera"_s, u"viewfinder"_s, u"camera preview"_s, u"frame"_s, u"torch"_s}),
        catalogEntry(u"AppScannerLabels"_s, u"ui/widgets/scanner/app_scanner_labels.h"_s,
                     u"The words every scanner surface shows, passed in rather than read from `context.loc` — so core "
                     u"carries no feature’s vocabulary. Build one per feature and hand it to the header, dock, camera "
                     u"and hardware panel."_s,
                     R"(AppScannerLabels employeeScannerLabels(const QWidget* context)
{
    const auto& l = loc(context);
    return {
        .pointHint = l.scanner_point_hint(),
        .cameraOff = l.scanner_camera_off(),
        .pause = l.scanner_pause(),
        .resume = l.scanner_resume(),
        // … and the rest
    };
})",
                     {u"scanner"_s, u"labels"_s, u"strings"_s, u"l10n"_s, u"vocabulary"_s}),
        catalogEntry(u"CameraScanOverlay"_s, kCameraOverlay,
                     u"Dimmed-cutout viewfinder — primary corner brackets plus a self-animating laser line. It owns its "
                     u"own animation and is pure chrome, layered above the camera view. `frameSize` defaults to "
                     u"`kCameraScanFrameSize` (240)."_s,
                     R"(void Viewfinder::resizeEvent(QResizeEvent*)
{
    m_camera->setScanWindow(cameraScanWindow(size()));
    m_overlay->setGeometry(rect()); // a default CameraScanOverlay over the camera view
})",
                     {u"scanner"_s, u"camera"_s, u"barcode"_s, u"qr"_s, u"viewfinder"_s, u"overlay"_s, u"laser"_s},
                     {codeVariant(u"frameSize — a tighter window"_s,
                                  R"(new CameraScanOverlay({.frameSize = 180}); // keep the camera view's scan window in step)")}),
        catalogEntry(u"cameraScanWindow"_s, u"ui/widgets/scanner/scanner_layout.h"_s,
                     u"Builds the camera view's scan-window rectangle for a viewport: centred, `kCameraScanFrameSize` "
                     u"(240) square — so detection only fires for barcodes inside the frame the user can see."_s,
                     R"(void Viewfinder::resizeEvent(QResizeEvent*)
{
    m_camera->setScanWindow(cameraScanWindow(size()));
})",
                     {u"scanner"_s, u"scanwindow"_s, u"rect"_s, u"barcode"_s, u"detection"_s}),
        catalogEntry(u"QrScanOverlay"_s, kCameraOverlay,
                     u"Older full-screen QR overlay — a primary-tinted `srcOut` dim with a 260dp transparent window "
                     u"300–320dp from the top and white corner brackets. Offsets are hard-coded; prefer "
                     u"CameraScanOverlay for new scanners."_s,
                     R"(layers->addWidget(cameraView);
layers->addWidget(new QrScanOverlay());)",
                     {u"scanner"_s, u"qr"_s, u"overlay"_s, u"legacy"_s, u"cutout"_s}),
        catalogEntry(u"BorderPainter"_s, u"ui/widgets/scanner/border_painter.h"_s,
                     u"White corner brackets for QrScanOverlay — a 2dp stroked, 20-radius rounded rect clipped to the "
                     u"four corners. Never repaints."_s,
                     R"(void Marks::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BorderPainter::paint(painter, QRectF(0, 0, 290, 290));
})",
                     {u"painter"_s, u"qpainter"_s, u"brackets"_s, u"corners"_s, u"qr"_s}),
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> scannerInArabic()
{
    // The first string of each pair is the exact name of an entry in scannerEntries(), and the ten
    // pairs follow the same order, so the two lists can be compared side by side when an entry is
    // added, renamed or removed. Identifiers in backticks stay in Latin script, spelled as in the
    // code. Sizes are typed text, not values read from the widgets: a new kCameraScanFrameSize
    // means changing 240 in the CameraScanOverlay and cameraScanWindow descriptions in both
    // languages, four places in all. The same care applies to the 260dp window of QrScanOverlay
    // and the 20 radius of BorderPainter.
    return {
        {u"AppScannerHeader"_s,
         u"الشريط العائم فوق الماسح: الرجوع، وكبسولة حالة تقول أي نمط يعمل، وإجراءات الشاشة. `dark: true` هي المعالجة الزجاجية فوق بث الكاميرا، وfalse تعطي بطاقة فاتحة. يتشاركه ماسح الموظفين ونقطة البيع وماسح التوصيل. `centerStatus: true` يوازن الجانبين فتقع الكبسولة في المنتصف الحقيقي مهما كان عدد الإجراءات. أيقونة الإجراء رمز من خط أيقونات أو رمز أيقونة خطية."_s},
        {u"AppScannerSettingsList"_s,
         u"صفوف إعدادات الماسح: المسح المتواصل والصفارة والاهتزاز، مع `showAppScannerSettings` الذي يفتحها ورقةً على الهواتف وحوارًا على سطح المكتب. هي للعرض فقط: يلفها المستدعي بما يعيد بناء حالتها (مستمع لحامل حالتها، أو نطاق محلي يعيد البناء)."_s},
        {u"AppScannerDock"_s,
         u"مجموعة التحكم تحت الماسح أو فوقه: أي إدخال مستخدم، والفلاش، والإيقاف والاستئناف، وتعليق للنمط الحالي. زجاج داكن فوق الكاميرا، وبطاقة فاتحة فوق شاشة الماسح. مرّر `camera: null` فيختفي زر الفلاش. وعلى الكاميرا، متى ضُبط `camera.lastError` يختفي الفلاش والإيقاف والاستئناف أيضًا ويحتفظ الشريط بارتفاعه، فتكون إعادة المحاولة تحت الإطار الإجراء الوحيد."_s},
        {u"AppHardwareScannerPanel"_s,
         u"السطح المعروض حين يكون ماسح الجهاز هو الإدخال: دعوة للضغط على الزناد، والجهاز الموصول، وآخر رمز، وأي فشل. ثلاثة أشكال: `hero` يملأ لوحًا، و`strip` صف قصير بجانب الكاميرا، و`fullscreen` يأخذ شاشة الهاتف."_s},
        {u"AppCameraScanner"_s,
         u"منظار الكاميرا: حالات المسح والإيقاف وعدم التوفر، والمصباح والتبديل، وخانات لشريط تحكم وطبقة علوية وعناصر سفلية. `frameStyle` يختار إطار التصويب (لتوجيه بطاقة) أو الليزر (للمتابعة عند الصندوق). لا معاينة هنا: يحتاج إلى CameraScannerAdapter حي. فُصل CameraErrorActions لتضع الشاشة زوج إعادة المحاولة والمخرج خارج المعاينة؛ و`expand: true` يجعل كبسولاته صفًّا واحدًا بعرض كامل بارتفاع عنصر التحكم (مكدّسة حين يضيق المكان)، لشاشة تحل فيها محل عنصر تحكم بعرض كامل (زر الإيقاف المؤقت في لوح الماسح العريض)."_s},
        {u"AppScannerLabels"_s,
         u"الكلمات التي يعرضها كل سطح ماسح، تُمرَّر بدل قراءتها من `context.loc`، فلا يحمل الأساس مفردات أي ميزة. ابنِ واحدة لكل ميزة وسلّمها للرأس وشريط التحكم والكاميرا ولوح الجهاز."_s},
        {u"CameraScanOverlay"_s,
         u"منظار بفتحة معتمة حولها: أقواس زوايا بالأساسي وخط ليزر متحرك ذاتيًا. يملك حركته وهو إطار بحت، فوق عرض الكاميرا. `frameSize` افتراضيه `kCameraScanFrameSize` (240)."_s},
        {u"cameraScanWindow"_s,
         u"يبني مستطيل نافذة المسح لعرض الكاميرا في إطار العرض: في المنتصف، مربع `kCameraScanFrameSize` (240)، فلا يُلتقط إلا الرمز الشريطي داخل الإطار الذي يراه المستخدم."_s},
        {u"QrScanOverlay"_s,
         u"طبقة QR أقدم بملء الشاشة: تعتيم `srcOut` مصبوغ بالأساسي مع نافذة شفافة 260dp على بعد 300 إلى 320dp من الأعلى وأقواس زوايا بيضاء. الإزاحات ثابتة في الشيفرة؛ فضّل CameraScanOverlay للماسحات الجديدة."_s},
        {u"BorderPainter"_s,
         u"أقواس زوايا بيضاء لـ QrScanOverlay: مستطيل مدوّر بنصف قطر 20 وخط 2dp مقصوص على الزوايا الأربع. لا يعيد الرسم أبدًا."_s},
    };
}

} // namespace

// Stays outside the anonymous namespace because catalog_sections.h declares it for other files,
// which could not link to it otherwise. It takes no language argument: the result carries the
// English and Arabic texts together, so the choice between them is left to the code that shows the
// section. The section is returned by value and shares no mutable state with an earlier result, so
// a caller may drop or reorder entries in its copy without affecting anyone else.
CatalogSection scannerSection()
{
    // Designated initialisers must follow the order in which CatalogSection declares its members,
    // so moving a member there means moving its line here too. A member left out would silently
    // take its default value, which for a text is an empty string, so both languages need filling
    // in. The two tables are built as arguments of one call, and C++ does not fix which of them is
    // built first. That is harmless because neither function reads anything the other one changes.
    return {
        .title = u"Scanner"_s,
        .arabicTitle = u"الماسح"_s,
        .icon = CatalogIcons::codeScanner(),
        .description = u"A whole scanner screen, in parts: viewfinder chrome, the hardware surface, the floating header, "
                       u"the control dock and the settings sheet. Each feature supplies its own words and state."_s,
        .arabicDescription = u"شاشة ماسح كاملة، جزءًا جزءًا: إطار منظار الكاميرا وسطح الجهاز والرأس العائم وشريط التحكم وورقة الإعدادات. تقدّم كل ميزة كلماتها وحالتها."_s,
        .entries = withArabicDescriptions(scannerEntries(), scannerInArabic()),
    };
}

} // namespace zarvo
