/*
 * Shows a camera picture under stacked child widgets: a painted layer, status chips, a resume
 * button, error actions and a capture flash. New inputs arrive through setInputs(), which hands
 * over to apply(); that derives what is shown from the inputs and the camera's last error, then
 * calls place() for geometry and stacking. Layer and Flash keep no state of their own and read it
 * back from the view while painting. The measuring helpers are shared by place() and the paint
 * methods, so painted text and real buttons line up.
 */
#include "ui/widgets/scanner/app_camera_scanner.h"

#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/scanner/camera_error_actions.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/scanner/scanner_layout.h"
#include "ui/widgets/scanner/scanner_painters.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/scanner/scanner_tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace zarvo {

namespace {
constexpr double kViewRadius = 24;
constexpr double kPlaySize = 72;
// This box and the reason width below enter both messageHeight() and paintMessage(), so a change
// moves the measuring and the drawing together.
constexpr double kFailureBox = 60;
constexpr double kReasonWidth = 150;
constexpr double kFlashDisc = 64;

TextStyle titleStyle(const QWidget* w)
{
    return textTheme(w).titleMedium().withWeight(600).withColor(ScannerTokens::unavailableTitle());
}
TextStyle reasonStyle(const QWidget* w)
{
    TextStyle style = textTheme(w).labelSmall().withColor(ScannerTokens::unavailableReason());
    style.height = 1.55;
    return style;
}

// Height of `text` wrapped at `width` in `style`, with its line height.
double wrappedHeight(const QString& text, const TextStyle& style, double width)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text);
    // Rounding turns the measured bounds into whole lines, and each line then takes the larger of
    // the two spacings. Bounds of 48 with a spacing of 16 are 3 lines; at a style height of 20
    // they need 60. Empty text still counts as one line.
    const int lines = std::max(1, int(std::lround(bounds.height() / metrics.lineSpacing())));
    return lines * std::max(metrics.lineSpacing(), style.lineHeight());
}

