#pragma once

// A shared store terminal's home in a wide window: a greeting, a welcome to
// the tenant and the module grid, on one bordered card over the whole body.

#include "features/landing/domain/landing_module_def.h"

#include <QWidget>

namespace zarvo {

class KitLabel;
class ModuleGridArea;

class StoreLandingView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString greeting;
        QString tenantName;
        std::vector<LandingModuleDef> modules;
        bool loading = false;
    };
    explicit StoreLandingView(Args args, QWidget* parent = nullptr);

    [[nodiscard]] ModuleGridArea* gridArea() const { return m_grid; }
    // "Good Morning👋"
    [[nodiscard]] QString greetingText() const;
    // The tenant's name as the welcome line shows it ("Demo Store….").
    [[nodiscard]] QString tenantText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_shapes = nullptr;
    QWidget* m_corner = nullptr;
    KitLabel* m_greeting = nullptr;
    KitLabel* m_tenant = nullptr;
    ModuleGridArea* m_grid = nullptr;
};

} // namespace zarvo
