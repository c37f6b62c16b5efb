#include "features/till_catalog/view/camera_scanner_pane.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/money/halalas.h"
#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_feedback.h"
#include "core/scanner/scanner_prefs.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "features/till_catalog/view/till_scan_input.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "ui/widgets/scanner/camera_scan_overlay.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace zarvo {

namespace {


constexpr double kPanelHeightShare = 0.72;
// Hidden, the panel's bottom edge sits this share of the page's height below
// the page's own.
constexpr double kPanelHiddenDrop = 0.75;
// A thumbnail card (115) with the bar's margins and room for its scroll bar;
// taller when the cards are.
constexpr int kCartBarHeight = 160;

QString twoDecimals(double value) { return Halalas::fromRiyals(value).text(); }

bool samePrice(double a, double b) { return std::abs(a - b) < 0.0005; }

// An area showing what lies beneath it, with the kit's bars. Not by a style
// sheet: its rules reach the scroll bars too and turn them into Qt's own.
// The content is made see-through again after each setWidget, which fills it.
void seeThrough(QScrollArea* area)
{
    area->viewport()->setAutoFillBackground(false);
    useKitScrollBars(area);
}

// The darkening under the header, so its glass reads over any picture.
class HeaderShade : public QWidget {
public:
    explicit HeaderShade(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 150));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), shade);
    }
};

// The product panel's sheet: rounded top corners on the surface colour.
class PanelSheet : public QFrame {
public:
    explicit PanelSheet(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        QPainterPath sheet;
        sheet.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
        p.fillPath(sheet, scheme.surface);
        // The drag handle.
        p.setBrush(scheme.outlineVariant);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
    }
};

} // namespace

