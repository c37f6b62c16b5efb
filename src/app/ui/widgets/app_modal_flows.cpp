// Paged flows and the action sheet: the modals whose content is not one
// framed child.

#include "core/error/state_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_still_transition.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

namespace zarvo {

namespace {

// Shared by pagedTypeFor and openPagedRaw, so a persistent sheet is refused in the same words
// whichever of the two meets it first.
const QString kPersistentSheetError = QStringLiteral(
    "persistentSheet is not a route — compose AppModal.persistentSheet(...) in your Stack instead.");

// 0.54 × 255 is 137.7, which int() cuts to an alpha of 137. Paged flows use this barrier; the
// action sheet sets its own lighter one.
QColor defaultBarrier() { return QColor(0, 0, 0, int(0.54 * 255)); }

// A paged flow's surface: the page palette, filled with the scaffold
// background, its corners by type (a side sheet rounds only the corners
// that face into the window).
class PagedPanel : public QWidget {
public:
    // The layout reparents the pages to this panel, so the raw m_pages pointer stays valid for as
    // long as the panel keeps its child. The zero margins let the pages reach the panel's edges.
    PagedPanel(PagedModal* pages, PagedModalType type) : m_pages(pages), m_type(std::move(type))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages);
        PageColorScope::install(this);
    }
    [[nodiscard]] PagedModal* pages() const { return m_pages; }
    [[nodiscard]] const PagedModalType& type() const { return m_type; }

    // Worked out anew at each paint from the panel's current direction, so a side sheet's round
    // corners follow a switch between left-to-right and right-to-left.
    [[nodiscard]] CornerRadii radii() const
    {
        const double r = m_type.radius;
        switch (m_type.shape) {
        case ModalShape::bottomSheet:
            return AppRadius::topShape(r);
        case ModalShape::sideSheet:
            // Docked at the end edge: the start corners face the page.
            return isRtl(this) ? CornerRadii{0, r, r, 0} : CornerRadii{r, 0, 0, r};
        default:
            return AppRadius::all(r);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(radii().path(QRectF(rect())), theme(this)->scaffoldBackground);
    }

private:
    PagedModal* m_pages;
    PagedModalType m_type;
};

// The short bar a bottom sheet can be dragged by.
class DragHandleBar : public QWidget {
public:
    explicit DragHandleBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dragHandle"));
        setFixedHeight(24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred both ways: in a panel 400 wide the bar spans x 184 to 216, and y 10 to 14 leaves
        // 10 pixels above and below it in the fixed height of 24.
        const QRectF bar(width() / 2.0 - 16, 10, 32, 4);
        painter.fillPath(AppRadius::all(2).path(bar), withAlpha(colorScheme(this).onSurfaceVariantOr(), 0.4));
    }
};

// Height the panel wants at the width it is about to get. Wrapped text grows taller as the width
// shrinks, so the place callbacks settle the width first and pass it in. The panel must already
// have a layout, since the pointer is used unchecked; PagedPanel and actionSheetPanel both install
// one.
double contentHeight(QWidget* panel, double width)
{
    const QLayout* l = panel->layout();
    return l->hasHeightForWidth() ? l->heightForWidth(int(width)) : l->sizeHint().height();
}

} // namespace

// ---- paged flows -------------------------------------------------------------------

PagedModalType PagedModalType::bottomSheet()
{
    // The 16 is the corner radius and the true lets a drag dismiss the sheet. The empty last field
    // holds dialog sizes, which openPagedRaw reads only for the dialog shapes.
    return {ModalShape::bottomSheet, std::chrono::milliseconds(350), std::chrono::milliseconds(250), 16, true, {}};
}

PagedModalType PagedModalType::standardDialog(std::optional<AppPagedDialogType> sizes)
{
    // The sizes may be empty; openPagedRaw then falls back to a default AppPagedDialogType.
    // Dialogs cannot be dragged away, hence the false.
    return {ModalShape::dialog, std::chrono::milliseconds(300), std::chrono::milliseconds(250), 16, false, sizes};
}

PagedModalType PagedModalType::sideSheet()
{
    return {ModalShape::sideSheet, std::chrono::milliseconds(300), std::chrono::milliseconds(250), 16, true, {}};
}

PagedModalType PagedModalType::alertDialog()
{
    // Carries no sizes of its own, so openPagedRaw supplies the alert's 400 in their place.
    return {ModalShape::alertDialog, std::chrono::milliseconds(300), std::chrono::milliseconds(250), 16, false, {}};
}

