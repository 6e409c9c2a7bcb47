// The input journal: what recording keeps, the file's round trip and its bad lines, and playback
// as the page's input entry points see it (the entries are swapped for a recorder here; what a
// page does with an event is the page's business).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/message_box.h"
#include "gfx/surface.h"
#include "host/input.h"
#include "host/window.h"
#include "journal/journal.h"
#include "journal/journal_file.h"
#include "platform/message.h"
#include "test_support.h"

namespace yorv {
namespace {

using namespace platform;
using journal::EventType;
using journal::JournalEvent;

constexpr int kKeyCall = -1; // Call::kind of a key; pen calls carry their PenKind

struct Call {
  int kind;
  int a, b;
  bool operator==(const Call&) const = default;
};

std::vector<Call>& calls() {
  static std::vector<Call> v;
  return v;
}

// A key that stands for a modal pop-up: its handler pumps messages until kCloseKey arrives.
constexpr int kModalKey = 'm', kCloseKey = 'x';

int onKey(AppContext& c, int code) {
  calls().push_back({kKeyCall, code, 0});
  if (code != kModalKey) return 0;
  Message m;
  while (calls().back().a != kCloseKey && PeekMessage(m)) WindowProc(c, m);
  return 0;
}
template <PenKind K>
int onPen(AppContext&, int x, int y) {
  calls().push_back({(int)K, x, y});
  return 0;
}

std::string eventText(const std::vector<JournalEvent>& events) {
  std::string s;
  for (const JournalEvent& e : events)
    s += std::to_string((int)e.type) + ":" + std::to_string(e.first) + "," + std::to_string(e.second) + "@" +
         std::to_string(e.line) + " ";
  return s;
}

class Journal : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ClearMessages();
    gPageInput.key = onKey;
    gPageInput.pen[(int)PenKind::kDown] = onPen<PenKind::kDown>;
    gPageInput.pen[(int)PenKind::kUp] = onPen<PenKind::kUp>;
    gPageInput.pen[(int)PenKind::kMove] = onPen<PenKind::kMove>;
    gPageInput.pen[(int)PenKind::kDoubleTap] = onPen<PenKind::kDoubleTap>;
    gPageInput.pen[(int)PenKind::kRightDown] = onPen<PenKind::kRightDown>;
    calls().clear();
  }
  void TearDown() override {
    ResetPageInput();
    ClearMessages();
    journal::SetPlaybackEndHook(nullptr);
    ContextTest::TearDown();
  }
  void send(uint32_t id, uintptr_t w = 0, intptr_t l = 0) { WindowProc(*c, Message{id, w, l, 0}); }
  // Runs the message loop until the playback has ended; returns what reached the page.
  std::vector<Call> play() {
    calls().clear();
    Message m;
    while (journal::Playing(*c) && PeekMessage(m)) WindowProc(*c, m);
    EXPECT_FALSE(journal::Playing(*c));
    return calls();
  }
  void load(std::string_view text) {
    writeHost("\\t.jrn", text);
    ASSERT_EQ(journal::LoadJournal(*c, "\\t.jrn"), 1);
  }
};

// Live input through the window procedure is recorded, saved, loaded and replayed: the page sees
// the recorded sequence again, in order, through the same entry points.
TEST_F(Journal, RecordSaveLoadPlayGivesTheSameSequence) {
  constexpr intptr_t kShiftCtrl = kModShift | kModCtrl;
  send(kMsgKeyDown, 'R', kShiftCtrl);
  ASSERT_TRUE(journal::Recording(*c));
  send(kMsgKeyDown, kVkF1);
  send(kMsgChar, 'a');
  send(kMsgChar, 'a');                       // an equal key is a second key press
  send(kMsgChar, 0x4E2D);                    // a character wider than its column
  send(kMsgKeyDown, kVkUp, kModShift);       // 25
  send(kMsgLeftDown, 0, PackPoint(10, 20));
  send(kMsgMouseMove, 0, PackPoint(11, 21)); // within the slop: no move at all
  send(kMsgMouseMove, 0, PackPoint(50, 60));
  send(kMsgMouseMove, 0, PackPoint(50, 60)); // the page gets it; the journal keeps one
  send(kMsgLeftUp, 0, PackPoint(50, 60));
  send(kMsgLeftDoubleClick, 0, PackPoint(-5, 7));
  send(kMsgRightDown, 0, PackPoint(1, 1));   // the journal has no type for the right button
  send(kMsgKeyDown, kVkF1 + 10);             // key code 11 is never recorded
  send(kMsgKeyDown, 'S', kShiftCtrl);        // while recording, S only stops it
  EXPECT_FALSE(journal::Recording(*c));
  EXPECT_EQ(c->journal.events.size(), 9u);

  send(kMsgKeyDown, 'S', kShiftCtrl);
  ASSERT_FALSE(readHost(journal::kDefaultFile).empty());
  journal::ResetJournal(*c);
  send(kMsgKeyDown, 'L', kShiftCtrl);
  send(kMsgKeyDown, 'P', kShiftCtrl);
  ASSERT_TRUE(journal::Playing(*c));
  std::vector<Call> want = {
      {kKeyCall, 1, 0},        {kKeyCall, 'a', 0},      {kKeyCall, 'a', 0},       {kKeyCall, 0x4E2D, 0},
      {kKeyCall, 25, 0},       {(int)PenKind::kDown, 10, 20}, {(int)PenKind::kMove, 50, 60},
      {(int)PenKind::kUp, 50, 60}, {(int)PenKind::kDoubleTap, -5, 7},
  };
  std::vector<Call> got = play();
  EXPECT_EQ(got, want);
  EXPECT_EQ(c->journal.events.size(), want.size());
}

