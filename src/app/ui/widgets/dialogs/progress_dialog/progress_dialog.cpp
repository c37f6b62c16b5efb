/*
 * Shows progress as modal routes pushed onto the host of the given widget: a bare spinner from
 * showLoading(), or a card with a glyph and a message from show(). For the card, ProgressModalPage
 * builds the content, FloatingCard paints the surface behind it, and FloatingBottomSheetType
 * supplies size limits and position to the request's place callback. Both functions return the
 * route at once and do not wait for it to close.
 */
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// The card's surface: radius 28, the surface colour.
class FloatingCard final : public QWidget {
public:
    explicit FloatingCard(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        // The top margin equals the corner radius, so the content starts below the rounded
        // corners.
        layout->setContentsMargins(0, 28, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 28, 28);
        painter.fillPath(shape, colorScheme(this).surface);
    }
};

// A glyph in the primary colour, or the error colour for a failure.
class ToneGlyph final : public QWidget {
public:
    ToneGlyph(StrokeIcon icon, bool isError, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)), m_error(isError)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        paintStrokeIcon(painter, QRectF(rect()), m_icon, m_error ? scheme.error : scheme.primary);
    }

private:
    StrokeIcon m_icon;
    bool m_error;
};

} // namespace

// Gives the smallest width, the largest width and the largest height, in that order. The small
// form has equal widths, which fixes the width exactly. The other form never goes below 700: a
// width of 800 in an area of 1000 by 600 gives 800 to 1000 wide and at most 480 high.
FloatingBottomSheetType::Constraints FloatingBottomSheetType::constraints(QSizeF available) const
{
    if (isSmall) {
        return {width, width, available.height() * 0.8};
    }
    return {std::max(700.0, width), std::max(700.0, available.width()), available.height() * 0.8};
}

// Centres the modal in an area that starts at (0, 0): 400 by 200 in 1000 by 600 goes to (300,
// 200). A caller whose area starts elsewhere must shift the result.
QRectF FloatingBottomSheetType::place(QSizeF available, QSizeF modal) const
{
    return {(available.width() - modal.width()) / 2, (available.height() - modal.height()) / 2, modal.width(),
            modal.height()};
}

// The context and the callback are unnamed and unused, which is why show() can pass a null
// callback.
QWidget* ProgressModalPage::build(QWidget*, const QString& message, const StrokeIcon& icon, bool isError,
                                  std::function<void()>)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 0, 20, 60);
    column->setSpacing(10);
    // Paired with the stretch below the text, this centres glyph and message between the margins.
    column->addStretch(1);
    // Matches the colour choice of ToneGlyph. It captures isError by value because the label keeps
    // the function after build() has returned.
    const auto tint = [isError](const QWidget* w) { return isError ? colorScheme(w).error : colorScheme(w).primary; };
    column->addWidget(new ToneGlyph(icon, isError, page), 0, Qt::AlignHCenter);
    auto* text = new KitLabel(message, TextRole::bodySmall, tint, page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    text->setObjectName(QStringLiteral("progressMessage"));
    return page;
}

ModalRoute* ProgressDialog::showLoading(QWidget* context)
{
    // The spinner has no parent yet, so its colour is taken from the context.
    auto* spinner = new AppSpinner({70, colorScheme(context).primary, 4});
    ModalRouteRequest request;
    request.kind = ModalRouteKind::dialog;
    request.panel = spinner;
    // The user cannot dismiss the spinner, so the returned route is the caller's handle on it.
    request.dismissible = false;
    request.barrierColor = withAlpha(colorScheme(context).outline, 0.3);
    request.titleIn = [](const QWidget* panel) {
        return isAr(panel) ? QStringLiteral("جارٍ التحميل") : QStringLiteral("Loading");
    };
    request.place = [](const QRectF& host, QWidget*) {
        // The 35 is half of the 70-unit spinner, so both must change together. A host centred at
        // (400, 300) puts its corner at (365, 265).
        return QRectF(host.center().x() - 35, host.center().y() - 35, 70, 70);
    };
    return ModalHost::of(context)->push(std::move(request), context);
}

ModalRoute* ProgressDialog::show(QWidget* context, const QString& message, const StrokeIcon& icon, bool isError)
{
    auto* card = new FloatingCard(ProgressModalPage::build(context, message, icon, isError, nullptr));
    // Two thirds of the device width, so 900 gives 600. It is measured once, when the card opens,
    // and the place callback keeps its own copy.
    const FloatingBottomSheetType type{deviceSizeWidth(context) / 1.5, true};
    ModalRouteRequest request;
    request.kind = ModalRouteKind::dialog;
    request.panel = card;
    request.barrierColor = withAlpha(Qt::black, 0.3);
    request.title = message;
    request.enterDuration = std::chrono::milliseconds(350);
    request.exitDuration = std::chrono::milliseconds(300);
    request.place = [type](const QRectF& host, QWidget* panel) {
        const auto limits = type.constraints(host.size());
        // Both limits equal type.width here, so the result is that width whatever the host's.
        const double width = std::clamp(host.width(), limits.minWidth, limits.maxWidth);
        // heightForWidth() is not positive for a panel whose height does not depend on its width;
        // the size hint then serves instead. Either way the height is capped: 500 wanted in a host
        // 600 high becomes 480.
        const double height = std::min(double(panel->heightForWidth(int(width)) > 0
                                                  ? panel->heightForWidth(int(width))
                                                  : panel->sizeHint().height()),
                                       limits.maxHeight);
        // place() works from a zero origin, so the result is moved to where the host's rectangle
        // begins.
        return type.place(host.size(), {width, height}).translated(host.topLeft());
    };
    return ModalHost::of(context)->push(std::move(request), context);
}

} // namespace zarvo
