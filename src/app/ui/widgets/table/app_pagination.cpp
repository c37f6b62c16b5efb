/*
 * Builds one row of range label, previous arrow, page chips and next arrow from a set of
 * arguments. A change of arguments or language discards the row's contents and builds them anew in
 * rebuild(), so button pointers handed out earlier hold only until then. A tap does not move the
 * page here: it reports the wanted page through onPageChanged, and the row changes once the owner
 * calls setArgs().
 */
#include "ui/widgets/table/app_pagination.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QHBoxLayout>
#include <set>

namespace zarvo {

AppPagination::AppPagination(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 0);
    row->setSpacing(0);
    rebuild();
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            rebuild();
        }
    });
}

void AppPagination::setArgs(Args args)
{
    m_args = std::move(args);
    rebuild();
}

// Reaches visiblePages - 1 pages to each side and drops those below 1; the set turns the
// descending walk into ascending order. With visiblePages 3, page 5 gives 3 to 7 and page 1 gives
// 1, 2 and 3.
QList<int> AppPagination::pageWindow(int currentPage, int visiblePages)
{
    std::set<int> pages;
    for (int p = currentPage + (visiblePages - 1); p >= currentPage - (visiblePages - 1); --p) {
        if (p >= 1) {
            pages.insert(p);
        }
    }
    return QList<int>(pages.begin(), pages.end());
}

QString AppPagination::rangeText() const
{
    return kitText(this, QStringLiteral("Showing "), QStringLiteral("عرض ")) + westernNumber(m_args.from) +
           kitText(this, QStringLiteral(" to "), QStringLiteral(" إلى ")) + westernNumber(m_args.to);
}

void AppPagination::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A tap on one of these buttons can lead back here through setArgs(), so the widget is
            // hidden now and deleted later, once its own handler has returned.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_pages.clear();
    auto* label = new KitLabel(rangeText(), TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }, this);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto arrowColor = [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
    std::function<void()> prev;
    if ((m_args.hasPrev || m_args.currentPage > 1) && m_args.onPageChanged) {
        prev = [cb = m_args.onPageChanged, p = m_args.currentPage - 1] { cb(p); };
    }
    // The arrows point left and right: the row mirrors, the glyphs do not.
    m_prev = makeToolbarIconButton(TableGlyphs::chevronBackward(false),
                                   kitText(this, QStringLiteral("Previous page"), QStringLiteral("الصفحة السابقة")),
                                   prev, arrowColor, this, 15, 27);
    row->addWidget(m_prev, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    for (int page : pageWindow(m_args.currentPage, m_args.visiblePages)) {
        const bool selected = page == m_args.currentPage;
        std::function<void()> tap;
        // The current page keeps an empty handler, so tapping it reports nothing.
        if (!selected && m_args.onPageChanged) {
            tap = [cb = m_args.onPageChanged, page] { cb(page); };
        }
        auto* button = new PageNumberChip({page, selected, PageNumberChip::Look::pagination}, tap, this);
        m_pages.append(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
        row->addSpacing(4);
    }
    std::function<void()> next;
    // With no total to compare against, hasNext alone decides here, while the previous arrow can
    // also go by the page number.
    if (m_args.hasNext && m_args.onPageChanged) {
        next = [cb = m_args.onPageChanged, p = m_args.currentPage + 1] { cb(p); };
    }
    m_next = makeToolbarIconButton(TableGlyphs::chevronForward(false),
                                   kitText(this, QStringLiteral("Next page"), QStringLiteral("الصفحة التالية")), next,
                                   arrowColor, this, 15, 27);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
}

} // namespace zarvo
