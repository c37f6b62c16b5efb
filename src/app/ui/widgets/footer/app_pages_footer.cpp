/*
 * Lays out one row from the current args: the range text, a back arrow, page chips with ellipses
 * in the gaps, then either a next arrow or a spinner. rebuild() tears the row down and makes it
 * anew at construction, on a language change and when setArgs() finds that something shown has
 * changed. The controls look up their actions in m_args at the moment of the tap, so replacing the
 * args is enough to give them new callbacks. A tap changes nothing here by itself: the owner moves
 * the page by passing new args.
 */
#include "ui/widgets/footer/app_pages_footer.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QHBoxLayout>
#include <set>
#include <tuple>

namespace zarvo {

AppPagesFooter::AppPagesFooter(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(0);
    // Needs the row installed first, because rebuild() takes it from layout() and casts it.
    rebuild();
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            rebuild();
        }
    });
}

void AppPagesFooter::setArgs(Args args)
{
    // An owner passes its args on every render of its list: the controls
    // are built again only when what they show changed (each rebuild leaves
    // its old controls to be deleted later), and always call the newest
    // actions.
    const auto shape = [](const Args& a) {
        // Two std::function values cannot be compared, so only their presence counts. Presence is
        // also what decides whether a control can be tapped.
        return std::tuple(a.page, a.fetchedPages, a.startIndex, a.pageItemCount, a.total, a.hasMore, a.isLoadingMore,
                          bool(a.onPrev), bool(a.onNext), bool(a.onGoTo));
    };
    // Compared before the move below replaces the old args.
    const bool same = shape(args) == shape(m_args);
    m_args = std::move(args);
    if (!same) {
        rebuild();
    }
}

// Up to four pages are all listed, and zero pages give an empty list. Beyond four, the first, the
// last, the current page and its neighbours remain, with the set sorting them and dropping
// duplicates. window(5, 10) keeps 1, 4, 5, 6, 10 and returns 1, 0, 4, 5, 6, 0, 10; window(1, 5)
// returns 1, 2, 0, 5.
QList<int> AppPagesFooter::window(int page, int fetchedPages)
{
    QList<int> out;
    if (fetchedPages <= 4) {
        for (int p = 1; p <= fetchedPages; ++p) {
            out.append(p);
        }
        return out;
    }
    std::set<int> pages{1, fetchedPages, page};
    if (page - 1 >= 1) {
        pages.insert(page - 1);
    }
    if (page + 1 <= fetchedPages) {
        pages.insert(page + 1);
    }
    int previous = 0;
    for (int p : pages) {
        // previous is 0 only before the first entry, so no ellipsis leads the list. A single
        // skipped page is enough for one: 1 followed by 3 differs by 2.
        if (previous != 0 && p - previous > 1) {
            out.append(0);
        }
        out.append(p);
        previous = p;
    }
    return out;
}

QString AppPagesFooter::rangeText() const
{
    // startIndex counts from 0 and the text from 1: a start of 20 with 10 items reads 21 to 30. An
    // empty list starting at 0 reads 0 to 0.
    const int first = m_args.pageItemCount > 0 ? m_args.startIndex + 1 : 0;
    const int last = m_args.startIndex + m_args.pageItemCount;
    // Tests whether a total was given, not its value, so a total of 0 still gets the full
    // sentence.
    if (!m_args.total) {
        const QString range = westernNumber(first) + QStringLiteral(" – ") + westernNumber(last);
        // A bare range reads first to last in a right-to-left line too.
        return isAr(this) ? QChar(0x2066) + range + QChar(0x2069) : range;
    }
    if (isAr(this)) {
        return QStringLiteral("عرض ") + westernNumber(first) + QStringLiteral(" إلى ") + westernNumber(last) +
               QStringLiteral(" من ") + westernNumber(*m_args.total) + QStringLiteral(" نتيجة");
    }
    return QStringLiteral("Showing ") + westernNumber(first) + QStringLiteral(" to ") + westernNumber(last) +
           QStringLiteral(" of ") + westernNumber(*m_args.total) + QStringLiteral(" results");
}