TEST_F(Journal, RecordingRules) {
  send(kMsgKeyDown, 'R', kModShift | kModCtrl);
  EXPECT_TRUE(journal::Recording(*c));
  send(kMsgChar, 18, kModShift | kModCtrl); // the Ctrl+R character that follows the key
  send(kMsgKeyDown, 'R', kModShift | kModCtrl);
  EXPECT_FALSE(journal::Recording(*c)) << "pressed twice: started, then stopped";
  EXPECT_TRUE(calls().empty()) << "the journal's keys never reach the page";
  EXPECT_TRUE(c->journal.events.empty());

  EXPECT_EQ(journal::SaveJournal(*c, "\\none.jrn"), 0) << "nothing recorded";
  EXPECT_FALSE(FileExists(DevicePath("\\none.jrn")));

  ASSERT_EQ(journal::StartRecording(*c), 1);
  journal::BlinkTitle(*c);
  EXPECT_TRUE(c->journal.blink) << "the 400 ms tick shows the recording mark";
  journal::BlinkTitle(*c);
  EXPECT_FALSE(c->journal.blink) << "and the application's title again";
  journal::RecordEvent(c->journal, EventType::kKey, 'q', 0, true);     // the runtime's own key
  journal::RecordEvent(c->journal, EventType::kPopupChar, 'q', 0, true);
  journal::RecordEvent(c->journal, EventType::kPopupChar, 'q', 0, false);
  journal::RecordEvent(c->journal, EventType::kPopupChar, 'q', 0, false); // typed twice
  journal::RecordEvent(c->journal, EventType::kPenDown, 1 << 20, -(1 << 20), false);
  EXPECT_EQ(eventText(c->journal.events), "2:113,0@0 2:113,0@0 3:32767,-32767@0 ");
  EXPECT_EQ(journal::LoadJournal(*c, "\\t.jrn"), 0) << "loading while recording only stops it";
  EXPECT_FALSE(journal::Recording(*c));
  EXPECT_EQ(c->journal.events.size(), 3u);
  EXPECT_EQ(journal::PlayJournal(*c), 1);
  EXPECT_EQ(journal::StartRecording(*c), 0) << "not while the journal plays";
  EXPECT_EQ(journal::LoadJournal(*c, "\\t.jrn"), 0) << "nor loading";
  EXPECT_EQ(play().size(), 3u);
}

// Lines as the format allows them, with the events they give (type:first,second@line).
TEST(JournalFile, ReadsEveryLineTheFormatAllows) {
  struct Case {
    std::string text;
    const char* events;
  } cases[] = {
      {":Journal Record Start 5\n03|0010|0020|000150\n", "3:10,20@2 "},
      {":a\r\n:b\r\n05|0001|0002|000000\r\n", "5:1,2@3 "},
      {"3 |  10| -20|   150", "3:10,-20@1 "},          // blanks, a sign, no line end
      {"\n  \n01|0065|0000|000010\n\n", "1:65,0@3 "},  // blank lines
      {"06|0001|0001|000001\n06|0001|0001|000009\n", "6:1,1@2 "}, // a repeat merges into the first
      {"01|0065|0000|000001\n01|0065|0000|000001\n", "1:65,0@1 1:65,0@2 "},
      {"01|1114111|-2147483648|2147483647\n", "1:1114111,-2147483648@1 "},
      {"04|-32767|32767|000000\n", "4:-32767,32767@1 "},
      {":" + std::string(1000, 'x') + "\n02|0009|0000|000000\n", "2:9,0@2 "},
  };
  for (const Case& k : cases) {
    std::vector<JournalEvent> events;
    journal::ReadFault fault;
    EXPECT_TRUE(journal::ParseJournal(k.text, events, fault)) << k.text << ": " << fault.why;
    EXPECT_EQ(eventText(events), k.events) << k.text;
  }
}

