/*
 * Builds the printer settings modal, with one pane for the device's printer and the location
 * printers and another for choosing among discovered printers or adding one by address. Presses go
 * to the cubit; its state changes come back to render(), which compares the new state with the
 * last one shown and redraws the parts whose inputs differ. build() must finish before the first
 * render(), which uses the widgets it made without checking them. Names and papers are read from
 * the settings store rather than the state, so settingsRevision is what marks them as changed.
 * Widgets that may be replaced during their own press are hidden at once and deleted later.
 */
#include "features/printing/view/printer_config_modal.h"

#include "core/helpers/async.h"
#include "core/helpers/outside_text.h"
#include "core/state/guarded_by.h"
#include "features/printing/view/printer_edit_form.h"
#include "features/printing/view/printing_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_size_transition.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace zarvo {

namespace {

// Window width from which the device actions share one line and the modal is opened with
// `expanded` set. The bound is inclusive: 920 gives a line, 919 a stack.
constexpr double kWideWindow = 920;
// Caps the discovery list in two places, as the scroll area's maximum height and as the ceiling of
// the minimum height placeTiles() sets. Both must use the same value, or a long list would get a
// minimum above its maximum.
constexpr int kListMaxHeight = 292;

QString configModalText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

// The label is made without a parent; the layout it is added to gives it one. Its colour is passed
// as a function of the widget, not as a fixed value.
KitLabel* mutedLabel(const QString& text, bool centred = false)
{
    auto* label = new KitLabel(text, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
    label->setWordWrap(true);
    if (centred) {
        label->setAlignment(Qt::AlignHCenter);
    }
    return label;
}

// Puts `fresh` where `old` stands in `layout`; the focus goes with it. The
// old widget is let go after this turn: a press may be running inside it.
void swapIn(QBoxLayout* layout, QWidget*& slot, QWidget* fresh)
{
    QWidget* old = slot;
    // Asked before anything is hidden, because hiding a widget that holds the focus makes Qt move
    // the focus elsewhere. With no focus widget at all the answer is false.
    const bool hadFocus = old && old->isAncestorOf(QApplication::focusWidget());
    // The new widget goes in at the old one's index and pushes it one further, so with the old one
    // at 2 the new one ends at 2 and the old one is taken out from 3. On the first call there is
    // no old widget and the new one lands at the end of the layout; a caller that needs another
    // place must move it.
    if (old && layout->indexOf(old) >= 0) {
        layout->insertWidget(layout->indexOf(old), fresh);
        layout->removeWidget(old);
    } else {
        layout->addWidget(fresh);
    }
    if (old) {
        // Out of the layout the old widget would keep its last geometry and stay on screen over
        // its replacement until the deferred deletion, hence the hide.
        old->hide();
        old->deleteLater();
    }
    slot = fresh;
    if (hadFocus) {
        fresh->setFocus();
    }
}

ZarvoBanner* noteBanner(const QString& text, const char* name)
{
    auto* banner = new ZarvoBanner({.message = text, .tone = ZarvoBannerTone::error});
    banner->setObjectName(QString::fromLatin1(name));
    // Holds the message to about two lines so that a long error cannot push the pane apart: a line
    // spacing of 18 gives a maximum of 40.
    if (KitLabel* label = banner->messageLabel()) {
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 4);
    }
    return banner;
}

// A crossed-out printer, a title and the hint, centred.
QWidget* emptyPanel(const QWidget* context, const QString& title, QWidget* action)
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(new StrokeIconWidget(PrintingGlyphs::printerOff(), 32, colorScheme(context).outline), 0,
                      Qt::AlignHCenter);
    auto* heading = new KitLabel(title, TextRole::titleSmall);
    heading->setWeight(600);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addWidget(mutedLabel(configModalText(context, "Connect a printer or add it by IP address, then refresh",
                                   "وصّل طابعة أو أضفها عبر عنوان IP ثم اضغط تحديث"),
                                 true));
    // A null action leaves the panel with just the icon, title and hint. A given one becomes a
    // child of the panel, so it is shown, hidden and destroyed with it.
    if (action) {
        column->addSpacing(4);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    return panel;
}

} // namespace

QString connectionLabel(const QWidget* context, const QString& type)
{
    if (type == QLatin1String(connection_types::kBuiltin)) {
        return configModalText(context, "Built-in", "مدمجة");
    }
    if (type == QLatin1String(connection_types::kSystem)) {
        return configModalText(context, "System", "النظام");
    }
    if (type == QLatin1String(connection_types::kNetwork)) {
        return configModalText(context, "Network", "شبكة");
    }
    // Whatever is not built-in, system or network ends up here, an empty or unknown type included.
    return QStringLiteral("USB");
}

// Joins name and connection into one line, for example a built-in printer named "Front" reads
// "Front · Built-in".
QString printerCaption(const QWidget* context, const QString& name, const QString& type)
{
    // The name in an isolate of its own: a name from outside never reorders the line around it.
    return isolated(plainPrinterName(name)) + QStringLiteral(" · ") + connectionLabel(context, type);
}

// ---- PrinterRowTile ----
//
//  ┌──────────────────────────────────────────────────────────────┐
//  │ [36 icon] 12 title (semi-bold, …)     [A4 · 80mm roll] [✎] [🗑] │  padding 12/10
//  │              subtitle (muted, …)                              │
//  └──────────────────────────────────────────────────────────────┘

