// Gallery pages of the page scaffold, modals, the in-app keyboard, filter
// forms and the paged list: each widget enabled, disabled, focused, in
// error, loading, empty, with long text and Arabic (the renderer adds the
// Arabic, dark and compact variants).

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/failure.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/page_color_scope.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/dynamic_form/filter_fields.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QListWidget>
#include <QStyle>

namespace zarvo::gallery {

namespace {

// Returns the widget it was given, so a call can sit inside the braces of kitRow or kitPage. A
// fixed height sets minimum and maximum alike, and SampleRow::heightOf clamps to both, so the
// number given here wins over the size hints.
QWidget* fixedHeight(QWidget* w, int height)
{
    w->setFixedHeight(height);
    return w;
}

// Stacks the cards in one column and returns it without a parent, so whoever takes the page also
// takes ownership of it. The cards become children of the host through its layout.
QWidget* kitPage(std::initializer_list<QWidget*> cards)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setSpacing(int(AppSpacing::lg));
    for (QWidget* card : cards) {
        column->addWidget(card);
    }
    // Takes up the height the cards do not need. Without it the layout would share a tall window's
    // spare height among the cards and pull them apart.
    column->addStretch(1);
    return host;
}

// Samples side by side, equally wide, or one above the other when the
// window is too narrow for them all. The row places them itself: a layout on
// the row would answer its height for a width in its place, and a row of
// samples with no height for width of their own (fixed areas, one-line
// headers) would then get no height at all.
class SampleRow : public QWidget {
public:
    // Setting the parent hands ownership to the row, since there is no layout to do so. The row
    // keeps plain pointers to its samples as well, so they must live as long as it does.
    explicit SampleRow(std::initializer_list<QWidget*> children) : m_children(children)
    {
        for (QWidget* child : m_children) {
            child->setParent(this);
        }
    }
    // The width is that of the widest sample, not the sum, because the row may always fall back to
    // one column. Two samples that need 200 each report 200 here, though side by side with a gap
    // of 10 they need 410. Reporting the sum would keep the window from ever getting narrow enough
    // to stack them.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        int width = 0;
        for (const QWidget* child : m_children) {
            width = std::max(width, minimumWidthOf(child));
        }
        // No sample shorter than its own least height; the height for the
        // width the row gets comes from heightForWidth (a larger least
        // height here would hold every page at its tallest, however wide
        // its window).
        int height = 0;
        for (const QWidget* child : m_children) {
            height = std::max(height, child->minimumSizeHint().height());
        }
        return {width, height};
    }
    // Prefers the narrowest width that still keeps the samples side by side, with the height that
    // goes with it.
    [[nodiscard]] QSize sizeHint() const override { return {sideBySideWidth(), heightForWidth(sideBySideWidth())}; }
    // QWidget's own answer comes from a layout or the size policy, and the row sets neither.
    // Without this override the layout around the row would not ask heightForWidth, and stacked
    // samples would not get the taller height they need.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Must test the same width and measure with the same helpers as place(), or the row is given a
    // height its samples do not fit. Take two samples that need 200 each, 80 and 100 high at any
    // width, with a gap of 10: at 610 the row is 100 high, at 400 they stack to 80 + 100 + 10 =
    // 190.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (width >= sideBySideWidth()) {
            int height = 0;
            for (const QWidget* child : m_children) {
                height = std::max(height, heightOf(child, columnWidth(width)));
            }
            return height;
        }
        int height = 0;
        for (const QWidget* child : m_children) {
            height += heightOf(child, width);
        }
        // One gap fewer than there are samples. The lower bound of 0 keeps an empty row from
        // subtracting a gap and answering a negative height.
        return height + spacing() * std::max<int>(0, int(m_children.size()) - 1);
    }

