/*
 * Keeps one block mesh, scaled and rotated from voxelMesh, and a set of block objects placed from
 * the layout lists. Awake creates the mesh and cuts sourceMesh when no layout is written; Start
 * then calls RebuildVoxels, which refills the mesh, creates blocks for empty slots and points the
 * blocks at it. voxels, voxelPosition, uvs and submesh share one index, as do centerVoxels and
 * centerVoxelPosition. The mesh must be filled before blocks are made, since a template's box
 * collider takes its size from the mesh bounds.
 */
#include "obstacles/voxel_part_group.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_voxelizer.h"
#include "obstacles/voxel.h"

REFLECT_ENUM(UVConversion, {{"None", UVConversion::None},
                            {"SourceMesh", UVConversion::SourceMesh},
                            {"VoxelMesh", UVConversion::VoxelMesh}});

REFLECT_TYPE(VoxelPart) {}

REFLECT_TYPE(VoxelPartGroup) {
  type.Field("voxelMesh", &VoxelPartGroup::voxelMesh)
      .Field("voxelMaterials", &VoxelPartGroup::voxelMaterials)
      .Field("centerMaterial", &VoxelPartGroup::centerMaterial)
      .Field("uvType", &VoxelPartGroup::uvType)
      .Field("voxelScale", &VoxelPartGroup::voxelScale)
      .Field("voxelRotation", &VoxelPartGroup::voxelRotation)
      .Field("ratio", &VoxelPartGroup::ratio)
      .Field("voxels", &VoxelPartGroup::voxels)
      .Field("voxelPosition", &VoxelPartGroup::voxelPosition)
      .Field("uvs", &VoxelPartGroup::uvs)
      .Field("submesh", &VoxelPartGroup::submesh)
      .Field("centerVoxels", &VoxelPartGroup::centerVoxels)
      .Field("centerVoxelPosition", &VoxelPartGroup::centerVoxelPosition)
      .Field("sourceMesh", &VoxelPartGroup::sourceMesh)
      .Field("sourceVoxelSize", &VoxelPartGroup::sourceVoxelSize)
      .Field("voxelTemplate", &VoxelPartGroup::voxelTemplate)
      .Method("RebuildVoxels", &VoxelPartGroup::RebuildVoxels)
      .Method("ResetVoxels", &VoxelPartGroup::ResetVoxels);
}

void VoxelPart::UpdateVoxel(Engine::Mesh* mesh, glm::vec2 uv) {
  Engine::GameObject* object = GetGameObject();
  auto* filter = object->GetComponent<Engine::MeshFilter>();
  if (!filter) filter = object->AddComponent<Engine::MeshFilter>();
  filter->SetSharedMesh(mesh);
  // The coordinate goes on this block's renderer because the mesh is shared: written into the
  // mesh, it would change the other blocks too.
  if (auto* renderer = object->GetComponent<Engine::MeshRenderer>()) renderer->SetInstanceUv(uv);
}

void VoxelPartGroup::Awake() {
  // The group owns this mesh. UpdateVoxel writes into it unchecked, so RebuildVoxels needs Awake
  // to have run.
  m_mesh = Engine::Asset::Make<Engine::Mesh>(GetGameObject()->GetName() + " blocks");
  // A layout with either position list filled is kept as written; cutting would overwrite all four
  // lists.
  if (voxelPosition.empty() && centerVoxelPosition.empty() && sourceMesh) CutSourceMesh();
}

void VoxelPartGroup::Start() { RebuildVoxels(); }

void VoxelPartGroup::CutSourceMesh() {
  const Engine::VoxelizedMesh cut = Engine::VoxelizeMesh(*sourceMesh, sourceVoxelSize);
  voxelPosition = cut.outerPositions;
  uvs = cut.outerUvs;
  submesh = cut.outerSubMeshes;
  centerVoxelPosition = cut.centerPositions;
  // Each block takes the cell's size, so neighbouring blocks meet.
  if (voxelMesh) {
    const glm::vec3 size = voxelMesh->GetBoundsMax() - voxelMesh->GetBoundsMin();
    // A block mesh 2 units wide cut at 0.25 gets voxelScale 0.125, replacing the value set in
    // content. A mesh flat on one axis would divide by zero, so voxelScale then stays as it was.
    if (size.x > 0 && size.y > 0 && size.z > 0) voxelScale = glm::vec3(sourceVoxelSize) / size;
  }
}

void VoxelPartGroup::UpdateVoxel() {
  m_mesh->Clear();
  const glm::quat q = glm::quat(glm::radians(voxelRotation));
  std::vector<glm::vec3> positions = voxelMesh->GetPositions();
  // Scaling comes before turning, so voxelScale acts along the block mesh's own axes. With ratio 2
  // and voxelScale 0.5 on x, a vertex at x = 1 is still at 1 before the turn.
  for (glm::vec3& v : positions) v = q * (ratio * voxelScale * v);
  std::vector<glm::vec2> texture = voxelMesh->GetUvs();
  if (uvType == UVConversion::None) std::fill(texture.begin(), texture.end(), glm::vec2(0.0f));
  // The normals turn with the vertices, or a rotated block would be lit as if it were not.
  std::vector<glm::vec3> normals = voxelMesh->GetNormals();
  for (glm::vec3& n : normals) n = q * n;
  m_mesh->SetVertices(std::move(positions), std::move(normals), std::move(texture));
  m_mesh->SetIndices(voxelMesh->GetIndices());
  m_mesh->SetSubMeshes(voxelMesh->GetSubMeshes());
}