PrinterRowTile::PrinterRowTile(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("printerRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(new AppIconTile({.icon = PrintingGlyphs::forConnection(args.connectionType),
                                    .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                    .size = 36,
                                    .iconSize = 18,
                                    .radius = 10}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new KitLabel(plainPrinterName(args.title), TextRole::bodyLarge);
    m_title->setWeight(600);
    m_title->setElided(true);
    m_subtitle = new KitLabel(plainPrinterName(args.subtitle), TextRole::bodySmall,
                              [](const QWidget* w) { return colorScheme(w).outline; });
    m_subtitle->setElided(true);
    alignAtStart(m_title, parent);
    alignAtStart(m_subtitle, parent);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    const bool ar = isAr(parent);
    // With no papers there is no chip, and the texts take its room through their stretch.
    if (!args.papers.empty()) {
        const ColorScheme scheme = colorScheme(parent);
        auto* chip = new AppStatusChip({.label = PaperFormats::labels(args.papers, ar),
                                        .color = scheme.primary,
                                        .backgroundColor = withAlpha(scheme.primary, 0.1)});
        chip->setObjectName(QStringLiteral("paperChip"));
        m_papers = chip;
        row->addWidget(chip);
    }
    AppToolbarIconButton::Args rename{.icon = PrintingGlyphs::pencil(),
                                      .tooltip = configModalText(parent, "Rename", "إعادة تسمية"),
                                      .color = colorScheme(parent).onSurfaceVariantOr(),
                                      .onTap = std::move(args.onRename)};
    m_rename = new AppToolbarIconButton(std::move(rename));
    m_rename->setObjectName(QStringLiteral("renamePrinter"));
    // Several rows can stand in one list, so the button's accessible name carries the printer's
    // title: "Rename Front" instead of a bare "Rename". fullText() is used because the visible
    // title may be cut short.
    m_rename->setAccessibleName(configModalText(parent, "Rename", "إعادة تسمية") + QStringLiteral(" ") + m_title->fullText());
    row->addWidget(m_rename);
    // The remove button exists only when the caller passed a handler. Location rows pass one; the
    // device's own row does not, since its printer is let go with the Clear button.
    if (args.onRemove) {
        AppToolbarIconButton::Args remove{.icon = AppGlyphs::trash(),
                                          .tooltip = configModalText(parent, "Remove", "إزالة"),
                                          .color = colorScheme(parent).error,
                                          .onTap = std::move(args.onRemove)};
        m_remove = new AppToolbarIconButton(std::move(remove));
        m_remove->setObjectName(QStringLiteral("removeBinding"));
        m_remove->setAccessibleName(configModalText(parent, "Remove", "إزالة") + QStringLiteral(" ") + m_title->fullText());
        row->addWidget(m_remove);
    }
}

void PrinterRowTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QPainterPath tile;
    // The half-pixel inset centres the 1 px border inside the widget: at a width of 300 the path
    // runs from 0.5 to 299.5 and the stroke covers 0 to 300. Without it the outer half of the line
    // would be clipped.
    tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(tile, scheme.surface);
    painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.8), 1));
    painter.drawPath(tile);
}

// ---- DiscoveryTile ----

DiscoveryTile::DiscoveryTile(DiscoveredPrinter printer, QString shownName, bool selected,
                             std::function<void(const DiscoveredPrinter&)> onChoose, QWidget* parent)
    : KitTapTarget(parent), m_printer(std::move(printer)), m_selected(selected)
{
    setObjectName(QStringLiteral("discoveryTile"));
    // The printer as shown at the tap, not as it was when the tile was made.
    setOnTap([this, onChoose = std::move(onChoose)] { onChoose(m_printer); });
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // Each icon tile captures `chosen` by value and so keeps one tint for life. Both are made
    // here, and a change of selection swaps which one is visible instead of building a new icon.
    const auto iconBox = [this](bool chosen) {
        return new AppIconTile({.icon = PrintingGlyphs::forConnection(m_printer.connectionType),
                                .tintOf = [chosen](const QWidget* w) {
                                    return chosen ? colorScheme(w).primary : colorScheme(w).outline;
                                },
                                .size = 36,
                                .iconSize = 18,
                                .radius = 10});
    };
    // The connection type's icon is read from m_printer here and not again in present(). A tile
    // can therefore be reused just for a printer of the same connection type, which placeTiles()
    // checks.
    m_iconChosen = iconBox(true);
    m_iconPlain = iconBox(false);
    row->addWidget(m_iconChosen);
    row->addWidget(m_iconPlain);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new KitLabel(QString(), TextRole::bodyLarge);
    m_name->setElided(true);
    m_caption = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
    m_caption->setElided(true);
    alignAtStart(m_name, parent);
    alignAtStart(m_caption, parent);
    texts->addWidget(m_name);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    m_tick = new StrokeIconWidget(AppGlyphs::checkCircle(), 20, colorScheme(parent).primary);
    row->addWidget(m_tick);
    // An empty widget that reserves the place of the radio circle in the row; paintEvent() draws
    // the ring over its geometry.
    m_radio = new QWidget;
    m_radio->setFixedSize(20, 20);
    m_radio->setObjectName(QStringLiteral("radio"));
    row->addWidget(m_radio);
    // Fills the still empty labels by the same path a later refresh uses. It has to come last,
    // because present() touches the labels, both icons, the tick and the radio.
    present(m_printer, shownName, selected);
}

void DiscoveryTile::present(DiscoveredPrinter printer, const QString& shownName, bool selected)
{
    // Replaced even when nothing visible changes, so that the next tap hands over the printer as
    // last discovered, not the one the tile was created with.
    m_printer = std::move(printer);
    m_selected = selected;
    const QString name = plainPrinterName(shownName);
    // Compared with the full text, since the label may show it shortened. An unchanged name is not
    // set again, which spares the label a needless relayout on a refresh that finds the same
    // printer.
    if (m_name->fullText() != name) {
        m_name->setText(name);
        setAccessibleName(name);
    }
    const QString caption = printerCaption(this, m_printer.name, m_printer.connectionType);
    if (m_caption->fullText() != caption) {
        m_caption->setText(caption);
    }
    showSelection();
}

