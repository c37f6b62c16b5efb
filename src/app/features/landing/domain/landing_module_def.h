#pragma once

// The home's feature modules: one entry per module, the table of all of them
// in display order, and the filter that keeps what a session may open.

#include "core/auth/token_source.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace zarvo {

class AppSessionSnapshot;

struct LandingModuleDef {
    // In the language the table was built for.
    QString title;
    QString animationAsset;
    // None: the entry is shown disabled.
    std::function<void()> onTap;
    std::vector<DeviceMode> deviceModes;
    std::function<bool(const AppSessionSnapshot&)> isAllowed;

    // False without a snapshot. The mode is tested first: the permission
    // test is never asked about a session of another mode.
    [[nodiscard]] bool isAvailable(const AppSessionSnapshot* snapshot) const;
};

// What the modules' taps do; the page hands in its navigation.
struct LandingModuleActions {
    std::function<void(const QString& location)> go;
    std::function<void(const QString& location)> push;
    std::function<void()> pointOfSale;
    // Asks the task list for its current tab, before its page opens.
    std::function<void()> loadTasks;
};

// The nine modules in display order, titled in Arabic or English. The
// attendance entry is part of the table but allowed for nobody.
[[nodiscard]] std::vector<LandingModuleDef> landingModuleTable(bool arabic, const LandingModuleActions& actions);

// What a session sees of `table`, order kept, and what it does not.
struct LandingModuleSplit {
    std::vector<LandingModuleDef> visible;
    QStringList hiddenTitles;

    // "store|Orders, Point of Sale|Order Delivery, …": the mode, then the
    // visible and the hidden titles, for the development trace.
    [[nodiscard]] QString trace(const AppSessionSnapshot* snapshot) const;
};
[[nodiscard]] LandingModuleSplit splitModules(std::vector<LandingModuleDef> table, const AppSessionSnapshot* snapshot);

} // namespace zarvo