protected:
    // Does the part of a layout's work that the row has to do itself. When a sample's size hints
    // change, Qt posts a LayoutRequest to a parent that has no layout, and here the row answers
    // it. A change of direction moves the columns without changing any size, so no resize event
    // would follow to place them again.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            // Passes the news on to the layout around the row, which then asks for fresh hints.
            // place() still has to run right after it, because the row may end up with the size it
            // already has and then gets no resizeEvent.
            updateGeometry();
            place();
        } else if (event->type() == QEvent::LayoutDirectionChange) {
            place();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // Sets the samples' geometry from the row's current size. It is called on a resize, on a
    // layout request and on a change of direction, and computes everything anew each time, so
    // repeated calls do no harm.
    void place()
    {
        const int w = width();
        if (w >= sideBySideWidth()) {
            const int column = columnWidth(w);
            int x = 0;
            for (QWidget* child : m_children) {
                // Each sample fills the row's height up to its own maximum. One fixed at 240 in a
                // row 300 high stays 240 and sits at the top.
                const QRect box(x, 0, column, std::min(height(), child->maximumHeight()));
                // The boxes are worked out from left to right and mirrored here, so the first
                // sample comes first in reading order. With a row 610 wide and columns of 300, the
                // box at x 0 moves to x 310 in a right-to-left layout.
                child->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
                x += column + spacing();
            }
            return;
        }
        // Stacked samples take the full width, so there is nothing to mirror. Each gets its own
        // heightOf, the same figures heightForWidth added up, so the last one ends at the row's
        // bottom edge when the row has the height it asked for.
        int y = 0;
        for (QWidget* child : m_children) {
            const int h = heightOf(child, w);
            child->setGeometry(0, y, w, h);
            y += h + spacing();
        }
    }
    // The gap a box layout in the row would leave between its samples.
    [[nodiscard]] int spacing() const
    {
        // A style may answer -1 here to say that it has no single spacing. Taken as it is, that
        // would make samples overlap by a pixel and throw off the width sums. The same gap is used
        // between stacked samples too.
        return std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    }
    // The equal share of the width once the gaps are taken off. Whole-number division drops the
    // remainder: three samples at 610 with gaps of 10 get 590 / 3 = 196 each, which leaves 2
    // pixels free at the trailing edge.
    [[nodiscard]] int columnWidth(int width) const
    {
        // At least 1, so an empty row does not divide by zero.
        const int n = std::max<int>(1, int(m_children.size()));
        return (width - spacing() * (n - 1)) / n;
    }
    // Looks at both the hint and the minimum set by hand, since either may be the larger. A plain
    // widget without a layout has an invalid hint of -1, so its width counts only through
    // setMinimumWidth, as buildModalsPage calls it on the sheet areas.
    [[nodiscard]] static int minimumWidthOf(const QWidget* child)
    {
        return std::max(child->minimumSizeHint().width(), child->minimumWidth());
    }
    // A sample's height at `width`: its height for that width, else its
    // preferred height, within its own bounds.
    [[nodiscard]] static int heightOf(const QWidget* child, int width)
    {
        // -1 stands for "no answer", and a negative result from heightForWidth itself is treated
        // the same way: both fall back to the size hint below.
        int h = child->hasHeightForWidth() ? child->heightForWidth(width) : -1;
        if (h < 0) {
            h = child->sizeHint().height();
        }
        h = std::max(h, child->minimumSizeHint().height());
        // The clamp comes last so that bounds set on the widget beat its hints. A sample fixed at
        // 240 with a least hint of 300 is raised to 300 above and brought back to 240 here.
        return std::clamp(h, child->minimumHeight(), child->maximumHeight());
    }
    // The width from which the samples stand next to each other; a row exactly this wide still
    // does so. Both heightForWidth and place() decide by it, so a change here moves the switch for
    // measuring and placing together.
    [[nodiscard]] int sideBySideWidth() const
    {
        int width = 0;
        for (const QWidget* child : m_children) {
            width += minimumWidthOf(child);
        }
        return width + spacing() * std::max<int>(0, int(m_children.size()) - 1);
    }
    // In reading order, first to last. The row owns the samples as their Qt parent; this list only
    // fixes their order.
    QList<QWidget*> m_children;
};

QWidget* kitRow(std::initializer_list<QWidget*> children) { return new SampleRow(children); }

