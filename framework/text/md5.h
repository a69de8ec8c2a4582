#pragma once
// The MD5 digest (RFC 1321) of a text, as 32 lower-case hexadecimal digits:
// what the desktop's thumbnail cache names its files by. A small one of our
// own, since the layers below the host reach no toolkit; it is no
// protection against anyone, only a name.

#include <string>
#include <string_view>

namespace penwick {

std::string md5Hex(std::string_view bytes);

}  // namespace penwick
