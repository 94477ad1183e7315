#pragma once

#include <string>
#include <vector>

namespace beatloom {

// The file name extensions of every format the reader opens, lower case, without the dot.
const std::vector<std::string>& SoundFileExtensions();

}  // namespace beatloom
