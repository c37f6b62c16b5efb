#pragma once

#include <nlohmann/json.hpp>

namespace zarvo {

// Keeps key order: bodies and answers are compared and logged as text.
using Json = nlohmann::ordered_json;

} // namespace zarvo
