#include "devtools/autoplay_skill.h"

#include <array>

namespace {

// Drag speeds are screen pixels per second on the reference canvas scale of a phone held in portrait.
const std::array<AutoplaySkill, 5> SKILLS = {{
    {"novice", 0.8f, 500, 0.6f, 14, false},
    {"casual", 0.55f, 800, 0.35f, 20, false},
    {"good", 0.35f, 1200, 0.18f, 28, false},
    {"expert", 0.2f, 2000, 0.06f, 36, false},
    {"sine", 1.0f, 0, 0, 0, true},
}};

}  // namespace

std::optional<AutoplaySkill> AutoplaySkillNamed(std::string_view name) {
  for (const AutoplaySkill& skill : SKILLS)
    if (skill.name == name) return skill;
  return std::nullopt;
}

std::string AutoplaySkillNames() {
  std::string names;
  for (const AutoplaySkill& skill : SKILLS) names += (names.empty() ? "" : ", ") + skill.name;
  return names;
}
