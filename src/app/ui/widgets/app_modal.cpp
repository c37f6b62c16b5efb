/*
 * Opens dialogs, bottom sheets and side sheets, and works out the sizes and positions they take.
 * Each opener wraps the caller's widget with framed, puts the result in a ModalPanel, fills a
 * ModalRouteRequest and pushes it on the host of the context's window. The request carries
 * callbacks that outlive the opener, so they capture options or limits by value and call the
 * ModalLayout functions, which keep no state of their own. openAdaptive only picks a shape, copies
 * its options across and hands over to one of the three openers.
 */
#include "ui/widgets/app_modal.h"

#include "core/error/state_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/kit_animation.h"

#include <QBoxLayout>
#include <QLayout>
#include <QPainter>

namespace zarvo {

// The table is indexed by the enumerator's numeric value, so it must list the names in the order
// of the enum in the header. A new enumerator needs an entry at the same position, or the lookup
// reads past the end or gives another name. The two tables below depend on order in the same way.
QString toString(ModalShape shape)
{
    static const char* names[] = {"adaptive", "dialog", "bottomSheet", "sideSheet", "alertDialog", "persistentSheet"};
    return QStringLiteral("ModalShape.") + QLatin1String(names[int(shape)]);
}

QString toString(ModalCloseStyle style)
{
    static const char* names[] = {"boxed", "glyph", "frameCircle"};
    return QStringLiteral("ModalCloseStyle.") + QLatin1String(names[int(style)]);
}

QString toString(ModalFrame frame)
{
    static const char* names[] = {"standard", "roomy", "hosted"};
    return QStringLiteral("ModalFrame.") + QLatin1String(names[int(frame)]);
}

QString toString(SideSheetSide side)
{
    return side == SideSheetSide::start ? QStringLiteral("SideSheetSide.start") : QStringLiteral("SideSheetSide.end");
}

namespace {

const QString kModalPersistentSheetError = QStringLiteral(
    "persistentSheet is not a route — compose AppModal.persistentSheet(...) in your Stack instead.");

// The surface of a modal: its fill and corner shape around the framed
// content.
class ModalPanel : public QWidget {
public:
    ModalPanel(QWidget* content, CornerRadii radii, std::optional<QColor> background)
        : m_radii(radii), m_background(std::move(background))
    {
        // Adding the content to this layout also makes it a child of the panel, so the content is
        // destroyed along with it. The margins and spacing are zero so that the content's size is
        // the panel's size, which contentSize relies on.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
        PageColorScope::install(this);
    }
    // The width a width listenable has animated to, when there is one.
    std::optional<double> animatedWidth;
    // Set by openDialog only when the options carry a ModalWidth; null for every other panel.
    KitAnimation* widthMotion = nullptr;