// Keeps the two pairs in step: one of the two icons and one of tick or radio is visible at a time.
// A new selection-dependent piece belongs here, as both the constructor and present() pass
// through.
void DiscoveryTile::showSelection()
{
    m_name->setWeight(m_selected ? 600 : 500);
    m_iconChosen->setVisible(m_selected);
    m_iconPlain->setVisible(!m_selected);
    m_tick->setVisible(m_selected);
    m_radio->setVisible(!m_selected);
    // Says the selection in words for assistive tools, which cannot read the tick or the tint. It
    // is cleared again when the tile is no longer selected.
    const QString description = m_selected ? configModalText(this, "Selected", "محددة") : QString();
    if (accessibleDescription() != description) {
        setAccessibleDescription(description);
    }
    // The background, border and ring are painted by hand from m_selected, so switching the child
    // widgets alone would not refresh them.
    update();
}

void DiscoveryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(tile, m_selected ? withAlpha(scheme.primary, 0.06) : scheme.surface);
    painter.setPen(QPen(m_selected ? withAlpha(scheme.primary, 0.6) : withAlpha(scheme.outlineVariant, 0.8), 1));
    painter.drawPath(tile);
    // The 20 px placeholder less 2 on each side leaves a ring 16 px across. Its geometry can be
    // used as it is because the placeholder is a direct child of the tile and shares its
    // coordinates.
    if (!m_selected) {
        // The empty radio circle at the end.
        const QRectF ring = QRectF(m_radio->geometry()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(scheme.outline, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
    }
    // These come last so that what they paint lies over the fill and the border.
    paintInk(painter, tile, scheme.primary);
    paintFocusRing(painter, tile);
}

// ---- the content ----

PrinterConfigContent::PrinterConfigContent(std::shared_ptr<ThermalPrinterServiceContract> service,
                                           std::shared_ptr<PrinterConfigDatasource> settings, QWidget* parent)
    : QWidget(parent), m_cubit(makeHolder<PrinterConfigCubit>(std::move(service), settings)),
      m_settings(std::move(settings))
{
    // The initialiser list copies `settings` into the cubit and then moves it into m_settings.
    // That relies on m_cubit being declared before m_settings: the other way round the cubit would
    // be given an empty pointer.
    setObjectName(QStringLiteral("PrinterConfigModal"));
    // Must precede build(), which connects to the lock's busyChanged signal.
    m_lock = ModalBusyLock::install(this, false);
    build();
    // Connected before the cubit starts so that no change it makes is missed. The render() after
    // it draws the initial state, which has no change signal to announce it.
    connect(m_cubit.get(), &BlocBase::stateChanged, this, [this] { render(); });
    render();
    m_cubit->start();
}

// Closed in the destructor's body, while the members that render() uses are still alive.
PrinterConfigContent::~PrinterConfigContent() { m_cubit->close(); }

QString PrinterConfigContent::displayName(const QString& url, const QString& name) const
{
    return plainPrinterName(m_settings->displayName(url, name));
}

void PrinterConfigContent::build()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    // An empty layout above both panes. The banner placed in it therefore shows whichever pane is
    // open, unlike the address and test banners, which belong to one pane.
    m_notSavedSlot = new QVBoxLayout;
    body->addLayout(m_notSavedSlot);

    // ---- overview ----
    m_overview = new QWidget;
    m_overviewColumn = new QVBoxLayout(m_overview);
    m_overviewColumn->setContentsMargins(0, 0, 0, 0);
    m_overviewColumn->setSpacing(16);
    auto* device = new QWidget;
    m_deviceColumn = new QVBoxLayout(device);
    m_deviceColumn->setContentsMargins(0, 0, 0, 0);
    m_deviceColumn->setSpacing(12);
    m_deviceColumn->addWidget(mutedLabel(configModalText(this, "Receipts, order tickets and main-order waybills print here.",
                                           "تُطبع الإيصالات وتذاكر الطلبات وبوالص الطلب الرئيسي هنا.")));
    m_deviceSkeleton = AppSkeleton::wrap(AppSkeleton::box(std::nullopt, 56, 12),
                                         {.semanticLabel = configModalText(this, "Loading", "جار التحميل")});
    m_deviceColumn->addWidget(m_deviceSkeleton);
    m_select = new AppActionButton({.label = configModalText(this, "Select a printer...", "اختر طابعة..."),
                                    .icon = PrintingGlyphs::printer(),
                                    .onTap = [this] { m_cubit->setChoosing(true); }});
    m_select->setObjectName(QStringLiteral("selectPrinter"));
    // The panel takes m_select in, so the button is visible exactly when the "Not connected" panel
    // is. render() gives it the focus on a return to the overview without a chosen printer.
    m_notConnected = emptyPanel(this, configModalText(this, "Not connected", "غير متصل"), m_select);
    m_notConnected->setObjectName(QStringLiteral("notConnected"));
    m_deviceColumn->addWidget(m_notConnected);

    m_selectedPanel = new QWidget;
    m_selectedColumn = new QVBoxLayout(m_selectedPanel);
    m_selectedColumn->setContentsMargins(0, 0, 0, 0);
    m_selectedColumn->setSpacing(12);
    // The auto-print panel.
    auto* autoPanel = new QWidget;
    auto* autoRow = new QHBoxLayout(autoPanel);
    autoRow->setContentsMargins(12, 8, 12, 8);
    autoRow->setSpacing(12);
    autoRow->addWidget(new StrokeIconWidget(PrintingGlyphs::repeat(), 20, colorScheme(this).primary));
    auto* autoTexts = new QVBoxLayout;
    autoTexts->setSpacing(2);
    auto* autoTitle = new KitLabel(configModalText(this, "Auto-print", "طباعة تلقائية"), TextRole::bodyLarge);
    autoTitle->setWeight(600);
    autoTexts->addWidget(autoTitle);
    autoTexts->addWidget(mutedLabel(configModalText(this, "Print receipt on validate", "طباعة الإيصال عند التحقق")));
    autoRow->addLayout(autoTexts, 1);
    m_switch = new ScannerSwitch;
    m_switch->setObjectName(QStringLiteral("autoPrint"));
    m_switch->setAccessibleName(configModalText(this, "Auto-print", "طباعة تلقائية"));
    // Meant for the user's own toggles: renderDevice() blocks the switch's signals while it copies
    // the state in, otherwise showing a state would be sent back as a command.
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) { fireAndForget(m_cubit->toggleEnabled(on)); });
    autoRow->addWidget(m_switch);
    m_selectedColumn->addWidget(autoPanel);
    // The device actions.
    m_actions = new QWidget;
    m_test = new AppActionButton({.label = configModalText(this, "Test Print", "طباعة تجريبية")});
    m_change = new AppActionButton({.label = configModalText(this, "Change printer", "تغيير الطابعة"),
                                    .onTap = [this] { m_cubit->setChoosing(true); },
                                    .primary = false});
    m_change->setObjectName(QStringLiteral("changePrinter"));
    m_clear = new AppActionButton({.label = configModalText(this, "Clear", "فصل"),
                                   .onTap = [this] { fireAndForget(m_cubit->clearPrinter()); },
                                   .primary = false,
                                   .foregroundColor = ThemeColor(&ColorScheme::error),
                                   .borderColor = ThemeColor(&ColorScheme::error, 0.5)});
    m_clear->setObjectName(QStringLiteral("clearPrinter"));
    m_selectedColumn->addWidget(m_actions);
    m_deviceColumn->addWidget(m_selectedPanel);
    // Called once the three buttons exist. It also creates m_actionsLayout, which
    // renderTestButton() needs for its swap.
    placeActions();

    m_overviewColumn->addWidget(AppSectionCard::titled({.title = configModalText(this, "This device", "هذا الجهاز"),
                                                        .body = device,
                                                        .collapsible = false,
                                                        .showHeaderDivider = false,
                                                        .tinted = true,
                                                        .isModal = true}));
    body->addWidget(m_overview);

    // ---- choose ----
    m_choose = new QWidget;
    m_chooseColumn = new QVBoxLayout(m_choose);
    m_chooseColumn->setContentsMargins(0, 0, 0, 0);
    m_chooseColumn->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    const bool rtl = isAr(this);
    // The arrow is mirrored for Arabic, where going back points to the right.
    m_back = new AppToolbarIconButton({.icon = rtl ? mirrored(PrintingGlyphs::back()) : PrintingGlyphs::back(),
                                       .tooltip = configModalText(this, "Back", "العودة"),
                                       .color = colorScheme(this).onSurface,
                                       .onTap = [this] { m_cubit->setChoosing(false); }});
    m_back->setObjectName(QStringLiteral("chooseBack"));
    m_back->setAccessibleName(configModalText(this, "Back", "العودة"));
    header->addWidget(m_back);
    auto* caption = new KitLabel(configModalText(this, "Printer", "الطابعة").toUpper(), TextRole::labelMedium,
                                 [](const QWidget* w) { return colorScheme(w).outline; });
    header->addWidget(caption, 1);
    m_addIpLink = new AppTextLink({.label = configModalText(this, "Add IP", "إضافة IP"),
                                   .onTap = [this] { m_cubit->toggleManualIp(); },
                                   .leadingIcon = PrintingGlyphs::plus()});
    m_addIpLink->setObjectName(QStringLiteral("addIpLink"));
    header->addWidget(m_addIpLink);
    m_refreshLink = new AppTextLink({.label = configModalText(this, "Refresh", "تحديث"),
                                     .onTap = [this] { fireAndForget(m_cubit->refresh()); },
                                     .leadingIcon = PrintingGlyphs::refresh()});
    m_refreshLink->setObjectName(QStringLiteral("refreshLink"));
    header->addWidget(m_refreshLink);
    m_chooseColumn->addLayout(header);

    m_ipRow = new QWidget;
    auto* ipRow = new QHBoxLayout(m_ipRow);
    ipRow->setContentsMargins(0, 0, 0, 0);
    ipRow->setSpacing(8);
    AppInputArgs ip;
    ip.semanticLabel = configModalText(this, "Add IP", "إضافة IP");
    ip.hint = QStringLiteral("192.168.1.100");
    ip.keyboardType = KeyboardKind::decimalNumber;
    // Digits and dots are accepted, up to 15 characters, which is just enough for the longest
    // dotted address, 255.255.255.255.
    ip.allowedCharacter = QRegularExpression(QStringLiteral("[0-9.]"));
    ip.maxLength = 15;
    // An address, and its hint, read left to right in Arabic too.
    ip.textDirection = Qt::LeftToRight;
    ip.dense = true;
    ip.prefix = new StrokeIconWidget(PrintingGlyphs::network(), 18, colorScheme(this).outline);
    ip.onSubmitted = [this](const QString& text) { fireAndForget(m_cubit->addManualIp(text)); };
    m_ip = new AppInput(ip);
    m_ip->setObjectName(QStringLiteral("ipField"));
    // The text is not part of the cubit's state, so typing has to ask for a render itself. With an
    // unchanged state this comes down to switching the add button, as the heavier parts are
    // skipped by their comparisons.
    connect(m_ip->lineEdit(), &QLineEdit::textChanged, this, [this] { render(); });
    ipRow->addWidget(m_ip, 1);
    m_addIp = new AppActionButton({.label = configModalText(this, "Add IP", "إضافة IP"),
                                   .onTap = [this] { fireAndForget(m_cubit->addManualIp(m_ip->text())); }});
    m_addIp->setObjectName(QStringLiteral("addIpButton"));
    ipRow->addWidget(m_addIp, 0, Qt::AlignTop);
    m_chooseColumn->addWidget(m_ipRow);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    auto* tiles = new QWidget;
    m_tileColumn = new QVBoxLayout(tiles);
    m_tileColumn->setContentsMargins(0, 0, 0, 0);
    m_tileColumn->setSpacing(8);
    // The closing stretch keeps a few tiles at the top of the area. placeTiles() inserts at
    // indexes counted from 0, so the stretch stays last.
    m_tileColumn->addStretch(1);
    m_listScroll = new QScrollArea;
    useKitScrollBars(m_listScroll);
    m_listScroll->setFrameShape(QFrame::NoFrame);
    m_listScroll->setWidgetResizable(true);
    m_listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listScroll->setWidget(tiles);
    m_listScroll->setMaximumHeight(kListMaxHeight);
    m_listScroll->setObjectName(QStringLiteral("discoveryList"));
    // Hidden until the first search has answered; discoveryTiles() takes this hidden state to mean
    // that there are no tiles to report.
    m_listScroll->hide();
    m_listColumn->addWidget(m_listScroll);
    auto* refresh = new AppActionButton({.label = configModalText(this, "Refresh", "تحديث"),
                                         .icon = PrintingGlyphs::refresh(),
                                         .onTap = [this] { fireAndForget(m_cubit->refresh()); },
                                         .primary = false});
    refresh->setObjectName(QStringLiteral("emptyRefresh"));
    m_listEmpty = emptyPanel(this, configModalText(this, "No printers detected", "لا توجد طابعات"), refresh);
    m_listEmpty->setObjectName(QStringLiteral("noPrinters"));
    m_listEmpty->hide();
    m_listColumn->addWidget(m_listEmpty);
    m_chooseColumn->addWidget(m_list);
    body->addWidget(m_choose);
    body->addStretch(1);

    AppModalShellOptions shell;
    shell.header = AppModalHeaderOptions{.title = configModalText(this, "Printer Settings", "إعدادات الطابعة"),
                                         .leading = ModalHeaderLeading::icon,
                                         .icon = PrintingGlyphs::printer(),
                                         .subtitle = configModalText(this, "Configure receipt printer", "تكوين طابعة الإيصالات"),
                                         .closeStyle = ModalCloseStyle::boxed};
    shell.frame = ModalFrame::standard;
    shell.content = m_body;
    shell.fitContent = true;
    auto* modalShell = new AppModalShell(std::move(shell), this);
    m_header = modalShell->header();
    frame->addWidget(modalShell);
    // Animates the body from the height it had before a change of pane; render() measures that
    // height and starts the run.
    m_bodySize = new KitSizeTransition(m_body, std::chrono::milliseconds(200), QEasingCurve::InOutCubic);
    // The busy flag follows the state; the header redraws its close control.
    connect(m_lock, &ModalBusyLock::busyChanged, this, [this] {
        if (m_header) {
            m_header->refresh();
        }
    });
}