// One of the panel's three figures: a label over a value (with the riyal
// sign for amounts); the active one is outlined in the primary colour.
class CameraScannerPane::FieldTile : public QFrame {
public:
    FieldTile(const QString& label, bool amount, std::function<void()> onTap, QWidget* parent)
        : QFrame(parent), m_amount(amount), m_onTap(std::move(onTap))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(12, 8, 12, 8);
        m_column->setSpacing(2);
        // The caption is secondary text on the tile's fill, the primary
        // container's too when the tile is active.
        m_column->addWidget(
            new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this));
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
        }
    }
    void setValue(const QString& value)
    {
        if (m_value == value && m_shown) {
            return;
        }
        m_value = value;
        delete m_shown;
        const TextStyle style = textTheme(this).titleMedium().withWeight(700);
        if (m_amount) {
            m_shown = new SarPrice({.amount = value, .style = style, .colorOf = [](const QWidget* w) { return colorScheme(w).onSurface; }}, this);
        } else {
            auto* label = new KitLabel(value, TextRole::titleMedium, {}, this);
            label->setWeight(700);
            // A figure reads left to right but sits at the start, like the amounts.
            label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                                | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
            m_shown = label;
        }
        m_column->addWidget(m_shown);
    }
    void setActive(bool active)
    {
        m_active = active;
        update();
    }
    [[nodiscard]] const QString& value() const { return m_value; }
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        p.setBrush(m_active ? scheme.primaryContainer : scheme.surfaceContainerLow);
        p.setPen(QPen(m_active ? scheme.primary : scheme.outlineVariant, m_active ? 2 : 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

private:
    bool m_amount;
    std::function<void()> m_onTap;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_shown;
    QString m_value;
    bool m_active = false;
};

// The camera's picture under the cart bar, blurred and darkened, so the
// cards read over any scene. The picture is a sibling beneath the bar, so
// it is drawn here from the preview itself.
class CameraScannerPane::CartBarBackdrop : public QWidget {
public:
    CartBarBackdrop(QWidget* picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        setObjectName(QStringLiteral("cameraCartBarBackdrop"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_picture) {
            // Grown by the blur's reach, so the bar's edges blur what lies around them.
            const int reach = int(std::ceil(3 * kCartBarBlur));
            const QPoint origin = m_picture->mapFrom(parentWidget(), pos());
            const QRect under = QRect(origin, size()).adjusted(-reach, -reach, reach, reach);
            const qreal ratio = devicePixelRatioF();
            QImage image(under.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::black);
            const QRect source = under.intersected(m_picture->rect());
            if (!source.isEmpty()) {
                m_picture->render(&image, source.topLeft() - under.topLeft(), QRegion(source), QWidget::RenderFlags());
            }
            blurImage(image, kCartBarBlur * ratio);
            p.drawImage(QPointF(under.topLeft() - origin), image);
        }
        p.fillRect(rect(), QColor(0, 0, 0, 80));
    }

private:
    QPointer<QWidget> m_picture;
};

CameraScannerPane::CameraScannerPane(TillCatalogServices services, std::function<void()> back, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_back(std::move(back))
{
    setObjectName(QStringLiteral("cameraScannerPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#cameraScannerPage { background: black; }"));
    m_camera = m_services.camera ? std::make_shared<CameraScannerAdapter>(m_services.camera())
                                 : std::make_shared<CameraScannerAdapter>();
    // A switch never set, or unreadable, keeps its default: single mode, sound and vibration on.
    if (m_services.scannerPrefs) {
        const auto read = [](TypedEntry<bool>& entry, bool fallback) {
            try {
                return entry.read().value_or(fallback);
            } catch (const std::exception&) {
                return fallback;
            }
        };
        m_singleMode = !read(m_services.scannerPrefs->continuous(), false);
        m_soundOn = read(m_services.scannerPrefs->sound(), true);
        m_hapticsOn = read(m_services.scannerPrefs->haptics(), true);
    }

    // The viewfinder is a child like any other; CameraScannerPane places them
    // back to front in place().
    auto* preview = new CameraPreview(&m_camera->controller(), this);
    preview->setObjectName(QStringLiteral("cameraPreview"));
    preview->setOnDetect([camera = m_camera](const BarcodeCapture& capture) { camera->handleCapture(capture); });
    m_viewPreview = preview;
    m_frame = new CameraScanOverlay(240, this);
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shade = new HeaderShade(this);
    m_header = new AppScannerHeader({}, this);
    m_hint = new KitLabel(textIn(this, CatalogueTexts::pointAtBarcode()), TextRole::bodyMedium, [](const QWidget*) { return QColor(Qt::white); }, this);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cartBackdrop = new CartBarBackdrop(preview, this);
    m_cartBar = new QScrollArea(this);
    m_cartBar->setObjectName(QStringLiteral("cameraCartBar"));
    m_cartBar->setFrameShape(QFrame::NoFrame);
    m_cartBar->setWidgetResizable(true);
    m_cartBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    seeThrough(m_cartBar);
    // The cards lie over the camera's dark picture: the dark form of the
    // theme keeps their text readable in a light theme too.
    DarkThemeScope::install(m_cartBar);

    // The product panel: head, the three figures, the keypad, the actions.
    m_panel = new PanelSheet(this);
    m_panel->setObjectName(QStringLiteral("cameraProductPanel"));
    auto* scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    seeThrough(scroll);
    auto* sheetColumn = new QVBoxLayout(m_panel);
    sheetColumn->setContentsMargins(0, 20, 0, 0);
    sheetColumn->addWidget(scroll);
    auto* body = new QWidget(scroll);
    m_panelColumn = new QVBoxLayout(body);
    m_panelColumn->setContentsMargins(16, 4, 16, 16);
    m_panelColumn->setSpacing(12);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    m_priceTile = new FieldTile(textIn(this, CatalogueTexts::price()), true, [this] { setActiveField(KeypadMode::price); }, body);
    m_qtyTile = new FieldTile(textIn(this, CatalogueTexts::qty()), false, [this] { setActiveField(KeypadMode::qty); }, body);
    m_totalTile = new FieldTile(textIn(this, CatalogueTexts::total()), true, {}, body);
    m_priceTile->setObjectName(QStringLiteral("priceTile"));
    m_qtyTile->setObjectName(QStringLiteral("qtyTile"));
    for (FieldTile* tile : {m_priceTile, m_qtyTile, m_totalTile}) {
        fields->addWidget(tile, 1);
    }
    m_panelColumn->addLayout(fields);
    // Keypad digits read left to right in both languages.
    m_keypad = new AmountKeypad(KeypadKey::scannerKeypad(), [this](const KeypadKey& key) { tapKey(key); }, std::nullopt, body);
    m_keypad->setLayoutDirection(Qt::LeftToRight);
    m_panelColumn->addWidget(m_keypad);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    AppActionButton* close = AppActionButton::icon({.label = textIn(this, CatalogueTexts::close()),
                                                    .icon = ScannerGlyphs::close(),
                                                    .onTap = [this] { dismissPanel(); },
                                                    .primary = false},
                                                   body);
    actions->addWidget(close);
    m_main = new AppActionButton({.label = QString(), .onTap = [this] { addToCart(); }, .trailing = new SarIcon(14, Qt::white)}, body);
    m_main->setObjectName(QStringLiteral("cameraAddButton"));
    actions->addWidget(m_main, 1);
    m_panelColumn->addLayout(actions);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);
    m_panel->hide();
    m_slide = new KitAnimation(this, kPanelSlide, QEasingCurve::OutCubic);

    m_input = std::make_unique<TillScanInput>(
        m_services.scanner,
        std::vector<std::shared_ptr<ScannerInputAdapter>>{m_camera, std::make_shared<KeyboardWedgeAdapter>()});
    m_input->setReceiver([this](const QString& code, ScannerSource source) { return onCode(code, source); });
    if (m_services.scanner) {
        // The codes the scanner holder takes from this page (continuous
        // camera codes, hardware codes) are told here, over the till.
        connect(m_services.scanner.get(), &BlocBase::stateChanged, this,
                [this] { flashScanOutcome(this, *m_services.scanner); });
    }
    if (m_services.orders) {
        m_services.orders->watch(this, [this] { rebuildCartBar(); });
    }
    refreshHeader();
    rebuildCartBar();
}

CameraScannerPane::~CameraScannerPane()
{
    // The input's arbiter disposes the camera adapter once it is gone.
    m_input.reset();
}

// ---- the camera ----

void CameraScannerPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        startCamera();
    }
}

