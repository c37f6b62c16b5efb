/*
 * Builds two pages around the same kind of playbook widget: each constructor passes its navigation
 * to fill(), which lays the playbook out without margins and returns it for playbook().
 */
#include "features/design_system/view/layout_showcase_page.h"

#include "features/design_system/view/design_system_playbook_page.h"

#include <QVBoxLayout>

namespace zarvo {

namespace {
DesignSystemPlaybookPage* fill(QWidget* page, PageNavigation navigation)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page becomes the playbook's parent and deletes it, so m_playbook is a plain pointer.
    auto* playbook = new DesignSystemPlaybookPage(std::move(navigation), page);
    layout->addWidget(playbook);
    return playbook;
}
} // namespace

LayoutShowcasePage::LayoutShowcasePage(PageNavigation navigation, QWidget* parent)
    : QWidget(parent), m_playbook(fill(this, std::move(navigation)))
{
}

DesignSystemPage::DesignSystemPage(PageNavigation navigation, QWidget* parent)
    : QWidget(parent), m_playbook(fill(this, std::move(navigation)))
{
}

} // namespace zarvo