void drawWrapped(QPainter& painter, const QString& text, const TextStyle& style, const QRectF& box)
{
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QFontMetricsF metrics(painter.font());
    // The same larger-of-two rule as in wrappedHeight(); if they differed, the text would outgrow
    // or underfill the height reserved for it.
    const double lineHeight = std::max(metrics.lineSpacing(), style.lineHeight());
    // Line by line, to keep the style's line height.
    QTextLayout layout(text, painter.font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // The extra height is split above and below the line: a 20 line height over a 16 spacing
        // starts the text 2 lower.
        line.setPosition(QPointF(0, y + (lineHeight - metrics.lineSpacing()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    layout.draw(&painter, box.topLeft());
}
} // namespace

// The painted layers between the camera picture and the controls.
class AppCameraScanner::Layer : public QWidget {
public:
    explicit Layer(AppCameraScanner* view) : QWidget(view), m_view(view)
    {
        // The layer covers the whole view, so mouse events have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::optional<CameraFailure> failure = m_view->failure();
        // A pause takes precedence over a failure. Otherwise the ground comes first, hatch and
        // message or vignette, and the frame is drawn over it. With a failure the frame appears
        // when frameShown() finds that the message fits.
        if (failure && !m_view->m_inputs.paused) {
            m_view->paintUnavailable(painter, QRectF(rect()));
        }
        if (!failure && !m_view->m_inputs.paused) {
            paintVignette(painter, QRectF(rect()), m_view->scanWindow());
        }
        if (m_view->m_inputs.paused) {
            m_view->paintPaused(painter);
        } else if (m_view->frameShown()) {
            m_view->paintFrame(painter);
        }
    }

private:
    AppCameraScanner* m_view;
};

// The capture flash: a success tint and a growing check disc.
class AppCameraScanner::Flash : public QWidget {
public:
    explicit Flash(AppCameraScanner* view) : QWidget(view), m_view(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double v = easeOutBack(m_view->m_capture.value());
        const double s = 0.6 * v;
        const AppColors palette = colors(this);
        // The tint fades as the disc grows: at v = 0 its alpha is 0.3, and at v = 1 it is (1 -
        // 0.6) × 0.3 = 0.12.
        painter.fillRect(rect(), withAlpha(palette.success, std::clamp((1 - s) * 0.3, 0.0, 1.0)));
        const double a = m_view->m_inputs.windowY * 2 - 1;
        // The centre moves so that the unscaled disc stays within the view for windowY from 0 to
        // 1. At windowY 0.5 and height 400, a is 0 and the centre is 0.5 × 336 + 32 = 200; at
        // windowY 0 it is 32.
        const QPointF centre(width() / 2.0, (a + 1) / 2 * (height() - kFlashDisc) + kFlashDisc / 2);
        painter.translate(centre);
        // The scale runs from 0.4 at v = 0 to 1.0 at v = 1. captureDiscScale() repeats this
        // formula, so change both together.
        painter.scale(s + 0.4, s + 0.4);
        const QRectF disc(-kFlashDisc / 2, -kFlashDisc / 2, kFlashDisc, kFlashDisc);
        if (v > 0.01) {
            QPainterPath shadow;
            shadow.addEllipse(disc);
            paintBlurredPath(painter, shadow, palette.success, 40 * v / 2);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.success);
        painter.drawEllipse(disc);
        paintStrokeIcon(painter, ScannerGlyphs::check(), QRectF(-16, -16, 32, 32), palette.onSuccess, 2);
    }

private:
    AppCameraScanner* m_view;
};

AppCameraScanner::AppCameraScanner(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    // A view without a camera is allowed: the preview then gets a null controller.
    CameraScanController* controller = m_inputs.camera ? &m_inputs.camera->controller() : nullptr;
    m_preview = new CameraPreview(controller, this);
    if (controller) {
        controller->setFollowsApplicationLifecycle(true);
    }
    // The callback holds a QPointer of its own, which becomes null when the adapter is deleted, so
    // a late capture is dropped.
    QPointer<CameraScannerAdapter> camera = m_inputs.camera;
    m_preview->setOnDetect([camera](const BarcodeCapture& capture) {
        if (camera) {
            camera->handleCapture(capture);
        }
    });
    // The callback is looked up in m_inputs at the time of the error, so one replaced through
    // setInputs() takes effect without connecting again. The resume tap below works the same way.
    m_preview->setOnDetectError([this](const CameraFailure& failure) {
        if (m_inputs.onDetectError) {
            m_inputs.onDetectError(failure);
        }
    });
    m_layer = new Layer(this);
    // The live chip's words at 70 % white; its dot is the primary accent.
    m_chip = AppStatusChip::glass({.label = QString(), .live = true, .labelColor = withAlpha(Qt::white, 0.7)}, this);
    m_pausedChip = AppStatusChip::glass({.label = QString(), .live = false}, this);
    for (AppStatusChip* chip : {m_chip, m_pausedChip}) {
        // One line over the picture, ended with an ellipsis when the view is narrow.
        chip->labelWidget()->setWordWrap(false);
        chip->labelWidget()->setElided(true);
    }
    m_resume = new KitPaintedTarget(
        QString(),
        [this](QPainter& painter, const KitPaintedTarget& b) {
            const ColorScheme scheme = colorScheme(this);
            // The inset is half the 1.5 pen, which keeps the ring's outer edge inside the 72 × 72
            // button.
            const QRectF circle = QRectF(b.rect()).adjusted(0.75, 0.75, -0.75, -0.75);
            QPainterPath disc;
            disc.addEllipse(circle);
            painter.setBrush(withAlpha(scheme.primary, 0.18));
            painter.setPen(QPen(withAlpha(scheme.primary, 0.55), 1.5));
            painter.drawPath(disc);
            // A press deepens the disc over 200 ms.
            b.paintInkOver(painter, disc, scheme.primary);
            paintStrokeIcon(painter, ScannerGlyphs::play(),
                            QRectF(circle.center() - QPointF(17, 17), QSizeF(34, 34)), withAlpha(scheme.primary, 0.9), 1.8);
            b.paintFocusRingOver(painter, disc);
        },
        QSize(int(kPlaySize), int(kPlaySize)), this);
    m_resume->setOnTap([this] {
        if (m_inputs.onResume) {
            m_inputs.onResume();
        }
    });
    m_flash = new Flash(this);
    m_focus.repaintOn(m_layer);
    m_capture.repaintOn(m_flash);
    // The first apply() comes after the children are made, because it uses the chips, the resume
    // button and the flash without null checks.
    apply();
    watchScopes(this, [this](int) { apply(); });
}

AppCameraScanner::~AppCameraScanner() = default;

void AppCameraScanner::setInputs(Inputs inputs)
{
    // Read before m_inputs is replaced, so the start of a capture can be told from an update
    // during one.
    const bool wasCapturing = m_inputs.capturing;
    for (QWidget* old : {m_inputs.dock, m_inputs.topOverlay, m_inputs.bottomOverlay}) {
        // The view owns the widgets it was given. An old one is kept if it appears in any of the
        // three new slots, so a widget may move from the dock to an overlay. deleteLater() lets a
        // replacement be made from within the old widget's own event handler.
        if (old && old != inputs.dock && old != inputs.topOverlay && old != inputs.bottomOverlay) {
            old->deleteLater();
        }
    }
    m_inputs = std::move(inputs);
    // The flash rewinds and starts on the change from not capturing to capturing; further updates
    // during the same capture let it run on.
    if (!wasCapturing && m_inputs.capturing) {
        m_capture.stop(0.0);
        m_capture.start(true);
    }
    apply();
}

std::optional<CameraFailure> AppCameraScanner::failure() const
{
    // Without a camera there is no failure, so the view paints as if the camera worked.
    return m_inputs.camera ? m_inputs.camera->lastError() : std::nullopt;
}

QRectF AppCameraScanner::scanWindow() const { return ScannerLayout::windowIn(QSizeF(size()), m_inputs.windowY); }

double AppCameraScanner::messageHeight(double width) const
{
    // Adds up the column that paintMessage() draws: box, 16, title, 4, reason. A 24-high title and
    // a 34-high reason give 60 + 16 + 24 + 4 + 34 = 138. The reason is measured at its fixed 150
    // width whatever `width` is.
    return kFailureBox + 16 + wrappedHeight(m_inputs.labels.cameraUnavailable, titleStyle(this), width) + 4
        + wrappedHeight(m_inputs.labels.cameraUnavailableReason, reasonStyle(this), kReasonWidth);
}

bool AppCameraScanner::failureMessageFits() const
{
    const QRectF window = scanWindow();
    // The message keeps 8 clear on each side of the window, and the floor at 0 covers a view
    // narrower than that.
    return ScannerLayout::failureMessageFits(QSizeF(size()), m_inputs.windowY, m_inputs.showErrorActions,
                                             messageHeight(std::max(0.0, window.width() - 16)));
}

bool AppCameraScanner::frameShown() const { return !failure() || failureMessageFits(); }

double AppCameraScanner::captureDiscScale() const { return 0.6 * easeOutBack(m_capture.value()) + 0.4; }

// Brings the children in line with m_inputs and the camera's last error. It runs again on new
// inputs, on an error change and from the scope watch, so each step must bear repeating. The old
// error connection is dropped before a new one is made; otherwise connections would pile up and
// one error would run this many times.
void AppCameraScanner::apply()
{
    // The camera's failure decides several layers: watch it.
    disconnect(m_errorWatch);
    if (m_inputs.camera) {
        m_errorWatch = connect(m_inputs.camera.data(), &CameraScannerAdapter::lastErrorChanged, this, [this] { apply(); });
    }
    if (!m_inputs.fullBleed) {
        // Rounded corners clip the picture and every layer.
        m_layer->update();
    }
    for (QWidget* given : {m_inputs.dock, m_inputs.topOverlay, m_inputs.bottomOverlay}) {
        // setParent() hides a widget, hence the show(). The parent check keeps a widget that
        // already belongs here from being hidden and shown at each call, and leaves one that its
        // owner has hidden as it is.
        if (given && given->parentWidget() != this) {
            given->setParent(this);
            given->show();
        }
    }
    const std::optional<CameraFailure> fail = failure();
    const bool live = m_inputs.live && !fail;
    // The focus animation runs while the camera is live, without failure and not paused; in the
    // other cases it goes back to 0 so that it starts afresh.
    if (live && !m_inputs.paused) {
        m_focus.start();
    } else {
        m_focus.stop(0.0);
    }
    m_resume->setLabel(m_inputs.labels.resume);
    m_resume->setVisible(m_inputs.paused);
    m_chip->setLabel(live ? m_inputs.labels.pointHint : m_inputs.labels.cameraOff);
    m_chip->setLive(live);
    m_pausedChip->setLabel(m_inputs.labels.pause);
    m_pausedChip->setVisible(m_inputs.paused);
    // The preview stays alive, with its size and state, under the paused overlay.
    m_preview->setVisible(!m_inputs.paused);

    const bool showActions = fail && m_inputs.showErrorActions && !m_inputs.paused;
    if (showActions) {
        CameraErrorActions::Inputs actions{m_inputs.labels,  *fail,       m_inputs.camera, m_inputs.canUseScanner,
                                           m_inputs.onUseScanner, Qt::AlignHCenter, false, m_inputs.onOpenSettings};
        // The actions are made when first needed and afterwards hidden rather than deleted, so a
        // later failure reuses them with fresh inputs.
        if (!m_errorActions) {
            m_errorActions = new CameraErrorActions(std::move(actions), this);
        } else {
            m_errorActions->setInputs(std::move(actions));
        }
        m_errorActions->show();
    } else if (m_errorActions) {
        m_errorActions->hide();
    }
    m_flash->setVisible(m_inputs.capturing);
    if (m_inputs.capturing) {
        // The flash grows for 500 ms and then holds.
        if (!m_capture.isRunning() && m_capture.value() < 1.0) {
            m_capture.start();
        }
    } else {
        m_capture.stop(0.0);
    }
    // Placing comes after the visibility changes, because place() lays out the error actions when
    // they are not hidden.
    place();
    update();
    m_layer->update();
}

void AppCameraScanner::resizeEvent(QResizeEvent*) { place(); }

void AppCameraScanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
    }
}

// Gives the block that place() uses for the resume button and paintPaused() for the two lines
// under it. Since (a + 1) / 2 equals windowY × 0.85, windowY 0.5 puts 42.5 % of the free height
// above it. With a 20 title and a 16 hint the column is 128 high; in a 528-high view the top is
// 0.425 × 400 = 170.
QRectF AppCameraScanner::pausedColumn() const
{
    // play 72 | 16 | title | 4 | hint, centred at vertical alignment windowY × 1.7 − 1.
    const QFontMetricsF title(textTheme(this).bodyMedium().font());
    const QFontMetricsF hint(textTheme(this).labelMedium().font());
    const double height = kPlaySize + 16 + title.height() + 4 + hint.height();
    const double a = m_inputs.windowY * 1.7 - 1;
    const double top = (a + 1) / 2 * (this->height() - height);
    return {0, top, double(width()), height};
}

void AppCameraScanner::place()
{
    const QRect all = rect();
    m_preview->setGeometry(all);
    m_layer->setGeometry(all);
    m_flash->setGeometry(all);
    if (!m_inputs.fullBleed && !all.isEmpty()) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(all), kViewRadius, kViewRadius);
        // The mask clips the child widgets as well and keeps mouse events out of the cut corners.
        // It is rebuilt at each call because it follows the current size.
        setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
    const QRectF window = scanWindow();
    const std::optional<CameraFailure> fail = failure();
    // During a failure the chip is shown under the same condition as the frame: the message has to
    // fit.
    const bool chipAllowed = m_inputs.showStatus && !m_inputs.paused && (!fail || failureMessageFits());

    const QRectF column = pausedColumn();
    m_resume->setGeometry(int((width() - kPlaySize) / 2), int(column.top()), int(kPlaySize), int(kPlaySize));
    // The local `window` hides the member function of that name, hence the qualified call. The
    // width tested is that of the top-level window, not of this view.
    const int pausedBottom = QWidget::window()->width() >= 640 ? 32 : 48;
    const int chipRoom = std::max(0, width() - 32);
    auto chipSize = [chipRoom](const AppStatusChip* chip) {
        const QSize hint = chip->sizeHint();
        // A long label is held to 16 from either side: a 400-wide hint in a 300-wide view becomes
        // 268, and the label ends in an ellipsis.
        return QSize(std::min(hint.width(), chipRoom), hint.height());
    };
    const QSize pausedChip = chipSize(m_pausedChip);
    m_pausedChip->setGeometry((width() - pausedChip.width()) / 2, height() - pausedBottom - pausedChip.height(),
                              pausedChip.width(), pausedChip.height());

    const QSize chip = chipSize(m_chip);
    // The lowest edge still free, moved up as widgets are stacked. With height 600, an 80-high
    // dock leaves 520, a 32-high chip with its gap of 8 leaves 480, and a 50-high bottom overlay
    // then starts at 430.
    int bottom = height();
    if (m_inputs.dock) {
        // A dock whose height depends on its width is asked for its height at the full view width;
        // its plain size hint could belong to another width.
        const int h = m_inputs.dock->hasHeightForWidth() ? m_inputs.dock->heightForWidth(width())
                                                          : m_inputs.dock->sizeHint().height();
        bottom -= h;
        m_inputs.dock->setGeometry(0, bottom, width(), h);
        m_inputs.dock->raise();
        if (chipAllowed) {
            bottom -= 8 + chip.height();
            m_chip->setGeometry((width() - chip.width()) / 2, bottom, chip.width(), chip.height());
        }
    } else if (chipAllowed) {
        m_chip->setGeometry((width() - chip.width()) / 2, height() - 8 - chip.height(), chip.width(), chip.height());
    }
    m_chip->setVisible(chipAllowed);
    if (m_inputs.bottomOverlay) {
        const QSize hint = m_inputs.bottomOverlay->sizeHint();
        bottom -= hint.height();
        m_inputs.bottomOverlay->setGeometry(0, bottom, width(), hint.height());
        m_inputs.bottomOverlay->raise();
    }
    if (m_inputs.topOverlay) {
        const QSize hint = m_inputs.topOverlay->sizeHint();
        m_inputs.topOverlay->setGeometry((width() - hint.width()) / 2, 12, hint.width(), hint.height());
        m_inputs.topOverlay->raise();
    }

    // isHidden() rather than isVisible(): the latter is false until the parent is on screen, and a
    // layout made before then would pass over the actions.
    if (m_errorActions && !m_errorActions->isHidden()) {
        // The test and both positions have to match paintUnavailable(), which paints the message
        // these buttons belong to.
        if (height() - window.bottom() >= ScannerTokens::roomForErrorActions) {
            const int w = width() - 40;
            m_errorActions->setGeometry(20, int(window.bottom() + 16), w, m_errorActions->heightForWidth(w));
        } else {
            // Centred under the message, in one padded column.
            const int w = width() - 40;
            const double message = messageHeight(w);
            const int actions = m_errorActions->heightForWidth(w);
            // Message, gap and actions are centred as one block. In a 400-high view a 140 message
            // and 60 of actions take 216, so the block starts at 92 and the buttons at 92 + 140 +
            // 16 = 248.
            const double top = (height() - (message + 16 + actions)) / 2;
            m_errorActions->setGeometry(20, int(top + message + 16), w, actions);
        }
        m_errorActions->raise();
    }
    // The last raises settle the top of the stack: the paused controls above the dock and
    // overlays, and the flash above them. The flash lets mouse events through, so it does not
    // block what it covers.
    m_resume->raise();
    m_pausedChip->raise();
    m_flash->raise();
}