void CameraScannerPane::startCamera() { fireAndForget(m_camera->start()); }
void CameraScannerPane::stopCamera() { fireAndForget(m_camera->stop()); }

void CameraScannerPane::toggleTorch()
{
    m_camera->controller().toggleTorch();
    m_torchOn = !m_torchOn;
    refreshHeader();
}

bool CameraScannerPane::onCode(const QString& code, ScannerSource source)
{
    if (code.isEmpty()) {
        return false;
    }
    // A hardware scanner's code goes into the sale as it does on the
    // scanner view beneath, whatever the camera's mode; it beeps by itself.
    if (source != ScannerSource::camera) {
        if (m_services.scanner) {
            m_services.scanner->add(PosScannerEvents::BarcodeReceived{code});
        }
        return true;
    }
    // Only a taken code resets the window: one held in front of the camera
    // is taken again each time the window has passed.
    const qint64 now = clock().monotonicMicros();
    if (m_lastCode == code && m_lastCodeAtMicros
        && now - *m_lastCodeAtMicros < std::chrono::duration_cast<std::chrono::microseconds>(kRepeatWindow).count()) {
        return false;
    }
    m_lastCode = code;
    m_lastCodeAtMicros = now;
    ScanFeedback::success(m_hapticsOn, m_soundOn);
    if (!m_singleMode) {
        if (m_services.scanner) {
            m_services.scanner->add(PosScannerEvents::BarcodeReceived{code});
        }
        return true;
    }
    // While the panel is open the camera is stopped; a late frame changes nothing.
    if (m_panelItem) {
        return true;
    }
    fireAndForget(lookUp(code));
    return true;
}

