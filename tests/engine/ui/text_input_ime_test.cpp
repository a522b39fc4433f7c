// The input method's composition: Input holds the latest one from the start of a frame, the
// focused field shows it until it is committed as typed text, and the field's label mirrors the
// text.

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/text_input.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

class TextInputImeTest : public ::testing::Test, public uitest::UIScene {
 protected:
  TextInputImeTest() {
    engine::Node* n = AddImage("name", nullptr, {0, 0}, {400, 60});
    field = n->AddComponent<engine::TextInput>();
    shown = Place("text", n, {0, 0}, {400, 60})->AddComponent<engine::Label>();
    field->textLabel = shown;
    hint = Place("hint", n, {0, 0}, {400, 60});
    field->placeholder = hint;
    uitest::Recorder* r = NewRecorder("f");
    field->onValueChanged.Add<&uitest::Recorder::Text>(r);
  }
  // One frame with these IME events.
  void Ime(std::string_view composition, std::string_view committed = "") {
    if (!committed.empty()) input.QueueText(committed);
    input.QueueComposition(composition);
    Frame();
  }

  engine::TextInput* field = nullptr;
  engine::Label* shown = nullptr;
  engine::Node* hint = nullptr;
};

TEST_F(TextInputImeTest, InputKeepsTheLatestCompositionFromTheNextFrame) {
  input.QueueComposition("n");
  input.QueueComposition("ni");  // each update is the whole composition
  EXPECT_EQ(input.CompositionText(), "") << "nothing changes before the frame starts";
  Frame();
  EXPECT_EQ(input.CompositionText(), "ni");
  Frame();
  EXPECT_EQ(input.CompositionText(), "ni") << "it stays until the IME says otherwise";
  input.QueueText("你");
  input.QueueComposition("");
  Frame();
  EXPECT_EQ(input.CompositionText(), "");
  EXPECT_EQ(input.TypedText(), "你");
}

TEST_F(TextInputImeTest, FocusedFieldShowsTheCompositionUntilItIsCommitted) {
  Ime("ignored");
  EXPECT_EQ(field->Composition(), "") << "not focused";

  Click({10, 10});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(field->Composition(), "ignored") << "a composition already going shows once focused";
  Ime("");
  EXPECT_TRUE(hint->ActiveSelf());
  Ime("bei");
  EXPECT_EQ(field->Composition(), "bei");
  EXPECT_FALSE(hint->ActiveSelf()) << "the placeholder makes way for the composition";
  EXPECT_EQ(field->Text(), "") << "composing is not typing";
  EXPECT_TRUE(log.empty());
  Ime("北");
  EXPECT_EQ(field->Composition(), "北");
  Ime("", "北极");  // committed: typed text and the composition's end in one frame
  EXPECT_EQ(field->Text(), "北极");
  EXPECT_EQ(field->Composition(), "");
  EXPECT_EQ(shown->Text(), "北极") << "the label mirrors the text";
  EXPECT_EQ(log, std::vector<std::string>{"f.text 北极"});

  // Ending the edit drops a composition left half done.
  Ime("ji");
  EXPECT_EQ(field->Composition(), "ji");
  Click({500, 500});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->Composition(), "");
  Frame();
  EXPECT_EQ(field->Composition(), "") << "an unfocused field does not take it back";
}

TEST_F(TextInputImeTest, DisplayLabelIsTheLinkedOneElseTheFieldsOwn) {
  EXPECT_EQ(field->DisplayLabel(), shown);
  field->textLabel = nullptr;
  EXPECT_EQ(field->DisplayLabel(), nullptr);
  auto* own = field->GetNode().AddComponent<engine::Label>();
  EXPECT_EQ(field->DisplayLabel(), own);
  // Without a link, the text is left to whoever owns the labels.
  field->SetText("abc");
  Frame();
  EXPECT_EQ(own->Text(), "");
}

}  // namespace