// Puts the content on a rounded, outlined surface without opening a modal, so several modals can
// be seen on one page at once. The surface owns the content through its layout.
QWidget* kitFramed(QWidget* content)
{
    // A modal's surface as it sits on its barrier, drawn in place.
    class Surface : public QWidget {
    public:
        explicit Surface(QWidget* content)
        {
            auto* l = new QVBoxLayout(this);
            // No margins, so the content reaches the edges of the surface and its own padding is
            // what shows.
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(content);
            PageColorScope::install(this);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(AppRadius::all(24).path(QRectF(rect())), theme(this)->scaffoldBackground);
            p.setPen(QPen(colorScheme(this).outlineVariant, 1));
            // A pen one pixel wide is centred on its path. Moving the path in by half a pixel puts
            // the stroke on whole pixels inside the widget; on the bare edge, half of it would be
            // cut off.
            p.drawPath(AppRadius::all(24).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
        }
    };
    return new Surface(content);
}

// The row type behind the lists on these pages. The painter in listOptions casts to exactly this
// type, so a list that uses those options must be filled with Row values.
struct Row {
    QString title;
    QString subtitle;
    bool operator==(const Row&) const = default;
};

// The one set of options for every paged list here, so that the samples differ only in the state
// they are given. Only the texts depend on the language; the painter takes the direction from the
// widget it draws on.
AppPagedListOptions listOptions(bool arabic)
{
    AppPagedListOptions o;
    // One height for all rows, whatever their text or the list's width. The painter relies on it:
    // it splits this height into two lines and does not wrap.
    o.row.height = [](const std::any&, int, int) { return 56; };
    o.row.paint = [](QPainter* p, const QStyleOptionViewItem& option, const std::any& row, int) {
        // Casting to a reference avoids copying two strings at each paint. A value of another type
        // would throw std::bad_any_cast in the middle of painting.
        const auto& r = std::any_cast<const Row&>(row);
        // The inset leaves a card 48 high in a row of 56, and 4 + 4 = 8 pixels between two
        // neighbouring cards.
        const QRect box = option.rect.adjusted(8, 4, -8, -4);
        // The view uses the same painter for the rows that follow, so the pen and the render hint
        // changed below must not outlast this row.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(AppRadius::all(12).path(QRectF(box)), surfaces(option.widget).card());
        p->setPen(colorScheme(option.widget).onSurface);
        const bool rtl = option.widget->isRightToLeft();
        const int align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // The title gets the upper 24 of the card's 48 pixels and the subtitle the lower 24. No
        // wrap flag is passed, so a long text stays on one line and is clipped at the edge of its
        // box.
        p->drawText(box.adjusted(12, 0, -12, -box.height() / 2), align, r.title);
        p->setPen(colorScheme(option.widget).onSurfaceVariantOr());
        p->drawText(box.adjusted(12, box.height() / 2, -12, 0), align, r.subtitle);
        p->restore();
    };
    o.emptyMessage = arabic ? QStringLiteral("لا توجد طلبات بعد") : QStringLiteral("No orders yet");
    // The handlers are set but do nothing, so a press on a button leaves the sample in the state
    // it is there to show.
    o.onRetry = [] {};
    o.onLoadMore = [] {};
    o.showLoadMoreAction = true;
    o.skeleton = [] { return AppSkeleton::list(nullptr, {{}, 4, {}, 0}); };
    return o;
}

// Builds n numbered rows, or none when n is 0 or less. The numbers start at 1000, so rows(3,
// false) gives Order #1000 to Order #1002. The second row carries the overlong note, so a list
// needs at least two rows to show how long text is cut.
std::vector<Row> rows(int n, bool arabic)
{
    std::vector<Row> out;
    for (int i = 0; i < n; ++i) {
        out.push_back({arabic ? QStringLiteral("طلب رقم %1").arg(1000 + i) : QStringLiteral("Order #%1").arg(1000 + i),
                       i == 1 ? QStringLiteral("A very long customer note that keeps going until it has to be cut "
                                               "short by the row it sits in")
                              : QStringLiteral("+966 5%1").arg(10000000 + i)});
    }
    return out;
}

// Page data for the first page. A next page exists only as its address: with hasMore it is
// "?page=2", otherwise the field keeps its default.
PageMetaPtr more(bool hasMore)
{
    auto m = std::make_shared<PaginationEntity>();
    m->current = 1;
    if (hasMore) {
        m->nextPageUrlValue = QStringLiteral("?page=") + QString::number(1 + 1);
    }
    return m;
}

// Builds a select field with its labels in both languages. Option values are the numbers from 0
// up, which is what initial values in buildFiltersPage refer to. With 0 options the field has no
// choices of its own, as the employee field there needs.
DynamicFilterField selectField(const char* key, const char* en, const char* ar, bool multiple, int options)
{
    DynamicFilterField f;
    f.key = QString::fromUtf8(key);
    f.labels = {{"en", QString::fromUtf8(en)}, {"ar", QString::fromUtf8(ar)}};
    f.multiple = multiple;
    const char* names[][2] = {{"Pending", "قيد الانتظار"}, {"Ready", "جاهز"}, {"Complete", "مكتمل"},
                              {"Cancelled by the customer before the kitchen started", "ألغاه العميل"}};
    for (int i = 0; i < options; ++i) {
        DynamicFilterOption o;
        o.value = i;
        // The four names repeat when more options are asked for: option 5 takes name 5 % 4 = 1,
        // "Ready", but keeps its own value 5.
        o.labelEn = QString::fromUtf8(names[i % 4][0]);
        o.labelAr = QString::fromUtf8(names[i % 4][1]);
        f.options << o;
    }
    return f;
}

} // namespace

