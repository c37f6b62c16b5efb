#pragma once

#include <qcoro/qcorotask.h>

namespace zarvo {

// What the composition root hands to the application shell.
struct CompositionResult {
};

// Builds the state holders the shell provides at its root.
class CompositionRoot {
public:
    QCoro::Task<CompositionResult> compose();
};

} // namespace zarvo
