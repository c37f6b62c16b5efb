/*
 * Turns a list of typed options into the rows of a FilterSelectField, and turns what that field
 * reports back into typed values. The constructor numbers the options, valueFor maps selected
 * values to those numbers, and toSet maps numbers back before onChanged receives them. Both
 * directions read the same m_args.options, which stays as it was at construction, so a number
 * keeps its meaning. A choice made in the field goes to onChanged without being stored in
 * m_args.selected, so current() answers from what the constructor or setSelected last received.
 */
#pragma once

// A typed filter picker for a page's own filters (one value or many), on the
// server-form select field so it looks and behaves like the order filters.
// Values are carried through the select field as their option's position,
// so any value type works.

#include "ui/dynamic_form/filter_fields.h"
#include "ui/widgets/inputs/validators.h"

#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

template <class T>
struct AppFilterOption {
    T value{};
    QString label{};
    std::optional<QString> subtitle{};
    std::optional<QString> disabledReason{};
};

// T must be copyable and comparable with ==, because options are found by equality. Of two options
// with equal values, the first one's position is used.
template <class T>
class AppFilterDropdown : public QWidget {
public:
    struct Args {
        QString label{};
        bool showLabel = true;
        QList<AppFilterOption<T>> options{};
        QList<T> selected{}; // empty: all
        std::optional<QString> allLabel{};
        bool multiSelect = false;
        std::function<void(const QList<T>&)> onChanged{};
    };
    explicit AppFilterDropdown(Args args, QWidget* parent = nullptr) : QWidget(parent), m_args(std::move(args))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        const QString label = plainOutsideText(m_args.label);
        if (m_args.showLabel) {
            column->addWidget(new FilterFieldLabel(label, this));
        }
        FilterSelectField::Options options{};
        options.field.key = label;
        // The caller passes one text, so both languages get the same one, here and for the option
        // labels below.
        options.field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
        options.field.input = DynamicFilterInput::select;
        options.field.multiple = m_args.multiSelect;
        options.field.datatype = QStringLiteral("array");
        for (int i = 0; i < m_args.options.size(); ++i) {
            const AppFilterOption<T>& option = m_args.options.at(i);
            DynamicFilterOption o{};
            o.value = Json(i);
            o.labelEn = plainOutsideText(option.label);
            o.labelAr = plainOutsideText(option.label);
            o.subtitle = option.subtitle ? std::optional<QString>(plainOutsideText(*option.subtitle)) : std::nullopt;
            o.disabledReason = option.disabledReason;
            options.options.append(o);
        }
        options.value = valueFor(m_args.selected);
        // The callback is looked up when the field reports, and an empty one is skipped. An empty
        // list stands for no choice.
        options.onChanged = [this](const std::optional<FilterValue>& value) { m_args.onChanged ? m_args.onChanged(toSet(value)) : void(); };
        options.searchThreshold = 8;
        options.placeholder = m_args.allLabel;
        options.allLabel = m_args.allLabel;
        options.summarize = true;
        m_field = new FilterSelectField(std::move(options), this);
        column->addWidget(m_field);
    }
    [[nodiscard]] FilterSelectField* field() const { return m_field; }
    // The selected values the options still carry, in the order given.
    [[nodiscard]] QList<T> current() const { return currentOf(m_args.selected); }
    void setSelected(QList<T> selected)
    {
        m_args.selected = std::move(selected);
        m_field->setValue(valueFor(m_args.selected));
    }

private:
    [[nodiscard]] int indexOf(const T& value) const
    {
        for (int i = 0; i < m_args.options.size(); ++i) {
            if (m_args.options.at(i).value == value) {
                return i;
            }
        }
        return -1;
    }
    // Keeps the caller's order rather than the options' order. With options A, B, C, the selection
    // C, X, C, A becomes C, A.
    [[nodiscard]] QList<T> currentOf(const QList<T>& selected) const
    {
        QList<T> out{};
        for (const T& value : selected) {
            if (indexOf(value) >= 0 && !out.contains(value)) {
                out.append(value);
            }
        }
        return out;
    }
    // Null stands for nothing selected. With options 10, 20, 30 and the selection 30, 10, the
    // result is the array 2, 0 when multiSelect is on; otherwise it is the plain number 2, from
    // the first kept value.
    [[nodiscard]] FilterValue valueFor(const QList<T>& selected) const
    {
        const QList<T> kept = currentOf(selected);
        if (kept.isEmpty()) {
            return Json();
        }
        if (!m_args.multiSelect) {
            return Json(indexOf(kept.first()));
        }
        Json list = Json::array();
        for (const T& value : kept) {
            list.push_back(indexOf(value));
        }
        return list;
    }
    // Accepts a single number as well as an array. Non-integers, positions out of range and
    // repeats are dropped: with three options, the array 2, 0, 2, 9 gives the third and the first
    // value.
    [[nodiscard]] QList<T> toSet(const std::optional<FilterValue>& value) const
    {
        QList<T> out{};
        auto add = [&](const Json& index) {
            if (index.is_number_integer()) {
                const int i = index.get<int>();
                if (i >= 0 && i < m_args.options.size() && !out.contains(m_args.options.at(i).value)) {
                    out.append(m_args.options.at(i).value);
                }
            }
        };
        if (!value || value->is_null()) {
            return out;
        }
        if (value->is_array()) {
            for (const Json& item : *value) {
                add(item);
            }
        } else {
            add(*value);
        }
        return out;
    }

    Args m_args{};
    FilterSelectField* m_field{};
};

} // namespace zarvo
