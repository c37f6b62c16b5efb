// Gallery pages of the design-system catalogue: the playbook as it opens, and
// the playbook showing each of its sections, its cards and live previews as a
// window of the variant's width builds them.

#include "gallery.h"

#include "features/design_system/view/catalog.h"
#include "features/design_system/view/design_system_playbook_page.h"

#include <QBoxLayout>

namespace zarvo::gallery {

namespace {

// The page name of a section: its title in lower case, each run of other
// characters one hyphen ("Buttons & Actions" → "buttons-actions").
QString designSectionSlug(const QString& title)
{
    QString slug;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            slug += c;
        } else if (!slug.isEmpty() && !slug.endsWith(u'-')) {
            slug += u'-';
        }
    }
    while (slug.endsWith(u'-')) {
        slug.chop(1);
    }
    return slug;
}

// The playbook in a window `height` tall, showing the section at `section`.
QWidget* designPlaybook(const Variant& variant, int section, int height)
{
    const VariantLanguage language(variant);
    auto* frame = new QWidget;
    frame->setFixedHeight(height);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto* page = new DesignSystemPlaybookPage();
    column->addWidget(page);
    if (section > 0) {
        page->select(section);
    }
    return frame;
}

} // namespace

QList<Page> designSystemPages()
{
    QList<Page> out{{QStringLiteral("design-system"), QStringLiteral("Design-system catalogue"), {},
                     [](const Variant& variant) { return designPlaybook(variant, 0, 900); }}};
    const std::vector<CatalogSection> sections = catalogSections();
    for (int i = 0; i < int(sections.size()); ++i) {
        out.append({QStringLiteral("design-system-") + designSectionSlug(sections[size_t(i)].title),
                    QStringLiteral("Design-system catalogue: ") + sections[size_t(i)].title, {},
                    [i](const Variant& variant) { return designPlaybook(variant, i, 1600); }});
    }
    return out;
}

} // namespace zarvo::gallery