void PrinterConfigContent::placeActions()
{
    const bool row = responsive(this).width() >= kWideWindow;
    // This runs on every resize, so it returns early unless the width has crossed the bound. The
    // null check lets the very first call through whatever m_actionsRow holds.
    if (m_actionsLayout && row == m_actionsRow) {
        return;
    }
    m_actionsRow = row;
    // The old layout must go first, as Qt refuses a second layout on a widget that still has one.
    // Deleting a layout does not delete the widgets in it: the buttons remain children of
    // m_actions and are placed again below.
    delete m_actionsLayout;
    if (row) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        for (QWidget* button : {static_cast<QWidget*>(m_test), static_cast<QWidget*>(m_change), static_cast<QWidget*>(m_clear)}) {
            line->addWidget(button, 1);
        }
        m_actionsLayout = line;
    } else {
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        for (QWidget* button : {static_cast<QWidget*>(m_test), static_cast<QWidget*>(m_change), static_cast<QWidget*>(m_clear)}) {
            column->addWidget(button);
        }
        m_actionsLayout = column;
    }
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actions->setLayout(m_actionsLayout);
}

void PrinterConfigContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeActions();
}

QList<DiscoveryTile*> PrinterConfigContent::discoveryTiles() const
{
    // While a search runs, m_tiles still holds the earlier tiles for reuse, but they are hidden
    // and must not be reported as a result.
    if (m_listScroll->isHidden()) {
        return {};
    }
    return QList<DiscoveryTile*>(m_tiles.begin(), m_tiles.end());
}

