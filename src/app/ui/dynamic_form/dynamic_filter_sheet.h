#pragma once

// The one filter form: one control per described field over a private draft
// of the values, handed to the caller on Apply. An optional leading switcher
// chooses which fields are offered; an optional field builder puts a
// feature's own control in place of the standard one.

#include "ui/dynamic_form/filter_fields.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppModalShell;

// Filter values by request key, in insertion order.
using FilterValues = Json; // an object

class DynamicFilterSheet : public QWidget {
    Q_OBJECT
public:
    using FieldBuilder = std::function<QWidget*(const DynamicFilterField& field, const std::optional<FilterValue>& value,
                                                const FilterChange& onChanged)>;
    struct Options {
        QString title;
        std::optional<QString> subtitle;
        QList<DynamicFilterField> fields;
        FilterValues initialValues = Json::object();
        std::function<void(const FilterValues&)> onApply;
        std::function<void()> onClose;
        std::function<void()> onReset;
        bool compact = false;
        std::optional<DynamicFilterField> leadingField;
        std::function<QList<DynamicFilterField>(const std::optional<Json>& leading)> fieldsFor;
        FieldBuilder fieldBuilder;
    };

    explicit DynamicFilterSheet(Options options, QWidget* parent = nullptr);

    static constexpr double kWideWidth = 460;

    [[nodiscard]] const FilterValues& draft() const { return m_draft; }
    [[nodiscard]] QList<DynamicFilterField> offeredFields() const;
    // The control built for a field's key, or null.
    [[nodiscard]] QWidget* controlFor(const QString& key) const { return m_controls.value(key); }

    void set(const QString& key, const std::optional<FilterValue>& value);
    void setLeading(const std::optional<Json>& value);
    void reset();
    void apply();

    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();
    QWidget* controlOf(const DynamicFilterField& field);

    Options m_options;
    FilterValues m_draft;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QHash<QString, QWidget*> m_controls;
};

} // namespace zarvo
