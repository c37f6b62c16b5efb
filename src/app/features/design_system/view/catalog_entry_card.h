#pragma once

// One entry of the catalogue as a card: its name, its tags, its description,
// a copy row for its include and one for its usage sample, and the list of
// its variants.

#include "features/design_system/view/catalog.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace zarvo {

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

private:
    void setExpanded(bool expanded);

    CatalogEntry m_entry;
    QStringList m_tags;
    QToolButton* m_variantsToggle = nullptr;
    QWidget* m_variants = nullptr;
    bool m_expanded = false;
};

} // namespace zarvo