// Adding the pages to the stack makes them children of this widget, in list order, and that order
// gives the indexes showPage takes. The first page added becomes the current one.
PagedModal::PagedModal(QList<QWidget*> pages, bool dragHandle, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The handle sits above the stack and not inside a page, so it stays put while pages slide
    // beneath it.
    if (dragHandle) {
        column->addWidget(new DragHandleBar(this));
    }
    // In place before the pages go in, so no page is ever its own window.
    column->addLayout(m_stack, 1);
    for (QWidget* page : pages) {
        // Only the page shown counts for the panel's size.
        page->setSizePolicy(m_stack->count() == 0 ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                            m_stack->count() == 0 ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_stack->addWidget(page);
    }
    setProperty("zarvoPagedModal", true);
}

// Lets code inside a page reach the flow that holds it. The walk starts at the given widget
// itself, and the result is null when it is null or no ancestor is a paged modal.
PagedModal* PagedModal::of(const QWidget* inside)
{
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* paged = qobject_cast<PagedModal*>(const_cast<QWidget*>(w))) {
            return paged;
        }
    }
    return nullptr;
}

int PagedModal::pageIndex() const { return m_stack->currentIndex(); }

int PagedModal::pageCount() const { return m_stack->count(); }

// Null when the flow was built with no pages.
QWidget* PagedModal::currentPage() const { return m_stack->currentWidget(); }

// Drawn over the pages from still images while the live page, already in
// place and holding the focus, stays hidden under it.
class PagedModal::Slide : public KitStillTransition {
public:
    // Only the outgoing image is handed in, because it has to be taken before the stack switches.
    // A forward move passes towardsStart as true.
    Slide(PagedModal* modal, QWidget* page, QPixmap before, bool towardsStart)
        : KitStillTransition(modal, page, std::move(before), kPageSlide, QEasingCurve::InOutCubic)
        , m_towardsStart(towardsStart)
    {
    }
    // Both offsets come from the same progress, which keeps the two images exactly one width apart
    // with no gap or overlap. Left to right, moving forward at t = 0.25 and 400 wide, the sign is
    // -1: the outgoing page is at -100 and the incoming one at 300. Right to left, the same move
    // gives 100 and -300.
    [[nodiscard]] PageSlide frame() const
    {
        const double t = value();
        // Which way "towards the start" is on screen.
        const double sign = (m_towardsStart != (layoutDirection() == Qt::RightToLeft)) ? -1 : 1;
        return {t, sign * t * width(), -sign * (1 - t) * width()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const PageSlide f = frame();
        p.drawPixmap(QPointF(f.outgoingX, 0), before());
        p.drawPixmap(QPointF(f.incomingX, 0), after());
    }

private:
    bool m_towardsStart;
};

// Empty when nothing is sliding; otherwise the same frame the overlay paints from, so a caller
// reads the offsets that are on screen.
std::optional<PagedModal::PageSlide> PagedModal::pageSlide() const
{
    if (!m_slide || !m_slide->isVisible()) {
        return std::nullopt;
    }
    return m_slide->frame();
}

void PagedModal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlay is not part of the layout, so it has to be moved by hand to keep covering the
    // page when the panel changes size during a slide.
    if (m_slide) {
        m_slide->setGeometry(m_stack->currentWidget()->geometry());
    }
}