QCoro::Task<void> CameraScannerPane::lookUp(QString code)
{
    stopCamera();
    const std::shared_ptr<WatchCatalogUseCase> catalog = m_services.catalogLookup;
    std::optional<PosItemEntity> item;
    try {
        item = co_await guardedBy(this, catalog->findByBarcode(code));
    } catch (const std::exception&) {
        // A failed lookup is shown and scanning goes on: the camera never
        // stays stopped behind an error.
        const Failure failure = Failure::fromException(std::current_exception());
        logFailure(failure, QStringLiteral("[Scanner] the camera page's lookup"));
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, failure.text())});
        startCamera();
        co_return;
    }
    if (!item) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, CatalogueTexts::barcodeNotFound(code))});
        startCamera();
        co_return;
    }
    const double price = item->price;
    openPanel(std::move(*item), price, 1, std::nullopt);
}

// ---- the panel ----

void CameraScannerPane::openPanel(PosItemEntity item, double price, qint64 quantity, std::optional<qint64> editedLine)
{
    m_panelItem = std::move(item);
    m_editedLine = editedLine;
    m_price = price;
    m_priceTyped = false;
    m_quantity = quantity;
    m_activeField = KeypadMode::qty;
    m_keypadText.clear();
    m_typingStarted = false;
    delete m_panelHead;
    const PosItemEntity& shown = *m_panelItem;
    m_panelHead = new QWidget(m_panelColumn->parentWidget());
    auto* row = new QHBoxLayout(m_panelHead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ImageThumb({.imageUrl = shown.image.value_or(QString()),
                                   .index = QString::number(shown.id),
                                   .width = 60,
                                   .height = 60,
                                   .radius = 12,
                                   .source = m_services.pictures},
                                  m_panelHead));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new KitLabel(PosCatalogBloc::displayName(shown.name, zarvo::locale(this)), TextRole::titleMedium, {}, m_panelHead);
    name->setWeight(700);
    name->setWordWrap(true);
    texts->addWidget(name);
    if (shown.barcode && !shown.barcode->isEmpty()) {
        auto* code = new QHBoxLayout;
        code->setSpacing(6);
        auto* glyph = new StrokeIconWidget(TableGlyphs::barcode(), 16, colorScheme(this).outline, 1.5, m_panelHead);
        code->addWidget(glyph);
        auto* digits = new KitLabel(*shown.barcode, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; }, m_panelHead);
        digits->setLayoutDirection(Qt::LeftToRight);
        code->addWidget(digits);
        code->addStretch(1);
        texts->addLayout(code);
    }
    row->addLayout(texts, 1);
    const bool inStock = !shown.stock || *shown.stock > 0;
    row->addWidget(new KitLabel(textIn(this, inStock ? CatalogueTexts::inStock() : CatalogueTexts::outOfStock()), TextRole::labelMedium,
                                [inStock](const QWidget* w) { return inStock ? colorScheme(w).primary : colorScheme(w).error; },
                                m_panelHead),
                   0, Qt::AlignTop);
    m_panelColumn->insertWidget(0, m_panelHead);
    stopCamera();
    refreshPanel();
    place();
    slidePanel(true);
}

void CameraScannerPane::dismissPanel()
{
    m_panelItem.reset();
    m_editedLine.reset();
    place();
    rebuildCartBar();
    slidePanel(false);
    startCamera();
}

void CameraScannerPane::slidePanel(bool shown)
{
    // From where it stands, so a panel reopened on its way out turns back.
    const double from = m_panelPosition;
    const double to = shown ? 1 : 0;
    m_panel->show();
    m_panel->raise();
    placePanel();
    m_slide->run(
        AppMotion::fromContext(this, kPanelSlide), QEasingCurve::OutCubic,
        [this, from, to] {
            m_panelPosition = from + (to - from) * m_slide->value();
            placePanel();
        },
        [this, to] {
            m_panelPosition = to;
            placePanel();
            if (to == 0) {
                m_panel->hide();
            }
        });
}