// Shows the scaffold inside a frame of fixed height, since the page around it is a column that
// would otherwise leave the scaffold's height to its hints. Skeletons and a running refresh follow
// as cards of their own.
QWidget* buildScaffoldPage(const Variant& variant)
{
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* frame = new QWidget;
    frame->setFixedHeight(520);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    AdaptivePageParams p;
    p.title = arabic ? QStringLiteral("الطلبات") : QStringLiteral("Orders");
    p.wideTitle = true;
    p.wideHeaderActions = {new AppActionButton(arabic ? QStringLiteral("طلب جديد") : QStringLiteral("New order"), [] {})};
    auto* list = new AppPagedList(listOptions(arabic));
    // Six rows of 56 make 336 pixels of list, with a next page still to come.
    list->setState(PagedAsync<Row>::loaded(rows(6, arabic), more(true)));
    p.list = list;
    p.tabItems = QList<AppStatusTab>{{"all", arabic ? QStringLiteral("الكل") : QStringLiteral("All"), 12},
                                     {"ready", arabic ? QStringLiteral("جاهز") : QStringLiteral("Ready"), 3}};
    // Has to equal the key of one of the tabs above. The handler below does nothing, so pressing
    // another tab does not change this value.
    p.tabSelected = QStringLiteral("all");
    p.onTabSelected = [](const QString&) {};
    p.summaryText = arabic ? QStringLiteral("١٢ طلبًا") : QStringLiteral("12 orders");
    p.compactFloatingActionButton = new AppActionButton(QStringLiteral("+"), [] {});
    frameLayout->addWidget(AppPageScaffold::adaptive(frame, p));

    auto* skeletons = new Card(QStringLiteral("Skeletons"), QStringLiteral("One shimmer per wrap; still under reduced motion"));
    skeletons->body()->addWidget(kitRow({AppSkeleton::listTile(), AppSkeleton::statsRow(3)}));
    skeletons->body()->addWidget(kitRow({AppSkeleton::card(skeletons, std::nullopt, false, true),
                                         AppSkeleton::paragraph(skeletons, 4, 0.6)}));
    skeletons->body()->addWidget(kitRow({AppSkeleton::formField(), AppSkeleton::chip(), AppSkeleton::button(120)}));
    auto* refresh = new Card(QStringLiteral("Pull to refresh"), QStringLiteral("Refreshing after a pull from the top"));
    auto* refreshing = new AppPagedList(listOptions(arabic));
    refreshing->setState(PagedAsync<Row>::loaded(rows(4, arabic), more(false)));
    // The lambda captures nothing on purpose of lifetime: a coroutine reads captures through its
    // lambda object, which may be gone by the time it resumes.
    auto* pull = new AppPullToRefresh(refreshing, []() -> QCoro::Task<void> {
        // Spins for as long as the gallery shows it.
        co_await UntilPageGone{};
    });
    // Starts the refresh from code, so the sample is already refreshing when the page is shown and
    // nobody has to pull.
    pull->refresh();
    refresh->body()->addWidget(fixedHeight(pull, 260));
    return kitPage({fixedHeight(frame, 520), skeletons, refresh});
}

