#include "gallery.h"

#include <QCoreApplication>

#include "code_face.h"
#include "text_checks.h"
#include "gallery_widgets.h"

#include "app_setup/material_context.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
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
        + notificationsPages()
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

namespace {

// A plain-text label's ink is the colour its palette writes with, laid on
// the ground drawn under it: small glyphs never reach their colour in
// anti-aliased pixels. A rich text colours its own spans, so its ink is the
// drawn pixel that stands out from the ground most.
double labelContrast(const QLabel& label, const QImage& shot, const QRect& area)
{
    ColourTally tally;
    const std::vector<ColourTally::Entry>& counts = tally.count(shot, area);
    const auto [ground, groundPixels] = drawnGround(counts);
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!rich) {
        const QColor ink = label.palette().color(label.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                 label.foregroundRole());
        return inkContrast(ink, counts, area.width() * area.height());
    }
    double best = 1.0;
    for (const auto& entry : counts) {
        best = std::max(best, WcagContrast::ratio(ground, QColor(entry.colour)));
    }
    return best;
}

} // namespace

QStringList lowContrastLabels(const QWidget& host)
{
    const QList<QLabel*> labels = host.findChildren<QLabel*>();
    const QImage shot = const_cast<QWidget&>(host).grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect bounds = shot.rect();
    QStringList found;
    for (const QLabel* label : labels) {
        // Disabled texts, pictures and movies are not held to the ratio.
        if (!label->isVisibleTo(&host) || !label->isEnabled() || label->text().trimmed().isEmpty() ||
            !label->pixmap().isNull()) {
            continue;
        }
        // What of the label shows: its contents, cut by the scroll areas and
        // frames it sits in.
        const QRect shown = label->visibleRegion().boundingRect() & label->contentsRect();
        const QRect area = QRect(label->mapTo(&host, shown.topLeft()), shown.size()) & bounds;
        if (area.width() < 4 || area.height() < 4) {
            continue;
        }
        // A label under a scrim or a sheet is not there to be read.
        if (coveredAt(host, *label, area.center())) {
            continue;
        }
        const double needed = isLargeText(label->font()) ? 3.0 : 4.5;
        const double ratio = labelContrast(*label, shot, area);
        if (ratio < needed) {
            found << widgetPath(label, &host) + QStringLiteral(" \"%1\" %2:1").arg(quoted(label->text(), 40), QString::number(ratio, 'f', 1));
        }
    }
    return found;
}

namespace {

// The Latin an Arabic page may show, as the end-to-end driver reads it:
// one "<kind><TAB><pattern>" a line, # for a comment.
const QList<QRegularExpression>& allowedLatin()
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> read;
        QFile file(QStringLiteral(":/gallery/latin_allowed.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qFatal("the list of allowed Latin is not in the tool");
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
                continue;
            }
            const QRegularExpression pattern(line.section(u'\t', 1));
            if (!line.contains(u'\t') || !pattern.isValid()) {
                qFatal("a line of the allowed Latin does not read: %s", qPrintable(line));
            }
            read << pattern;
        }
        return read;
    }();
    return patterns;
}

// The Latin the gallery's demo data gives (people, places, devices,
// messages, typed samples), one whole text each, the longest first. A shown
// text is taken as the data when it is one of them, or several joined by
// the program's separators (" · ", ", ", ": ", " → ", "(…)"); a word of the
// list inside a text of the program's own ("Cashier" in "Cashier Mode") is
// not taken out, so that such a text is seen.
const QList<QRegularExpression>& demoLatin()
{
    static const QList<QRegularExpression> patterns = [] {
        QFile file(QStringLiteral(":/gallery/demo_latin.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qFatal("the list of the demo data's Latin is not in the tool");
        }
        QStringList texts;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) {
                texts << line;
            }
        }
        std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        const QString separator = QStringLiteral("[\\x{00B7}\\x{2022}\\x{2192}\\x{2190},:;()|/\\x{2014}\\x{2013}\\x{2026}]");
        QList<QRegularExpression> read;
        for (const QString& text : texts) {
            read << QRegularExpression(QStringLiteral("(^|") + separator + QStringLiteral(")\\s*") + QRegularExpression::escape(text) +
                                       QStringLiteral("\\s*(?=$|") + separator + u')');
        }
        return read;
    }();
    return patterns;
}


