/*
 * Turns the executable's embedded asset store into a scheme server. The store is built once and
 * shared by the returned closure, which serves each path with its content type and logs the
 * store's messages at debug level.
 */
#include "app/asset_server.hpp"

#include <glib.h>

#include <memory>

#include "ledrimo/host/embedded_assets.hpp"

namespace ledrimo::host {

SchemeServer builtInAssetServer() {
  Result<AssetStore> created = embeddedAssetStore();
  // When the store cannot be built, the server still exists but answers every path with that same
  // error.
  if (!created.ok()) {
    const std::string error = created.error();
    return [error](std::string_view) -> Result<SchemeResponse> { return Error{error}; };
  }
  auto store = std::make_shared<AssetStore>(std::move(created).value());
  return [store](std::string_view path) -> Result<SchemeResponse> {
    Result<ServedAsset> served = store->serve(path, [](std::string_view message) {
      g_debug("%.*s", static_cast<int>(message.size()), message.data());
    });
    if (!served.ok()) return Error{served.error()};
    return SchemeResponse{std::move(served.value().bytes), std::string(served.value().contentType)};
  };
}

}  // namespace ledrimo::host
