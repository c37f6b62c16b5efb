#include "app_setup/composition_root.h"

namespace zarvo {

QCoro::Task<CompositionResult> CompositionRoot::compose() { co_return CompositionResult{}; }

} // namespace zarvo