void AppCameraScanner::paintMessage(QPainter& painter, const QRectF& area, double maxWidth)
{
    // A 60 × 60 box with the camera-off glyph | 16 | title | 4 | reason (150 wide).
    const double width = std::min(area.width(), maxWidth);
    const double natural = messageHeight(width);
    // The message shrinks to fit but is not enlarged: 200 high in a 150-high area scales by 0.75.
    const double scale = natural > area.height() && natural > 0 ? area.height() / natural : 1.0;
    painter.save();
    // These steps scale about the area's centre and put the origin at the message's top-left
    // corner, so the drawing below uses unscaled coordinates.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-width / 2, -natural / 2);
    const QRectF box((width - kFailureBox) / 2, 0, kFailureBox, kFailureBox);
    const QPainterPath shape = AppRadius::all(AppRadius::lg).path(box.adjusted(0.75, 0.75, -0.75, -0.75));
    painter.fillPath(shape, ScannerTokens::failureBoxFill());
    painter.setPen(QPen(withAlpha(ScannerTokens::failureAccent(), 0.45), 1.5));
    painter.drawPath(shape);
    paintStrokeIcon(painter, ScannerGlyphs::cameraOff(), QRectF(box.center() - QPointF(14, 14), QSizeF(28, 28)),
                    ScannerTokens::failureAccent());
    const TextStyle title = titleStyle(this);
    const double titleHeight = wrappedHeight(m_inputs.labels.cameraUnavailable, title, width);
    // The offsets follow the sum in messageHeight(); changing a gap here means changing it there.
    drawWrapped(painter, m_inputs.labels.cameraUnavailable, title, QRectF(0, kFailureBox + 16, width, titleHeight));
    const TextStyle reason = reasonStyle(this);
    drawWrapped(painter, m_inputs.labels.cameraUnavailableReason, reason,
                QRectF((width - kReasonWidth) / 2, kFailureBox + 16 + titleHeight + 4, kReasonWidth,
                       wrappedHeight(m_inputs.labels.cameraUnavailableReason, reason, kReasonWidth)));
    painter.restore();
}

