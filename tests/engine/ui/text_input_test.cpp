// The text field: focus by click, typing through Input, a limit in characters, UTF-8 backspace.

#include "engine/ui/text_input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

using Log = std::vector<std::string>;

// Drives one text field with queued characters, keys and clicks, and checks its text, focus,
// placeholder and events. The recorder writes f.text for each value change and f.end when an edit
// ends into the scene's shared log, so one comparison covers both content and order. The helpers
// queue input and then step frames, because queued input counts for nothing until a frame starts.
// The field starts unfocused, so a test clicks it before typing through Input.
class TextInputTest : public ::testing::Test, public uitest::UIScene {
 protected:
  TextInputTest() {
    engine::Node* n = AddImage("name", nullptr, {0, 0}, {400, 60});
    field = n->AddComponent<engine::TextInput>();
    placeholder = Place("hint", n, {0, 0}, {400, 60});
    placeholder->AddComponent<engine::Label>()->text = "Your name";
    field->placeholder = placeholder;
    uitest::Recorder* r = NewRecorder("f");
    field->onValueChanged.Add<&uitest::Recorder::Text>(r);
    field->onEndEdit.Add<&uitest::Recorder::End>(r);
  }
  void Type(std::string_view text) {
    input.QueueText(text);
    Frame();
  }
  // Press and release go in together and get two frames, as in Click().
  void Key(engine::Key key) {
    input.QueueKey(key, true);
    input.QueueKey(key, false);
    Frame();
    Frame();
  }

  engine::TextInput* field = nullptr;
  engine::Node* placeholder = nullptr;
};

TEST_F(TextInputTest, TypingNeedsFocusAndTheLimitCountsCharacters) {
  field->characterLimit = 4;
  Type("ignored");
  EXPECT_EQ(field->Text(), "") << "not focused yet";

  Click({10, 10});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(ui.FocusedInput(), field);
  Type("ñ日");
  // Two characters are in already and the limit is 4, so 本 and 語 fit and "!x" is dropped. The part
  // that fits goes in as one change with one event.
  Type("本語!x");  // two-, three- and one-byte characters: the fourth character is the last
  EXPECT_EQ(field->Text(), "ñ日本語");
  // 2 + 3 + 3 + 3 = 11 bytes, but four characters.
  EXPECT_EQ(engine::TextInput::CharacterCount(field->Text()), 4u);
  EXPECT_FALSE(placeholder->ActiveSelf()) << "the placeholder hides once there is text";

  Key(engine::Key::BACKSPACE);
  EXPECT_EQ(field->Text(), "ñ日本") << "backspace removes the whole last character";
  // Four more presses with three characters left: the log below ends its deletions with one
  // "f.text " for the emptied field, so the last press raises no event.
  Key(engine::Key::BACKSPACE);
  Key(engine::Key::BACKSPACE);
  Key(engine::Key::BACKSPACE);
  Key(engine::Key::BACKSPACE);  // on empty text: nothing
  EXPECT_EQ(field->Text(), "");
  EXPECT_TRUE(placeholder->ActiveSelf());

  Type("Zé");
  Key(engine::Key::ENTER);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ui.FocusedInput(), nullptr);
  Type("more");
  EXPECT_EQ(field->Text(), "Zé");
  EXPECT_EQ(log, (Log{"f.text ñ日", "f.text ñ日本語", "f.text ñ日本", "f.text ñ日", "f.text ñ", "f.text ",
                      "f.text Zé", "f.end Zé"}));
}

TEST_F(TextInputTest, PressElsewhereEndsTheEditAndLockedFieldsRefuse) {
  AddButton("ok", nullptr, {500, 0}, {100, 100});
  Click({10, 10});
  Type("Ana");
  // The press that ends the edit still reaches the button, and f.end comes before ok.press.
  Click({550, 50});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(log, (Log{"f.text Ana", "f.end Ana", "ok.press", "ok.release", "ok.click"}));

  // A press on empty screen ends it too.
  Click({10, 10});
  // Drops what came before, so the f.end below belongs to this second edit, in which nothing was
  // typed.
  log.clear();
  Click({1500, 900});
  EXPECT_EQ(log, (Log{"f.end Ana"}));

  field->interactable = false;
  Click({10, 10});
  EXPECT_FALSE(field->IsFocused());
  // Takes out the lines logged so far, so the match below comes from TypeText refusing the locked
  // field.
  engine::Log::TakeLines();
  ui.TypeText(field->GetNode(), "Bia");
  EXPECT_EQ(field->Text(), "Ana");
  EXPECT_TRUE(engine::Log::Contains("not interactable"));
}

TEST_F(TextInputTest, TypeTextFocusesTypesAndEndsLikeTheKeyboard) {
  field->characterLimit = 3;
  // The limit applies as the characters go in: abc fills the field, the backspace frees one place,
  // d takes it and é no longer fits. The whole string makes one f.text.
  ui.TypeText(field->GetNode(), "abc\bdé");  // '\b' is a backspace, as typed
  EXPECT_EQ(field->Text(), "abd");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(log, (Log{"f.text abd", "f.end abd"}));

  engine::Log::TakeLines();
  ui.TypeText(*canvasNode, "x");
  EXPECT_TRUE(engine::Log::Contains("has no TextInput"));
}

TEST(TextInputCharacters, BrokenUtf8CountsByteByByte) {
  EXPECT_EQ(engine::TextInput::CharacterCount(""), 0u);
  // The z also ends the hex escape; a letter from a to f there would be read as part of \xA9.
  EXPECT_EQ(engine::TextInput::CharacterCount("a\xC3\xA9z"), 3u);
  EXPECT_EQ(engine::TextInput::CharacterCount("\xF0\x9F\x98\x80"), 1u);
  EXPECT_EQ(engine::TextInput::CharacterCount("\x80\x80"), 2u) << "stray continuation bytes";
  // E6 opens a three-byte sequence but one byte follows: the a counts one and the cut pair counts
  // one.
  EXPECT_EQ(engine::TextInput::CharacterCount("a\xE6\x97"), 2u) << "a cut sequence at the end";
}

}  // namespace