// A block past the end of submesh counts as sub-mesh 0, and an index beyond the materials falls
// back to the last one: sub-mesh 5 with three materials gives entry 2. With no materials the
// result is null.
Engine::Material* VoxelPartGroup::MaterialOf(int i) const {
  if (voxelMaterials.empty()) return nullptr;
  const int index = i < static_cast<int>(submesh.size()) ? submesh[static_cast<size_t>(i)] : 0;
  return voxelMaterials[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(voxelMaterials.size()) - 1))].Get();
}

// Without a usable voxelMesh nothing changes. Outer blocks that already exist keep their material
// and position, which are applied in CreateVoxel; fillers get centerMaterial again on each
// rebuild.
void VoxelPartGroup::RebuildVoxels() {
  if (!voxelMesh || voxelMesh->GetVertexCount() == 0) return;
  UpdateVoxel();
  voxels.resize(voxelPosition.size());
  for (size_t i = 0; i < voxelPosition.size(); ++i) {
    if (!voxels[i]) CreateVoxel(static_cast<int>(i));
    if (!voxels[i]) continue;
    if (uvType == UVConversion::SourceMesh) {
      voxels[i]->UpdateVoxel(m_mesh.get(), i < uvs.size() ? uvs[i] : glm::vec2(0.0f));
    } else if (auto* filter = voxels[i]->GetComponent<Engine::MeshFilter>()) {
      filter->SetSharedMesh(m_mesh.get());
    }
  }
  centerVoxels.resize(centerVoxelPosition.size());
  for (size_t i = 0; i < centerVoxels.size(); ++i) {
    if (!centerVoxels[i]) CreateCenterVoxel(static_cast<int>(i));
    if (auto* renderer = centerVoxels[i]->GetComponent<Engine::MeshRenderer>())
      renderer->SetSharedMaterial(centerMaterial.Get());
  }
}

// Expects slot i to exist and the shared mesh to be filled. Components the template already
// carries are reused, so a bare template, or none, still ends up with a filter, a renderer, a
// Voxel and a VoxelPart.
void VoxelPartGroup::CreateVoxel(int i) {
  Engine::GameObject* block = voxelTemplate ? Engine::World::Current().Instantiate(*voxelTemplate, GetTransform())
                                            : Engine::GameObject::Create("voxel", GetTransform());
  block->SetName("voxel");
  if (!block->GetComponent<Engine::MeshFilter>()) block->AddComponent<Engine::MeshFilter>();
  auto* renderer = block->GetComponent<Engine::MeshRenderer>();
  if (!renderer) renderer = block->AddComponent<Engine::MeshRenderer>();
  renderer->SetSharedMaterial(MaterialOf(i));
  if (!block->GetComponent<Voxel>()) block->AddComponent<Voxel>();
  // The template's collider is a unit box; the block is the size of the rebuilt mesh.
  if (auto* box = block->GetComponent<Engine::BoxCollider>()) {
    box->SetSize(m_mesh->GetBoundsMax() - m_mesh->GetBoundsMin());
    box->SetCenter((m_mesh->GetBoundsMax() + m_mesh->GetBoundsMin()) * 0.5f);
  }
  block->GetTransform()->SetLocalPosition(voxelPosition[static_cast<size_t>(i)]);
  voxels[static_cast<size_t>(i)] = block->AddComponent<VoxelPart>();
}

void VoxelPartGroup::CreateCenterVoxel(int i) {
  Engine::GameObject* filler = Engine::GameObject::Create("center voxel", GetTransform());
  filler->AddComponent<Engine::MeshFilter>()->SetSharedMesh(m_mesh.get());
  filler->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(centerMaterial.Get());
  filler->GetTransform()->SetLocalPosition(centerVoxelPosition[static_cast<size_t>(i)]);
  centerVoxels[static_cast<size_t>(i)] = filler;
}

// Puts the remaining blocks back in their layout places without creating any. Unit scale and no
// rotation are right because size and turn are already in the mesh vertices.
void VoxelPartGroup::ResetVoxels() {
  for (size_t i = 0; i < voxels.size() && i < voxelPosition.size(); ++i) {
    if (!voxels[i]) continue;
    Engine::Transform* t = voxels[i]->GetTransform();
    t->SetLocalPosition(voxelPosition[i]);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
  for (size_t i = 0; i < centerVoxels.size() && i < centerVoxelPosition.size(); ++i) {
    if (!centerVoxels[i]) continue;
    Engine::Transform* t = centerVoxels[i]->GetTransform();
    t->SetLocalPosition(centerVoxelPosition[i]);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}
