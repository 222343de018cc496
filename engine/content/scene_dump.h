#pragma once
// The live world written back as a scene file of the content format: every live object tree (the
// ones that survive scene loads included), with every reflected field of every component, so that a
// developer can read what a run built and open it again with --scene.

#include <string>
#include <vector>

namespace Engine {

class Content;
class GameObject;
class World;

struct SceneDump {
  std::string text;  ///< the scene file, ending in a newline
  /// One line per value the format cannot name: a reference to an object inside a template or outside
  /// the scene (written as null), a component added in code that content cannot make (left out), an
  /// asset made at run time that cannot be written out (marked {"madeAtRunTime": type}, read as none).
  /// Other assets made at run time are written out in full where they are used.
  std::vector<std::string> notes;
};

/// The objects of `world` in creation order of their roots; `content` names the templates they refer to.
SceneDump DumpScene(const World& world, const Content& content);
/// The trees under `roots`, in that order, as the roots of the scene.
SceneDump DumpObjects(const std::vector<GameObject*>& roots, const Content& content);

}  // namespace Engine
