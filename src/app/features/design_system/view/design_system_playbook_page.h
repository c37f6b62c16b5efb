#pragma once

// The catalogue's one screen: every entry of the registry, grouped by
// section, searchable, each with its description, its header and its usage
// sample ready to copy. Everything it shows comes from catalogSections();
// it needs no state holder. The query is a plain substring test (see
// CatalogSearch) and is shown as typed, never as rich text.

#include "core/routing/page_factory.h"
#include "features/design_system/view/catalog.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QGridLayout;

namespace zarvo {

class AppSearchBar;

class DesignSystemPlaybookPage : public QWidget {
    Q_OBJECT
public:
    // At this window width and above the sections stand in a rail; below,
    // in a row of chips.
    static constexpr double kRailBreakpoint = 920;
    static constexpr int kRailWidth = 282;

    explicit DesignSystemPlaybookPage(PageNavigation navigation = {}, QWidget* parent = nullptr);
    ~DesignSystemPlaybookPage() override;

    // The query exactly as typed.
    [[nodiscard]] const QString& query() const { return m_query; }
    // What typing does: a new query shows the first visible section again,
    // without moving the panel.
    void setQuery(const QString& query);
    // What a rail row or a chip does: shows that visible section and jumps
    // the panel to its top.
    void select(int index);
    // The visible section shown, clamped to the visible ones.
    [[nodiscard]] int shownSection() const;
    [[nodiscard]] const std::vector<CatalogSection>& visibleSections() const { return m_visible; }

    [[nodiscard]] bool isRailShown() const;
    [[nodiscard]] bool isChipsShown() const;
    [[nodiscard]] bool isNoResultsShown() const;
    [[nodiscard]] QString countLine() const;
    [[nodiscard]] AppSearchBar* searchBox() const { return m_search; }
    [[nodiscard]] QScrollArea* entryPanel() const { return m_panel; }
    [[nodiscard]] QToolButton* backButton() const { return m_back; }
    // The rail rows or chips of the visible sections, in order.
    [[nodiscard]] QList<QToolButton*> sectionButtons() const;
    [[nodiscard]] QLabel* noResultsTitle() const { return m_noResultsTitle; }
    // The shown section's cards are built as the panel reaches them, a batch
    // at a time, so a long section with live previews is not built at once.
    static constexpr int kCardBatch = 8;
    [[nodiscard]] int builtCards() const { return m_builtCards; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void goBack();
    // Writes the page's own words in the language around it and rebuilds
    // what the sections show.
    void applyLanguage();
    void recompute();
    void rebuildSections();
    void rebuildPanel();
    void placeForWidth();
    void appendCards(int count);
    void onPanelScrolled(int value);
    [[nodiscard]] bool wide() const;

    PageNavigation m_navigation;
    QString m_query;
    int m_selected = 0;
    int m_total = 0;
    std::vector<CatalogSection> m_all;
    std::vector<CatalogSection> m_visible;

    QToolButton* m_back = nullptr;
    QWidget* m_titleBlock = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    AppSearchBar* m_search = nullptr;
    QGridLayout* m_mastheadLayout = nullptr;
    QScrollArea* m_rail = nullptr;
    QVBoxLayout* m_railRows = nullptr;
    QScrollArea* m_chips = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QScrollArea* m_panel = nullptr;
    QWidget* m_noResults = nullptr;
    QLabel* m_noResultsTitle = nullptr;
    QLabel* m_noResultsHint = nullptr;
    QList<QToolButton*> m_sectionButtons;
    QVBoxLayout* m_panelColumn = nullptr;
    int m_builtCards = 0;
    std::optional<bool> m_placedWide;
};

} // namespace zarvo