// A bad line refuses the whole text, naming the line; nothing of it is taken.
TEST(JournalFile, BadLinesAreNamed) {
  struct Case {
    std::string text;
    int line;
    const char* why;
  } cases[] = {
      {"03|0010|0020|000150\n03|0010|00", 2, "cut off: fewer than four fields"},
      {"03|0010|0020", 1, "cut off: fewer than four fields"},
      {":h\n07|0010|0020|000150\n", 2, "unknown event type 7"},
      {"00|0010|0020|000150\n", 1, "unknown event type 0"},
      {"03|40000|0020|000150\n", 1, "pen position off any screen"},
      {"06|0010|-32768|000150\n", 1, "pen position off any screen"},
      {"03|0010|0020|-00001\n", 1, "negative delay"},
      {"03|10x|0020|000150\n", 1, "field 2: not a number"},
      {"03||0020|000150\n", 1, "field 2: not a number"},
      {"03|0010|0020|000150|7\n", 1, "field 4: not a number"},
      {"01|2147483648|0000|000000\n", 1, "field 2: number out of range"},
      {"01|99999999999999999999999|0000|000000\n", 1, "field 2: number out of range"},
      {"01|0065|0000|" + std::string(240, '0') + "\n", 1, "line longer than 250 characters"},
      {std::string("01|0065|\0|0\n", 12), 1, "field 3: not a number"},
  };
  for (const Case& k : cases) {
    std::vector<JournalEvent> events;
    journal::ReadFault fault;
    EXPECT_FALSE(journal::ParseJournal(k.text, events, fault)) << k.text;
    EXPECT_EQ(fault.line, k.line) << k.text;
    EXPECT_EQ(fault.why, k.why) << k.text;
    EXPECT_TRUE(events.empty());
  }
}

// Values wider than their columns widen the line and still read back; values that fit keep the
// columns exactly.
TEST(JournalFile, WrittenValuesReadBack) {
  std::vector<JournalEvent> events = {
      {EventType::kPenDown, 10, 20, 150, 0},
      {EventType::kKey, 1114111, 0, 2000000000, 0},
      {EventType::kPenMove, -32767, 32767, 0, 0},
      {EventType::kKey, -1, 0, 1, 0},
  };
  std::string text = journal::FormatJournal(events, 4000000000u);
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            ":Journal Record Start 4000000000\n03|0010|0020|000150\n");
  std::vector<JournalEvent> back;
  journal::ReadFault fault;
  ASSERT_TRUE(journal::ParseJournal(text, back, fault)) << fault.why;
  ASSERT_EQ(back.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(back[i].type, events[i].type);
    EXPECT_EQ(back[i].first, events[i].first);
    EXPECT_EQ(back[i].second, events[i].second);
    EXPECT_EQ(back[i].delay, events[i].delay);
    EXPECT_EQ(back[i].line, (int)i + 2);
  }
}

// A file that cannot be read, or reads badly, leaves the journal held as it was.
TEST_F(Journal, AFailedLoadKeepsTheJournalHeld) {
  load("03|0010|0020|000150\n");
  writeHost("\\bad.jrn", "03|0010|0020|000150\n09|0|0|0\n");
  EXPECT_EQ(journal::LoadJournal(*c, "\\bad.jrn"), 0);
  EXPECT_EQ(journal::LoadJournal(*c, "\\missing.jrn"), 0);
  std::string error;
  EXPECT_EQ(journal::LoadJournalFile(*c, DevicePath("\\bad.jrn"), error), 0);
  EXPECT_EQ(error, "Unable to Load Journal " + DevicePath("\\bad.jrn") + ": line 2: unknown event type 9");
  EXPECT_EQ(journal::LoadJournalFile(*c, root, error), 0) << "a folder";
  EXPECT_EQ(eventText(c->journal.events), "3:10,20@1 ");
}