void AppCameraScanner::paintUnavailable(QPainter& painter, const QRectF& area)
{
    paintHatch(painter, area);
    const QRectF window = scanWindow();
    // Without actions the message may use the whole view less a margin of 8. With actions it sits
    // in the scan window when the buttons have room beneath, and otherwise forms one centred
    // column with them.
    if (!m_inputs.showErrorActions) {
        const double w = std::max(0.0, area.width() - 16);
        paintMessage(painter, area.adjusted(8, 8, -8, -8), w);
        return;
    }
    if (area.height() - window.bottom() >= ScannerTokens::roomForErrorActions) {
        paintMessage(painter, QRectF(area.left(), window.top(), area.width(), window.height()), area.width());
        return;
    }
    const double w = area.width() - 40;
    const double message = messageHeight(w);
    // Actions that have not been made yet count as 0 high. The sum and the 40 taken from the width
    // repeat place(), which puts the buttons 16 below this message.
    const double actions = m_errorActions ? m_errorActions->heightForWidth(int(w)) : 0;
    const double top = (area.height() - (message + 16 + actions)) / 2;
    paintMessage(painter, QRectF(20, top, w, message), w);
}

void AppCameraScanner::paintFrame(QPainter& painter)
{
    const bool active = m_inputs.live && !failure();
    const ColorScheme scheme = colorScheme(this);
    const QRectF frame = scanWindow().adjusted(-2, -2, 2, 2);
    if (active) {
        // The focus ring shrinks onto the frame while it fades.
        const double t = easeInOut(m_focus.value());
        // The opacity climbs towards 0.9 while t is below 0.35, then follows (1 - t) × 0.9 down to
        // 0. At t = 0.5 it is 0.45 and the scale is 1.14; at t = 1 the ring lies on the frame,
        // fully faded.
        const double opacity = std::clamp(t < 0.35 ? t / 0.35 * 0.9 : (1 - t) * 0.9, 0.0, 1.0);
        const double scale = 1.28 - 0.28 * t;
        painter.save();
        painter.translate(frame.center());
        painter.scale(scale, scale);
        painter.translate(-frame.center());
        painter.setOpacity(opacity);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(scheme.primary, 0.7), 1.5));
        painter.drawPath(AppRadius::all(kViewRadius).path(frame));
        // Restoring before the brackets keeps the ring's scale and opacity off them.
        painter.restore();
        paintBrackets(painter, frame, scheme.primary, withAlpha(scheme.primary, 0.85));
        paintCrosshair(painter, QRectF(frame.center() - QPointF(13, 13), QSizeF(26, 26)), withAlpha(scheme.primary, 0.85));
    } else {
        paintBrackets(painter, frame, withAlpha(Qt::white, ScannerTokens::idleBrackets));
    }
}

