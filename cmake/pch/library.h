// Precompiled for every engine and game library: the heavy third-party and standard headers that
// most of their files reach anyway. Only outside headers here, so the modules' include limits hold.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