void CameraScannerPane::openCartLine(qint64 itemId)
{
    const std::optional<OrderEntry::Order> sale = m_services.orders ? m_services.orders->activeOrder() : std::nullopt;
    const PosCartLineEntity* line = sale ? sale->line(itemId) : nullptr;
    if (!line) {
        return;
    }
    PosItemEntity item;
    item.id = line->itemId;
    item.image = line->image;
    item.name = line->name;
    item.taxPercent = line->vatRate;
    item.price = line->unitPrice;
    openPanel(std::move(item), line->unitPrice, line->quantity, line->itemId);
}

void CameraScannerPane::removeCartLine(qint64 itemId)
{
    if (m_services.orders) {
        m_services.orders->removeItem(itemId);
    }
    if (m_editedLine == itemId) {
        dismissPanel();
    }
}

void CameraScannerPane::setActiveField(KeypadMode field)
{
    m_activeField = field;
    m_typingStarted = true;
    m_keypadText.clear();
    refreshPanel();
}

void CameraScannerPane::tapKey(const KeypadKey& key)
{
    switch (key.type) {
    case KeypadKeyType::number:
    case KeypadKeyType::dot:
        if (key.type == KeypadKeyType::dot && m_keypadText.contains(u'.')) {
            return;
        }
    {
        const QString next = (m_typingStarted ? m_keypadText : QString())
                             + (key.type == KeypadKeyType::dot ? QStringLiteral(".") : key.label);
        if (!keypadTextFits(next)) {
            return; // the checkout keypads' limit: the key is not taken
        }
        m_typingStarted = true;
        m_keypadText = next;
        break;
    }
    case KeypadKeyType::backspace:
        m_keypadText.chop(1);
        break;
    default:
        return;
    }
    syncFromKeypad();
    refreshPanel();
}

bool CameraScannerPane::keypadTextFits(const QString& text) const
{
    // As on the checkout keypads: nine integer digits at most, and a line
    // (price × quantity) that stays within nine digits of riyals, so the
    // totals always hold it in halalas.
    constexpr double kMaxLineRiyals = 999'999'999.99;
    const qsizetype dot = text.indexOf(u'.');
    if ((dot < 0 ? text.size() : dot) > kMaxIntegerDigits) {
        return false;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        return true; // "" or "." changes no figure
    }
    const double line = m_activeField == KeypadMode::price ? value * double(m_quantity) : m_price * value;
    return std::isfinite(line) && std::abs(line) <= kMaxLineRiyals;
}

void CameraScannerPane::syncFromKeypad()
{
    if (m_activeField == KeypadMode::price) {
        bool ok = false;
        const double typed = m_keypadText.toDouble(&ok);
        m_priceTyped = ok && std::isfinite(typed);
        m_price = m_priceTyped ? typed : m_panelItem ? m_panelItem->price : 0;
        return;
    }
    bool ok = false;
    const qint64 typed = m_keypadText.toLongLong(&ok);
    if (ok && typed > 0) {
        m_quantity = typed;
    }
}

QString CameraScannerPane::displayPrice() const
{
    if (m_activeField == KeypadMode::price && m_typingStarted && !m_keypadText.isEmpty()) {
        return m_keypadText;
    }
    return twoDecimals(m_price);
}

QString CameraScannerPane::displayQty() const
{
    if (m_activeField == KeypadMode::qty && m_typingStarted && !m_keypadText.isEmpty()) {
        return m_keypadText;
    }
    return QString::number(m_quantity);
}

QString CameraScannerPane::mainButtonText() const
{
    const QString action = textIn(this, m_editedLine ? CatalogueTexts::update() : CatalogueTexts::addToCart());
    return action + QStringLiteral(" · ") + moneyInText(this, Halalas::fromRiyals(m_price * double(m_quantity)));
}

