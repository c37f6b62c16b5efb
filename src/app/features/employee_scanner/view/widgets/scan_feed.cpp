#include "features/employee_scanner/view/widgets/scan_feed.h"

#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

QString scanFeedPick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

void scanFeedPaintCard(QWidget* w, const QColor& border, const QColor& fill)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 16, 16);
}

QColor scanFeedVariant(const QWidget* w) { return colorScheme(w).onSurfaceVariant; }
QColor scanFeedOutline(const QWidget* w) { return colorScheme(w).outline; }

KitLabel* scanFeedCode(const QString& code)
{
    // A scanned code reads left to right in either language.
    auto* label = new KitLabel(code, TextRole::bodySmall, scanFeedOutline);
    label->setLayoutDirection(Qt::LeftToRight);
    label->setElided(true);
    return label;
}

class ScanFeedPlaceholder final : public QWidget {
public:
    ScanFeedPlaceholder()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 48, 20, 48);
        auto* text = new KitLabel(scanFeedPick(this, "Scanned results appear here as cards.", "تظهر نتائج المسح هنا كبطاقات."),
                                  TextRole::bodyMedium, scanFeedVariant);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        setAccessibleName(text->fullText());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The outline of a 16-rounded rectangle, dashes 6 long, gaps 5.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colorScheme(this).outlineVariant, 1);
        pen.setDashPattern({6, 5});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

// ---- success card ----