void AppCameraScanner::paintPaused(QPainter& painter)
{
    const QRectF area(rect());
    // The gradient spreads from the middle of the top edge. In a 400 × 600 view its radius is 1.3
    // × 400 = 520, and points farther away keep the last colour.
    QRadialGradient ground(QPointF(area.center().x(), area.top()), 1.3 * std::min(area.width(), area.height()));
    ground.setColorAt(0, ScannerTokens::pausedTop());
    ground.setColorAt(0.55, ScannerTokens::pausedMiddle());
    ground.setColorAt(1, ScannerTokens::pausedBottom());
    painter.fillRect(area, ground);
    if (!m_inputs.fullBleed) {
        paintBrackets(painter, area.adjusted(16, 16, -16, -16), withAlpha(Qt::white, ScannerTokens::idleBrackets));
    }
    const QRectF column = pausedColumn();
    const TextStyle title = textTheme(this).bodyMedium();
    const TextStyle hint = textTheme(this).labelMedium();
    const QFontMetricsF titleMetrics(title.font());
    const QFontMetricsF hintMetrics(hint.font());
    painter.setFont(title.font());
    painter.setPen(Qt::white);
    // The line starts 16 below the resume button. The fonts must be the ones pausedColumn()
    // measured, or the text drifts away from the button.
    const QRectF titleLine(16, column.top() + kPlaySize + 16, area.width() - 32, titleMetrics.height());
    // Sentences read in the page's direction, whatever letter opens them.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const InkOverflow titleInk = inkOverflow(title.font());
    // The drawing rectangle grows by the font's overflow above and below, while the text is elided
    // to titleLine and the hint line is placed from it, so the spacing does not change.
    painter.drawText(titleLine.adjusted(0, -titleInk.above, 0, titleInk.below), titleMetrics.elidedText(m_inputs.labels.cameraPaused, Qt::ElideRight, titleLine.width()),
                     paragraphOption(Qt::AlignCenter, rtl));
    painter.setFont(hint.font());
    painter.setPen(withAlpha(Qt::white, 0.7));
    const QRectF hintLine(16, titleLine.bottom() + 4, area.width() - 32, hintMetrics.height());
    const InkOverflow hintInk = inkOverflow(hint.font());
    painter.drawText(hintLine.adjusted(0, -hintInk.above, 0, hintInk.below), hintMetrics.elidedText(m_inputs.labels.cameraPausedHint, Qt::ElideRight, hintLine.width()),
                     paragraphOption(Qt::AlignCenter, rtl));
}

// Paints the current picture and the painted layers into the given painter, leaving out the chips,
// buttons and flash. The choice and order of layers repeat Layer::paintEvent(), so the two must
// change together.
void AppCameraScanner::paintLayers(QPainter& painter)
{
    const QImage picture = m_preview->currentImage();
    if (!picture.isNull() && !m_inputs.paused) {
        // The picture covers the view and keeps its proportions: 640 × 480 in a 300 × 300 view
        // becomes 400 × 300, drawn from x = -50 so that both sides overhang equally.
        const QSizeF target = QSizeF(picture.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                                 target.height()),
                          picture);
    }
    const std::optional<CameraFailure> fail = failure();
    if (fail && !m_inputs.paused) {
        paintUnavailable(painter, QRectF(rect()));
    } else if (!m_inputs.paused) {
        paintVignette(painter, QRectF(rect()), scanWindow());
    }
    if (m_inputs.paused) {
        paintPaused(painter);
    } else if (frameShown()) {
        paintFrame(painter);
    }
}

} // namespace zarvo
