/*
 * Provides the widgets seen while scanning: a banner while the scanner listens, a success or error
 * banner, and a chip for a scanned item with its quantity. Each one builds its labels and buttons
 * in the constructor and paints its own rounded background beneath them in paintEvent(). Texts are
 * fixed at construction, while the backgrounds read the theme on each paint. Label colours that
 * depend on the page are passed as functions of the widget, so they can be worked out after it has
 * joined the page. The widgets do not hide themselves: a press on cancel or dismiss is handed to
 * the caller's callback.
 */
#include "features/inventory/view/inventory_scan_widgets.h"

#include "features/inventory/view/inventory_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo {

namespace {

BilingualText scannerActive()
{
    return {QStringLiteral("Scanner mode active — scan a barcode"), QStringLiteral("وضع الماسح مفعّل — قم بمسح الباركود")};
}
BilingualText scanCancelText() { return {QStringLiteral("Cancel"), QStringLiteral("إلغاء")}; }

// Works on its own copy of the colour and replaces the alpha instead of multiplying it: a
// half-transparent colour given 0.95 comes out at 0.95.
QColor scanTint(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// Wraps the text in the Unicode left-to-right isolate and its closing mark, so that codes and
// numbers keep their order in an Arabic line, where 12-AB would otherwise read AB-12. The marks
// are part of the result: it is two characters longer than the input and not empty even for empty
// text, so test for emptiness before the call.
QString inventoryLtrIsolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

StrokeIcon inventorySearchOffGlyph()
{
    // A copy of the search glyph, renamed and given one more path: a diagonal from (4, 4) to (18,
    // 18) that strikes it through.
    StrokeIcon icon = AppGlyphs::search();
    icon.name = QStringLiteral("search-off");
    QPainterPath strike;
    strike.moveTo(4, 4);
    strike.lineTo(18, 18);
    icon.paths.append(StrokePath{.path = strike});
    return icon;
}

// ---- the listening banner ----

InventoryScanListeningBanner::InventoryScanListeningBanner(std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inventoryScanListening"));
    const ColorScheme& scheme = colorScheme(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(10);
    // The dot stays in a 12 × 12 box as it pulses.
    auto* dotBox = new QWidget(this);
    dotBox->setFixedSize(12, 12);
    auto* dotLayout = new QHBoxLayout(dotBox);
    dotLayout->setContentsMargins(0, 0, 0, 0);
    m_dot = new AppPulseDot(scheme.primary, 8, false, false, dotBox);
    m_dot->setObjectName(QStringLiteral("inventoryScanPulse"));
    m_dot->setPulse(kPulseFade, kPulseLowest);
    // 8 at its faintest, 12 (the box) as it brightens.
    m_dot->setGrowth(0.6, 12);
    m_dot->setPulsing(true);
    dotLayout->addWidget(m_dot, 0, Qt::AlignCenter);
    row->addWidget(dotBox, 0, Qt::AlignVCenter);
    row->addWidget(new StrokeIconWidget(TableGlyphs::barcode(), 18, scheme.primary, 1.5, this), 0, Qt::AlignVCenter);
    // Takes all the spare width and may shrink to 40 with its text elided, so a narrow banner
    // shortens the sentence before it squeezes the button.
    m_text = new KitLabel(inventoryText(this, scannerActive()), TextRole::bodyMedium, {}, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setElided(true);
    m_text->setMinimumWidth(40);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // A press runs `onCancel` and nothing else here: taking the banner away is left to the caller.
    m_cancel = new AppActionButton({.label = inventoryText(this, scanCancelText()),
                                    .onTap = std::move(onCancel),
                                    .primary = false,
                                    .foregroundColor = ThemeColor(&ColorScheme::error),
                                    .borderColor = QColor(Qt::transparent)},
                                   this);
    m_cancel->setObjectName(QStringLiteral("inventoryScanCancel"));
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
}

QString InventoryScanListeningBanner::text() const { return m_text->fullText(); }

void InventoryScanListeningBanner::paintEvent(QPaintEvent*)
{
    // ┌──────────────────────────────────────────────────────┐ radius 12,
    // │ • ▥  Scanner mode active — scan a barcode   [Cancel] │ 1 px primary
    // └──────────────────────────────────────────────────────┘ at 35 %
    const ColorScheme& scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Read from the theme at each paint, unlike the dot and the barcode glyph, which were handed
    // their colour in the constructor.
    p.setPen(QPen(scanTint(scheme.primary, 0.35), 1));
    p.setBrush(scheme.surfaceContainerHighOr());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- the feedback banner ----

ScanFeedbackBanner::ScanFeedbackBanner(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("inventoryScanFeedback"));
    const ColorScheme& scheme = colorScheme(this);
    const bool floating = m_args.floating;
    // toneColor() reads m_args, already filled by the initializer list; `args` has been moved from
    // and must not be read in this body.
    const QColor tone = toneColor();
    const QColor onTone = m_args.tone == ScanFeedbackTone::success ? colors(this).onSuccess : scheme.onError;
    // The ink on the page is read from the page's theme when it paints.
    const KitLabel::ColorOf text = [floating, success = m_args.tone == ScanFeedbackTone::success](const QWidget* w) {
        // In place, the background is a faint container tint over the page, so the page's own ink
        // is used. Floating, it is nearly solid tone and needs the ink made for that tone.
        if (!floating) {
            return colorScheme(w).onSurface;
        }
        return success ? colors(w).onSuccess : colorScheme(w).onError;
    };
    auto* row = new QHBoxLayout(this);
    // The button brings its own clear space: a 16 icon in a 32 button leaves 8 on each side, and 4
    // + 8 equals the 12 used when there is no button.
    row->setContentsMargins(12, 10, m_args.onDismiss ? 4 : 12, 10);
    row->setSpacing(10);
    if (!m_args.icon.isEmpty()) {
        row->addWidget(new StrokeIconWidget(m_args.icon, floating ? 18 : 20, floating ? onTone : tone, 1.6, this), 0,
                       Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new KitLabel(m_args.title, TextRole::titleSmall, text, this);
    title->setTextFormat(Qt::PlainText);
    title->setElided(true);
    title->setMinimumWidth(40);
    texts->addWidget(title);
    // Without a message the title is the column's sole label and stands centred beside the icon.
    if (!m_args.message.isEmpty()) {
        auto* message = new KitLabel(inventoryLtrIsolate(m_args.message), TextRole::bodySmall, text, this);
        message->setObjectName(QStringLiteral("inventoryScanFeedbackMessage"));
        message->setStandsAtReadingStart(true);
        message->setTextFormat(Qt::PlainText);
        message->setElided(true);
        message->setMinimumWidth(40);
        texts->addWidget(message);
    }
    row->addLayout(texts, 1);
    // No callback, no button: the banner then offers no way to dismiss it.
    if (m_args.onDismiss) {
        m_dismiss = new AppToolbarIconButton({.icon = AppGlyphs::close(),
                                              .tooltip = inventoryText(this, scanCancelText()),
                                              .color = floating ? onTone : tone,
                                              .onTap = m_args.onDismiss,
                                              .iconSize = 16,
                                              .buttonSize = 32},
                                             this);
        m_dismiss->setObjectName(QStringLiteral("inventoryScanFeedbackDismiss"));
        m_dismiss->setAccessibleName(inventoryText(this, scanCancelText()));
        row->addWidget(m_dismiss, 0, Qt::AlignVCenter);
    }
    // Given the plain strings, so a screen reader gets the full message without the isolate marks
    // put in its label.
    setAccessibleName(m_args.title);
    setAccessibleDescription(m_args.message);
}

// Used for the icon in the constructor and for the background in paintEvent(), so the two agree. A
// tone other than success counts as an error.
QColor ScanFeedbackBanner::toneColor() const
{
    return m_args.tone == ScanFeedbackTone::success ? colors(this).success : colorScheme(this).error;
}

void ScanFeedbackBanner::paintEvent(QPaintEvent*)
{
    // ┌─────────────────────────────────┐ floating: the tone at 95 %, a
    // │ ⌕  No Items Found           [×] │ shadow, no border; in place: the
    // │    6281000000099                │ tone's container at 60 %, a
    // └─────────────────────────────────┘ border of the tone at 40 %.
    const ColorScheme& scheme = colorScheme(this);
    const QColor tone = toneColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_args.floating) {
        // Painted before the box, which then covers its middle. The shadow's rectangle is 2
        // smaller on each side because whatever falls outside the widget is clipped.
        paintBoxShadow(p, box.adjusted(2, 2, -2, -2), 12, scanTint(scheme.shadowOr(), 0.25), QPointF(0, 2), 8);
        p.setPen(Qt::NoPen);
        p.setBrush(scanTint(tone, 0.95));
    } else {
        // At 60 % the page shows through the container colour, and the border is what marks the
        // edge.
        const QColor container =
            m_args.tone == ScanFeedbackTone::success ? colors(this).successContainer : scheme.errorContainerOr();
        p.setPen(QPen(scanTint(tone, 0.4), 1));
        p.setBrush(scanTint(container, 0.6));
    }
    p.drawRoundedRect(box, 12, 12);
}

// ---- the chip of an add ----

RecentScanChip::RecentScanChip(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("inventoryRecentScan"));
    // Without a width the chip's size is left to the layout it is put in.
    if (m_args.width) {
        setFixedWidth(*m_args.width);
    }
    // Copied out so that the colour functions below hold a plain bool and do not refer back to the
    // chip. On dark they ignore the theme and give white, or white at 75 % for the muted text.
    const bool onDark = m_args.onDark;
    // Read from the theme of the page the chip joins, not of the parentless
    // chip it is built as.
    const KitLabel::ColorOf text = [onDark](const QWidget* w) { return onDark ? QColor(Qt::white) : colorScheme(w).onSurface; };
    const KitLabel::ColorOf muted = [onDark](const QWidget* w) {
        return onDark ? scanTint(Qt::white, 0.75) : colorScheme(w).onSurfaceVariantOr();
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 10, 8);
    row->setSpacing(10);

    // The check mark in its 32 circle.
    auto* mark = new QWidget(this);
    // Holds just the check glyph. The circle behind it is drawn by paintEvent() from its own 8 and
    // 32, so a change to the left margin or to this size has to be made there too.
    mark->setFixedSize(32, 32);
    auto* markLayout = new QHBoxLayout(mark);
    markLayout->setContentsMargins(0, 0, 0, 0);
    markLayout->addWidget(new StrokeIconWidget(AppGlyphs::check(), 18, colors(this).success, 2, mark), 0,
                          Qt::AlignCenter);
    row->addWidget(mark, 0, Qt::AlignVCenter);

    const QString language = zarvo::locale(this);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new KitLabel(m_args.item.name.valueFor(language), TextRole::titleSmall,
                          text, this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setElided(true);
    m_name->setMinimumWidth(40);
    texts->addWidget(m_name);
    // A missing or blank barcode gets no label; barcodeText() then returns an empty string.
    const QString barcode = m_args.item.barcode.value_or(QString()).trimmed();
    if (!barcode.isEmpty()) {
        m_barcode = new KitLabel(inventoryLtrIsolate(barcode), TextRole::bodySmall, muted, this);
        m_barcode->setTextFormat(Qt::PlainText);
        m_barcode->setStandsAtReadingStart(true);
        m_barcode->setElided(true);
        m_barcode->setMinimumWidth(40);
        texts->addWidget(m_barcode);
    }
    row->addLayout(texts, 1);

    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    // Shares the name's colour function, so price and name change together between dark and page
    // colours.
    end->addWidget(new SarPrice({.amount = m_args.item.priceInclVat.text(),
                                 .style = textTheme(this)[TextRole::labelLarge].withWeight(600),
                                 .colorOf = text},
                                this),
                   0, Qt::AlignRight | Qt::AlignVCenter);
    // The label repeats the expression in quantityText(), so change both together: a quantity of 3
    // gives ×3 between isolate marks.
    m_quantity = AppPill::tone({.label = inventoryLtrIsolate(QStringLiteral("×") + QString::number(m_args.quantity)),
                                .tone = AppPillTone::success,
                                .size = AppPillSize::sm,
                                .uppercase = false},
                               this);
    m_quantity->setObjectName(QStringLiteral("inventoryRecentScanQuantity"));
    // Qt mirrors AlignRight in a right-to-left layout unless AlignAbsolute is added, so this means
    // the end side in both directions.
    end->addWidget(m_quantity, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addLayout(end);
    // Needs m_name, so it comes after the labels. The barcode and quantity are not part of the
    // accessible name.
    setAccessibleName(nameText());
}

QString RecentScanChip::nameText() const { return m_name->fullText(); }

QString RecentScanChip::barcodeText() const { return m_barcode ? m_barcode->fullText() : QString(); }

// Composed again from the arguments, not read back from the pill.
QString RecentScanChip::quantityText() const
{
    return inventoryLtrIsolate(QStringLiteral("×") + QString::number(m_args.quantity));
}

void RecentScanChip::paintEvent(QPaintEvent*)
{
    // ┌──────────────────────────────────────────┐ radius 12, a tint of
    // │ (✓)  Arabic coffee              115.00 ﷼ │ the success colour
    // │      6281000000011                  ×3   │ (stronger on dark)
    // └──────────────────────────────────────────┘
    const QColor success = colors(this).success;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Border and fill are both tints of the success colour, at about double the strength or more
    // on dark: 0.45 against 0.25, and 0.22 against 0.08.
    p.setPen(QPen(scanTint(success, m_args.onDark ? 0.45 : 0.25), 1));
    p.setBrush(scanTint(success, m_args.onDark ? 0.22 : 0.08));
    p.drawRoundedRect(box, 12, 12);
    // The mark's circle, at the start side.
    const double side = 32;
    const double start = 8;
    // A painter does not mirror by itself, so the side is chosen by hand. In a chip 300 wide the
    // circle starts at 8, or at 300 - 8 - 32 = 260 from right to left.
    const double x = isRightToLeft() ? width() - start - side : start;
    // Clears the border's pen, which would otherwise outline the circle as well.
    p.setPen(Qt::NoPen);
    p.setBrush(scanTint(success, m_args.onDark ? 0.3 : 0.15));
    // Centred on the full height, as the glyph is, because the margins above and below are equal:
    // in a chip 60 high it starts at (60 - 32) / 2 = 14.
    p.drawEllipse(QRectF(x, (height() - side) / 2, side, side));
}

} // namespace zarvo
