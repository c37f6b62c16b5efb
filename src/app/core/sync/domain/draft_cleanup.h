#pragma once

// What the clean-up of a tab's draft answers. A plain value with no database
// types in it, so the till's state holder can take it without the database
// layer.

namespace zarvo {

enum class DraftCleanup { deleted, notADraft, hasCharge };

} // namespace zarvo