// A text's texts as drawn: a rich text's words without its markup.
QString shownText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// What an item view shows of its model: its header's sections and the cells
// of its rows (and of their rows, a few levels down).
void itemTexts(const QAbstractItemView& view, QStringList& texts)
{
    const QAbstractItemModel* model = view.model();
    if (!model) {
        return;
    }
    int budget = 2000;
    std::function<void(const QModelIndex&, int)> rows = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model->rowCount(parent) && budget > 0; ++row) {
            for (int column = 0; column < model->columnCount(parent) && budget > 0; ++column, --budget) {
                const QModelIndex index = model->index(row, column, parent);
                texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::AccessibleTextRole).toString();
                if (column == 0 && depth < 3) {
                    rows(index, depth + 1);
                }
            }
        }
    };
    rows(view.rootIndex(), 0);
}

// Every text `widget` shows of its own, and the names a screen reader reads
// of it and of the parts it draws itself.
QStringList ownTexts(const QWidget& widget)
{
    QStringList texts{widget.accessibleName()};
    if (const auto* kit = qobject_cast<const KitLabel*>(&widget)) {
        // An elided label is read whole, as a screen reader has it.
        texts << shownText(kit->fullText(), kit->textFormat());
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        texts << shownText(label->text(), label->textFormat());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        texts << button->text();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        texts << line->text() << line->placeholderText();
    } else if (const auto* edit = qobject_cast<const QTextEdit*>(&widget)) {
        texts << edit->toPlainText() << edit->placeholderText();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        texts << plain->toPlainText() << plain->placeholderText();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        texts << combo->currentText();
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
        }
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        texts << group->title();
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
        if (const QAbstractItemModel* model = header->model()) {
            for (int section = 0; section < header->count(); ++section) {
                if (!header->isSectionHidden(section)) {
                    texts << model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
                }
            }
        }
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        itemTexts(*view, texts);
    }
    // The parts a widget draws itself and names for a screen reader (a
    // keypad's keys, a chart's bars) are its accessible children that are
    // no widget of their own.
    // An item view's are its cells and header sections, read from its model
    // above (those of hidden columns too, as a screen reader has them).
    if (qobject_cast<const QAbstractItemView*>(&widget)) {
        return texts;
    }
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget))) {
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* child = accessible->child(i);
            if (child && !(child->object() && child->object()->isWidgetType()) && !child->state().invisible) {
                texts << child->text(QAccessible::Name);
            }
        }
    }
    return texts;
}

} // namespace

bool isLatinOnlyProse(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    static const QRegularExpression arabic(
        QStringLiteral("[\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QString left = text;
    left.remove(marks);
    left = left.trimmed();
    if (left.contains(arabic)) {
        return false;
    }
    for (const QRegularExpression& allowed : allowedLatin()) {
        left.replace(allowed, QStringLiteral(" "));
    }
    return left.contains(latin);
}

QStringList latinOnlyTexts(const QWidget& host)
{
    QStringList found;
    for (const QWidget* widget : host.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&host) || isGalleryWords(widget) || showsCode(*widget)) {
            continue;
        }
        for (const QString& text : ownTexts(*widget)) {
            QString withoutData = withoutMarks(text);
            for (const QRegularExpression& data : demoLatin()) {
                // Again until none is left: two texts side by side share the separator between them.
                for (QString before; before != withoutData;) {
                    before = withoutData;
                    withoutData.replace(data, QStringLiteral("\\1 "));
                }
            }
            if (isLatinOnlyProse(withoutData)) {
                QString shown = text.simplified();
                if (shown.size() > 60) {
                    shown = shown.left(59) + QChar(0x2026);
                }
                found << widgetPath(widget, &host) + QStringLiteral(" \"%1\"").arg(shown);
            }
        }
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
