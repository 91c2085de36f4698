#pragma once

#include <filesystem>
#include <string>

#include "blob_builder.hpp"

namespace ledrimo::embed {

// The C++ source that puts the blob into the object file (an assembler
// .incbin of blobFile) and defines the table of paths over it.
std::string tableSource(const Blob& blob, const std::filesystem::path& blobFile);

}  // namespace ledrimo::embed