void CameraScannerPane::refreshPanel()
{
    m_priceTile->setValue(displayPrice());
    m_qtyTile->setValue(displayQty());
    m_totalTile->setValue(twoDecimals(m_price * double(m_quantity)));
    m_priceTile->setActive(m_activeField == KeypadMode::price);
    m_qtyTile->setActive(m_activeField == KeypadMode::qty);
    m_keypad->setActiveField(m_activeField);
    m_main->setLabel(mainButtonText());
}

void CameraScannerPane::addToCart()
{
    if (!m_panelItem) {
        return;
    }
    const std::shared_ptr<OrderEntry> orders = m_services.orders;
    const qint64 id = m_panelItem->id;
    const double price = m_price;
    const qint64 quantity = m_quantity;
    const std::optional<qint64> edited = m_editedLine;
    std::optional<BilingualText> refusal;
    const std::optional<OrderEntry::Order> sale = orders ? orders->activeOrder() : std::nullopt;
    if (!sale) {
        refusal = PosScannerBloc::noOrderText();
    } else {
        const qint64 before = orders->quantityOf(id);
        const PosCartLineEntity* joined = before > 0 ? sale->line(id) : nullptr;
        if (edited) {
            orders->setQuantity(id, quantity);
            // The line being edited takes the price typed for it.
            const std::optional<OrderEntry::Order> updated = orders->activeOrder();
            const PosCartLineEntity* line = updated ? updated->line(id) : nullptr;
            if (m_priceTyped && line && !samePrice(line->unitPrice, price)) {
                orders->setUnitPrice(id, price);
            }
        } else if (joined && m_priceTyped && !samePrice(joined->unitPrice, price)) {
            // The sale holds one line per item: a typed price would reprice
            // the units already there (and drop what was set on them), so
            // these units are not added.
            refusal = CatalogueTexts::linePricedOtherwise();
        } else {
            // Units joining a line take its price, whatever it was made;
            // a new line takes the price shown (typed or the item's own).
            PosItemEntity item = *m_panelItem;
            item.price = price;
            orders->addItem(item, quantity);
        }
        // The outcome is what the sale holds now, not what was asked.
        const std::optional<OrderEntry::Order> now = orders->activeOrder();
        const PosCartLineEntity* line = now ? now->line(id) : nullptr;
        const qint64 expected = edited ? quantity : before + quantity;
        if (!refusal && (!line || line->quantity != expected)) {
            refusal = CatalogueTexts::cartUnchanged();
        } else if (!refusal && edited && m_priceTyped && !samePrice(line->unitPrice, price)) {
            refusal = CatalogueTexts::paidLinePriceKept();
        }
    }
    dismissPanel();
    if (refusal) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, *refusal)});
    } else {
        AppFlash::show(this, {.status = AppFlashStatus::success, .title = textIn(this, CatalogueTexts::addedToCart())});
    }
}

// ---- header, settings, cart bar ----

void CameraScannerPane::refreshHeader()
{
    AppScannerHeader::Inputs in;
    in.dark = true;
    in.onBack = [this] {
        if (m_back) {
            m_back();
        }
    };
    in.backTooltip = textIn(this, CatalogueTexts::back());
    in.status = {textIn(this, m_singleMode ? CatalogueTexts::single() : CatalogueTexts::multi()), true};
    in.actions = {{m_torchOn ? ScannerGlyphs::flash() : ScannerGlyphs::flashOff(), textIn(this, CatalogueTexts::flash()),
                   [this] { toggleTorch(); }},
                  {BarGlyphs::sliders(), textIn(this, CatalogueTexts::scannerSettings()), [this] { openSettings(); }}};
    m_header->setInputs(std::move(in));
}

void CameraScannerPane::store(TypedEntry<bool>& (ScannerPrefs::*entry)(), bool on)
{
    // Written without waiting: the page already follows the new value.
    if (m_services.scannerPrefs) {
        fireAndForget([](std::shared_ptr<ScannerPrefs> prefs, TypedEntry<bool>& (ScannerPrefs::*which)(), bool value) -> QCoro::Task<void> {
            co_await ((*prefs).*which)().set(value);
        }(m_services.scannerPrefs, entry, on));
    }
}