// Switches the page, resizes the panel around it, starts the slide, moves the focus and then
// reports the change. It returns false, with no signal, when there is nothing to switch to.
bool PagedModal::showPage(int index)
{
    // With no pages the count is 0 and each index is turned away here, so currentWidget() is not
    // null in the lines below.
    if (index < 0 || index >= m_stack->count() || index == m_stack->currentIndex()) {
        return false;
    }
    // A slide still running ends where it is: the page it brought is in place.
    delete m_slide.data();
    const bool forward = index > m_stack->currentIndex();
    // A hidden flow, or a motion setting that brings the duration down to zero, switches at once
    // without an overlay.
    const bool slides = isVisible() && AppMotion::fromContext(this, kPageSlide).count() > 0;
    // Has to be grabbed before setCurrentIndex, which hides the outgoing page. A null pixmap
    // stands in when no slide will use it.
    const QPixmap before = slides ? m_stack->currentWidget()->grab() : QPixmap();
    // Trades the roles the constructor gave out. QStackedLayout takes the largest hint of its
    // pages and counts an Ignored one as zero, so leaving the old page at Preferred would hold the
    // panel at the height of the taller of the two.
    m_stack->currentWidget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_stack->widget(index)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_stack->setCurrentIndex(index);
    // Drops the size hints cached for the old page, so the route's relayout measures the new one.
    layout()->invalidate();
    // Pages differ in height: the panel follows the page it shows.
    updateGeometry();
    // The route's place callback computes the panel's rectangle, so it must run again for the new
    // height. A flow that is not inside a route skips this.
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->relayout();
    }
    if (slides) {
        // Lays the pages out now instead of at a later event, so the geometry read below is the
        // new page's final one.
        layout()->activate();
        m_slide = new Slide(this, m_stack->currentWidget(), before, forward);
        m_slide->setGeometry(m_stack->currentWidget()->geometry());
    }
    if (QWidget* page = currentPage()) {
        // The focus would otherwise remain with the page just hidden. A page with nothing
        // focusable gets no focus call.
        const QList<QWidget*> chain = ModalHost::focusChain(page);
        if (!chain.isEmpty()) {
            chain.first()->setFocus(Qt::TabFocusReason);
        }
    }
    // Sent last, when the index, size and focus are settled; the slide itself may still be
    // running.
    Q_EMIT pageChanged(index);
    return true;
}

// An adaptive shape is first resolved against the compact or wide layout of the context, then
// mapped to its preset. Throws UnsupportedError for a persistent sheet.
PagedModalType AppModal::pagedTypeFor(const QWidget* context, ModalShape shape)
{
    switch (ModalLayout::resolveShape(shape, isCompactLayout(context))) {
    case ModalShape::bottomSheet:
        return PagedModalType::bottomSheet();
    case ModalShape::dialog:
        return PagedModalType::standardDialog();
    case ModalShape::sideSheet:
        return PagedModalType::sideSheet();
    case ModalShape::alertDialog:
        return PagedModalType::alertDialog();
    // resolveShape is expected to have replaced adaptive with a concrete shape, so arriving here
    // is a logic error and not a bad argument.
    case ModalShape::adaptive:
        throw StateError(QStringLiteral("unreachable"));
    case ModalShape::persistentSheet:
        break;
    }
    throw UnsupportedError(kPersistentSheetError);
}

