/*
 * Shows a filter form whose state is one JSON object, the draft, keyed by field key. The body is
 * built from the draft, and a control's change goes back through set or setLeading, which edit the
 * draft and build the body anew. Those changes are queued, because the rebuild removes the very
 * control that reported them. Typed text is the exception: it is written to the draft without a
 * rebuild. The draft leaves the sheet only through apply.
 */
#include "ui/dynamic_form/dynamic_filter_sheet.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/buttons/app_toggles.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

// Reads a stored date range back for its control. A value that is absent or not an array gives an
// empty list, and entries that are not strings are skipped.
QStringList textList(const std::optional<FilterValue>& value)
{
    QStringList out;
    if (value && value->is_array()) {
        for (const Json& v : *value) {
            if (v.is_string()) {
                out << QString::fromStdString(v.get<std::string>());
            }
        }
    }
    return out;
}

} // namespace

// The draft starts as a copy of initialValues, or as an empty object when those are not an object,
// because everything below looks values up by key. The frame and its buttons are made once here;
// only the body is rebuilt later.
DynamicFilterSheet::DynamicFilterSheet(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_draft(m_options.initialValues.is_object() ? m_options.initialValues : Json::object()), m_body(new QWidget),
      m_bodyLayout(new QVBoxLayout(m_body))
{
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);

    const EdgeInsets fp = AppModalHeader::framePadding(this);
    AppModalHeaderOptions header;
    header.title = m_options.title;
    header.subtitle = m_options.subtitle;
    header.closeStyle = ModalCloseStyle::glyph;
    header.divider = false;
    header.onClose = [this] {
        if (m_options.onClose) {
            m_options.onClose();
        }
    };
    header.padding = DirectionalInsets{fp.left, 0, 12, 8};

    // The kit's own buttons: Reset in the secondary style, Apply primary.
    auto* resetButton = new AppActionButton({.label = bilingualText(this, "Reset", "إعادة تعيين"),
                                             .onTap = [this] { reset(); },
                                             .primary = false,
                                             .style = [](const QWidget* w) { return AppButtonStyles::secondary(w); }});
    resetButton->setMinimumHeight(48);
    auto* applyButton = new AppActionButton({.label = bilingualText(this, "Apply", "تطبيق"),
                                             .onTap = [this] { apply(); }});
    applyButton->setMinimumHeight(48);

    AppModalShellOptions shell;
    shell.header = header;
    shell.frame = ModalFrame::hosted;
    shell.content = m_body;
    shell.actions = {resetButton, applyButton};
    shell.expandActions = true;
    shell.actionsDivider = false;
    // The header's left inset serves both sides of the button row.
    shell.actionsPadding = EdgeInsets{fp.left, 0, fp.left, 20};
    shell.scrollable = true;
    shell.fillHeight = !m_options.compact;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppModalShell(std::move(shell), this));
    // Texts follow the language of wherever the sheet is placed.
    watchScopes(this, [this, resetButton, applyButton](int kinds) {
        resetButton->setLabel(bilingualText(this, "Reset", "إعادة تعيين"));
        applyButton->setLabel(bilingualText(this, "Apply", "تطبيق"));
        // The button labels are renewed on every reported change, but the body only on a language
        // change, as a rebuild replaces all its controls.
        if (kinds & ScopeChangedEvent::locale) {
            rebuild();
        }
    });
    rebuild();
}

// A compact sheet keeps its natural width; otherwise the width is fixed at kWideWidth. The height
// always follows the content.
QSize DynamicFilterSheet::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    return {m_options.compact ? base.width() : int(kWideWidth), base.height()};
}

// Without fieldsFor the list is fixed. With it, the list depends on the stored leading value, and
// an absent one is passed on as nothing, which is how setLeading stores "all".
QList<DynamicFilterField> DynamicFilterSheet::offeredFields() const
{
    if (!m_options.fieldsFor) {
        return m_options.fields;
    }
    std::optional<Json> leading;
    if (m_options.leadingField) {
        const auto it = m_draft.find(m_options.leadingField->key.toStdString());
        if (it != m_draft.end()) {
            leading = *it;
        }
    }
    return m_options.fieldsFor(leading);
}

void DynamicFilterSheet::set(const QString& key, const std::optional<FilterValue>& value)
{
    const std::string k = key.toStdString();
    // A cleared filter is erased rather than stored as null, so the applied draft has no entry for
    // it.
    if (!value || value->is_null()) {
        m_draft.erase(k);
    } else {
        m_draft[k] = *value;
    }
    rebuild();
}

// Stores the leading choice and drops the values of fields that the new choice does not offer, so
// that hidden filters are not applied.
void DynamicFilterSheet::setLeading(const std::optional<Json>& value)
{
    if (!m_options.leadingField) {
        return;
    }
    const std::string leadingKey = m_options.leadingField->key.toStdString();
    // "All" is kept as the absence of the key; rebuild turns that absence back into "all" to find
    // the selected pill.
    const bool all = !value || (value->is_string() && value->get<std::string>() == "all");
    if (all) {
        m_draft.erase(leadingKey);
    } else {
        m_draft[leadingKey] = *value;
    }
    QSet<QString> keep{m_options.leadingField->key};
    if (m_options.fieldsFor) {
        for (const DynamicFilterField& f : m_options.fieldsFor(value)) {
            keep.insert(f.key);
        }
    }
    Json kept = Json::object();
    // Copies what stays into a new object, so nothing is erased while iterating. With a draft
    // {lead: a, x: 1, y: 2} and a switch to b, which offers only y, the result is {lead: b, y: 2}.
    for (auto it = m_draft.begin(); it != m_draft.end(); ++it) {
        if (keep.contains(QString::fromStdString(it.key()))) {
            kept[it.key()] = it.value();
        }
    }
    m_draft = std::move(kept);
    rebuild();
}

