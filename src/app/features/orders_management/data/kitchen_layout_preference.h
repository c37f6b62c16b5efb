#pragma once

// The device's kitchen board layout, "orders_kitchen_two_sections": two
// sections (on) or one grid. Read once (absent or unreadable: on); setting
// it takes effect at once, then is stored. One per preferences store, so
// every orders page of the run shares it.

#include "core/helpers/subscription.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class PreferencesDao;

class KitchenLayoutPreference : public QObject {
    Q_OBJECT
public:
    static inline const char* kKey = "orders_kitchen_two_sections";
    [[nodiscard]] static std::shared_ptr<KitchenLayoutPreference> of(const std::shared_ptr<PreferencesDao>& preferences);
    explicit KitchenLayoutPreference(std::shared_ptr<PreferencesDao> preferences) : m_preferences(std::move(preferences)) {}

    [[nodiscard]] bool twoSections() const;
    QCoro::Task<void> set(bool twoSections);
    // Calls `onChange` after each change of the layout while the returned
    // subscription lives (a board open on any page follows the switch).
    [[nodiscard]] Subscription watch(std::function<void()> onChange);

Q_SIGNALS:
    void changed(bool twoSections);

private:
    std::shared_ptr<PreferencesDao> m_preferences;
    mutable std::optional<bool> m_value;
};

} // namespace zarvo
