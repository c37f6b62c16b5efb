/*
 * Draws a rounded bar that holds a camera/hardware switch, or the name of the current input when
 * the switch is off, beside a pause/resume button, with an optional caption line inside and an
 * optional results button below. New inputs replace the stored set and run rebuild(), which
 * recreates the segments and the results button, keeps the pause/resume button, and then calls
 * place(). The height helpers feed the size hint, the child geometry and the painting alike, so
 * the three agree. Painters read the stored inputs when they run, and one animation value shared
 * by both segments blends their colours.
 */
#include "ui/widgets/scanner/app_scanner_dock.h"

#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/scanner/scanner_tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {
constexpr int kPad = 12;
constexpr int kDockGap = 8;
// Used three ways: around the segments, between them, and in the row height. A change here moves
// all of these together.
constexpr int kTrackPad = 3;
constexpr int kSegmentPadV = 10;
constexpr double kSegmentIcon = 14;
constexpr double kNameIcon = 15;
constexpr double kButtonIcon = 19;
const int kDockButton = int(ScannerTokens::dockButtonSize);

// The camera's name comes from here, not from the labels passed in: Arabic when isAr() says so,
// English otherwise.
QString cameraWord(const QWidget* w) { return isAr(w) ? QStringLiteral("الكاميرا") : QStringLiteral("Camera"); }
} // namespace

constexpr std::chrono::milliseconds kSegmentChange{180};