bool AppPagesFooter::showsSpinner() const { return m_spinner != nullptr; }

void AppPagesFooter::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // takeAt() releases only the layout item; the widget is still a child of the footer and has to
    // be deleted separately. Spacers and the stretch have no widget. Deletion is deferred because
    // a tap on one of these controls may itself lead to this rebuild.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide(); // out of painting and hit-testing until it goes
            w->deleteLater();
        }
        delete item;
    }
    // Cleared because the code below does not set each of them on every path, and they would
    // otherwise point at widgets about to be deleted. m_back is always assigned anew.
    m_chips.clear();
    m_spinner = nullptr;
    m_next = nullptr;
    const bool rtl = isAr(this);
    auto* range = new KitLabel(rangeText(), TextRole::bodySmall,
                               [](const QWidget* w) { return readableInk(w, withAlpha(colorScheme(w).onSurfaceVariantOr(), 0.6)); }, this);
    range->setElided(true);
    row->addWidget(range, 0, Qt::AlignVCenter);
    row->addStretch(1);

    auto arrowColor = [](const QWidget* w) { return withAlpha(colorScheme(w).onSurfaceVariantOr(), 0.7); };
    // The outer test decides whether the arrow gets an action at all; the inner one is made at the
    // tap, when m_args may have been replaced.
    const auto prev = m_args.onPrev ? std::function<void()>([this] {
        if (m_args.onPrev) {
            m_args.onPrev();
        }
    })
                                    : std::function<void()>{};
    m_back = makeToolbarIconButton(TableGlyphs::chevronBackward(rtl), kitText(this, QStringLiteral("Back"), QStringLiteral("العودة")),
                                   prev, arrowColor, this);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    for (int entry : window(m_args.page, m_args.fetchedPages)) {
        if (entry == 0) {
            auto* dots = new KitLabel(QStringLiteral("…"), TextRole::bodySmall,
                                      [](const QWidget* w) { return readableInk(w, withAlpha(colorScheme(w).onSurfaceVariantOr(), 0.6)); },
                                      this);
            dots->setContentsMargins(3, 0, 3, 0);
            row->addWidget(dots, 0, Qt::AlignVCenter);
            continue;
        }
        const bool current = entry == m_args.page;
        std::function<void()> tap;
        // The current page's chip keeps an empty tap, as do all chips when there is no onGoTo.
        if (!current && m_args.onGoTo) {
            tap = [this, entry] {
                if (m_args.onGoTo) {
                    m_args.onGoTo(entry);
                }
            };
        }
        auto* chip = new PageNumberChip({entry, current, PageNumberChip::Look::cursorFooter}, tap, this);
        m_chips.append(chip);
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addSpacing(4);
    if (m_args.isLoadingMore) {
        auto* spinner = new AppSpinner({16, colorScheme(this).primary, 2}, this);
        spinner->setContentsMargins(9, 0, 9, 0);
        auto* holder = new QWidget(this);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(9, 0, 9, 0);
        spinner->setParent(holder);
        h->addWidget(spinner);
        // The holder is the widget in the row, so deleting it at the next rebuild takes the
        // spinner along. While it is shown, m_next stays null.
        m_spinner = holder;
        row->addWidget(holder, 0, Qt::AlignVCenter);
    } else {
        // On the last fetched page, next depends on hasMore: at page 3 of 3 it is enabled with it
        // and disabled without it.
        const bool enabled = m_args.page < m_args.fetchedPages || m_args.hasMore;
        m_next = makeToolbarIconButton(TableGlyphs::chevronForward(rtl),
                                       kitText(this, QStringLiteral("Next page"), QStringLiteral("الصفحة التالية")),
                                       enabled && m_args.onNext ? std::function<void()>([this] {
                                           if (m_args.onNext) {
                                               m_args.onNext();
                                           }
                                       })
                                                                : std::function<void()>{},
                                       arrowColor, this);
        row->addWidget(m_next, 0, Qt::AlignVCenter);
    }
}

} // namespace zarvo
