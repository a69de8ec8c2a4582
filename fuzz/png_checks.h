#pragma once
// What must hold when the PNG reader takes arbitrary bytes (thumbnails other
// programs wrote into the shared cache): it answers, takes no more than the
// largest picture it accepts, and a picture it reads is one it can write
// and read back to the same pixels and texts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace penwick::checks {

// Empty when everything holds, else what did not.
std::string checkPngInput(const uint8_t* data, size_t size);

}  // namespace penwick::checks
