#include "features/design_system/view/catalog_entry_card.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Catalogue texts are shown as they stand: code words, brackets and markup
// in a description or a query are never rich text.
QLabel* plainLabel(const QString& text, QWidget* parent, bool selectable = false)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    if (selectable) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return label;
}

QFont monospace(double pointScale = 1.0)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(font.pointSizeF() * pointScale);
    return font;
}

void colour(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

CatalogCopyRow::CatalogCopyRow(QString label, QString shown, QString payload, QWidget* parent)
    : QFrame(parent), m_label(std::move(label)), m_payload(std::move(payload))
{
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    auto* column = new QVBoxLayout;
    auto* name = plainLabel(m_label, this);
    QFont nameFont = textTheme(this).labelSmall().font();
    nameFont.setBold(true);
    name->setFont(nameFont);
    colour(name, colorScheme(this).primary);
    column->addWidget(name);
    auto* value = plainLabel(shown, this, /*selectable*/ true);
    value->setFont(monospace(0.9));
    column->addWidget(value);
    row->addLayout(column, 1);
    m_copy = new QToolButton(this);
    m_copy->setText(u"Copy"_s);
    m_copy->setToolTip(u"Copy"_s);
    m_copy->setAccessibleName(u"Copy "_s + m_label);
    connect(m_copy, &QToolButton::clicked, this, &CatalogCopyRow::copy);
    row->addWidget(m_copy, 0, Qt::AlignTop);
}

void CatalogCopyRow::copy()
{
    QGuiApplication::clipboard()->setText(m_payload);
    // The row may have scrolled away or its page closed meanwhile.
    if (!isVisible()) {
        return;
    }
    AppFlash::show(this, AppFlashStatus::success, u"Copied "_s + m_label);
}

CatalogEntryCard::CatalogEntryCard(CatalogEntry entry, QWidget* parent) : QFrame(parent), m_entry(std::move(entry))
{
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(m_entry.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* name = plainLabel(m_entry.name, this, /*selectable*/ true);
    QFont nameFont = monospace(1.05);
    nameFont.setBold(true);
    name->setFont(nameFont);
    head->addWidget(name);
    if (m_entry.isDeprecated()) {
        m_tags.append(u"DEPRECATED"_s);
    }
    if (m_entry.isApiOnly()) {
        m_tags.append(u"API only"_s);
    }
    if (!m_entry.variants.empty()) {
        m_tags.append(u"%1 variants"_s.arg(m_entry.variants.size()));
    }
    for (const QString& tag : m_tags) {
        auto* label = plainLabel(tag, this);
        label->setWordWrap(false);
        label->setFont(textTheme(this).labelSmall().font());
        colour(label, tag == u"DEPRECATED"_s ? colors(this).tones.warning.foreground
                                              : tag == u"API only"_s ? colorScheme(this).outline
                                                                     : colors(this).tones.info.foreground);
        head->addWidget(label);
    }
    head->addStretch(1);
    column->addLayout(head);

    column->addWidget(plainLabel(m_entry.description, this));
    column->addWidget(new CatalogCopyRow(u"import"_s, m_entry.path, m_entry.importStatement(), this));
    column->addWidget(new CatalogCopyRow(u"usage"_s, m_entry.code, m_entry.code, this));

    if (!m_entry.variants.empty()) {
        m_variantsToggle = new QToolButton(this);
        m_variantsToggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(m_variantsToggle, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
        column->addWidget(m_variantsToggle);
        m_variants = new QWidget(this);
        auto* rows = new QVBoxLayout(m_variants);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const CatalogVariant& variant : m_entry.variants) {
            rows->addWidget(new CatalogCopyRow(variant.label, variant.code, variant.code, m_variants));
        }
        column->addWidget(m_variants);
        setExpanded(false);
    }
}

QList<CatalogCopyRow*> CatalogEntryCard::copyRows() const
{
    return findChildren<CatalogCopyRow*>();
}

void CatalogEntryCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_variants->setVisible(expanded);
    m_variantsToggle->setText(expanded ? u"Hide variants"_s : u"Show %1 variants"_s.arg(m_entry.variants.size()));
    m_variantsToggle->setAccessibleName(m_variantsToggle->text());
}

} // namespace zarvo
