#pragma once

// A small label over a uniform 40-high dropdown field. Values are carried
// as QVariant so one widget serves every value type; an invalid QVariant is
// the "All" / "None" choice.

#include "ui/widgets/kit_tap_target.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace zarvo {

class AnchoredMenu;
class KitLabel;

struct AppDropdownOption {
    QVariant value;
    QString label;
};

class AppLabeledDropdown : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        QVariant value{};
        QList<AppDropdownOption> items{};
        std::function<void(const QVariant&)> onChanged{};
    };
    explicit AppLabeledDropdown(Args args, QWidget* parent = nullptr);

    // The shown choice (the caller's value; it changes when the caller says so).
    void setValue(const QVariant& value);
    [[nodiscard]] QVariant value() const { return m_args.value; }
    // The label of the current choice; empty when no option has the value.
    [[nodiscard]] QString currentLabel() const;
    [[nodiscard]] KitTapTarget* field() const;
    // Opens the menu of choices under the field, inside the window.
    void openMenu();
    // The open menu, if any.
    [[nodiscard]] AnchoredMenu* menu() const;

private:
    class Field;
    Args m_args;
    Field* m_field;
    QPointer<AnchoredMenu> m_menu;
};

} // namespace zarvo
