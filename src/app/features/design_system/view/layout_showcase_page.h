#pragma once

#include "core/routing/page_factory.h"

#include <QWidget>

namespace zarvo {

class DesignSystemPlaybookPage;

// The page of /landing/layout-showcase: the catalogue and nothing else.
class LayoutShowcasePage : public QWidget {
    Q_OBJECT
public:
    explicit LayoutShowcasePage(PageNavigation navigation, QWidget* parent = nullptr);
    [[nodiscard]] DesignSystemPlaybookPage* playbook() const { return m_playbook; }

private:
    DesignSystemPlaybookPage* m_playbook;
};

// The page of /landing/design-system: the same catalogue.
class DesignSystemPage : public QWidget {
    Q_OBJECT
public:
    explicit DesignSystemPage(PageNavigation navigation, QWidget* parent = nullptr);
    [[nodiscard]] DesignSystemPlaybookPage* playbook() const { return m_playbook; }

private:
    DesignSystemPlaybookPage* m_playbook;
};

} // namespace zarvo