// A replayed event may open a modal pop-up whose own message pump goes on replaying; the outer
// playback then goes on after the events the pop-up took.
TEST_F(Journal, APopUpsOwnLoopGoesOnReplaying) {
  load("01|0109|0000|0\n05|0001|0002|0\n01|0120|0000|0\n03|0003|0004|0\n");
  std::vector<Call> ended;
  journal::SetPlaybackEndHook([](AppContext&) { calls().push_back({99, 0, 0}); });
  ASSERT_EQ(journal::PlayJournal(*c), 1);
  std::vector<Call> want = {
      {kKeyCall, kModalKey, 0}, {(int)PenKind::kUp, 1, 2}, {kKeyCall, kCloseKey, 0},
      {(int)PenKind::kDown, 3, 4}, {99, 0, 0},
  };
  EXPECT_EQ(play(), want);
}

// A message box that a replayed key opens is answered by the replayed keys that follow, as it was
// answered while recording; the box's keys never reach the page.
TEST_F(Journal, AMessageBoxIsAnsweredAsWhenRecorded) {
  ASSERT_TRUE(gfx::CreateSurface(*c, 240, 268));
  static std::vector<int> answers;
  answers.clear();
  gPageInput.key = [](AppContext& ctx, int code) {
    calls().push_back({kKeyCall, code, 0});
    if (code == 'q') answers.push_back(forms::ShowMessage(ctx, "Sure?", "Q", 0, 0, 0, forms::BoxButtons::kYesFocused));
    return 0;
  };
  ASSERT_EQ(journal::StartRecording(*c), 1);
  PostMessage(kMsgChar, 'q');
  PostMessage(kMsgKeyDown, kVkRight); // to No
  PostMessage(kMsgChar, '\r');
  Message m;
  while (PeekMessage(m)) WindowProc(*c, m);
  journal::StopJournal(*c);
  EXPECT_EQ(eventText(c->journal.events), "1:113,0@0 1:21,0@0 1:13,0@0 ");
  ASSERT_EQ(journal::PlayJournal(*c), 1);
  EXPECT_EQ(play(), (std::vector<Call>{{kKeyCall, 'q', 0}}));
  EXPECT_EQ(answers, (std::vector<int>{forms::kAnswerNo, forms::kAnswerNo}));
  EXPECT_FALSE(c->box.shown);
}

TEST_F(Journal, PlaybackStopsOnAnErrorAndIgnoresStaleSteps) {
  load("03|0001|0001|0\n03|0002|0002|0\n03|0003|0003|0\n");
  ASSERT_EQ(journal::PlayJournal(*c), 1);
  uint32_t first = c->journal.playback;
  journal::StopJournal(*c);
  ASSERT_EQ(journal::PlayJournal(*c), 1); // the step of the first playback is still queued
  EXPECT_NE(c->journal.playback, first);
  Message m;
  ASSERT_TRUE(PeekMessage(m));
  WindowProc(*c, m); // first playback's step: dropped
  ASSERT_TRUE(PeekMessage(m));
  WindowProc(*c, m);
  EXPECT_EQ(calls().size(), 1u);
  c->run.pendingError = 11;
  SetQuit(*c, true); // the window procedure closes on a pending error; the test stays
  ASSERT_TRUE(PeekMessage(m));
  WindowProc(*c, m);
  EXPECT_FALSE(journal::Playing(*c));
  EXPECT_EQ(calls().size(), 1u) << "nothing after the error";
  EXPECT_EQ(c->journal.replayedLine, 1);
  SetQuit(*c, false);
  c->run.pendingError = 0;
}

// The built-ins from a script; jplay starts playback once the run has ended.
class JournalScript : public test::BundleScriptTest {
 protected:
  void TearDown() override {
    ClearMessages();
    BundleScriptTest::TearDown();
  }
};

TEST_F(JournalScript, BuiltIns) {
  EXPECT_EQ(run("print jstate()\njrec\nprint jstate()\nprint jsave(\"\\\\j.jrn\")\nprint jstate()"), "0\n1\n0\n0\n");
  EXPECT_EQ(run("jrec\njstop\nprint jstate()\nprint jload(\"\\\\none.jrn\")"), "0\n0\n");
  writeHost("\\j.jrn", "01|0065|0000|0\n");
  EXPECT_EQ(run("print jload(\"\\\\j.jrn\")\nprint jsave(\"\\\\k.jrn\")\njplay\nprint \"after\""), "1\n1\n");
  EXPECT_TRUE(journal::Playing(*c));
  EXPECT_EQ(readHost("\\k.jrn").substr(readHost("\\k.jrn").find('\n') + 1), "01|0065|0000|000000\n");
}

} // namespace
} // namespace yorv
