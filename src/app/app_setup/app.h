#pragma once

#include "app_setup/composition_root.h"

#include <QWidget>

namespace zarvo {

// The application shell shown once launch succeeds.
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(CompositionResult composition, QWidget* parent = nullptr);

private:
    CompositionResult m_composition;
};

} // namespace zarvo
