#pragma once

#include "ledrimo/host/asset_store.hpp"
#include "ledrimo/result.hpp"

namespace ledrimo::host {

// The AssetStore over the interface files built into this executable.
// Fails only when the generated table does not fit the embedded data.
[[nodiscard]] Result<AssetStore> embeddedAssetStore();

}  // namespace ledrimo::host