// Builds the pages and their panel, then describes to the host how the route is placed, moved and
// dragged for its shape. The place callbacks turn the host rectangle into the resting one; the
// motion callbacks shift that by progress t, where 1 is at rest.
ModalRoute* AppModal::openPagedRaw(QWidget* context, const ModalPagesBuilder& pages, PagedModalOptions o)
{
    // The type is asked for first, so a persistentSheet fails before any
    // page is built.
    const PagedModalType type = o.modalTypeBuilder ? o.modalTypeBuilder(context) : pagedTypeFor(context, o.shape);
    // Matters for a type from modalTypeBuilder, which can name either shape; pagedTypeFor has
    // already thrown for both.
    if (type.shape == ModalShape::persistentSheet || type.shape == ModalShape::adaptive) {
        throw UnsupportedError(kPersistentSheetError);
    }
    // Unless the caller decides, only a bottom sheet shows the handle.
    const bool handle = o.showDragHandle.value_or(type.shape == ModalShape::bottomSheet);
    auto* paged = new PagedModal(pages(context), handle);
    auto* panel = new PagedPanel(paged, type);
    ModalRouteRequest request;
    request.panel = panel;
    request.dismissible = o.barrierDismissible.value_or(true);
    request.barrierColor = defaultBarrier();
    request.enterDuration = type.enterDuration;
    request.exitDuration = type.exitDuration;
    const bool rtl = isRtl(context);
    switch (type.shape) {
    case ModalShape::bottomSheet:
        request.kind = ModalRouteKind::bottomSheet;
        // Sits on top of the keyboard and takes at most nine tenths of what is left above it. In a
        // host 800 high with a keyboard of 300, the room is 500 and the cap 450: content wanting
        // 600 gets 450, from y 50 to y 500.
        request.place = [](const QRectF& host, QWidget* w) {
            const double kb = ModalLayout::keyboardInset(w);
            const double room = std::max(0.0, host.height() - kb);
            const double h = std::min(contentHeight(w, host.width()), 0.9 * room);
            return QRectF(host.left(), host.top() + room - h, host.width(), h);
        };
        // At t = 0 the sheet is shifted down by its whole height, and at t = 1 it rests. A sheet
        // 450 high is 225 down at t = 0.5.
        request.motion = [](const QRectF& rest, double t) { return rest.translated(0, (1 - t) * rest.height()); };
        request.drag = type.dragToDismiss ? ModalDragDirection::down : ModalDragDirection::none;
        break;
    case ModalShape::sideSheet: {
        request.kind = ModalRouteKind::sideSheet;
        // Settled once on opening and captured by value, so the docking edge, the slide and the
        // drag direction agree with each other.
        const bool onLeft = ModalLayout::sideSheetOnLeft(SideSheetSide::end, rtl);
        request.place = [onLeft](const QRectF& host, QWidget*) {
            // Takes the full host height whatever its content: in a host 1000 wide, a right-hand
            // sheet covers x 480 to 1000. A host narrower than 520 is filled.
            const double w = std::min(host.width(), 520.0);
            return QRectF(onLeft ? host.left() : host.right() - w, host.top(), w, host.height());
        };
        request.motion = [onLeft](const QRectF& rest, double t) {
            const double offset = (1 - t) * rest.width();
            return rest.translated(onLeft ? -offset : offset, 0);
        };
        if (type.dragToDismiss) {
            request.drag = onLeft ? ModalDragDirection::left : ModalDragDirection::right;
        }
        break;
    }
    default: {
        request.kind = ModalRouteKind::dialog;
        // Only the two dialog shapes reach this branch, the others being handled above or refused.
        // Sizes given in the type win over both defaults.
        const AppPagedDialogType sizes =
            type.dialog.value_or(type.shape == ModalShape::alertDialog ? AppPagedDialogType{400, {}} : AppPagedDialogType{});
        // Centres the dialog in the room the keyboard leaves. With a host 800 high, a keyboard of
        // 300 and a content height of 200, the room is 500 and the top lands at 150. The height is
        // capped by the layout's maximum and by that room, whichever is smaller.
        request.place = [sizes](const QRectF& host, QWidget* w) {
            const double kb = ModalLayout::keyboardInset(w);
            const QSizeF room(host.width(), std::max(0.0, host.height() - kb));
            const AppPagedDialogType::Layout layout = sizes.layoutModal(room);
            const double h = std::min(contentHeight(w, layout.width), std::min(layout.maxHeight, room.height()));
            return QRectF(host.left() + (host.width() - layout.width) / 2, host.top() + (room.height() - h) / 2,
                          layout.width, h);
        };
        break;
    }
    }
    return ModalHost::of(context)->push(std::move(request), context);
}

// ---- action sheet -------------------------------------------------------------------

namespace {

// One row of an action sheet: the label centred, in the primary colour (the
// error colour when destructive), bold for the default and cancel actions.
class ActionSheetButton : public QAbstractButton {
public:
    ActionSheetButton(const ModalAction& action, bool cancel, QWidget* parent)
        : QAbstractButton(parent), m_destructive(action.destructive), m_bold(cancel || action.isDefault)
    {
        setText(action.label);
        setAccessibleName(action.label);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(56);
    }
    [[nodiscard]] QSize sizeHint() const override { return {240, 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter painter(this);
        // Pressed wins over hover and focus: it doubles the tint from 0.06 to 0.12.
        if (isDown() || hasFocus() || underMouse()) {
            painter.fillRect(rect(), withAlpha(scheme.onSurface, isDown() ? 0.12 : 0.06));
        }
        QFont f = textTheme(this).titleMedium().withWeight(m_bold ? 600 : 400).font();
        painter.setFont(f);
        painter.setPen(m_destructive ? scheme.error : scheme.primary);
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24));
    }
    // Makes Return and Enter activate the row too; other keys, Space among them, keep the base
    // button's handling.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    bool m_destructive;
    bool m_bold;
};

// A rounded group of rows separated by hairlines.
class ActionGroup : public QWidget {
public:
    explicit ActionGroup(QWidget* parent) : QWidget(parent)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        // The gap of 1 is where paintEvent draws the hairlines, so the two must change together.
        m_column->setSpacing(1);
    }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = AppRadius::all(14).path(QRectF(rect()));
        painter.fillPath(shape, colorScheme(this).surfaceContainerHighestOr());
        painter.setClipPath(shape);
        // Hairlines in the 1-pixel gaps between rows.
        const QColor rule = withAlpha(colorScheme(this).outlineVariant, 0.6);
        // Starts at the second row, since a rule belongs above each row but the first. With rows
        // 56 high the second starts at y 57, and its rule fills y 56 to 57.
        for (int i = 1; i < m_column->count(); ++i) {
            if (QWidget* w = m_column->itemAt(i)->widget()) {
                painter.fillRect(QRectF(0, w->y() - 1, width(), 1), rule);
            }
        }
    }