    // Measures how high the content wants to be at a width already decided. Wrapping text grows
    // taller as it gets narrower, so callers must settle the final width first. Without
    // height-for-width content the layout's size hint is used and the width has no effect on the
    // height.
    [[nodiscard]] QSizeF contentSize(double width) const
    {
        const QLayout* l = layout();
        const double h = l->hasHeightForWidth() ? l->heightForWidth(int(width)) : l->sizeHint().height();
        return {width, h};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint rather than stored, so a panel without a colour of its own takes the
        // theme's current background the next time it is drawn.
        const QColor fill = m_background.value_or(theme(this)->scaffoldBackground);
        painter.fillPath(m_radii.path(QRectF(rect())), fill);
    }

private:
    CornerRadii m_radii;
    std::optional<QColor> m_background;
};

// An unchecked cast: it holds because each opener that uses it in its place callback has set
// request.panel to a ModalPanel. A request with another kind of panel must not reuse those
// callbacks.
ModalPanel* panelOf(QWidget* w) { return static_cast<ModalPanel*>(w); }

// The alpha is truncated: 0.54 * 255 is 137.7, which gives 137.
QColor defaultModalBarrier() { return QColor(0, 0, 0, int(0.54 * 255)); }

} // namespace

// ---- sizes --------------------------------------------------------------------

double ModalLayout::defaultDialogMaxWidth(WindowSize tier) { return tierValue<double>(tier, 480, 560, 560, 640, 720); }

ModalShape ModalLayout::resolveShape(ModalShape shape, bool compactLayout)
{
    // An explicit shape passes through untouched, persistentSheet included, so callers still have
    // to deal with that one themselves.
    if (shape != ModalShape::adaptive) {
        return shape;
    }
    return compactLayout ? ModalShape::bottomSheet : ModalShape::sideSheet;
}

// A given width sets both bounds, so the content has no say in it and maxWidth and minWidth are
// ignored. Heights are fractions of what the keyboard leaves free: a window 1000 high with a 300
// keyboard leaves 700, so by default the dialog is between 210 and 630 high. Should heightFraction
// exceed maxHeightFraction, the minimum wins in constrainHeight.
BoxConstraints ModalLayout::dialogConstraints(const DialogOptions& o, QSizeF media, double keyboardInset,
                                              std::optional<double> width)
{
    const double w = o.maxWidth.value_or(defaultDialogMaxWidth(WindowSizes::fromWidth(media.width())));
    const double h = std::max(0.0, media.height() - keyboardInset);
    BoxConstraints c;
    c.minWidth = width ? *width : (o.minWidth ? std::min(*o.minWidth, w) : 0.0);
    c.maxWidth = width ? *width : w;
    c.minHeight = o.heightFraction.value_or(0.3) * h;
    c.maxHeight = h * o.maxHeightFraction;
    return c;
}

// The window has the last word over the limits: in a window 400 wide the room is 352, so a minimum
// width of 480 still gives 352. The inner max calls keep the size at zero when the window is
// smaller than the two insets together.
QRectF ModalLayout::placeDialog(const BoxConstraints& limits, QSizeF content, const QRectF& window)
{
    const QRectF room = window.adjusted(kDialogInset, kDialogInset, -kDialogInset, -kDialogInset);
    const double w = std::min(limits.constrainWidth(content.width()), std::max(0.0, room.width()));
    const double h = std::min(limits.constrainHeight(content.height()), std::max(0.0, room.height()));
    return {room.center().x() - w / 2, room.center().y() - h / 2, w, h};
}

// Here heightFraction is capped by maxHeightFraction, unlike in dialogConstraints: 0.95 with a
// maximum of 0.9 gives 0.9. The width has no upper bound because placeSheet cuts it to the window.
BoxConstraints ModalLayout::sheetConstraints(const SheetOptions& o, QSizeF media, double keyboardInset)
{
    const double h = std::max(0.0, media.height() - keyboardInset);
    BoxConstraints c;
    c.minWidth = media.width() >= AppBreakpoints::medium ? 0 : media.width();
    c.maxWidth = std::numeric_limits<double>::infinity();
    c.minHeight = o.heightFraction ? std::min(*o.heightFraction, o.maxHeightFraction) * h : 0.0;
    c.maxHeight = h * o.maxHeightFraction;
    return c;
}

// With a 1200 x 800 window and content that comes to 600 x 300 after the limits, the sheet lies at
// x 300, y 500, its lower edge on the window's.
QRectF ModalLayout::placeSheet(const BoxConstraints& limits, QSizeF content, const QRectF& window)
{
    const double w = std::min(limits.constrainWidth(content.width()), window.width());
    const double h = std::min(limits.constrainHeight(content.height()), window.height());
    return {window.center().x() - w / 2, window.bottom() - h, w, h};
}

// A margin, rounded corners or less than full height each make the sheet float. A floating sheet
// keeps within the system insets, while a docked one runs to the window's edges.
bool ModalLayout::sideSheetFloats(const SideSheetOptions& o)
{
    return o.margin > 0 || o.borderRadius > 0 || o.heightFraction.value_or(1) < 1;
}

bool ModalLayout::sideSheetOnLeft(SideSheetSide side, bool rtl)
{
    return (!rtl && side == SideSheetSide::start) || (rtl && side == SideSheetSide::end);
}

// The fractions are taken of the room before the margin, and the height is then cut to what lies
// inside the margin. In a 1000 x 800 window without insets, fraction 0.4 and margin 16 give a
// width of 400 and a height of 768; on the right that is x 584, y 16. At 1400 wide, 0.4 would be
// 560 and the default maxWidth cuts it to 520. maxWidth must not be negative, since std::clamp
// needs ordered bounds.
QRectF ModalLayout::placeSideSheet(const SideSheetOptions& o, bool rtl, const QRectF& window, const EdgeInsets& safe)
{
    const QRectF room = sideSheetFloats(o) ? safe.deflate(window) : window;
    const QRectF inner = EdgeInsets::all(o.margin).deflate(room);
    const double w = std::clamp(o.widthFraction * room.width(), 0.0, o.maxWidth);
    const double h = std::clamp(o.heightFraction.value_or(1) * room.height(), 0.0, std::max(0.0, inner.height()));
    const double x = sideSheetOnLeft(o.side, rtl) ? inner.left() : inner.right() - w;
    return {x, inner.center().y() - h / 2, w, h};
}

BoxConstraints ModalLayout::anchorConstraints(const QRectF& anchor, QSizeF screen, const EdgeInsets& padding)
{
    BoxConstraints c;
    c.minWidth = c.maxWidth = anchor.width();
    c.minHeight = 0;
    // The 32 is the 16 that anchorPosition keeps free at the top plus the 16 at the bottom; change
    // them together.
    c.maxHeight = std::max(0.0, screen.height() - padding.top - padding.bottom - 32);
    return c;
}

// On a screen 400 wide without padding, a card of 300 may start between 16 and 84, so an anchor at
// 120 moves to 84. For a card of 390 the upper bound would be -6; raising it to the lower bound
// keeps std::clamp valid and puts the card at 16.
QPointF ModalLayout::anchorPosition(const QRectF& anchor, QSizeF screen, const EdgeInsets& padding, QSizeF card)
{
    const double minX = padding.left + 16;
    const double maxX = std::max(minX, screen.width() - padding.right - 16 - card.width());
    const double minY = padding.top + 16;
    const double maxY = std::max(minY, screen.height() - padding.bottom - 16 - card.height());
    return {std::clamp(anchor.left(), minX, maxX), std::clamp(anchor.top(), minY, maxY)};
}

// The value is a dynamic property on the top-level window, so any widget inside gives the same
// answer. A window without the property, or a null context, counts as no keyboard.
double ModalLayout::keyboardInset(const QWidget* context)
{
    return context ? context->window()->property("zarvoKeyboardInset").toDouble() : 0.0;
}

// The width gives way once the screen no longer leaves kClearance around it: with 560, a screen of
// 600 gives 552. The minimum height beats the 0.8 share on low screens: 400 high gives 360, not
// 320.
AppPagedDialogType::Layout AppPagedDialogType::layoutModal(QSizeF screen) const
{
    double target = wideWidth && screen.width() >= kWideBreakpoint ? *wideWidth : width;
    if (screen.width() <= target + kClearance) {
        target = std::max(0.0, screen.width() - kClearance);
    }
    return {target, std::max(0.8 * screen.height(), kMinHeight)};
}

// ---- opening ------------------------------------------------------------------

void ModalFrameOptions::setTitle(const QString& english, const QString& arabic, const QString& englishHighlight,
                                 const QString& arabicHighlight)
{
    // Clearing the fixed title leaves the reader as the one source, and hasTitle still answers
    // true through it. The reader holds copies of the four strings and not this object, so the
    // options can be copied, moved or destroyed afterwards. It leaves the suffix and subtitle
    // empty.
    title.reset();
    worded = [=](const QWidget* context) {
        const bool ar = isAr(context);
        ModalTitleWords words;
        words.title = ar ? arabic : english;
        words.titleHighlight = ar ? arabicHighlight : englishHighlight;
        return words;
    };
}

namespace {

// The panel's name: the title, worded again with the header's words.
void nameRoute(ModalRouteRequest& request, const ModalFrameOptions& frame)
{
    // A fixed title is set once. With a reader, titleIn lets the name be asked for again from the
    // panel, so it can follow the language as the header does.
    request.title = frame.title.value_or(QString());
    if (frame.worded) {
        request.titleIn = [reader = frame.worded](const QWidget* panel) { return reader(panel).title; };
    }
}

} // namespace

// The returned column has no parent yet; it gets one when the caller adds it to a layout. expand
// gives the content all the height below the header, which suits side sheets, whose height comes
// from the window. Dialogs and sheets pass false because their height is measured from the
// content.
QWidget* AppModal::framed(const ModalFrameOptions& frame, QWidget* content, QWidget* headerAction, bool expand)
{
    if (!frame.hasTitle()) {
        return content;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    AppModalHeaderOptions header;
    header.title = frame.title.value_or(QString());
    header.worded = frame.worded;
    header.titleSuffix = frame.titleSuffix;
    header.titleHighlightWords = frame.titleHighlightWords;
    header.titleHighlight = frame.titleHighlight;
    header.subtitle = frame.headerSubtitle;
    header.action = headerAction;
    header.showCloseButton = frame.showCloseButton;
    header.closeStyle = ModalCloseStyle::frameCircle;
    header.divider = frame.headerDivider;
    layout->addWidget(new AppModalHeader(std::move(header), column));
    layout->addWidget(content, expand ? 1 : 0);
    return column;
}

ModalRoute* AppModal::openDialog(QWidget* context, QWidget* child, DialogOptions o)
{
    auto* panel = new ModalPanel(framed(o, child, nullptr, false), AppRadius::all(ModalLayout::kDialogRadius),
                                 o.backgroundColor);
    ModalRouteRequest request;
    request.kind = ModalRouteKind::dialog;
    request.panel = panel;
    request.dismissible = o.barrierDismissible;
    request.barrierColor = o.barrierColor.value_or(defaultModalBarrier());
    nameRoute(request, o);
    // Captures the options by value because it runs after openDialog has returned. The keyboard
    // inset and animatedWidth are read afresh on each call, which is how a relayout picks up their
    // changes.
    request.place = [o](const QRectF& host, QWidget* w) {
        auto* p = panelOf(w);
        const double kb = ModalLayout::keyboardInset(w);
        const BoxConstraints limits = ModalLayout::dialogConstraints(o, host.size(), kb, p->animatedWidth);
        const QRectF room(host.left(), host.top(), host.width(), std::max(0.0, host.height() - kb));
        // The same cut to the inset room as in placeDialog, made early so that the height is
        // measured at the width the dialog really gets. Measuring at a wider width would make
        // wrapped text come out too short.
        const double width = std::min(limits.constrainWidth(p->layout()->sizeHint().width()),
                                      std::max(0.0, room.width() - 2 * ModalLayout::kDialogInset));
        return ModalLayout::placeDialog(limits, p->contentSize(width), room);
    };
    ModalRoute* route = ModalHost::of(context)->push(std::move(request), context);
    // Done after the push because the animation needs the route. The relayout at the end of this
    // block applies the first width at once, without waiting for a change.
    if (o.width) {
        panel->animatedWidth = o.width->value();
        panel->widthMotion = new KitAnimation(panel, AppMotion::medium, AppMotion::standard());
        // The panel and the route may not end together, so the animation step checks the route
        // before asking it to lay out.
        QPointer<ModalRoute> guard(route);
        // The panel is the connection's context object, so the connection ends with the panel, or
        // with the ModalWidth if that goes first.
        QObject::connect(o.width, &ModalWidth::changed, panel, [panel, guard](double to) {
            // Starts from the width reached so far, not from the last target, so a change in
            // mid-animation doesn't jump.
            const double from = panel->animatedWidth.value_or(to);
            KitAnimation* motion = panel->widthMotion;
            motion->run(AppMotion::fromContext(panel, AppMotion::medium), AppMotion::standard(),
                        [panel, guard, motion, from, to] {
                            // Going from 480 to 640, a motion value of 0.5 gives 560; a new target
                            // set at that moment would start from 560.
                            panel->animatedWidth = from + (to - from) * motion->value();
                            if (guard) {
                                guard->relayout();
                            }
                        });
        });
        route->relayout();
    }
    return route;
}

ModalRoute* AppModal::openSheet(QWidget* context, QWidget* child, SheetOptions o)
{
    QWidget* content = framed(o, child, o.headerAction, false);
    // A titled sheet needs no handle: the header takes its place.
    const bool handle = !o.hasTitle() && o.showDragHandle.value_or(theme(context)->components.sheetDragHandle);
    // The handle goes above content that has already been through framed. An explicit
    // showDragHandle beats the theme's default, but a title beats both.
    if (handle) {
        auto* withHandle = new QWidget;
        auto* layout = new QVBoxLayout(withHandle);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QWidget(withHandle);
        bar->setObjectName(QStringLiteral("dragHandle"));
        bar->setFixedSize(32, 4);
        layout->addSpacing(22);
        layout->addWidget(bar, 0, Qt::AlignHCenter);
        layout->addSpacing(22);
        layout->addWidget(content);
        content = withHandle;
    }
    auto* panel = new ModalPanel(content, AppRadius::topShape(ModalLayout::kSheetRadius), o.backgroundColor);
    ModalRouteRequest request;
    request.kind = ModalRouteKind::bottomSheet;
    request.panel = panel;
    request.dismissible = o.isDismissible;
    request.barrierColor = o.barrierColor.value_or(defaultModalBarrier());
    nameRoute(request, o);
    request.enterDuration = std::chrono::milliseconds(250);
    request.exitDuration = std::chrono::milliseconds(200);
    // Its limits are fixed when it opens; only the keyboard inset follows.
    const QSizeF media = mediaSize(context);
    const BoxConstraints limits = ModalLayout::sheetConstraints(o, media, ModalLayout::keyboardInset(context));
    // The room ends above the keyboard, and placeSheet cuts the sheet to it. Opened in a window
    // 800 high, a sheet may take 720 by default; with a 300 keyboard the room is 500, so it gets
    // at most 500.
    request.place = [limits](const QRectF& host, QWidget* w) {
        auto* p = panelOf(w);
        const double kb = ModalLayout::keyboardInset(w);
        const QRectF room(host.left(), host.top(), host.width(), std::max(0.0, host.height() - kb));
        const double width = std::min(limits.constrainWidth(p->layout()->sizeHint().width()), room.width());
        return ModalLayout::placeSheet(limits, p->contentSize(width), room);
    };
    // Slides by the sheet's own height: 400 high, it is 400 below its resting place at t 0, 300
    // below at 0.25 and at rest at 1.
    request.motion = [](const QRectF& rest, double t) { return rest.translated(0, (1 - t) * rest.height()); };
    // Dragging is separate from isDismissible here; openAdaptive sets both from
    // barrierDismissible.
    request.drag = o.enableDrag ? ModalDragDirection::down : ModalDragDirection::none;
    return ModalHost::of(context)->push(std::move(request), context);
}

ModalRoute* AppModal::openSideSheet(QWidget* context, QWidget* child, SideSheetOptions o)
{
    auto* panel = new ModalPanel(framed(o, child, nullptr, true),
                                 o.borderRadius > 0 ? AppRadius::all(o.borderRadius) : CornerRadii{},
                                 o.backgroundColor);
    ModalRouteRequest request;
    request.kind = ModalRouteKind::sideSheet;
    request.panel = panel;
    request.dismissible = o.barrierDismissible;
    request.barrierColor = o.barrierColor.value_or(defaultModalBarrier());
    // A semantic label replaces the title as the route's name, and since nameRoute is skipped
    // there is no titleIn, so that name stays fixed.
    if (o.semanticLabel) {
        request.title = *o.semanticLabel;
    } else {
        nameRoute(request, o);
    }
    request.barrierLabel = o.semanticLabel.value_or(QString());
    request.enterDuration = std::chrono::milliseconds(300);
    request.exitDuration = std::chrono::milliseconds(200);
    request.place = [o](const QRectF& host, QWidget* w) {
        return ModalLayout::placeSideSheet(o, isRtl(w), host, AppPageScaffold::mediaPadding(w));
    };
    const bool fromLeft = ModalLayout::sideSheetOnLeft(o.side, isRtl(context));
    // The panel comes in from the edge it rests against: 400 wide at t 0.25, it is 300 off towards
    // that edge.
    request.motion = [fromLeft](const QRectF& rest, double t) {
        const double offset = (1 - t) * rest.width();
        return rest.translated(fromLeft ? -offset : offset, 0);
    };
    // Opaque from 60 % of the opening on.
    request.opacity = [](double t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(1.0, t / 0.6)); };
    return ModalHost::of(context)->push(std::move(request), context);
}

// When not expanded the result is a bottom sheet whatever desktop says. When expanded, desktop
// counts, but an adaptive desktop still looks at the window: expanded set to true in a compact
// window gives a bottom sheet.
ModalRoute* AppModal::openAdaptive(QWidget* context, QWidget* child, AdaptiveModalOptions o)
{
    const bool compactLayout = isCompactLayout(context);
    const bool expanded = o.expanded.value_or(!compactLayout);
    const ModalShape shape = ModalLayout::resolveShape(expanded ? o.desktop : ModalShape::bottomSheet, compactLayout);
    // Copies just the shared frame part of the options. Each case assigns it to its own options in
    // one go and copies the rest field by field, so an option added to AdaptiveModalOptions has no
    // effect until the cases that need it copy it too.
    ModalFrameOptions frame = o;
    switch (shape) {
    case ModalShape::bottomSheet: {
        SheetOptions s;
        static_cast<ModalFrameOptions&>(s) = frame;
        s.maxHeightFraction = o.maxHeightFraction;
        s.heightFraction = o.heightFraction;
        s.showDragHandle = o.showDragHandle;
        s.barrierColor = o.barrierColor;
        s.backgroundColor = o.backgroundColor;
        s.isDismissible = o.barrierDismissible;
        s.enableDrag = o.barrierDismissible;
        return openSheet(context, child, std::move(s));
    }
    // An alert dialog opens exactly as a dialog does.
    case ModalShape::dialog:
    case ModalShape::alertDialog: {
        DialogOptions d;
        static_cast<ModalFrameOptions&>(d) = frame;
        d.backgroundColor = o.backgroundColor;
        d.maxWidth = o.maxWidth;
        d.heightFraction = o.heightFraction;
        d.maxHeightFraction = o.maxHeightFraction;
        d.barrierDismissible = o.barrierDismissible;
        d.barrierColor = o.barrierColor;
        d.width = o.width;
        return openDialog(context, child, std::move(d));
    }
    case ModalShape::sideSheet: {
        SideSheetOptions s;
        static_cast<ModalFrameOptions&>(s) = frame;
        s.semanticLabel = o.semanticLabel;
        s.side = o.side;
        s.widthFraction = o.widthFraction;
        // Repeats the default of SideSheetOptions::maxWidth, which this assignment would otherwise
        // overwrite with nothing; keep the two equal.
        s.maxWidth = o.maxWidth.value_or(520);
        s.heightFraction = o.heightFraction;
        s.borderRadius = o.borderRadius;
        s.margin = o.margin;
        s.barrierDismissible = o.barrierDismissible;
        s.barrierColor = o.barrierColor;
        s.backgroundColor = o.backgroundColor;
        return openSideSheet(context, child, std::move(s));
    }
    // resolveShape turns adaptive into a concrete shape, so this case is not reached; it keeps the
    // switch complete.
    case ModalShape::adaptive:
        throw StateError(QStringLiteral("unreachable"));
    case ModalShape::persistentSheet:
        break;
    }
    // No panel has taken the child on this path, so it is deleted before the throw. The caller
    // must not use the pointer after catching the error.
    delete child;
    throw UnsupportedError(kModalPersistentSheetError);
}

// Closes with no value, so the typed forms that await the result give nullopt. Answers false when
// the widget is in no modal, and otherwise passes on what close returns.
bool AppModal::dismiss(const QWidget* inside)
{
    ModalRoute* route = ModalRoute::of(inside);
    return route && route->close(std::nullopt);
}

QColor AppModal::outlineBarrier(const QWidget* context) { return withAlpha(colorScheme(context).outline, 0.3); }

} // namespace zarvo