// Empties the draft, leading value included, rather than going back to initialValues. The body is
// rebuilt before onReset runs, so the callback finds the sheet already cleared.
void DynamicFilterSheet::reset()
{
    m_draft = Json::object();
    rebuild();
    if (m_options.onReset) {
        m_options.onReset();
    }
}

void DynamicFilterSheet::apply()
{
    if (m_options.onApply) {
        // The draft is not cleared, so the sheet still shows the same values after applying.
        m_options.onApply(m_draft);
    }
}

// Makes the control for one field, filled from the draft. The caller places it in the body and
// records it under the field's key.
QWidget* DynamicFilterSheet::controlOf(const DynamicFilterField& field)
{
    const auto it = m_draft.find(field.key.toStdString());
    const std::optional<FilterValue> value = it == m_draft.end() ? std::nullopt : std::optional<FilterValue>(*it);
    const QString key = field.key;
    const FilterChange onChanged = [this, key](const std::optional<FilterValue>& v) {
        // After the current event: the control that reports is rebuilt.
        QMetaObject::invokeMethod(this, [this, key, v] { set(key, v); }, Qt::QueuedConnection);
    };
    if (m_options.fieldBuilder) {
        // A builder that returns null leaves the field to the standard controls below. A custom
        // control may report from inside its own event handler, since onChanged defers the change.
        if (QWidget* custom = m_options.fieldBuilder(field, value, onChanged)) {
            return custom;
        }
    }
    switch (field.input) {
    case DynamicFilterInput::text: {
        std::optional<QString> text;
        if (value && value->is_string()) {
            text = QString::fromStdString(value->get<std::string>());
        }
        // Typing goes straight into the draft, so the field is not rebuilt
        // under the cursor.
        return new FilterTextField(field, text, [this, key](const std::optional<QString>& t) {
            // When another control causes a rebuild, the new text field gets its text from this
            // entry.
            const std::string k = key.toStdString();
            if (t) {
                m_draft[k] = t->toStdString();
            } else {
                m_draft.erase(k);
            }
        });
    }
    case DynamicFilterInput::dateRange:
        return new FilterDateRangeField(field, textList(value), [onChanged](const QStringList& dates) {
            // An empty range clears the filter; otherwise the dates are stored as an array of
            // strings, the form textList reads.
            if (dates.isEmpty()) {
                onChanged(std::nullopt);
                return;
            }
            Json list = Json::array();
            for (const QString& d : dates) {
                list.push_back(d.toStdString());
            }
            onChanged(list);
        });
    case DynamicFilterInput::select:
        break;
    }
    FilterSelectField::Options select;
    select.field = field;
    select.options = field.options;
    select.value = value.value_or(Json(nullptr));
    select.onChanged = onChanged;
    return new FilterSelectField(std::move(select));
}

void DynamicFilterSheet::rebuild()
{
    // Spacings and the stretch are items without a widget and are just deleted. Widgets are hidden
    // at once because deleteLater leaves them in place until control returns to the event loop.
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old controls are about to be deleted, so their pointers must not stay in the map.
    m_controls.clear();
    const QString language = zarvo::locale(this);
    m_bodyLayout->addSpacing(10);
    if (m_options.leadingField) {
        m_bodyLayout->addWidget(new FilterFieldLabel(m_options.leadingField->labelFor(language)));
        // The kit's pill switcher; segments are told apart by their place.
        const auto it = m_draft.find(m_options.leadingField->key.toStdString());
        const Json current = it == m_draft.end() ? Json("all") : *it;
        const QList<DynamicFilterOption> options = m_options.leadingField->options;
        AppPillToggleBase::Args pills;
        // Stays -1, with no pill selected, when no option equals the current value.
        pills.selected = -1;
        for (int i = 0; i < options.size(); ++i) {
            const DynamicFilterOption& o = options.at(i);
            // The segment's value is the option's index, which onChanged uses to look the option
            // up again: tapping the third pill reports 2 and passes on options[2].value.
            pills.segments.append({i, PillContent{isAr(this) && o.labelAr ? *o.labelAr : o.labelEn}});
            if (o.value == current) {
                pills.selected = i;
            }
        }
        // The options are captured by value, since the local list is gone by the time a pill is
        // tapped.
        pills.onChanged = [this, options](const QVariant& index) {
            const Json v = options.value(index.toInt()).value;
            QMetaObject::invokeMethod(this, [this, v] { setLeading(v); }, Qt::QueuedConnection);
        };
        auto* switcher = new QWidget;
        auto* row = new QHBoxLayout(switcher);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new AppPillToggleBase(std::move(pills)));
        row->addStretch(1);
        m_bodyLayout->addWidget(switcher);
        m_bodyLayout->addSpacing(20);
    }
    for (const DynamicFilterField& field : offeredFields()) {
        if (field.input != DynamicFilterInput::dateRange) {
            m_bodyLayout->addWidget(new FilterFieldLabel(field.labelFor(language)));
        }
        QWidget* control = controlOf(field);
        m_controls.insert(field.key, control);
        m_bodyLayout->addWidget(control);
        m_bodyLayout->addSpacing(14);
    }
    // Takes up the spare height below the last control, keeping the fields together at the top.
    m_bodyLayout->addStretch(1);
}

} // namespace zarvo
