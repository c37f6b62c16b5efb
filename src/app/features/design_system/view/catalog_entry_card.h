#pragma once

// One entry of the catalogue as a card: its name, its tags, its description,
// a copy row for its include and one for its usage sample, and the list of
// its variants.

#include "features/design_system/view/catalog.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace zarvo {

struct AppThemeData;

// Places `label`'s text at the reading start of the label's own layout
// direction, now and whenever that direction changes. A QLabel otherwise
// places plain text by the text's direction, which leaves an English code
// name at the left of a right-to-left page.
void alignToStart(QLabel* label);

// A section's title and its entry count as one line, the title first in
// reading order. In a right-to-left line the title is isolated, so a code
// word keeps its own order, and the line opens with a right-to-left mark.
[[nodiscard]] QString titleWithCount(Qt::LayoutDirection direction, const QString& title, int count, int gap);

// A labelled value with a button that copies its payload. The flash that
// confirms a copy shows only while the row is still on screen.
class CatalogCopyRow : public QFrame {
    Q_OBJECT
public:
    CatalogCopyRow(QString label, QString shown, QString payload, QWidget* parent = nullptr);
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] const QString& payload() const { return m_payload; }
    [[nodiscard]] QToolButton* copyButton() const { return m_copy; }
    // Puts the payload on the clipboard, then flashes "Copied <label>".
    void copy();

private:
    QString m_label;
    QString m_payload;
    QToolButton* m_copy = nullptr;
};

// Where a preview is built: a chequered area under a header with its own
// Dark and RTL switches. Dark puts a dark theme on this stage alone, RTL
// lays this stage alone out right to left; the rest of the page keeps its
// own theme and direction. Every switch builds the preview anew.
class CatalogPreviewStage : public QFrame {
    Q_OBJECT
public:
    explicit CatalogPreviewStage(CatalogPreview preview, QWidget* parent = nullptr);
    [[nodiscard]] QToolButton* darkToggle() const { return m_dark; }
    [[nodiscard]] QToolButton* rtlToggle() const { return m_rtl; }
    // The host the current preview was built under, and the preview.
    [[nodiscard]] QWidget* area() const { return m_area; }
    [[nodiscard]] QWidget* built() const { return m_built; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    CatalogPreview m_preview;
    QToolButton* m_dark = nullptr;
    QToolButton* m_rtl = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_built = nullptr;
    // Built on first use; dropped when the theme or language above changes.
    std::shared_ptr<const AppThemeData> m_darkTheme;
};

class CatalogEntryCard : public QFrame {
    Q_OBJECT
public:
    explicit CatalogEntryCard(CatalogEntry entry, QWidget* parent = nullptr);
    [[nodiscard]] const CatalogEntry& entry() const { return m_entry; }
    // The words of its tag labels, in order ("DEPRECATED", "API only", "3 variants").
    [[nodiscard]] QStringList tagTexts() const { return m_tags; }
    [[nodiscard]] QList<CatalogCopyRow*> copyRows() const;
    [[nodiscard]] QToolButton* variantsToggle() const { return m_variantsToggle; }
    [[nodiscard]] bool variantsExpanded() const { return m_expanded; }
    [[nodiscard]] QList<CatalogPreviewStage*> stages() const;

private:
    void setExpanded(bool expanded);

    CatalogEntry m_entry;
    QStringList m_tags;
    QToolButton* m_variantsToggle = nullptr;
    QWidget* m_variants = nullptr;
    bool m_expanded = false;
};

} // namespace zarvo