QList<PrinterRowTile*> PrinterConfigContent::locationRows() const
{
    QList<PrinterRowTile*> out;
    if (m_locationCard) {
        // Searches the whole subtree, so it does not depend on how the section card nests its
        // body. m_locationCard already points at the newest card, so rows of a replaced card
        // awaiting deletion are not found.
        for (PrinterRowTile* row : m_locationCard->findChildren<PrinterRowTile*>()) {
            if (!row->isHidden()) {
                out << row;
            }
        }
    }
    return out;
}

QString PrinterConfigContent::ipErrorText() const
{
    // No banner means no error: the text is then empty. The two getters below work in the same
    // way.
    return m_ipBanner && m_ipBanner->messageLabel() ? m_ipBanner->messageLabel()->fullText() : QString();
}

QString PrinterConfigContent::testMessageText() const
{
    return m_testBanner && m_testBanner->messageLabel() ? m_testBanner->messageLabel()->fullText() : QString();
}

QString PrinterConfigContent::notSavedText() const
{
    return m_notSaved && m_notSaved->messageLabel() ? m_notSaved->messageLabel()->fullText() : QString();
}

void PrinterConfigContent::render()
{
    const PrinterConfigState& s = m_cubit->state();
    // A copy of the state last drawn, empty on the first call, which makes each comparison below
    // come out as changed and draws everything once.
    const std::optional<PrinterConfigState> before = m_shown;
    // Has to be read before the panes switch visibility: it is the height the animation starts
    // from.
    const int heightBefore = m_body->height();
    const bool paneChanged = !before || before->choosing != s.choosing;

    m_lock->setBusy(s.busy());
    m_overview->setVisible(!s.choosing);
    m_choose->setVisible(s.choosing);
    // Called without a comparison, since the banners check their own text and keep what is already
    // right.
    renderBanners(s);
    // settingsRevision is compared because a rename or a change of papers alters the row while the
    // state's printer stays equal.
    if (!before || before->loading != s.loading || before->selected != s.selected || before->autoPrint != s.autoPrint
        || before->settingsRevision != s.settingsRevision) {
        renderDevice(s);
    }
    // The button is replaced as a whole on a redraw, so it is left alone unless the test itself
    // moved on. A change elsewhere in the state then does not disturb it.
    if (!before || before->testStatus != s.testStatus || before->testMessage != s.testMessage) {
        renderTestButton(s);
    }
    if (!before || before->locations != s.locations || before->settingsRevision != s.settingsRevision) {
        renderLocations(s);
    }
    // `selected` belongs here too, as it moves the tick from one tile to another even when the
    // same printers are listed.
    if (!before || before->loading != s.loading || before->discovered != s.discovered
        || before->selected != s.selected || before->settingsRevision != s.settingsRevision) {
        renderChooseList(s);
    }
    // The address field and its button.
    m_ipRow->setVisible(s.manualIp);
    m_addIpLink->setProperty("highlighted", s.manualIp);
    m_refreshLink->setEnabled(!s.loading);
    // Set on each call because it depends on the typed text as well as on the state. The text is
    // trimmed first, so a field of spaces leaves the button off, and so does an address still
    // being added.
    m_addIp->setButtonEnabled(!m_ip->text().trimmed().isEmpty() && !s.adding);
    m_addIp->setLoading(s.adding);
    m_shown = s;

    // Skipped on the first render, when there is no earlier pane to move from and the modal is
    // still being built.
    if (paneChanged && before) {
        m_bodySize->run(heightBefore);
        // The keyboard lands in the pane that opened.
        QWidget* first = s.choosing ? static_cast<QWidget*>(m_back)
                                    : (s.selected ? static_cast<QWidget*>(m_change) : static_cast<QWidget*>(m_select));
        // isVisible() also takes the ancestors into account. While the device's printer is
        // loading, the panel around m_change is hidden, so the focus is left where it is rather
        // than sent to a button nobody can see.
        if (first && first->isVisible()) {
            first->setFocus(Qt::TabFocusReason);
        }
    }
}

