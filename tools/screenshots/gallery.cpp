#include "gallery.h"

#include <QCoreApplication>

#include "app_setup/material_context.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_scroll_bars.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include <vector>

namespace zarvo::gallery {

namespace {

std::vector<std::coroutine_handle<>>& parkedWaits()
{
    static std::vector<std::coroutine_handle<>> parked;
    return parked;
}

// Ends the waits the page just drawn left parked, and the work each resumed
// wait hands on (deferred deletes, queued answers).
void endParkedWaits()
{
    while (!parkedWaits().empty()) {
        auto parked = std::exchange(parkedWaits(), {});
        for (const std::coroutine_handle<> wait : parked) {
            wait.resume();
        }
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
}

} // namespace

void UntilPageGone::await_suspend(std::coroutine_handle<> parked) const
{
    parkedWaits().push_back(parked);
}

const QList<Page>& pages()
{
    static const QList<Page> all = QList<Page>{
                                       {QStringLiteral("tokens"), QStringLiteral("Design tokens"), &buildTokensPage},
                                       {QStringLiteral("startup"), QStringLiteral("Start-up screens"), {}, &buildStartupPage},
                                       {QStringLiteral("scaffold"), QStringLiteral("Page scaffold and skeletons"), {}, &buildScaffoldPage},
                                       {QStringLiteral("modals"), QStringLiteral("Modal shells and headers"), {}, &buildModalsPage},
                                       {QStringLiteral("keyboard"), QStringLiteral("In-app keyboard"), {}, &buildKeyboardPage},
                                       {QStringLiteral("filters"), QStringLiteral("Filter forms"), {}, &buildFiltersPage},
                                       {QStringLiteral("paged-list"), QStringLiteral("Paged list"), {}, &buildPagedListPage},
                                       {QStringLiteral("feedback"), QStringLiteral("Flashes, banners, feedback states and loaders"), {}, &buildFeedbackPage},
                                       {QStringLiteral("cards"), QStringLiteral("Section cards"), {}, &buildCardsPage},
                                       {QStringLiteral("chips"), QStringLiteral("Chips and pills"), {}, &buildChipsPage},
                                       {QStringLiteral("values"), QStringLiteral("Values, prices, links and bars"), {}, &buildValuesPage},
                                       {QStringLiteral("decorations"), QStringLiteral("Decorations and glyphs"), {}, &buildDecorationsPage},
                                   }
        + scannerPages() + tablePages() + chromePages() + kitInputPages() + kitControlPages() + signinPages() + settingsPages()
        + printingPages()
        + checkoutPages() + ordersPages()
        + deliveryPages()
        + tillSessionPages()
        + cataloguePages()
        + returnsPages()
        + attendancePages()
        + scannerDeskPages()
        + tillPages()
        + ordersEditorsPages()
        + tillStatusPages()
        + locationPages()
        + ticketsPages()
        + tasksPages()
        + inventoryPages()
        + landingScreenPages()
        + landingPersonalPages()
        + landingPalettePages()
        + landingMorePages()
        + landingAttentionPages()
        + designSystemPages()
        + QList<Page>{{QStringLiteral("motion"), QStringLiteral("Modals and sheets half-way through their motion"), {},
                       &buildMotionPage}};
    return all;
}

QString Variant::suffix() const
{
    return QString(locale.language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("en")) + u'-'
        + (dark ? QStringLiteral("dark") : QStringLiteral("light")) + u'-'
        + (width < 600 ? QStringLiteral("compact") : QStringLiteral("wide"));
}

QList<Variant> standardVariants(int compactWidth, int wideWidth)
{
    QList<Variant> out;
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Arabic)}) {
        for (bool dark : {false, true}) {
            for (int width : {compactWidth, wideWidth}) {
                out << Variant{locale, dark, width};
            }
        }
    }
    return out;
}

VariantLanguage::VariantLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
{
    ApplicationScopes::setLocale(variant.locale);
    AppMotion::setAnimationsDisabled(true);
}