void CameraScannerPane::setContinuous(bool on)
{
    m_singleMode = !on;
    store(&ScannerPrefs::continuous, on);
    refreshHeader();
}

void CameraScannerPane::setSound(bool on)
{
    m_soundOn = on;
    store(&ScannerPrefs::sound, on);
}

void CameraScannerPane::setHaptics(bool on)
{
    m_hapticsOn = on;
    store(&ScannerPrefs::haptics, on);
}

// The settings' content: it holds no state and is rebuilt from the page
// after each change.
class CameraScannerPane::SettingsSheet : public QWidget {
public:
    explicit SettingsSheet(CameraScannerPane* page) : m_page(page)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }

private:
    void rebuild()
    {
        if (!m_page) {
            return;
        }
        CameraScannerPane* page = m_page;
        const auto changed = [this](void (CameraScannerPane::*set)(bool)) {
            return [this, set](bool value) {
                if (m_page) {
                    (m_page->*set)(value);
                }
                // Not inside the switch's own signal: the list it sits in goes.
                QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
            };
        };
        QList<AppScannerSetting> rows{
            {ScannerGlyphs::continuous(), textIn(page, CatalogueTexts::continuousScanning()),
             textIn(page, CatalogueTexts::continuousScanningDetail()), !page->m_singleMode, changed(&CameraScannerPane::setContinuous)},
            {ScannerGlyphs::sound(), textIn(page, CatalogueTexts::beepOnScan()), textIn(page, CatalogueTexts::beepOnScanDetail()),
             page->m_soundOn, changed(&CameraScannerPane::setSound)},
            {ScannerGlyphs::vibrate(), textIn(page, CatalogueTexts::vibrateOnScan()), textIn(page, CatalogueTexts::vibrateOnScanDetail()),
             page->m_hapticsOn, changed(&CameraScannerPane::setHaptics)},
        };
        delete m_list;
        m_list = new AppScannerSettingsList(std::move(rows), this);
        m_column->addWidget(m_list);
    }

    QPointer<CameraScannerPane> m_page;
    QVBoxLayout* m_column = nullptr;
    QPointer<AppScannerSettingsList> m_list;
};

void CameraScannerPane::openSettings()
{
    showAppScannerSettings(this, textIn(this, CatalogueTexts::scannerSettings()), new SettingsSheet(this));
}

QList<AppThumbCard*> CameraScannerPane::cartCards() const
{
    if (!m_cartBar->isVisible() && isVisible()) {
        return {};
    }
    QWidget* content = m_cartBar->widget();
    return content ? content->findChildren<AppThumbCard*>(Qt::FindDirectChildrenOnly) : QList<AppThumbCard*>{};
}

bool CameraScannerPane::hintShown() const { return !m_hint->isHidden(); }
QRect CameraScannerPane::hintGeometry() const { return m_hint->geometry(); }
QRectF CameraScannerPane::scanFrame() const { return m_frame->frameRect().translated(m_frame->pos()); }

void CameraScannerPane::rebuildCartBar()
{
    // A card's own remove tap rebuilds the bar: the old row goes later.
    if (QWidget* old = m_cartBar->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(8);
    const std::optional<OrderEntry::Order> sale = m_services.orders ? m_services.orders->activeOrder() : std::nullopt;
    if (sale) {
        const std::vector<PosCartLineEntity>& lines = sale->lines;
        const QString language = zarvo::locale(this);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const qint64 id = line->itemId;
            auto* value = new SarPrice({.amount = line->lineTotal().text(), .style = textTheme(this).labelLarge().withWeight(700)});
            auto* card = new AppThumbCard({.title = PosCatalogBloc::displayName(line->name, language),
                                           .imageUrl = line->image.value_or(QString()),
                                           .imageIndex = QString::number(id),
                                           .value = value,
                                           // "x2"; in Arabic the multiplication sign, "×2".
                                           .badgeLabel = (isAr(this) ? QStringLiteral("×") : QStringLiteral("x")) + QString::number(line->quantity),
                                           .onTap = [this, id] { openCartLine(id); },
                                           .onRemove = [this, id] { removeCartLine(id); },
                                           .pictures = m_services.pictures},
                                          row);
            layout->addWidget(card);
        }
    }
    layout->addStretch(1);
    m_cartBar->setWidget(row);
    // The cards take their fonts once in the bar: its height follows them.
    row->installEventFilter(this);
    // The area fills what it is given; the picture shows between the cards.
    row->setAutoFillBackground(false);
    place();
}

