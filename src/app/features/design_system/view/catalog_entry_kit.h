#pragma once

// Small builders the section files share (one definition, since a unity
// batch may put several section files into one translation unit).

#include "features/design_system/view/catalog.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace zarvo {

// A variant with its code only.
[[nodiscard]] inline CatalogVariant codeVariant(const QString& label, const char* code)
{
    return {label, QString::fromUtf8(code), {}};
}

// An entry with its code and no preview yet (a section attaches previews
// afterwards with attachPreview).
[[nodiscard]] inline CatalogEntry catalogEntry(const QString& name, const QString& path, const QString& description,
                                               const char* code, QStringList tags,
                                               std::vector<CatalogVariant> variants = {})
{
    return {.name = name,
            .path = path,
            .description = description,
            .code = QString::fromUtf8(code),
            .preview = {},
            .tags = std::move(tags),
            .variants = std::move(variants)};
}

// Preview pieces in a row (or a column), `gap` apart, hugging their content
// at the start edge.
[[nodiscard]] inline QWidget* previewLine(Qt::Orientation orientation, std::initializer_list<QWidget*> items,
                                          int gap)
{
    auto* host = new QWidget;
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(host))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(host));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* item : items) {
        layout->addWidget(item, 0, orientation == Qt::Horizontal ? Qt::AlignVCenter : Qt::AlignLeading);
    }
    if (orientation == Qt::Horizontal) {
        layout->addStretch(1);
    }
    return host;
}

[[nodiscard]] inline QWidget* previewRow(std::initializer_list<QWidget*> items, int gap = 12)
{
    return previewLine(Qt::Horizontal, items, gap);
}

[[nodiscard]] inline QWidget* previewColumn(std::initializer_list<QWidget*> items, int gap = 8)
{
    return previewLine(Qt::Vertical, items, gap);
}

// A preview's sample text in the stage's language.
[[nodiscard]] inline QString previewText(const QWidget* stage, const char16_t* english, const char16_t* arabic)
{
    return kitText(stage, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

// A preview that holds state: its content is made by `build` and made anew by
// `rebuild` (the old content goes once the event that asked has returned, so
// a control may rebuild the demo from its own handler). The state lives in
// what `build` captures, so it starts afresh with each new demo.
class PreviewDemo : public QWidget {
public:
    using Build = std::function<QWidget*(PreviewDemo* demo)>;
    explicit PreviewDemo(Build build) : m_build(std::move(build))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }
    void rebuild()
    {
        if (m_content) {
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = m_build(this);
        layout()->addWidget(m_content);
    }
    [[nodiscard]] QWidget* content() const { return m_content; }

private:
    Build m_build;
    QWidget* m_content = nullptr;
};

// Gives the entry `name` its preview, or its variant `label` one. A name or
// a label that matches nothing is a slip in the section file, never data.
inline void attachPreview(std::vector<CatalogEntry>& entries, const QString& name, CatalogPreview preview)
{
    for (CatalogEntry& entry : entries) {
        if (entry.name == name) {
            entry.preview = std::move(preview);
            return;
        }
    }
    Q_ASSERT_X(false, "attachPreview", qPrintable(name));
}

inline void attachVariantPreview(std::vector<CatalogEntry>& entries, const QString& name, const QString& label,
                                 CatalogPreview preview)
{
    for (CatalogEntry& entry : entries) {
        if (entry.name != name) {
            continue;
        }
        for (CatalogVariant& variant : entry.variants) {
            if (variant.label == label) {
                variant.preview = std::move(preview);
                return;
            }
        }
    }
    Q_ASSERT_X(false, "attachVariantPreview", qPrintable(name + QStringLiteral(" / ") + label));
}

} // namespace zarvo