AppScannerDock::AppScannerDock(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_selection(new KitAnimation(this, kSegmentChange, QEasingCurve::OutCubic))
{
    // The animation runs from 0 for the camera to 1 for the hardware scanner. Starting at the end
    // that matches the first inputs means nothing slides when the dock first appears.
    m_selection->reset(onCamera() ? 0 : 1);
    // The members are read on each tick, not captured, because rebuild() replaces the segments
    // while a slide may be running. Both are null when the switch is not shown.
    m_selection->onTick([this] {
        for (QWidget* segment : {static_cast<QWidget*>(m_cameraSegment), static_cast<QWidget*>(m_hardwareSegment)}) {
            if (segment) {
                segment->update();
            }
        }
    });
    rebuild();
    // The segment words follow the language above the dock.
    watchScopes(this, [this](int) { rebuild(); });
}

void AppScannerDock::setInputs(Inputs inputs)
{
    // Compared before the assignment below, which overwrites the old surface.
    const bool moved = inputs.surface != m_inputs.surface;
    m_inputs = std::move(inputs);
    if (moved) {
        // Shown, the fill slides across; before that it simply sits.
        m_selection->setDuration(isVisible() ? AppMotion::fromContext(this, kSegmentChange) : std::chrono::milliseconds(0));
        // onCamera() has to see the new inputs here, so this follows the assignment. Camera runs
        // the value back towards 0, hardware on towards 1.
        onCamera() ? m_selection->reverse() : m_selection->forward();
    }
    // Runs even when the surface stays put: segment words, the results title and its count are
    // copied into the painters when those widgets are built, so only new widgets show new values.
    rebuild();
}

// The two shares add up to 1, so one segment fades in exactly as the other fades out: at a value
// of 0.25 the hardware segment has 0.25 of the fill and the camera segment 0.75.
double AppScannerDock::segmentFill(ScannerInputSurface segment) const
{
    const double hardware = m_selection->value();
    return segment == ScannerInputSurface::hardware ? hardware : 1 - hardware;
}

QColor AppScannerDock::muted() const
{
    return onCamera() ? withAlpha(Qt::white, ScannerTokens::mutedOnCamera) : colorScheme(this).onSurfaceVariantOr();
}

bool AppScannerDock::buttonShown() const
{
    // On the camera, a failed camera leaves the retry under the frame as the
    // only action: the button goes, its room stays.
    return !(onCamera() && m_inputs.camera && m_inputs.camera->lastError());
}

// The taller of the button and the switch sets the row. With a 16 px text line the switch needs 2
// * 3 + 2 * 10 + 16 = 42.
int AppScannerDock::rowHeight() const
{
    int segment = 0;
    if (m_inputs.showSurfaceSwitch) {
        // The same font as the segment painter uses; if the two differ, the label may no longer
        // fit the height reserved for it.
        const QFontMetrics metrics(textTheme(this).labelMedium().withWeight(600).font());
        segment = 2 * kTrackPad + 2 * kSegmentPadV + std::max(int(kSegmentIcon), metrics.height());
    }
    return std::max(kDockButton, segment);
}

int AppScannerDock::captionHeight() const
{
    // Tests whether a mode was given, not which one: a value of false still takes a line, for the
    // single-scan caption.
    if (!m_inputs.continuous) {
        return 0;
    }
    // Tall enough for the ink of the script that draws it: Arabic tails and
    // dots reach further than the Latin face's line.
    return kDockGap + inkLineHeight(textTheme(this).labelSmall().font());
}

// Depends on the widget, not on the inputs, so the answer is right only after rebuild() has
// created or dropped the results button. A 20 px text line gives 8 + 24 + 20 = 52, gap included.
int AppScannerDock::resultsHeight() const
{
    if (!m_results) {
        return 0;
    }
    return kDockGap + 2 * kPad + QFontMetrics(textTheme(this).labelLarge().font()).height();
}

// The width plays no part because nothing wraps; text that is too long is elided.
int AppScannerDock::heightForWidth(int) const { return 2 * kPad + rowHeight() + captionHeight() + resultsHeight(); }

// The bar alone, without the results button, which starts kDockGap below it and paints its own
// background.
QRect AppScannerDock::boxRect() const { return {0, 0, width(), 2 * kPad + rowHeight() + captionHeight()}; }

void AppScannerDock::rebuild()
{
    // Later: a scope change walks the children while we rebuild, and a press
    // may still be on a button's stack.
    for (QWidget* old : {static_cast<QWidget*>(m_cameraSegment), static_cast<QWidget*>(m_hardwareSegment),
                         static_cast<QWidget*>(m_results)}) {
        if (old) {
            // deleteLater() leaves the old widget alive until control returns to the event loop,
            // so it is hidden now to keep it from showing alongside its replacement.
            old->hide();
            old->deleteLater();
        }
    }
    // Cleared at once so that the tick handler, place() and resultsHeight() no longer reach
    // widgets that are waiting to be deleted.
    m_cameraSegment = m_hardwareSegment = m_results = nullptr;
    // Dropped before connecting again, otherwise each rebuild would add one more handler and a
    // replaced camera would go on driving this dock.
    disconnect(m_cameraWatch);
    if (m_inputs.camera) {
        // An error changes only whether the button shows. Its room is kept either way, so no new
        // layout is needed.
        m_cameraWatch = connect(m_inputs.camera.data(), &CameraScannerAdapter::lastErrorChanged, this, [this] {
            if (m_button) {
                m_button->setVisible(buttonShown());
            }
            update();
        });
    }

    if (m_inputs.showSurfaceSwitch) {
        // Builds one segment. The painter outlives this call, so it holds its own copies of the
        // value, icon and label, while the selected surface and the colours are looked up at each
        // paint.
        auto segment = [this](ScannerInputSurface value, const StrokeIcon& icon, QString label) {
            auto* button = new KitPaintedTarget(
                label,
                [this, value, icon, label](QPainter& painter, const KitPaintedTarget& b) {
                    // | 10 | icon 14 | 6 | label |, centred.
                    const bool selected = m_inputs.surface == value;
                    const double share = std::clamp(segmentFill(value), 0.0, 1.0);
                    const ColorScheme scheme = colorScheme(this);
                    const QRectF box(b.rect());
                    const QPainterPath shape = AppRadius::all(AppRadius::md).path(box);
                    if (share > 0) {
                        // The share scales the colour's own alpha, so a primary colour that is
                        // already translucent keeps its proportion during the slide.
                        painter.fillPath(shape, withAlpha(scheme.primary, scheme.primary.alphaF() * share));
                    }
                    const QColor ink = lerpColor(muted(), scheme.onPrimary, share);
                    // The selected segment gets no ink, in line with the tap handler below, which
                    // ignores a tap on it.
                    if (!selected) {
                        b.paintInkOver(painter, shape, ink);
                    }
                    const QFont font = textTheme(this).labelMedium().withWeight(600).font();
                    const QFontMetricsF metrics(font);
                    // The 20 is the 10 px margin on both sides. In a box 120 wide the label may
                    // take 120 - 20 - 14 - 6 = 80. A very narrow box makes this negative, hence
                    // the max(0.0, …) where it is used.
                    const double textWidth = std::min(metrics.horizontalAdvance(label), box.width() - 20 - kSegmentIcon - 6);
                    const double contentWidth = kSegmentIcon + 6 + std::max(0.0, textWidth);
                    const bool rtl = b.layoutDirection() == Qt::RightToLeft;
                    // Positions are worked out left to right and mirrored by rtlRect() when drawn.
                    // Box 120 and label 50: the content is 14 + 6 + 50 = 70, so the icon starts at
                    // 25 and the text at 45.
                    const double x = (box.width() - contentWidth) / 2;
                    paintStrokeIcon(painter, icon,
                                    rtlRect(QRectF(x, (box.height() - kSegmentIcon) / 2, kSegmentIcon, kSegmentIcon),
                                            box.width(), rtl),
                                    ink);
                    painter.setFont(font);
                    painter.setPen(ink);
                    // The extra pixel keeps rounding from eliding a label that just fits.
                    const QRectF text(x + kSegmentIcon + 6, 0, std::max(0.0, textWidth) + 1, box.height());
                    painter.drawText(rtlRect(text, box.width(), rtl), Qt::AlignVCenter | startAlignment(rtl),
                                     metrics.elidedText(label, Qt::ElideRight, text.width()));
                    b.paintFocusRingOver(painter, shape);
                },
                QSize(100, 36), this);
            button->setAccessibleDescription(m_inputs.surface == value ? QStringLiteral("selected") : QString());
            // Only reports the choice. The selection moves when the owner passes inputs with the
            // new surface to setInputs().
            button->setOnTap([this, value] {
                if (m_inputs.surface != value && m_inputs.onSurfaceChanged) {
                    m_inputs.onSurfaceChanged(value);
                }
            });
            return button;
        };
        // The two segments are created together or not at all; place() relies on this and tests
        // only the camera one.
        m_cameraSegment = segment(ScannerInputSurface::camera, ScannerGlyphs::camera(), cameraWord(this));
        m_hardwareSegment =
            segment(ScannerInputSurface::hardware, ScannerGlyphs::scanCode(), m_inputs.labels.hardwareSource.value_or(QString()));
    }

    // Pause/Resume stays the same widget from one set of inputs to the next:
    // its page refreshes the dock as a scan starts and ends, and a new widget
    // put under the pointer would never see a press begun then released.
    if (!m_button) {
        m_button = new KitPaintedTarget(
            QString(),
            [this](QPainter& painter, const KitPaintedTarget& b) {
                // Read at paint time because this widget outlives the inputs it was created with;
                // a captured value would go stale after the next setInputs().
                const bool live = m_inputs.isLive;
                const QRectF box(b.rect());
                QColor fill;
                // A running scan takes precedence over the surface: the fill is the error colour
                // on camera and hardware alike.
                if (live) {
                    fill = withAlpha(colorScheme(this).error, 0.85);
                } else if (onCamera()) {
                    fill = withAlpha(Qt::white, ScannerTokens::dockButtonOnCamera);
                } else {
                    fill = colorScheme(this).surfaceContainerLowOr();
                }
                const QPainterPath shape = AppRadius::all(14).path(box);
                painter.fillPath(shape, fill);
                const QColor ink = (live || onCamera()) ? QColor(Qt::white) : colorScheme(this).onSurface;
                b.paintInkOver(painter, shape, ink);
                paintStrokeIcon(painter, live ? ScannerGlyphs::stop() : ScannerGlyphs::play(),
                                QRectF(box.center() - QPointF(kButtonIcon / 2, kButtonIcon / 2), QSizeF(kButtonIcon, kButtonIcon)),
                                ink, 1.8);
                b.paintFocusRingOver(painter, shape);
            },
            QSize(kDockButton, kDockButton), this);
        // Looks the callback up at the moment of the tap, so the kept button calls the one from
        // the latest inputs.
        m_button->setOnTap([this] {
            if (m_inputs.onPauseResume) {
                m_inputs.onPauseResume();
            }
        });
    }
    // The kept button misses out on construction, so its label, visibility and look are brought up
    // to date here on each rebuild.
    m_button->setLabel(m_inputs.isLive ? m_inputs.labels.pause : m_inputs.labels.resume);
    m_button->setVisible(buttonShown());
    m_button->update();

    // All three must be given. A count of 0 is still a count and shows a badge with 0.
    if (m_inputs.onResults && m_inputs.resultCount && m_inputs.labels.resultsTitle) {
        const QString title = *m_inputs.labels.resultsTitle;
        const int count = *m_inputs.resultCount;
        m_results = new KitPaintedTarget(
            title,
            [this, title, count](QPainter& painter, const KitPaintedTarget& b) {
                // | 16 | label | 8 | badge |, centred; 12 above and below.
                const QRectF box = QRectF(b.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
                const QPainterPath shape = AppRadius::all(AppRadius::xl).path(box);
                const ColorScheme scheme = colorScheme(this);
                painter.fillPath(shape, onCamera() ? withAlpha(ScannerTokens::glassFill(), ScannerTokens::glassAlphaDock)
                                                   : scheme.surface);
                painter.setPen(QPen(onCamera() ? withAlpha(Qt::white, ScannerTokens::glassBorderAlphaDock)
                                               : withAlpha(scheme.outlineVariant, 0.5),
                                    1));
                painter.drawPath(shape);
                b.paintInkOver(painter, shape, onCamera() ? QColor(Qt::white) : scheme.onSurface);
                const QFont labelFont = textTheme(this).labelLarge().font();
                const QFont badgeFont = textTheme(this).labelSmall().font();
                const QString digits = QString::number(count);
                const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(digits) + 16;
                const double badgeHeight = QFontMetricsF(badgeFont).height() + 2;
                const QFontMetricsF metrics(labelFont);
                // The badge's width is set aside first, so a long title is elided and the count
                // stays whole. Box 199 and badge 30 leave 199 - 32 - 8 - 30 = 129 for the title.
                const double room = box.width() - 32 - 8 - badgeWidth;
                const QString shown = metrics.elidedText(title, Qt::ElideRight, room);
                // Measured after eliding, so the centring fits what is drawn. With a label of 80
                // in that box, the group starts at (199 - 80 - 8 - 30) / 2 = 40.5 and the badge at
                // 128.5.
                const double labelWidth = metrics.horizontalAdvance(shown);
                const double start = (box.width() - labelWidth - 8 - badgeWidth) / 2;
                const bool rtl = b.layoutDirection() == Qt::RightToLeft;
                painter.setFont(labelFont);
                painter.setPen(onCamera() ? QColor(Qt::white) : scheme.onSurface);
                painter.drawText(rtlRect(QRectF(start, 0, labelWidth + 1, box.height()), box.width(), rtl),
                                 Qt::AlignVCenter | startAlignment(rtl), shown);
                const QRectF badge = rtlRect(QRectF(start + labelWidth + 8, (box.height() - badgeHeight) / 2, badgeWidth,
                                                    badgeHeight),
                                             box.width(), rtl);
                painter.fillPath(AppRadius::all(AppRadius::lg).path(badge), scheme.primary);
                painter.setFont(badgeFont);
                painter.setPen(scheme.onPrimary);
                painter.drawText(badge, Qt::AlignCenter, digits);
                b.paintFocusRingOver(painter, shape);
            },
            QSize(200, 44), this);
        m_results->setOnTap([this] {
            if (m_inputs.onResults) {
                m_inputs.onResults();
            }
        });
    }
    for (QWidget* w : {static_cast<QWidget*>(m_cameraSegment), static_cast<QWidget*>(m_hardwareSegment),
                       static_cast<QWidget*>(m_results)}) {
        if (w) {
            // Qt leaves a child hidden when it is added to a parent that is already visible, as
            // happens on rebuilds after the first.
            w->show();
        }
    }
    // The caption or results button may have come or gone, so the parent layout is told to ask for
    // the height again. place() is still called directly, since an unchanged size brings no resize
    // event to position the new widgets.
    updateGeometry();
    place();
    update();
}

void AppScannerDock::resizeEvent(QResizeEvent*) { place(); }

void AppScannerDock::place()
{
    if (!m_button) {
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width();
    const int row = rowHeight();
    const int inner = w - 2 * kPad;
    // Reserved even while the button is hidden, so the switch keeps its width when a camera error
    // comes or goes.
    const int buttonRoom = kDockGap + kDockButton;
    m_button->setGeometry(rtlRect(QRect(kPad + inner - kDockButton, kPad + (row - kDockButton) / 2, kDockButton, kDockButton), w, rtl));
    if (m_cameraSegment) {
        // Example with a width of 360 and a 48 px button: inner is 336, the track's inside 336 -
        // 56 - 6 = 274, and each segment (274 - 3) / 2 = 135 after integer division. They start at
        // 15 and 153.
        const int trackWidth = inner - buttonRoom - 2 * kTrackPad;
        const int segmentWidth = std::max(0, (trackWidth - kTrackPad) / 2);
        const int segmentHeight = row - 2 * kTrackPad;
        const int top = kPad + kTrackPad;
        m_cameraSegment->setGeometry(rtlRect(QRect(kPad + kTrackPad, top, segmentWidth, segmentHeight), w, rtl));
        m_hardwareSegment->setGeometry(
            rtlRect(QRect(kPad + kTrackPad + segmentWidth + kTrackPad, top, segmentWidth, segmentHeight), w, rtl));
    }
    if (m_results) {
        const int top = boxRect().height() + kDockGap;
        // Takes whatever height is left, so the button stretches if the dock is given more than
        // heightForWidth() asks for.
        m_results->setGeometry(0, top, w, height() - top);
    }
}

void AppScannerDock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The half-pixel inset centres the 1 px border on whole pixels and keeps its outer half inside
    // the widget.
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = AppRadius::all(AppRadius::xl).path(box);
    if (onCamera()) {
        painter.fillPath(shape, withAlpha(ScannerTokens::glassFill(), ScannerTokens::glassAlphaDock));
        painter.setPen(QPen(withAlpha(Qt::white, ScannerTokens::glassBorderAlphaDock), 1));
    } else {
        painter.fillPath(shape, scheme.surface);
        painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.5), 1));
    }
    painter.drawPath(shape);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width();
    const int row = rowHeight();
    const int inner = w - 2 * kPad;
    if (m_cameraSegment) {
        // Must match the geometry in place(), which sets the segments kTrackPad inside this
        // rectangle.
        const QRectF track(kPad, kPad, inner - kDockGap - kDockButton, row);
        painter.fillPath(AppRadius::all(AppRadius::lg).path(rtlRect(track, w, rtl)),
                         onCamera() ? withAlpha(Qt::white, ScannerTokens::segmentTrackOnCamera)
                                    : scheme.surfaceContainerLowOr());
    } else {
        // | 8 | icon 15 | 8 | input name |
        // A device name may open with a Latin word ("USB …"): the line still
        // reads in the page's direction.
        const QString name = onCamera() ? cameraWord(this) : m_inputs.hardwareLabel.value_or(QString());
        const QRectF icon(kPad + 8, kPad + (row - kNameIcon) / 2, kNameIcon, kNameIcon);
        paintStrokeIcon(painter, onCamera() ? ScannerGlyphs::camera() : ScannerGlyphs::scanCode(), rtlRect(icon, w, rtl),
                        muted());
        const QFont font = textTheme(this).labelMedium().font();
        painter.setFont(font);
        painter.setPen(muted());
        // Stops 8 px short of the gap before the button. With a width of 360 and a 48 px button
        // the text runs from 43 to 284 and the button starts at 300.
        const QRectF text(icon.right() + 8, kPad, inner - 8 - kNameIcon - 8 - 8 - kDockGap - kDockButton, row);
        painter.drawText(rtlRect(text, w, rtl), QFontMetricsF(font).elidedText(name, Qt::ElideRight, text.width()),
                         paragraphOption(Qt::AlignVCenter | startAlignment(rtl), rtl));
    }
    if (m_inputs.continuous) {
        // The outer test asks whether a mode is set, the dereference which one. A missing caption
        // draws nothing, yet its line stays reserved by captionHeight().
        const QString caption = *m_inputs.continuous ? m_inputs.labels.continuousCaption.value_or(QString())
                                                     : m_inputs.labels.singleCaption.value_or(QString());
        const QFont font = textTheme(this).labelSmall().font();
        painter.setFont(font);
        painter.setPen(onCamera() ? withAlpha(Qt::white, ScannerTokens::captionOnCamera) : scheme.outline);
        // The whole band, ink included: the text option clips to it.
        const QRectF line(kPad, kPad + row + kDockGap, inner, inkLineHeight(font));
        painter.drawText(line, QFontMetricsF(font).elidedText(caption, Qt::ElideRight, line.width()),
                         paragraphOption(Qt::AlignCenter, rtl));
    }
}

} // namespace zarvo