VariantLanguage::~VariantLanguage() { ApplicationScopes::setLocale(m_previous); }

namespace {

// Lays `page` out in `host` as a window of the variant's width would.
// The caller holds a VariantLanguage for as long as `host` lives: the
// running program paints with the application's direction, so a page drawn
// under another would hide what a painter mirrors twice.
void layOut(QWidget& host, const Page& page, const Variant& variant)
{
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(variant.width, 800);
    LocaleScope::install(&host, variant.locale);
    // The theme for this window's tier, without tenant colours.
    ThemeScope::install(&host, MaterialContext::buildDynamicTheme(&host, variant.locale, variant.dark, std::nullopt,
                                                                  false));
    host.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page.buildForVariant ? page.buildForVariant(variant) : page.build());
    host.show();
    column->activate();
    const int height = host.hasHeightForWidth() ? host.heightForWidth(variant.width) : host.sizeHint().height();
    host.resize(variant.width, std::max(height, 200));
    column->activate();
    // Let deferred layout requests (scroll areas, word-wrapped labels) settle
    // as they would in a running window.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

void inspectLaidOut(const Page& page, const Variant& variant, const std::function<void(const QWidget& host)>& inspect)
{
    const VariantLanguage language(variant);
    {
        QWidget host;
        layOut(host, page, variant);
        inspect(host);
    }
    endParkedWaits();
}

int laidOutWidth(const QWidget& host) { return host.width(); }

namespace {

// Drawn as the kit draws its bars: no arrow buttons, the kit's thickness. A
// style sheet over the bar wraps its style, so the look is what is compared.
bool drawnAsTheKits(const QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.rect = bar->orientation() == Qt::Horizontal ? QRect(0, 0, 300, 8) : QRect(0, 0, 8, 300);
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 10;
    option.subControls = QStyle::SC_All;
    const QStyle* style = bar->style();
    return style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty() &&
           style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty() &&
           style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar) ==
               kitScrollBarStyle()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar);
}

// `widget` and the two widgets it sits in, by class and object name.
QString widgetPath(const QWidget* widget, const QWidget* top)
{
    QStringList path;
    for (const QWidget* w = widget; w && w != top && path.size() < 3; w = w->parentWidget()) {
        const QString name = w->objectName();
        path.prepend(QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : u'#' + name));
    }
    return path.join(u'>');
}

} // namespace

QStringList foreignScrollBars(const QWidget& host)
{
    QStringList found;
    for (const QAbstractScrollArea* area : host.findChildren<QAbstractScrollArea*>()) {
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            const bool vertical = orientation == Qt::Vertical;
            const Qt::ScrollBarPolicy policy = vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy();
            const QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
            if (policy == Qt::ScrollBarAlwaysOff || drawnAsTheKits(bar)) {
                continue;
            }
            found << (vertical ? QStringLiteral("vertical ") : QStringLiteral("horizontal ")) + widgetPath(area, &host);
        }
    }
    found.removeDuplicates();
    return found;
}

QStringList unnamedControls(const QWidget& host)
{
    QStringList found;
    for (const QWidget* control : host.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        if (!(button || control->inherits("zarvo::KitTapTarget")) || control->focusPolicy() == Qt::NoFocus ||
            !control->isVisibleTo(&host)) {
            continue;
        }
        if (!control->accessibleName().trimmed().isEmpty() || (button && !button->text().trimmed().isEmpty())) {
            continue;
        }
        found << widgetPath(control, &host);
    }
    found.removeDuplicates();
    return found;
}

QString renderToFile(const Page& page, const Variant& variant, const QString& dir)
{
    const VariantLanguage language(variant);
    QPixmap shot;
    {
        QWidget host;
        layOut(host, page, variant);
        shot = host.grab();
    }
    endParkedWaits();
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(page.name + u'-' + variant.suffix() + QStringLiteral(".png"));
    return shot.save(file, "PNG") ? file : QString();
}

} // namespace zarvo::gallery
