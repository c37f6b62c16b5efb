#pragma once

// The user's card in the compact hero carousel: how to reach them (e-mail,
// else the name, over the phone number), whether the device is bound, and
// their employee id, role, location and department.

#include <QWidget>
#include <memory>

namespace zarvo {

class AppLabeledValue;
class AppPill;
class AppSessionSnapshot;
class KitLabel;

class CompactUserInfoCard : public QWidget {
    Q_OBJECT
public:
    // What the card shows, all trimmed; a missing value is empty. The role
    // is as the back-end sends it; the card names it in the page's language.
    struct Values {
        QString firstLine;
        QString secondLine; // empty: no second line
        bool bound = false;
        QString employeeId;
        QString role;
        QString location;
        QString department;
        bool operator==(const Values&) const = default;
    };
    [[nodiscard]] static Values valuesOf(const AppSessionSnapshot* snapshot, bool arabic);

    explicit CompactUserInfoCard(std::shared_ptr<const AppSessionSnapshot> snapshot, QWidget* parent = nullptr);

    [[nodiscard]] const Values& values() const { return m_values; }
    [[nodiscard]] KitLabel* firstLine() const { return m_first; }
    // Null when there is no second line.
    [[nodiscard]] KitLabel* secondLine() const { return m_second; }
    [[nodiscard]] AppPill* boundPill() const { return m_pill; }

private:
    Values m_values;
    KitLabel* m_first = nullptr;
    KitLabel* m_second = nullptr;
    AppPill* m_pill = nullptr;
};

} // namespace zarvo
