#pragma once

#include "app_setup/composition_root.h"

#include <QWidget>

namespace zarvo {

class MaterialContext;

// The application shell shown once launch succeeds. It places the settings
// scope at its root and keeps the application's theme and locale in step
// with the settings, the window's tier and the active tenant.
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(CompositionResult composition, QWidget* parent = nullptr);

    [[nodiscard]] MaterialContext* materialContext() const { return m_materialContext; }

private:
    CompositionResult m_composition;
    MaterialContext* m_materialContext = nullptr;
};

} // namespace zarvo
