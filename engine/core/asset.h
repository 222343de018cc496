#pragma once
// Asset: a shared piece of content (a data asset, a material, a sound) loaded once and referenced by
// path. Assets live as long as the resource cache that loaded them.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_builder.h"

namespace Engine {

class Asset : public Object {
 public:
  const std::string& GetName() const override { return name; }
  void SetName(std::string value) { name = std::move(value); }
  /// Path relative to the assets folder; empty for assets made in code.
  const std::string& GetPath() const { return path; }
  void SetPath(std::string value) { path = std::move(value); }
  const TypeInfo& GetType() const override;

  /// Makes an asset of type T outside any cache (tests, code-built content).
  template <class T>
  static std::unique_ptr<T> Make(std::string assetName = {}) {
    auto asset = std::make_unique<T>();
    asset->type = &TypeOf<T>();
    asset->name = std::move(assetName);
    return asset;
  }
  /// Called by loaders that made the asset through its TypeInfo factory.
  void SetType(const TypeInfo& info) { type = &info; }

 protected:
  Asset() = default;

 private:
  std::string name;
  std::string path;
  const TypeInfo* type = nullptr;
};

}  // namespace Engine