// Builds each modal as an ordinary widget in the page instead of opening it. The shell and sheetIn
// helpers capture by reference, which holds because they are called only while this function runs.
QWidget* buildModalsPage(const Variant& variant)
{
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto shell = [&](const QString& title, ModalFrame frame, bool busy, bool actions, const QString& subtitle = {}) {
        AppModalShellOptions o;
        AppModalHeaderOptions h;
        h.title = title;
        h.closeStyle = ModalCloseStyle::boxed;
        // An empty text leaves the option at its default, so the header is not handed a subtitle
        // that is set but blank.
        if (!subtitle.isEmpty()) {
            h.subtitle = subtitle;
        }
        o.header = h;
        o.frame = frame;
        auto* body = new KitLabel(arabic ? QStringLiteral("اختر الطابعة التي تطبع إيصالات هذا الجهاز.")
                                         : QStringLiteral("Choose the printer that prints this till's receipts."),
                                  TextRole::bodyMedium);
        o.content = body;
        o.scrollable = false;
        if (actions) {
            o.actions = {new AppActionButton({.label = arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"),
                                              .onTap = [] {},
                                              .primary = false}),
                         new AppActionButton(arabic ? QStringLiteral("حفظ") : QStringLiteral("Save"), [] {})};
            // Only the hosted frame asks for expanded actions, and only when it has any; the other
            // frames keep the default.
            o.expandActions = frame == ModalFrame::hosted;
        }
        auto* widget = new AppModalShell(std::move(o));
        if (busy) {
            ModalBusyLock::install(widget, true);
        }
        return kitFramed(widget);
    };
    auto* shells = new Card(QStringLiteral("Modal shells"), QStringLiteral("Standard, roomy and hosted frames; busy"));
    shells->body()->addWidget(kitRow({shell(arabic ? QStringLiteral("الطابعة") : QStringLiteral("Printer"),
                                            ModalFrame::standard, false, true),
                                      shell(arabic ? QStringLiteral("جارٍ الحفظ") : QStringLiteral("Saving (busy)"),
                                            ModalFrame::standard, true, true)}));
    shells->body()->addWidget(
        kitRow({shell(arabic ? QStringLiteral("عنوان طويل جدًا لنافذة يلتف على سطرين كما ينبغي")
                          : QStringLiteral("A very long modal title that wraps onto a second line as it should"),
                      ModalFrame::roomy, false, false,
                      arabic ? QStringLiteral("عنوان فرعي") : QStringLiteral("A subtitle under the title")),
                shell(arabic ? QStringLiteral("مستضاف") : QStringLiteral("Hosted"), ModalFrame::hosted, false, true)}));
    auto* headers = new Card(QStringLiteral("Close controls"), QStringLiteral("frameCircle, glyph, boxed"));
    QList<QWidget*> heads;
    // The order here fixes what heads[0] to heads[2] hold below. They are listed there one by one
    // because kitRow takes an initializer list, which cannot be made from a QList; a fourth style
    // would have to be added in both places.
    for (ModalCloseStyle style : {ModalCloseStyle::frameCircle, ModalCloseStyle::glyph, ModalCloseStyle::boxed}) {
        AppModalHeaderOptions h;
        const char* arabicName = style == ModalCloseStyle::frameCircle ? "دائرة بإطار"
                                 : style == ModalCloseStyle::glyph     ? "رمز"
                                                                       : "مربع";
        h.title = arabic ? QString::fromUtf8(arabicName) : toString(style);
        h.closeStyle = style;
        h.divider = true;
        heads << kitFramed(new AppModalHeader(h));
    }
    headers->body()->addWidget(kitRow({heads[0], heads[1], heads[2]}));

    auto* titles = new Card(QStringLiteral("Header titles"),
                            QStringLiteral("Highlighted words, icon tiles, the host's style in a shell"));
    AppModalHeaderOptions highlighted;
    highlighted.title = arabic ? QStringLiteral("إغلاق الوردية المسائية") : QStringLiteral("Close the evening shift");
    highlighted.titleHighlightWords = 2;
    highlighted.subtitle = arabic ? QStringLiteral("عد النقود في الدرج") : QStringLiteral("Count the cash in the drawer");
    AppModalHeaderOptions icon;
    icon.title = arabic ? QStringLiteral("الطابعة") : QStringLiteral("Printer");
    icon.leading = ModalHeaderLeading::icon;
    icon.icon = AppGlyphs::file();
    // Starts as a copy to keep the leading icon setting, then gets its own title, glyph and
    // warning flag. The copy is separate, so the printer header built from icon further down is
    // unaffected.
    AppModalHeaderOptions warning = icon;
    warning.title = arabic ? QStringLiteral("حذف الجهاز") : QStringLiteral("Delete device");
    warning.icon = AppGlyphs::trash();
    warning.isWarning = true;
    AppModalShellOptions plainShell;
    AppModalHeaderOptions plain;
    plain.leading = ModalHeaderLeading::none;
    plain.title = arabic ? QStringLiteral("عنوان بسيط طويل يلتف على سطرين داخل الإطار ثم يُختصر في النهاية")
                         : QStringLiteral("A plain title in a shell wraps to two lines and is then cut short at the end");
    // Must be set before plainShell is moved into its shell below.
    plainShell.header = plain;
    plainShell.content = new KitLabel(arabic ? QStringLiteral("المحتوى") : QStringLiteral("Content"), TextRole::bodyMedium);
    plainShell.scrollable = false;
    titles->body()->addWidget(kitRow({kitFramed(new AppModalHeader(highlighted)), kitFramed(new AppModalHeader(icon))}));
    titles->body()->addWidget(kitRow({kitFramed(new AppModalHeader(warning)), kitFramed(new AppModalShell(std::move(plainShell)))}));

    auto* flows = new Card(QStringLiteral("Paged flow and action sheet"),
                           QStringLiteral("A bottom-sheet page with its handle; a platform action sheet"));
    auto* firstPage = new QWidget;
    auto* firstColumn = new QVBoxLayout(firstPage);
    AppModalHeaderOptions pageHeader;
    pageHeader.title = arabic ? QStringLiteral("اختر الطابعة") : QStringLiteral("Choose a printer");
    firstColumn->addWidget(new AppModalHeader(pageHeader));
    firstColumn->addWidget(new AppActionButton(arabic ? QStringLiteral("التالي") : QStringLiteral("Next"), [] {}));
    // Next does nothing, so the flow stays on its first page and the second needs no more than a
    // bare label.
    auto* flow = new PagedModal({firstPage, new QLabel(QStringLiteral("2"))}, true);
    ActionSheetOptions sheet;
    sheet.title = arabic ? QStringLiteral("الإيصال") : QStringLiteral("Receipt");
    sheet.message = arabic ? QStringLiteral("كيف تريد إرساله؟") : QStringLiteral("How should it go out?");
    // Each entry has a value of its own, 1 to 3, and cancel has 0, so the answers can be told
    // apart.
    sheet.actions = {{arabic ? QStringLiteral("طباعة") : QStringLiteral("Print"), 1, false, true},
                     {arabic ? QStringLiteral("مشاركة") : QStringLiteral("Share"), 2},
                     {arabic ? QStringLiteral("إلغاء الطلب") : QStringLiteral("Void the order"), 3, true}};
    sheet.cancel = ModalAction{arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"), 0};
    auto* sheetPanel = AppModal::actionSheetPanel(sheet);
    flows->body()->addWidget(kitRow({kitFramed(flow), sheetPanel}));

    auto* persistent = new Card(QStringLiteral("Persistent sheet"), QStringLiteral("Collapsed with its bar, open with a count"));
    // Builds a sheet inside an area of fixed height that stands in for the screen. The count is
    // optional, so 0 is a count that is present and differs from having none.
    auto sheetIn = [&](bool open, std::optional<int> count, bool loading) {
        auto* area = new QWidget;
        area->setFixedHeight(360);
        AppPersistentSheetOptions o;
        o.title = arabic ? QStringLiteral("الرموز الممسوحة") : QStringLiteral("Scanned codes");
        o.subtitle = arabic ? QStringLiteral("المسح مستمر — كل رمز جديد يُضاف هنا تلقائيًا")
                            : QStringLiteral("Scanning continues — every new code is added here automatically");
        o.count = count;
        o.loading = loading;
        // Takes arabic by value because the sheet keeps this builder and may call it after sheetIn
        // has returned.
        o.contentBuilder = [arabic](QWidget*) {
            auto* list = new QListWidget;
            useKitScrollBars(list);
            list->setFrameShape(QFrame::NoFrame);
            for (int i = 0; i < 6; ++i) {
                list->addItem((arabic ? QStringLiteral("رمز ") : QStringLiteral("Code ")) + QString::number(4100 + i));
            }
            return list;
        };
        auto* sheetWidget = AppModal::persistentSheet(std::move(o), area);
        // The sheet covers its area: the area is as narrow as the sheet can be.
        area->setMinimumWidth(sheetWidget->minimumSizeHint().width());
        if (open) {
            sheetWidget->jumpTo(0.85);
        }
        return area;
    };
    persistent->body()->addWidget(kitRow({sheetIn(false, 0, false), sheetIn(true, 12, true)}));
    return kitPage({shells, headers, titles, flows, persistent});
}

// Ignores the variant: the layers are picked by name, so English and Arabic keys both appear
// whatever the page's language.
QWidget* buildKeyboardPage(const Variant&)
{
    auto* layers = new Card(QStringLiteral("In-app keyboard"), QStringLiteral("English, Arabic, symbols and numeric layers"));
    // Each pair makes one row of two previews. Both get the same fixed height, so the layers line
    // up when they stand side by side.
    for (const auto& pair : {std::pair{"english", "arabic"}, std::pair{"symbols", "numeric"}}) {
        layers->body()->addWidget(kitRow({fixedHeight(OnscreenKeyboard::preview(QString::fromUtf8(pair.first)), 240),
                                          fixedHeight(OnscreenKeyboard::preview(QString::fromUtf8(pair.second)), 240)}));
    }
    auto* shifted = new Card(QStringLiteral("Shift"), QStringLiteral("One-shot and locked"));
    // The keyboard state is a single shared instance, so it is reset before the shift samples are
    // built. Their shift states are then passed in directly instead of being reached by key
    // presses.
    OnscreenKeyboardState::instance().resetForTests();
    shifted->body()->addWidget(kitRow({fixedHeight(OnscreenKeyboard::preview(QStringLiteral("english_shift"), nullptr,
                                                                           OnscreenShiftState::oneShot),
                                                   240),
                                       fixedHeight(OnscreenKeyboard::preview(QStringLiteral("arabic_shift"), nullptr,
                                                                           OnscreenShiftState::locked),
                                                   240)}));
    return kitPage({layers, shifted});
}

QWidget* buildFiltersPage(const Variant& variant)
{
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    DynamicFilterSheet::Options o;
    o.title = arabic ? QStringLiteral("تصفية الطلبات") : QStringLiteral("Filter orders");
    o.subtitle = arabic ? QStringLiteral("اختر ما تريد رؤيته") : QStringLiteral("Choose what to see");
    DynamicFilterField number;
    number.key = QStringLiteral("order_number");
    number.input = DynamicFilterInput::text;
    number.datatype = QStringLiteral("integer");
    number.labels = {{"en", "Order number"}, {"ar", "رقم الطلب"}};
    DynamicFilterField dates;
    dates.key = QStringLiteral("created_at");
    dates.input = DynamicFilterInput::dateRange;
    // The list takes copies of the fields, so number can be used again for the focused sample
    // after the options have been moved into the sheet.
    o.fields = {selectField("status", "Status", "الحالة", true, 4), selectField("type", "Type", "النوع", false, 3),
                number, dates};
    // The keys must match those of the fields. Status 0 and 3 are the option values from
    // selectField, "Pending" and the long cancelled text, so a long choice is among those
    // selected. The type field has no entry and starts without a value.
    o.initialValues = Json{{"status", {0, 3}}, {"order_number", "1042"}, {"created_at", {"2026-12-01", "2026-12-17"}}};
    o.compact = true;
    auto* sheet = kitFramed(new DynamicFilterSheet(std::move(o)));

    auto* states = new Card(QStringLiteral("Paged select"), QStringLiteral("Enabled, disabled, focused"));
    // No local options: the choices of this field are meant to come from its remote source. The
    // two pickers below share it and differ in their value, one set and one null, and in being
    // enabled.
    DynamicFilterField remote = selectField("employee", "Employee", "الموظف", false, 0);
    remote.remote = DynamicFilterRemote{};
    auto* picker = new PaginatedSelectField({remote, Json(1002), [](const std::optional<FilterValue>&) {}, {}});
    auto* disabled = new PaginatedSelectField({remote, Json(nullptr), [](const std::optional<FilterValue>&) {}, {}});
    disabled->setEnabled(false);
    auto* focused = new FilterTextField(number, QStringLiteral("12"), [](const std::optional<QString>&) {});
    // Focus goes to the input inside the field, not to the field around it.
    focused->input()->setFocus();
    states->body()->addWidget(picker);
    states->body()->addWidget(disabled);
    states->body()->addWidget(focused);

    auto* rowsCard = new Card(QStringLiteral("Option rows"), QStringLiteral("Check boxes for several, a tick for one"));
    // Builds the same four rows for both modes, so that only the marks differ. All the strings are
    // made here, which lets the helper be called with nothing but the mode.
    auto panel = [&](bool multiple) {
        auto* p = new FilterOptionsPanel(false, multiple, nullptr);
        const QString names[] = {arabic ? QStringLiteral("الكل") : QStringLiteral("All"),
                                 arabic ? QStringLiteral("قيد الانتظار") : QStringLiteral("Pending"),
                                 arabic ? QStringLiteral("جاهز") : QStringLiteral("Ready"),
                                 arabic ? QStringLiteral("ألغاه العميل") : QStringLiteral("Cancelled by the customer")};
        QList<FilterOptionsPanel::Row> list;
        for (int i = 0; i < 4; ++i) {
            // With several choices allowed, rows 1 and 2 are selected; with one, only row 2. Row 2
            // is also the one with a second line, and row 3 the only one whose last flag is false.
            list << FilterOptionsPanel::Row{names[i], i == 2 ? QStringLiteral("+966 512 345 678") : QString(),
                                            multiple ? (i == 1 || i == 2) : i == 2, i != 3};
        }
        p->showRows(list, FilterOptionsPanel::Footer::loadMore, false);
        p->setFixedHeight(230);
        return p;
    };
    rowsCard->body()->addWidget(kitRow({panel(true), panel(false)}));
    // A row is a widget like any card, so it can be nested in the page: the sheet and the states
    // stand side by side when there is room, and the option rows come below.
    return kitPage({kitRow({sheet, states}), rowsCard});
}

// Shows one kind of list in six states. The lists share their options and height, so what differs
// between two cards comes from the state alone.
QWidget* buildPagedListPage(const Variant& variant)
{
    // The empty and error states' animations rest on their end frame.
    AppMotion::setAnimationsDisabled(true);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    // Builds the card, its list and its state in one go. The callback runs at once and is not
    // kept, so passing it by reference is enough.
    auto make = [&](const QString& title, const std::function<void(AppPagedList*)>& state) {
        auto* card = new Card(title);
        auto* list = new AppPagedList(listOptions(arabic));
        state(list);
        card->body()->addWidget(fixedHeight(list, 260));
        return card;
    };
    // Empty is a successful load with no rows and no next page, not a state of its own. "Loading
    // more" and "Load more" have the same three rows and the same next page; only the last
    // argument, true for the first, sets them apart. The long list has 40 rows of 56, or 2240
    // pixels, in a height of 260, so it must scroll.
    return kitPage({kitRow({make(QStringLiteral("Loading"), [](AppPagedList* l) { l->setState(PagedAsync<Row>::loading()); }),
                            make(QStringLiteral("Empty"),
                                 [](AppPagedList* l) { l->setState(PagedAsync<Row>::loaded({}, more(false))); })}),
                    kitRow({make(QStringLiteral("Error"),
                                 [](AppPagedList* l) {
                               // Failure is built from an exception pointer, and
                               // make_exception_ptr supplies one without a throw and catch around
                               // it.
                               l->setState(PagedAsync<Row>::error(
                                   Failure(std::make_exception_ptr(std::runtime_error("offline")))));
                           }),
                            make(QStringLiteral("Loading more"),
                                 [arabic](AppPagedList* l) { l->setState(PagedAsync<Row>::loaded(rows(3, arabic), more(true), true)); })}),
                    kitRow({make(QStringLiteral("Load more"),
                                 [arabic](AppPagedList* l) { l->setState(PagedAsync<Row>::loaded(rows(3, arabic), more(true))); }),
                            make(QStringLiteral("Long list"),
                                 [arabic](AppPagedList* l) { l->setState(PagedAsync<Row>::loaded(rows(40, arabic), more(false))); })})});
}

} // namespace zarvo::gallery