void PrinterConfigContent::renderBanners(const PrinterConfigState& s)
{
    // Brings one banner in line with its text. The same text keeps the widget, a new text replaces
    // it, and no text takes it away. Taking the pointer by reference lets the member itself become
    // null, so the text getters never see a banner on its way out.
    const auto slot = [](ZarvoBanner*& banner, QBoxLayout* layout, int index, std::optional<QString> text, const char* name) {
        const QString shown = banner && banner->messageLabel() ? banner->messageLabel()->fullText() : QString();
        if (text && banner && shown == *text) {
            return;
        }
        if (banner) {
            banner->hide();
            banner->deleteLater();
            banner = nullptr;
        }
        if (text) {
            banner = noteBanner(*text, name);
            layout->insertWidget(index, banner);
        }
    };
    slot(m_notSaved, m_notSavedSlot, 0, s.notSaved ? std::optional<QString>(textIn(this, *s.notSaved)) : std::nullopt,
         "notSavedBanner");
    // Directly under the address row: with the header at 0 and the row at 1 the banner goes in at
    // 2 and the list moves to 3. An old banner stands after the row, so it does not shift this
    // index.
    slot(m_ipBanner, m_chooseColumn, m_chooseColumn->indexOf(m_ipRow) + 1,
         s.ipError ? std::optional<QString>(textIn(this, *s.ipError)) : std::nullopt, "ipErrorBanner");
    // The index is looked up each time because the device row comes in above: the actions are at 1
    // before it exists and at 2 afterwards.
    slot(m_testBanner, m_selectedColumn, m_selectedColumn->indexOf(m_actions) + 1,
         s.testMessage ? std::optional<QString>(textIn(this, *s.testMessage)) : std::nullopt, "testMessageBanner");
}

void PrinterConfigContent::renderDevice(const PrinterConfigState& s)
{
    // The three conditions exclude one another, so the card shows the skeleton, the "Not
    // connected" panel or the chosen printer. Loading wins over a printer that is already
    // selected.
    m_deviceSkeleton->setVisible(s.loading);
    m_notConnected->setVisible(!s.loading && !s.selected);
    m_selectedPanel->setVisible(!s.loading && s.selected.has_value());
    {
        // Without the blocker setChecked() would emit toggled and call toggleEnabled(), as if the
        // user had pressed the switch. The braces end the block before the rest of the method
        // runs.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(s.autoPrint);
    }
    // The panel is hidden at this point, so an earlier device row may stay in it until the next
    // printer replaces it.
    if (!s.selected) {
        return;
    }
    // A copy, because the rename handler below keeps it for as long as the row lives, while the
    // state it comes from moves on.
    const DiscoveredPrinter printer = *s.selected;
    // A change in loading or auto-print alone also leads here. The row is kept when neither the
    // printer nor the settings behind its name and papers have changed.
    if (m_deviceRow && m_deviceShown == printer && m_deviceRevision == s.settingsRevision) {
        return;
    }
    m_deviceShown = printer;
    m_deviceRevision = s.settingsRevision;
    auto* row = new PrinterRowTile({.title = displayName(printer.url, printer.name),
                                    .subtitle = printerCaption(this, printer.name, printer.connectionType),
                                    .connectionType = printer.connectionType,
                                    .papers = m_settings->papersFor(printer.url),
                                    .onRename = [this, printer] { editPrinter(printer.name, printer.url); }},
                                   this);
    row->setObjectName(QStringLiteral("devicePrinter"));
    // swapIn() needs a reference to a QWidget pointer, which a member of a derived pointer type
    // cannot bind to, hence the local and the assignment after the swap.
    QWidget* slot = m_deviceRow;
    swapIn(m_selectedColumn, slot, row);
    m_deviceRow = row;
    // The first row has nothing to replace, so swapIn() appends it below the auto-print panel and
    // the actions, and it is moved to the top here. Later rows take over index 0 directly and skip
    // this step.
    if (m_selectedColumn->indexOf(row) != 0) {
        m_selectedColumn->removeWidget(row);
        m_selectedColumn->insertWidget(0, row);
    }
}

