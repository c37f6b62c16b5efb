/*
 * Shows a list of printers as tappable rows in a dialog and hands back the one tapped. The dialog
 * function sorts its own copy of the list, works out the text for each printer and builds a tile
 * from both. Each tile carries a copy of its printer and closes the modal with it, which becomes
 * the result of the awaited dialog. The ordering and the second-line rule are plain functions that
 * need no widget.
 */
#include "features/printing/view/printer_picker_dialog.h"

#include "features/printing/domain/printer_config.h"
#include "features/printing/view/printing_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zarvo {

namespace {
QString pickerText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }
} // namespace

// The sort is stable, so printers whose names differ only in case keep the order they came in.
// Given office, Till (default) and bar, the result is Till, bar, office.
std::vector<SystemPrinter> pickerOrder(std::vector<SystemPrinter> printers)
{
    std::stable_sort(printers.begin(), printers.end(), [](const SystemPrinter& a, const SystemPrinter& b) {
        if (a.isDefault != b.isDefault) {
            return a.isDefault;
        }
        return a.name.toLower() < b.name.toLower();
    });
    return printers;
}

// A printer shown as "Counter 1" but named "Till" gets "Till" here. When the name itself is shown,
// repeating it would tell nothing, so the model is tried, then the location; one made only of
// spaces counts as missing.
QString pickerSecondLine(const SystemPrinter& printer, const QString& shown)
{
    if (shown != printer.name) {
        return plainPrinterName(printer.name);
    }
    for (const std::optional<QString>& text : {printer.model, printer.location}) {
        if (text && !text->trimmed().isEmpty()) {
            return plainPrinterName(text->trimmed());
        }
    }
    return printer.url;
}

// ---- PrinterPickerTile ----
//
//  ┌───────────────────────────────────────────────────────┐
//  │ [36 icon]  12  shown text (one line, …)       [Default]│   padding 12/10
//  │                second line (outline colour)   or  ›    │
//  └───────────────────────────────────────────────────────┘

PrinterPickerTile::PrinterPickerTile(SystemPrinter printer, QString shown, std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("printerPickerTile"));
    setOnTap(std::move(onTap));
    setCursor(Qt::PointingHandCursor);
    // The cleaned text is for display and accessibility. The raw one is still needed below,
    // because pickerSecondLine compares it with the raw printer name to tell whether an alias is
    // shown.
    const QString first = plainPrinterName(shown);
    setAccessibleName(first);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // Copied into a local so that the tint function holds a plain bool and does not reach back
    // into the tile.
    const bool isDefault = m_printer.isDefault;
    row->addWidget(new AppIconTile({.icon = PrintingGlyphs::printer(),
                                    .tintOf = [isDefault](const QWidget* w) {
                                        return isDefault ? colorScheme(w).primary : colorScheme(w).outline;
                                    },
                                    .size = 36,
                                    .iconSize = 18,
                                    .radius = 10}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_first = new KitLabel(first, TextRole::bodyLarge);
    m_first->setElided(true);
    m_first->setWeight(500);
    // Reads m_printer, since the constructor's argument has been moved from by now.
    m_second = new KitLabel(pickerSecondLine(m_printer, shown), TextRole::bodySmall,
                            [](const QWidget* w) { return colorScheme(w).outline; });
    m_second->setElided(true);
    alignAtStart(m_first, parent);
    alignAtStart(m_second, parent);
    texts->addWidget(m_first);
    texts->addWidget(m_second);
    row->addLayout(texts, 1);
    if (isDefault) {
        row->addWidget(AppPill::tone({.label = pickerText(this, "Default", "افتراضي"), .tone = AppPillTone::primary,
                                      .size = AppPillSize::sm, .uppercase = false}));
    } else {
        // The chevron points towards the end side, so it is mirrored on an Arabic page. The
        // default printer shows its pill in this place instead.
        const bool rtl = isAr(parent);
        row->addWidget(new StrokeIconWidget(rtl ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd(), 18,
                                            colorScheme(parent).outline));
    }
}

// Painting goes from back to front: surface, outline, ink, focus ring. Filling later would cover
// the ink and the ring.
void PrinterPickerTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QPainterPath card;
    // A 1 wide pen is centred on its path, so half a unit of inset keeps the outline inside the
    // widget. A 300 by 56 tile gets a path from 0.5, 0.5 to 299.5, 55.5.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, scheme.surface);
    painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.7), 1));
    painter.drawPath(card);
    paintInk(painter, card, scheme.primary);
    paintFocusRing(painter, card);
}

// ---- the dialog ----

QCoro::Task<std::optional<SystemPrinter>> showPrinterPickerDialog(QWidget* context, std::vector<SystemPrinter> printers,
                                                                  QString title, PrinterPickerOptions options)
{
    auto* list = new QWidget(context);
    list->setObjectName(QStringLiteral("printerPicker"));
    PageColorScope::install(list);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const SystemPrinter& printer : pickerOrder(std::move(printers))) {
        // The check matters because calling an empty std::function throws; without a nameOf the
        // printer's own name is used.
        std::optional<QString> shown = options.nameOf ? options.nameOf(printer) : std::nullopt;
        if (!shown || shown->isEmpty()) {
            shown = printer.name;
        }
        auto* tile = new PrinterPickerTile(printer, *shown, {}, list);
        // The handler is set after construction because it needs the tile's own pointer, from
        // which the modal to close is found. The printer is captured by value: the sorted list is
        // gone once the loop ends, long before a tap.
        tile->setOnTap([tile, printer] { AppModal::close(tile, printer); });
        column->addWidget(tile);
    }
    // The stretch takes up spare height, so a short list stays at the top with its rows
    // unstretched.
    column->addStretch(1);

    AppModalShellOptions shell;
    shell.frame = ModalFrame::hosted;
    shell.content = list;
    shell.contentPadding = EdgeInsets::all(14);
    shell.fitContent = true;
    auto* body = new AppModalShell(std::move(shell), context);

    DialogOptions dialog;
    dialog.title = plainPrinterName(title);
    dialog.headerSubtitle =
        options.subtitle.value_or(pickerText(context, "Your choice is saved as the default printer", "سيتم حفظ اختيارك كطابعة افتراضية"));
    dialog.headerDivider = true;
    dialog.maxWidth = 420;
    // The type awaited here has to match what the tiles pass to AppModal::close, a SystemPrinter.
    co_return co_await AppModal::dialog<SystemPrinter>(context, body, std::move(dialog));
}

} // namespace zarvo
