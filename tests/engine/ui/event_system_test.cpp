/*
 * Checks how pointer and key input travels from the event system to UI elements and to the input
 * queries. Test components append each event they receive to one shared journal, and the tests
 * press, move and release pointers, run a frame and compare the journal with the expected order.
 * The fixture must point the journal at its own list before any event arrives. Other tests cover
 * drag deltas, several fingers, raycast targets and inactive elements.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAreArray;

// Points at the running fixture's list. The components write through it without a check, so events
// may only reach them while a fixture is alive.
std::vector<std::string>* journal = nullptr;

/// Writes every pointer event it receives to the journal as "name:event".
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData& data) override {
    Note("drag");
    // Keeps only the latest delta, so a test reads the one from the last move.
    lastDelta = data.delta;
  }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }
  glm::vec2 lastDelta{0};

 private:
  void Note(const char* what) { journal->push_back(GetGameObject()->GetName() + ":" + what); }
};

/// Only clicks; a drag handler above it can take the press over.
class ClickOnly final : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(const PointerEventData&) override { journal->push_back(GetGameObject()->GetName() + ":click"); }
};

/// Only drags, like a scrolling list.
class DragOnly final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData&) override { Note("drag"); }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }

 private:
  void Note(const char* what) { journal->push_back(GetGameObject()->GetName() + ":" + what); }
};

class EventRoutingTest : public UiTest {
 protected:
  // Builds two nests: a button in a full-screen panel, where both record everything, and a
  // click-only item in a drag-only list, where press and drag belong to different elements. The
  // point (150, 150) falls on the button and (700, 1300) on the item.
  EventRoutingTest() {
    journal = &lines;
    panel = Element("panel", {0, 0}, {1080, 1920});
    panel->AddComponent<Recorder>();
    button = Element("button", {100, 100}, {200, 100}, panel);
    button->AddComponent<Recorder>();
    GameObject* list = Element("list", {600, 1200}, {400, 400});
    list->AddComponent<DragOnly>();
    Element("item", {650, 1250}, {100, 100}, list)->AddComponent<ClickOnly>();
  }
  ~EventRoutingTest() override { journal = nullptr; }

  std::vector<std::string> lines;
  // The journal holds the address of the list above, so it is cleared when the fixture goes.
  GameObject *panel, *button;
};

struct Gesture {
  const char* name;
  PointerKind kind;
  std::vector<glm::vec2> path;  ///< press at the first point, move through the rest, release at the last
  std::vector<std::string> expected;
};

// The element that takes the press keeps the gesture. A move of 5 pixels, (4, 3), is still a tap,
// while 20 pixels begins a drag, and that same move also sends the first drag event. A click needs
// the release to be over the pressed element, so dragging away and back still clicks. When the
// list takes a drag over from the item, the item loses its click.
TEST_F(EventRoutingTest, GesturesReachTheElementThatTookThePress) {
  const Gesture gestures[] = {
      {"tap on the button", PointerKind::Mouse, {{150, 150}}, {"button:down", "button:up", "button:click"}},
      {"touch tap on the button", PointerKind::Touch, {{150, 150}}, {"button:down", "button:up", "button:click"}},
      {"drag off the button",
       PointerKind::Touch,
       {{150, 150}, {170, 150}, {500, 900}},
       {"button:down", "button:begin", "button:drag", "button:drag", "button:up", "button:end"}},
      {"drag back onto the button still clicks",
       PointerKind::Mouse,
       {{150, 150}, {700, 150}, {160, 160}},
       {"button:down", "button:begin", "button:drag", "button:drag", "button:up", "button:click", "button:end"}},
      {"wobble under the threshold on the panel",
       PointerKind::Mouse,
       {{900, 700}, {904, 703}, {900, 700}},
       {"panel:down", "panel:up", "panel:click"}},
      {"tap on a click-only item in a list", PointerKind::Touch, {{700, 1300}}, {"item:click"}},
      {"a drag from the item goes to the list and cancels the click",
       PointerKind::Touch,
       {{700, 1300}, {700, 1350}, {700, 1300}},
       {"list:begin", "list:drag", "list:drag", "list:end"}},
  };
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    // All gestures share one fixture, so the journal must be emptied or earlier events would show
    // up in the next case.
    lines.clear();
    // Touches use finger 0 and the mouse uses -1, so the two kinds do not share a pointer id.
    const int id = gesture.kind == PointerKind::Touch ? 0 : -1;
    Press(gesture.path.front(), id, gesture.kind);
    // Starts at the second point because the press used the first. A tap has one point, so it
    // makes no moves and is released where it was pressed.
    for (size_t i = 1; i < gesture.path.size(); ++i) Move(gesture.path[i], id, gesture.kind);
    Release(gesture.path.back(), id, gesture.kind);
    Frames(1);
    EXPECT_THAT(lines, ElementsAreArray(gesture.expected));
  }
}

TEST_F(EventRoutingTest, DragDeltasAreScreenPixelsBetweenEvents) {
  Press({150, 150}, 0, PointerKind::Touch);
  Move({180, 140}, 0, PointerKind::Touch);
  Move({230, 145}, 0, PointerKind::Touch);
  Frames(1);
  // The step between the last two moves, (230 - 180, 145 - 140), not the distance from the press,
  // which would be (80, -5).
  EXPECT_EQ(button->GetComponent<Recorder>()->lastDelta, glm::vec2(50, 5));
}

// The fingers' events are interleaved, and each finger must keep its own pressed element and drag.
// The button gets no up or end because finger 0 is never released, while the panel's release lands
// on the panel and so still clicks.
TEST_F(EventRoutingTest, TwoFingersDragIndependently) {
  Press({150, 150}, 0, PointerKind::Touch);
  Press({900, 400}, 1, PointerKind::Touch);
  Move({900, 500}, 1, PointerKind::Touch);
  Move({200, 150}, 0, PointerKind::Touch);
  Release({900, 500}, 1, PointerKind::Touch);
  Frames(1);
  EXPECT_THAT(lines, ElementsAreArray({"button:down", "panel:down", "panel:begin", "panel:drag", "button:begin",
                                       "button:drag", "panel:up", "panel:click", "panel:end"}));
}

TEST_F(EventRoutingTest, ElementBehindANonRaycastImageTakesThePress) {
  GameObject* cover = Element("cover", {0, 0}, {1080, 1920});
  // The cover spans the whole screen and would take the press itself if it stayed a raycast
  // target.
  cover->GetComponent<Image>()->raycastTarget = false;
  Press({150, 150});
  Release({150, 150});
  Frames(1);
  EXPECT_THAT(lines, ElementsAreArray({"button:down", "button:up", "button:click"}));
}

/// Turns its own raycast target off when released, as the swerve panel does when touch is switched off.
class SwitchOffOnRelease final : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { journal->push_back("cover:down"); }
  void OnPointerUp(const PointerEventData&) override {
    journal->push_back("cover:up");
    // Takes effect in the middle of a frame's events, between the first release and the second
    // press.
    GetComponent<Image>()->raycastTarget = false;
  }
};

TEST_F(EventRoutingTest, TurningARaycastTargetOffLetsTheNextPressThroughAtOnce) {
  GameObject* cover = Element("cover", {0, 0}, {1080, 1920});
  cover->AddComponent<SwitchOffOnRelease>();
  Press({150, 150});
  Release({150, 150});
  Press({150, 150});  // same frame: must not wait for a new layout
  Release({150, 150});
  Frames(1);
  // The first press and release stay with the cover; the second pair reaches the button below it.
  // No cover click appears, as the cover has no click handler.
  EXPECT_THAT(lines, ElementsAreArray({"cover:down", "cover:up", "button:down", "button:up", "button:click"}));
}

TEST_F(EventRoutingTest, InactiveElementsAreNotHit) {
  button->SetActive(false);
  Press({150, 150});
  Release({150, 150});
  Frames(1);
  // With the button out of the way, the press falls through to its parent panel at the same point.
  EXPECT_THAT(lines, ElementsAreArray({"panel:down", "panel:up", "panel:click"}));
}

TEST_F(EventRoutingTest, KeysAreDownOnlyInTheFrameTheyArrive) {
  // Only the press is injected, so the key stays held over both frames until the release below;
  // the down state lasts for the first frame alone.
  events().InjectKey('1');
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown('1'));
  EXPECT_TRUE(Input::GetKey('1'));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown('1'));
  EXPECT_TRUE(Input::GetKey('1'));
  events().InjectKey('1', false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp('1'));
  EXPECT_FALSE(Input::GetKey('1'));
}

TEST_F(EventRoutingTest, ATouchCountsAsThePrimaryButton) {
  // The touch is never released, so the button is newly down in the first frame and merely held in
  // the second.
  Press({10, 10}, 0, PointerKind::Touch);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace Engine::Testing