void PrinterConfigContent::renderTestButton(const PrinterConfigState& s)
{
    const ColorScheme scheme = colorScheme(this);
    AppActionButton::Args args;
    // The handler is the same for each status, so pressing after "Done!" or "Failed" starts
    // another test.
    args.onTap = [this] { fireAndForget(m_cubit->testPrint()); };
    switch (s.testStatus) {
    case TestPrintStatus::idle:
        args.label = configModalText(this, "Test Print", "طباعة تجريبية");
        args.icon = PrintingGlyphs::printer();
        break;
    case TestPrintStatus::printing:
        args.label = configModalText(this, "Printing...", "جاري الطباعة...");
        args.icon = PrintingGlyphs::printer();
        args.loading = true;
        break;
    case TestPrintStatus::success:
        args.label = configModalText(this, "Done!", "تم!");
        args.icon = AppGlyphs::checkCircle();
        args.backgroundColor = colors(this).success;
        break;
    case TestPrintStatus::failed:
        args.label = configModalText(this, "Failed", "فشل");
        args.icon = AppGlyphs::warningTriangle();
        args.backgroundColor = scheme.error;
        break;
    }
    auto* button = new AppActionButton(std::move(args), m_actions);
    button->setObjectName(QStringLiteral("testPrint"));
    QWidget* slot = m_test;
    // Put into whichever arrangement placeActions() chose last, at the place of the button before
    // it. The old button may be the one just pressed, which is why it is swapped out and not
    // deleted here.
    swapIn(m_actionsLayout, slot, button);
    m_test = button;
}

void PrinterConfigContent::renderLocations(const PrinterConfigState& s)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(mutedLabel(configModalText(this, "A sub-order's waybill prints at the location that prepares it.",
                                   "تُطبع بوليصة الطلب الفرعي في القسم الذي يقوم بتجهيزه.")));
    // Copied out of the keyed collection so that the rows can be ordered by name instead of by
    // location code.
    std::vector<LocationPrinter> rows;
    for (const auto& [code, binding] : s.locations) {
        rows.push_back(binding);
    }
    // Sorts without regard to case, so "bar" comes before "Kitchen". A location without a name
    // counts as empty and goes first, and equal names keep the order they had in the state.
    std::stable_sort(rows.begin(), rows.end(), [](const LocationPrinter& a, const LocationPrinter& b) {
        return a.locationName.value_or(QString()).toLower() < b.locationName.value_or(QString()).toLower();
    });
    // The card is shown even without bindings, with a hint in place of rows that says how a
    // location gets into it.
    if (rows.empty()) {
        auto* hint = new QWidget;
        hint->setObjectName(QStringLiteral("locationsHint"));
        auto* hintColumn = new QVBoxLayout(hint);
        hintColumn->setContentsMargins(12, 14, 12, 14);
        hintColumn->addWidget(mutedLabel(configModalText(this, "A location appears here the first time you pick a printer for one of its sub-orders.",
                                           "يظهر القسم هنا أول مرة تختار فيها طابعة لأحد طلباته الفرعية."),
                                         true));
        column->addWidget(hint);
    }
    for (const LocationPrinter& binding : rows) {
        // The printer and the code are copied because the handlers below outlive `rows`, which is
        // gone when this method returns.
        const PrinterRef printer = binding.printer;
        const QString code = binding.locationCode;
        // Held in a local for the whole row: `alias` points into this map and is read again when
        // the subtitle is made.
        const std::map<QString, QString> aliases = m_settings->aliases();
        const auto alias = aliases.find(printer.url);
        // The location's name is the title, with its code standing in when the name is missing or
        // empty. The subtitle is the alias kept for the printer's url, or else the printer's own
        // name.
        column->addWidget(new PrinterRowTile(
            {.title = binding.locationName && !binding.locationName->isEmpty() ? *binding.locationName : code,
             .subtitle = alias != aliases.end() ? alias->second : printer.name,
             .connectionType = printer.connectionType,
             .papers = m_settings->papersFor(printer.url),
             .onRename = [this, printer] { editPrinter(printer.name, printer.url); },
             .onRemove = [this, code] { fireAndForget(m_cubit->unbindLocation(code)); }},
            this));
    }
    QWidget* card = AppSectionCard::titled({.title = configModalText(this, "Location printers", "طابعات الأقسام"),
                                            .body = body,
                                            .count = int(rows.size()),
                                            .badgeActiveColor = ThemeColor(&ColorScheme::primary),
                                            .badgeActiveBgColor = ThemeColor(&ColorScheme::primary, 0.09),
                                            .collapsible = false,
                                            .showHeaderDivider = false,
                                            .tinted = true,
                                            .isModal = true});
    card->setObjectName(QStringLiteral("locationPrinters"));
    // The first card is appended below the device's card, and later ones take the same place. The
    // whole card is replaced, so its count and rows always come from the same state.
    swapIn(m_overviewColumn, m_locationCard, card);
}

