#pragma once
// Why the kids are being driven away from the animal.

namespace game {

enum class MotivoAfastar : int { NENHUM = 0, PIMENTA = 1, REVIVER = 2 };

}  // namespace game