private:
    QVBoxLayout* m_column;
};

} // namespace

// Builds the sheet's content without opening it; the panel has no parent, so the caller must take
// it over, as openActionSheet does by handing it to the route.
QWidget* AppModal::actionSheetPanel(const ActionSheetOptions& o)
{
    //  ┌ 8 ───────────────────────────┐
    //  │ title · message (group)      │
    //  │ action                       │  rows 56, hairlines between
    //  │ action                       │
    //  └──────────────────────────────┘
    //    8
    //  ┌ cancel (its own group) ──────┐
    //  └──────────────────────────────┘ 8 + the bottom safe inset
    auto* panel = new QWidget;
    PageColorScope::install(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    auto* group = new ActionGroup(panel);
    if (o.title || o.message) {
        auto* head = new QWidget(group);
        auto* headColumn = new QVBoxLayout(head);
        headColumn->setContentsMargins(16, 14, 16, 14);
        headColumn->setSpacing(4);
        const auto addLine = [&](const QString& text, TextRole role, int weight) {
            auto* label = new KitLabel(text, role, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); },
                                       head);
            // A weight of 0 keeps the one the text role brings.
            if (weight) {
                label->setWeight(weight);
            }
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            headColumn->addWidget(label);
        };
        if (o.title) {
            addLine(*o.title, TextRole::labelLarge, 600);
        }
        if (o.message) {
            addLine(*o.message, TextRole::bodySmall, 0);
        }
        group->column()->addWidget(head);
    }
    for (const ModalAction& action : std::as_const(o.actions)) {
        auto* button = new ActionSheetButton(action, false, group);
        // The value is copied into the lambda because the options may be gone when the row is
        // clicked. The button is also the connection's context, so the connection ends with it.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button, value = action.value] { AppModal::close(button, value); });
        group->column()->addWidget(button);
    }
    if (group->column()->count() > 0) {
        column->addWidget(group);
    } else {
        // With no title, message or actions, the empty group is deleted at once; merely leaving it
        // out of the column would keep it as a stray child of the panel.
        delete group;
    }
    if (o.cancel) {
        auto* cancelGroup = new ActionGroup(panel);
        auto* button = new ActionSheetButton(*o.cancel, true, cancelGroup);
        // Cancel closes with its own value just like an action does, so its result comes from that
        // value.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button, value = o.cancel->value] { AppModal::close(button, value); });
        cancelGroup->column()->addWidget(button);
        column->addWidget(cancelGroup);
    }
    return panel;
}

// Places the sheet in the whole host height, with none of the nine-tenths cap that paged bottom
// sheets have.
ModalRoute* AppModal::openActionSheet(QWidget* context, ActionSheetOptions o)
{
    ModalRouteRequest request;
    QWidget* panel = actionSheetPanel(o);
    request.kind = ModalRouteKind::bottomSheet;
    request.panel = panel;
    request.dismissible = true;
    request.barrierColor = QColor(0, 0, 0, int(0.4 * 255));
    request.title = o.title.value_or(QString());
    request.enterDuration = std::chrono::milliseconds(300);
    request.exitDuration = std::chrono::milliseconds(250);
    // At most 560 wide, centred on the bottom edge: a host 1000 wide puts it at x 220 to 780. The
    // height is measured at that final width because the title and message wrap.
    request.place = [](const QRectF& host, QWidget* w) {
        const double width = std::min(host.width(), 560.0);
        const double h = std::min(contentHeight(w, width), host.height());
        return QRectF(host.center().x() - width / 2, host.bottom() - h, width, h);
    };
    request.motion = [](const QRectF& rest, double t) { return rest.translated(0, (1 - t) * rest.height()); };
    return ModalHost::of(context)->push(std::move(request), context);
}

AppPersistentSheet* AppModal::persistentSheet(AppPersistentSheetOptions options, QWidget* parent)
{
    // These three fields are set here whatever the caller passed in; the remaining options go
    // through as given.
    options.peekFraction = 0.26;
    options.peekHeight = 150;
    options.fullFraction = 0.85;
    return new AppPersistentSheet(std::move(options), parent);
}

} // namespace zarvo