void PrinterConfigContent::renderChooseList(const PrinterConfigState& s)
{
    // Acts at the start and at the end of a search. A further render during the same search
    // matches neither branch and keeps the running placeholders.
    if (s.loading && !m_listLoading) {
        m_listLoading = new QWidget;
        auto* column = new QVBoxLayout(m_listLoading);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* placeholders = new QWidget;
        auto* boxes = new QVBoxLayout(placeholders);
        boxes->setContentsMargins(0, 0, 0, 0);
        boxes->setSpacing(8);
        for (int i = 0; i < 3; ++i) {
            boxes->addWidget(AppSkeleton::box(std::nullopt, 56, 12));
        }
        column->addWidget(AppSkeleton::wrap(placeholders, {.semanticLabel = configModalText(this, "Loading", "جار التحميل")}));
        auto* searching = new QHBoxLayout;
        searching->addStretch(1);
        searching->addWidget(new AppSpinner({.size = 14, .strokeWidth = 1.6}));
        searching->addWidget(mutedLabel(configModalText(this, "Searching for printers...", "جارٍ البحث عن الطابعات...")));
        searching->addStretch(1);
        column->addLayout(searching);
        m_listColumn->insertWidget(0, m_listLoading);
    } else if (!s.loading && m_listLoading) {
        // Placeholders take no press: they may go at once.
        m_listColumn->removeWidget(m_listLoading);
        m_listLoading->hide();
        m_listLoading->deleteLater();
        m_listLoading = nullptr;
    }
    // Read before tiles are dropped or the scroll area is hidden, either of which may take the
    // focus out of the list.
    const bool hadFocus = m_list->isAncestorOf(QApplication::focusWidget());
    // While the list loads its tiles wait hidden: the same printers answered
    // bring back the same tiles.
    if (!s.loading) {
        placeTiles(s);
    }
    // Together with the placeholders above this leaves one view at a time: searching, the tiles,
    // or the empty panel with its own refresh button.
    m_listScroll->setVisible(!s.loading && !s.discovered.empty());
    m_listEmpty->setVisible(!s.loading && s.discovered.empty());
    // The pane measures the list's new height now (a change of pane animates
    // to it in this same turn), not once the layout requests have come round.
    m_list->updateGeometry();
    // If the focused tile or button went away, the list itself takes the focus, so that the
    // keyboard stays in this part of the modal instead of jumping elsewhere.
    if (hadFocus && !m_list->isAncestorOf(QApplication::focusWidget())) {
        m_list->setFocus();
    }
}

void PrinterConfigContent::placeTiles(const PrinterConfigState& s)
{
    // Matches the discovered printers with the tiles on hand, so that a refresh keeps its widgets.
    // With tiles A and B and printers B and C, B is reused, C is created and A is let go; the last
    // loop then puts B at 0 and C at 1.
    std::vector<DiscoveryTile*> previous = m_tiles;
    std::vector<DiscoveryTile*> placed;
    for (const DiscoveredPrinter& printer : s.discovered) {
        // The url alone decides which printer is the selected one.
        const bool selected = s.selected && s.selected->url == printer.url;
        const QString shown = displayName(printer.url, printer.name);
        // The connection type must match as well as the url, since a tile's icon is fixed when it
        // is made. Tiles already taken are null in `previous`, hence the check.
        const auto same = std::find_if(previous.begin(), previous.end(), [&printer](const DiscoveryTile* tile) {
            return tile && tile->printer().url == printer.url
                && tile->printer().connectionType == printer.connectionType;
        });
        if (same != previous.end()) {
            // Leaving null behind marks the tile as taken. A second printer with the same url and
            // type then gets a tile of its own, and what is still non-null after the loop is no
            // longer wanted.
            DiscoveryTile* tile = std::exchange(*same, nullptr);
            tile->present(printer, shown, selected);
            placed.push_back(tile);
        } else {
            placed.push_back(new DiscoveryTile(
                printer, shown, selected,
                [this](const DiscoveredPrinter& chosen) { fireAndForget(m_cubit->selectPrinter(chosen)); }, this));
        }
    }
    for (DiscoveryTile* gone : previous) {
        if (gone) {
            // Let go after this turn: a press may be running inside it.
            m_tileColumn->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
    }
    // In the list's order, above the closing stretch.
    for (int i = 0; i < int(placed.size()); ++i) {
        // A tile already in its place is not touched. A new one is in no layout yet, so its index
        // of -1 sends it through the insert, which also moves it into the scrolled widget.
        if (m_tileColumn->indexOf(placed[i]) != i) {
            m_tileColumn->removeWidget(placed[i]);
            m_tileColumn->insertWidget(i, placed[i]);
            // Now, not on the next turn: the list's height below counts it.
            placed[i]->show();
        }
    }
    m_tiles = std::move(placed);
    // Lets a short list show in full and a long one scroll: tiles adding up to 190 set a minimum
    // of 190, while 388 is held at 292. Measured after the tiles are in place, as the size hint
    // counts them.
    m_listScroll->setMinimumHeight(std::min(kListMaxHeight, m_listScroll->widget()->sizeHint().height()));
}

void PrinterConfigContent::editPrinter(QString name, QString url)
{
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine and last until it ends, while captures would die with the temporary
    // lambda as soon as the coroutine first suspends.
    fireAndForget([](PrinterConfigContent* self, std::shared_ptr<PrinterConfigDatasource> settings,
                     QString name, QString url) -> QCoro::Task<void> {
        // `self` is touched after the wait only if the guard gave a result. A form closed without
        // an answer counts as not saved, so the cubit is told of an edit just when the form
        // reports true.
        const auto saved = co_await guardedQuietly(self, PrinterEditForm::open(self, settings, url, name));
        if (saved && saved->value_or(false)) {
            self->m_cubit->settingsEdited();
        }
    }(this, m_settings, std::move(name), std::move(url)));
}

// ---- opening ----

PrinterConfigModalImpl::PrinterConfigModalImpl(std::shared_ptr<ThermalPrinterServiceContract> service,
                                               std::shared_ptr<PrinterConfigDatasource> settings)
    : m_service(std::move(service)), m_settings(std::move(settings))
{
}

// Builds the content, lets the modal present it and returns the route, whose result() show() waits
// for. The window width is read once here for `expanded`, whereas the action buttons follow later
// resizes by themselves.
ModalRoute* PrinterConfigModalImpl::open(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                                         std::shared_ptr<PrinterConfigDatasource> settings)
{
    auto* content = new PrinterConfigContent(std::move(service), std::move(settings), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 560;
    options.expanded = responsive(context).width() >= kWideWindow;
    return AppModal::openAdaptive(context, content, std::move(options));
}

QCoro::Task<void> PrinterConfigModalImpl::show(QObject* context)
{
    auto* widget = qobject_cast<QWidget*>(context);
    // Without a widget to open over, or with either dependency missing, the task ends at once and
    // nothing is shown.
    if (!widget || !m_service || !m_settings) {
        co_return;
    }
    // The shared pointers are passed as copies, so show() can be called again on the same object.
    // The task completes once the modal's result has arrived.
    co_await open(widget, m_service, m_settings)->result();
}

} // namespace zarvo