ScanFeedCard::ScanFeedCard(ScanFeedItems::Success item, bool expanded, std::function<void()> onToggle,
                           ScanEntryBody::Deps deps, QWidget* parent)
    : QWidget(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("scanFeedCard"));
    const ScanEntry& entry = m_item.entry;
    setAccessibleName(entry.header.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new KitTapTarget;
    m_header->setObjectName(QStringLiteral("scanFeedCardHeader"));
    m_header->setAccessibleName(entry.header.title.isEmpty() ? scanFeedPick(this, "Scanned code", "رمز ممسوح") : entry.header.title);
    m_header->setExpandedState(expanded);
    m_header->setOnTap(std::move(onToggle));
    auto* head = new QVBoxLayout(m_header);
    head->setContentsMargins(20, 18, 20, 18);
    head->setSpacing(12);
    const QColor tint = entry.type == QLatin1String("loyalty_pass") ? colors(this).success : colorScheme(this).primary;
    if (entry.header.badge || entry.header.status) {
        auto* badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (entry.header.badge) {
            badges->addWidget(new ScanBadgeView(*entry.header.badge, tint));
        }
        if (entry.header.status) {
            badges->addWidget(new ScanBadgeView(*entry.header.status));
        }
        badges->addStretch(1);
        head->addLayout(badges);
    }
    auto* titleRow = new QHBoxLayout;
    auto* title = new KitLabel(entry.header.title, TextRole::titleSmall);
    title->setElided(true);
    // At the start edge whatever the title's own script.
    title->setAlignment(Qt::AlignAbsolute | (isAr(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    titleRow->addWidget(title, 1);
    auto* chevron = new KitLabel(expanded ? QStringLiteral("▴") : QStringLiteral("▾"), TextRole::titleSmall, scanFeedOutline);
    titleRow->addWidget(chevron);
    head->addLayout(titleRow);
    column->addWidget(m_header);
    if (expanded) {
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(false);
        column->addWidget(divider);
        auto* holder = new QWidget;
        auto* padded = new QVBoxLayout(holder);
        padded->setContentsMargins(16, 0, 16, 16);
        m_body = new ScanEntryBody(entry, scanTimeText(m_item.at, this), std::move(deps));
        padded->addWidget(m_body);
        column->addWidget(holder);
    }
}

void ScanFeedCard::paintEvent(QPaintEvent*)
{
    const ColorScheme s = colorScheme(this);
    scanFeedPaintCard(this, withAlpha(s.outlineVariant, 0.5), s.surface);
}

// ---- loading card ----

ScanFeedLoadingCard::ScanFeedLoadingCard(ScanFeedItems::Loading item, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scanFeedLoadingCard"));
    const QString fetching =
        scanFeedPick(this, "Code captured — fetching details from the server…", "تم التقاط الرمز — جارٍ جلب التفاصيل من الخادم…");
    setAccessibleName(fetching);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new AppSpinner(AppSpinner::Args{.size = 20}), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* line = new KitLabel(fetching, TextRole::bodySmall, scanFeedVariant);
    line->setWordWrap(true);
    texts->addWidget(line);
    texts->addWidget(scanFeedCode(item.result.value));
    row->addLayout(texts, 1);
    row->addWidget(new KitLabel(scanTimeText(item.at, this), TextRole::bodySmall, scanFeedOutline), 0, Qt::AlignTop);
    column->addLayout(row);
}

void ScanFeedLoadingCard::paintEvent(QPaintEvent*)
{
    const ColorScheme s = colorScheme(this);
    scanFeedPaintCard(this, withAlpha(s.outlineVariant, 0.5), s.surface);
}

// ---- error card ----

bool ScanFeedErrorCard::offersRetry(ScanFailureKind kind)
{
    return kind == ScanFailureKind::network || kind == ScanFailureKind::unknown;
}

ScanFeedErrorCard::ScanFeedErrorCard(ScanFeedItems::Error item, std::function<void(int)> retry, std::function<void(int)> dismiss,
                                     QWidget* parent)
    : QWidget(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("scanFeedErrorCard"));
    const QString message = ScanFailureKindCopy::message(m_item.kind, this);
    setAccessibleName(message);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new KitLabel(message, TextRole::titleSmall);
    title->setObjectName(QStringLiteral("scanErrorTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* description = new KitLabel(ScanFailureKindCopy::description(m_item.kind, this), TextRole::bodySmall, scanFeedVariant);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(8);
    column->addWidget(scanFeedCode(m_item.result.value));
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const int id = m_item.id;
    if (offersRetry(m_item.kind)) {
        m_retry = new AppActionButton(AppActionButton::Args{.label = scanFeedPick(this, "Re-try", "إعادة المحاولة"),
                                                            .onTap = [retry, id] { retry(id); },
                                                            .backgroundColor = colorScheme(this).error,
                                                            .foregroundColor = colorScheme(this).onError});
        buttons->addWidget(m_retry);
    }
    m_dismiss = new AppActionButton(
        AppActionButton::Args{.label = scanFeedPick(this, "Dismiss", "تجاهل"), .onTap = [dismiss, id] { dismiss(id); }, .primary = false});
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    row->addWidget(new KitLabel(scanTimeText(m_item.at, this), TextRole::bodySmall, scanFeedOutline), 0, Qt::AlignTop);
}

void ScanFeedErrorCard::paintEvent(QPaintEvent*)
{
    const QColor tone = offersRetry(m_item.kind) ? colorScheme(this).error : colors(this).warning;
    scanFeedPaintCard(this, withAlpha(tone, 0.35), withAlpha(tone, 0.09));
}

// ---- header ----

ScanFeedHeader::ScanFeedHeader(int count, std::function<void()> onClear, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QString title = scanFeedPick(this, "Scanned codes", "الرموز الممسوحة");
    if (count > 0) {
        title += QStringLiteral("  (%1)").arg(count);
    }
    m_title = new KitLabel(title, TextRole::titleSmall);
    row->addWidget(m_title, 1);
    if (count > 0) {
        m_clear = new AppTextLink(AppTextLink::Args{.label = scanFeedPick(this, "Clear list", "حذف القائمة"),
                                                    .onTap = std::move(onClear),
                                                    .color = colorScheme(this).error});
        row->addWidget(m_clear);
    }
}

QString ScanFeedHeader::titleText() const { return m_title->fullText(); }

// ---- list ----

ScanFeedList::ScanFeedList(ScanFeedActions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("scanFeedList"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    rebuild();
}

void ScanFeedList::setFeed(const std::vector<ScanFeedItem>& feed)
{
    if (!m_shown) {
        m_shown = true;
        for (const ScanFeedItem& item : feed) {
            if (std::holds_alternative<ScanFeedItems::Success>(item)) {
                m_expanded = idOf(item);
                break;
            }
        }
    } else {
        QSet<int> resolvedBefore;
        for (const ScanFeedItem& item : m_feed) {
            if (std::holds_alternative<ScanFeedItems::Success>(item)) {
                resolvedBefore.insert(idOf(item));
            }
        }
        std::optional<int> fresh;
        bool expandedKept = false;
        for (const ScanFeedItem& item : feed) {
            if (!fresh && std::holds_alternative<ScanFeedItems::Success>(item) && !resolvedBefore.contains(idOf(item))) {
                fresh = idOf(item);
            }
            expandedKept = expandedKept || (m_expanded && idOf(item) == *m_expanded);
        }
        if (fresh) {
            m_expanded = fresh;
        } else if (!expandedKept) {
            m_expanded.reset();
        }
    }
    m_feed = feed;
    rebuild();
}

void ScanFeedList::toggle(int id)
{
    m_expanded = m_expanded == id ? std::nullopt : std::optional(id);
    rebuild();
}

QList<QWidget*> ScanFeedList::cards() const
{
    QList<QWidget*> out;
    for (const ScanFeedItem& item : m_feed) {
        out << m_cards.value(idOf(item));
    }
    return out;
}

QWidget* ScanFeedList::makeCard(const ScanFeedItem& item)
{
    if (const auto* success = std::get_if<ScanFeedItems::Success>(&item)) {
        const int id = success->id;
        return new ScanFeedCard(*success, m_expanded == id, [this, id] { toggle(id); }, m_actions.card);
    }
    if (const auto* loading = std::get_if<ScanFeedItems::Loading>(&item)) {
        return new ScanFeedLoadingCard(*loading);
    }
    return new ScanFeedErrorCard(std::get<ScanFeedItems::Error>(item), m_actions.retry, m_actions.dismiss);
}

void ScanFeedList::rebuild()
{
    while (m_column->count() > 0) {
        delete m_column->takeAt(0);
    }
    if (m_feed.empty()) {
        qDeleteAll(m_cards);
        m_cards.clear();
        m_built.clear();
        if (!m_placeholder) {
            m_placeholder = new ScanFeedPlaceholder;
            m_placeholder->setParent(this);
        }
        m_placeholder->show();
        m_column->addWidget(m_placeholder);
        return;
    }
    if (m_placeholder) {
        m_placeholder->hide();
    }
    QHash<int, QWidget*> kept;
    QHash<int, std::pair<ScanFeedItem, bool>> built;
    for (const ScanFeedItem& item : m_feed) {
        const int id = idOf(item);
        const bool expanded = m_expanded == id;
        QWidget* card = m_cards.take(id);
        const auto was = m_built.constFind(id);
        if (card && (was == m_built.cend() || !(was->first == item) || was->second != expanded)) {
            card->deleteLater();
            card->hide();
            card = nullptr;
        }
        if (!card) {
            card = makeCard(item);
            card->setParent(this);
        }
        card->show();
        m_column->addWidget(card);
        kept.insert(id, card);
        built.insert(id, {item, expanded});
    }
    for (QWidget* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    m_built = built;
    fitToCards();
}

void ScanFeedList::fitToCards()
{
    // At least as high as its cards need at this width: the scroll area
    // around the feed sizes it from the feed's own answer, and a card whose
    // labels took their final styles (when first polished) or wrapped anew
    // after that answer would end below the scroll area's reach.
    QLayout* column = layout();
    if (!column) {
        return;
    }
    const int wanted = column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

bool ScanFeedList::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Every relayout of the cards (a label polished, a card opened, a new
    // width) measures the feed again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        fitToCards();
    }
    return handled;
}

} // namespace zarvo