bool CameraScannerPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && watched == m_cartBar->widget()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

int CameraScannerPane::cartBarHeight() const
{
    QWidget* row = m_cartBar->widget();
    if (!row) {
        return kCartBarHeight;
    }
    return std::max(kCartBarHeight, row->sizeHint().height() + m_cartBar->horizontalScrollBar()->sizeHint().height() + 4);
}

void CameraScannerPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CameraScannerPane::place()
{
    const QRect whole = rect();
    m_viewPreview->setGeometry(whole);
    m_frame->setGeometry(whole);
    const int headerHeight = m_header->sizeHint().height();
    m_shade->setGeometry(0, 0, width(), headerHeight + 40);
    m_header->setGeometry(0, 0, width(), headerHeight);
    const bool open = m_panelItem.has_value();
    const bool hasLines = m_cartBar->widget() && !m_cartBar->widget()->findChildren<AppThumbCard*>().isEmpty();
    m_cartBar->setVisible(!open && hasLines);
    m_cartBackdrop->setVisible(m_cartBar->isVisibleTo(this));
    m_hint->setVisible(!open);
    const int barHeight = cartBarHeight();
    m_cartBar->setGeometry(0, height() - barHeight, width(), barHeight);
    m_cartBackdrop->setGeometry(m_cartBar->geometry());
    m_hint->setGeometry(16, hintTop(headerHeight, m_cartBar->isVisibleTo(this) ? barHeight : 0), width() - 32,
                        m_hint->sizeHint().height() + 8);
    placePanel();
    // Back to front: picture, frame, shade, header, hint, cart bar, panel.
    m_frame->raise();
    m_shade->raise();
    m_header->raise();
    m_hint->raise();
    m_cartBackdrop->raise();
    m_cartBar->raise();
    m_panel->raise();
}

int CameraScannerPane::hintTop(int headerHeight, int barHeight) const
{
    // 200 above the bottom edge, or on the cart bar where the bar reaches
    // higher. Where that would cross the scan frame (a short page), under the
    // frame; where the cart bar leaves no room there, over the frame, below
    // the header.
    const int hintHeight = m_hint->sizeHint().height() + 8;
    const QRect frame = m_frame->frameRect().toAlignedRect();
    const int floor = height() - barHeight - 4;
    const int wanted = std::min(height() - 200 - 24, floor - hintHeight);
    if (wanted > frame.bottom() + 8) {
        return wanted;
    }
    const int under = frame.bottom() + 16;
    if (under + hintHeight <= floor) {
        return under;
    }
    const int over = frame.top() - 16 - hintHeight;
    if (over >= headerHeight) {
        return over;
    }
    return std::max(headerHeight, std::min(under, floor - hintHeight));
}

void CameraScannerPane::placePanel()
{
    if (m_panel->isHidden()) {
        return;
    }
    // Centred and at most 640 wide on a wide window.
    const int panelWidth = std::min(width(), 640);
    const int wanted = m_panel->findChild<QScrollArea*>()->widget()->sizeHint().height() + 24;
    const int panelHeight = std::min(wanted, int(height() * kPanelHeightShare));
    const double shownTop = height() - panelHeight;
    const double hiddenTop = shownTop + height() * kPanelHiddenDrop;
    const int top = int(std::lround(hiddenTop + (shownTop - hiddenTop) * m_panelPosition));
    m_panel->setGeometry((width() - panelWidth) / 2, top, panelWidth, panelHeight);
}

} // namespace zarvo
