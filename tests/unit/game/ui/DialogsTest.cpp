// The settings, rating and out-of-gold dialogs on the game's scene: the switches and the progress file behind
// them, the addresses handed to the browser, the feedback form's one highlighted reason, and the 1500 gold that
// is credited only once the flying gold has landed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommons.h"
#include "game/core/GameInput.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/OffsetCalibration.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/ScreenLanguage.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/screens/dialogs/LackGoldPanel.h"
#include "game/ui/screens/result/GradePanel.h"
#include "game/ui/screens/settings/SettingPanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

// Presses buttons by widget name and compares three views of the outcome: what the widgets show,
// what the live user data returns and what the JSON record on disk holds. The fixture swaps the
// browser for a recorder, so an opened address becomes an entry to check instead of a real page.
// Where a screen must leave progress alone, a test takes the record's text beforehand and compares
// it at the end. The out-of-gold tests extend the fixture with a counter of gold messages, which
// ties the moment of payment to the moment it is announced.
class DialogsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The plain pointer has to be taken before the move, because the move hands ownership to the
    // browser. From then on `browser` only borrows the recorder.
    auto opener = std::make_unique<engine::RecordingUrlOpener>();
    browser = opener.get();
    engine::Browser::SetOpener(std::move(opener));
    engine::Settings::Set("app.packageId", "com.pawbeat.game");
    engine::Settings::Set("links.termsUrl", "https://pawbeat.app/terms.html");
    engine::Settings::Set("links.privacyUrl", "https://pawbeat.app/privacy.html");
  }
  void TearDown() override {
    // Removes the recorder before the base class tears its scene down; `browser` must not be used
    // after this.
    engine::Browser::SetOpener(nullptr);
    ScreenTest::TearDown();
  }

  // Reads the file again on every call, so it shows what was really written, not what the
  // singleton holds in memory. A file that cannot be opened gives an empty string.
  static std::string RecordText() {
    std::ifstream in(engine::PersistentFolder::Path() + "/json/userData.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static nlohmann::json Record() {
    std::string text = RecordText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test for the three-byte UTF-8 mark. The same bytes further in stay. An empty text makes the
    // parse below throw, which fails the test.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return nlohmann::json::parse(text);
  }
  static std::string SpriteOf(const engine::Image* image) {
    return image && image->GetSprite() ? image->GetSprite()->name : "<none>";
  }
  static bool BannerShown() { return engine::AdMediation::Instance().IsBannerVisible("BANNER"); }

  engine::RecordingUrlOpener* browser = nullptr;
};

// --- settings ---

TEST_F(DialogsTest, TheSoundSwitchClicksBeforeItChangesWritesTheRecordOnEveryTouchAndShowsTheBanner) {
  StartAds();
  Screens()->OpenPanel(PanelType::SettingPanel);
  auto* view = ViewOf<SettingPanel>(PanelType::SettingPanel);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(SpriteOf(view->soundImage), "cat_sz_ok");
  EXPECT_EQ(SpriteOf(view->vibrateImage), "cat_sz_ok");

  // The sound switch each click is played under: the click comes before the change.
  std::vector<int> clickedUnder;
  // Each query through this link notes the switch's state at that moment and then returns the same
  // state, so the order becomes visible without altering the answer.
  AudioManagerLinks::SoundState = [&] {
    clickedUnder.push_back(UserDataCtrl::Instance()->SoundState());
    return clickedUnder.back();
  };
  struct Step {
    int soundState;
    const char* sprite;
    const char* words;  // over the wordless sprite, from the tables
    int clickedUnder;   // switching off still clicks; switching on does not
  };
  // The rounds build on each other. The first press starts from on, so its first query sees 1 and
  // it leaves 0; the second press therefore starts from 0 and leaves 1.
  for (const Step& step : {Step{0, "cat_sz_no", "OFF", 1}, Step{1, "cat_sz_ok", "ON", 0}}) {
    // Emptied before each press, so that front() is the first query of this press and not of an
    // earlier one.
    clickedUnder.clear();
    ASSERT_TRUE(Press(PanelType::SettingPanel, "SoundBtn"));
    EXPECT_EQ(Record()["soundState"], step.soundState);  // written at once, each time
    EXPECT_EQ(UserDataCtrl::Instance()->SoundState(), step.soundState);
    EXPECT_EQ(SpriteOf(view->soundImage), step.sprite);
    engine::Text* words = SpriteWords(view->soundImage, "State");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->GetText(), step.words);
    // Stops the test here if nothing was asked, since front() on an empty vector is undefined.
    ASSERT_FALSE(clickedUnder.empty());
    EXPECT_EQ(clickedUnder.front(), step.clickedUnder);  // the click asks first; the music's volume after
  }
  // The link held a reference to a local of this test; from here on clicks are no longer noted.
  AudioManagerLinks::SoundState = nullptr;
  ASSERT_TRUE(Press(PanelType::SettingPanel, "VibrateBtn"));
  EXPECT_EQ(Record()["vibrationState"], 0);
  EXPECT_EQ(SpriteOf(view->vibrateImage), "cat_sz_no");
  // Still 1 from the second round above: toggling vibration rewrites the record but must not
  // disturb the sound field.
  EXPECT_EQ(Record()["soundState"], 1);

  ASSERT_TRUE(Press(PanelType::SettingPanel, "CloseBtn"));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::SettingPanel));
  EXPECT_FALSE(BannerShown());
  // Reopened, the switches come from the record again.
  Screens()->OpenPanel(PanelType::SettingPanel);
  // `view` was taken at the first opening, so this also relies on a closed screen being kept and
  // reused when it opens again.
  EXPECT_EQ(SpriteOf(view->vibrateImage), "cat_sz_no");
}

TEST_F(DialogsTest, TheDesktopRowsWriteTheirSettingsAtOnceAndSoundOffSilencesTheMusic) {
  Screens()->OpenPanel(PanelType::SettingPanel);
  engine::AudioSource* music = GameCommons::MusicSource;
  ASSERT_NE(music, nullptr);
  // The rows run in order and add up, so they cannot be shuffled. Music drops to 90% and then 80%,
  // the offset climbs to +5 and then +10 ms, and effects stay at 100% on plus before minus takes
  // them to 90%.
  const struct {
    const char* button;
    const char* text;
    const char* shows;
  } presses[] = {
      {"MusicMinusBtn", "MusicValue", "90%"},     {"MusicMinusBtn", "MusicValue", "80%"},
      {"EffectsPlusBtn", "EffectsValue", "100%"},  // already at the top
      {"EffectsMinusBtn", "EffectsValue", "90%"}, {"SteerPlusBtn", "SteerValue", "3.5"},
      {"OffsetPlusBtn", "OffsetText", "+5 ms"},   {"OffsetPlusBtn", "OffsetText", "+10 ms"},
      {"DeviceNextBtn", "DeviceText", nullptr},  // whatever OpenAL lists here; it comes back round to "default"
  };
  for (const auto& p : presses) {
    ASSERT_TRUE(Press(PanelType::SettingPanel, p.button)) << p.button;
    if (p.shows) {
      EXPECT_EQ(TextOf(PanelType::SettingPanel, p.text), p.shows) << p.button;
    }
  }
  // Two stores are involved. The record keeps the music volume as a fraction, so 80% is 0.8, while
  // effects and offset go to the preferences as whole numbers, 90 and 10. The fallback -1 differs
  // from both, so a key that was never written fails the check.
  EXPECT_FLOAT_EQ(Record()["soundVolmue"].get<float>(), 0.8f);
  EXPECT_FLOAT_EQ(Record()["sensitivityVal"].get<float>(), 3.5f);
  EXPECT_EQ(engine::Preferences::GetInt("effectsVolume", -1), 90);
  EXPECT_EQ(engine::Preferences::GetInt("audioOffsetMs", -1), 10);
  EXPECT_EQ(AudioManager::Instance()->AudioOffsetMs(), 10);
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  // The choices are the default plus the N listed devices, a circle of N + 1. The table already
  // pressed once and this loop presses N times more: with two devices that is 1 + 2 = 3 presses, a
  // full turn. With none, the single press above is already the full turn.
  for (size_t i = 0; i < engine::AudioSystem::OutputDevices().size(); ++i) {
    ASSERT_TRUE(Press(PanelType::SettingPanel, "DeviceNextBtn"));
  }
  EXPECT_EQ(TextOf(PanelType::SettingPanel, "DeviceText"), "default");
  EXPECT_EQ(engine::Preferences::GetString("audioDevice", "?"), "");

  ASSERT_TRUE(Press(PanelType::SettingPanel, "SoundBtn"));
  // Muting must not overwrite the chosen level: the source falls to 0, then returns to 0.8 and not
  // to full volume.
  EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
  ASSERT_TRUE(Press(PanelType::SettingPanel, "SoundBtn"));
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
}

TEST_F(DialogsTest, TheLanguageRowStepsThroughTheChoicesAndReTextsTheOpenScreensAtOnce) {
  Screens()->OpenPanel(PanelType::PausePanel);  // a cached screen behind the settings
  Screens()->OpenPanel(PanelType::SettingPanel);
  const auto pauseTitle = [] {
    PanelContainer* widgets = Widgets(PanelType::PausePanel);
    auto* title = widgets ? widgets->Get<engine::GameObject>("ContinueBtn") : nullptr;
    auto* label = title ? title->GetTransform()->Find("Label") : nullptr;
    return label ? label->GetGameObject()->GetComponent<engine::Text>()->GetText() : std::string("<none>");
  };
  // The walk starts at "auto". Two steps forward reach "en" and "zh-Hans", two steps back return
  // to "auto", and one more step back wraps round to "zh-Hans".
  const struct {
    const char* button;
    const char* stored;
    const char* label;
    const char* device;
    const char* pause;
  } steps[] = {
      {"LanguageNextBtn", "en", "English", "default", "CONTINUE"},
      {"LanguageNextBtn", "zh-Hans", "简体中文", "默认", "继续"},
      {"LanguagePrevBtn", "en", "English", "default", "CONTINUE"},
      {"LanguagePrevBtn", "auto", nullptr, nullptr, nullptr},
      {"LanguagePrevBtn", "zh-Hans", "简体中文", "默认", "继续"},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(Press(PanelType::SettingPanel, step.button)) << step.stored;
    EXPECT_EQ(engine::Preferences::GetString("language", "?"), step.stored);
    // Under "auto" the words depend on the machine running the test, so only the rule is checked:
    // the language in use is the locale's.
    if (step.label == nullptr) {
      EXPECT_EQ(engine::Strings::Language(), engine::Strings::LocaleLanguage());
      continue;
    }
    EXPECT_EQ(engine::Strings::Language(), step.stored);
    EXPECT_EQ(TextOf(PanelType::SettingPanel, "LanguageText"), step.label);
    EXPECT_EQ(TextOf(PanelType::SettingPanel, "DeviceText"), step.device);
    EXPECT_EQ(pauseTitle(), step.pause);
  }
}

TEST_F(DialogsTest, TheScreensChoiceWinsOverTheSettingsFileWhichWinsOverTheLocale) {
  EXPECT_EQ(ScreenLanguage::Choice(), "auto");
  engine::Settings::Set("ui.language", "zh-Hans");
  EXPECT_EQ(ScreenLanguage::Choice(), "zh-Hans");
  // Changing the setting alters the choice straight away, but this test calls Apply before it
  // expects the screens' language to follow.
  ScreenLanguage::Apply();
  EXPECT_EQ(engine::Strings::Language(), "zh-Hans");
  ScreenLanguage::Choose("en");
  EXPECT_EQ(ScreenLanguage::Choice(), "en");
  EXPECT_EQ(engine::Strings::Language(), "en");
  // This local capture hides the fixture's `log`, so the exact list below covers just the two bad
  // values that follow.
  engine::LogCapture log;
  // An unknown language is refused with an error line and the stored "en" stays.
  ScreenLanguage::Choose("fr");
  EXPECT_EQ(engine::Preferences::GetString("language", "?"), "en");
  // Writing the preference directly goes past the check in Choose, so the bad value really is
  // stored. Reading it back must skip it and fall to the next source, the "zh-Hans" set above, and
  // not to the earlier "en".
  engine::Preferences::SetString("language", "klingon");  // a hand-edited file
  EXPECT_EQ(ScreenLanguage::Choice(), "zh-Hans");
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"settings: no language \"fr\"",
                                      "settings: \"language\" is not auto, en or zh-Hans; using the settings file's"}));
}

TEST_F(DialogsTest, TheCalibrationViewCountsSixteenTapsAndAppliesTheSuggestedOffset) {
  Screens()->OpenPanel(PanelType::SettingPanel);
  auto* view = ViewOf<SettingPanel>(PanelType::SettingPanel);
  ASSERT_TRUE(Press(PanelType::SettingPanel, "CalibrateBtn"));
  EXPECT_TRUE(Active(PanelType::SettingPanel, "Calibrate"));
  EXPECT_FALSE(Active(PanelType::SettingPanel, "Card"));
  EXPECT_FALSE(Active(PanelType::SettingPanel, "ApplyBtn"));
  EXPECT_TRUE(view->Listening());
  // Space 30 ms after each click on the music's clock (the virtual clock: nothing else between).
  engine::Input& input = GameInput::Main();
  // Index of the click to answer next. Starting at the lead-in leaves the clicks before it without
  // a tap, and moving on after each key gives every later click one tap at most.
  int next = OffsetCalibration::kLeadIn;
  // The limit of 840 frames keeps a view that never finishes from hanging the run; the assertion
  // after the loop then fails instead.
  for (int frame = 0; frame < 60 * 14 && !view->Calibration().Done(); ++frame) {
    input.BeginFrame();
    // The clock is read before Step moves it, so one frame is added to ask whether the moment
    // falls within the frame about to run. With 1/60 s frames and a click at 1.000 s, the clock at
    // 1.000 gives 1.017, short of 1.030, and waits; at 1.017 it gives 1.033 and presses.
    if (AudioManager::Instance()->MusicClipTime() + kFrame >= OffsetCalibration::ClickTime(next) + 0.030) {
      input.KeyDown(engine::Key::Space);
      ++next;
    }
    Step();
  }
  input.BeginFrame();
  Step();
  ASSERT_TRUE(view->Calibration().Done());
  EXPECT_FALSE(view->Listening());
  EXPECT_EQ(TextOf(PanelType::SettingPanel, "Count"), "16 / 16");
  const int suggested = view->Calibration().Result().suggestedMs;
  EXPECT_NEAR(suggested, 30, 17);  // the key lands in the frame after its moment
  // The tolerance above admits 13 to 47 ms, so the suggestion is positive and the plus sign can be
  // written out.
  EXPECT_EQ(TextOf(PanelType::SettingPanel, "ApplyText"), "USE +" + std::to_string(suggested) + " ms");
  ASSERT_TRUE(Press(PanelType::SettingPanel, "ApplyBtn"));
  EXPECT_EQ(engine::Preferences::GetInt("audioOffsetMs", -1), suggested);
  EXPECT_EQ(AudioManager::Instance()->AudioOffsetMs(), suggested);
  EXPECT_FALSE(Active(PanelType::SettingPanel, "Calibrate"));
  EXPECT_TRUE(Active(PanelType::SettingPanel, "Card"));
  EXPECT_FALSE(AudioManager::Instance()->MusicPlaying());  // the clicks stopped
}

TEST_F(DialogsTest, AVibrationStateOtherThanZeroOrOneFromAnEditedFileShowsAsOnAndTogglesToOne) {
  UserDataCtrl::Instance();  // the record exists
  nlohmann::json edited = Record();
  edited["vibrationState"] = 5;
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the user data is loaded again.
  std::ofstream(engine::PersistentFolder::Path() + "/json/userData.json", std::ios::binary | std::ios::trunc)
      << edited.dump(2);
  // Drops the instance in memory so that the next Instance() reads the edited file. The assertion
  // below confirms that the release did not write the old value over it.
  UserDataCtrl::Instance()->Release();
  ASSERT_EQ(UserDataCtrl::Instance()->VibrationState(), 5);

  Screens()->OpenPanel(PanelType::SettingPanel);
  auto* view = ViewOf<SettingPanel>(PanelType::SettingPanel);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(SpriteOf(view->vibrateImage), "cat_sz_ok");
  ASSERT_TRUE(Press(PanelType::SettingPanel, "VibrateBtn"));
  // The first press takes 5 to 1 and not to 0, so the sprite does not change. Only the second
  // press, starting from 1, switches vibration off.
  EXPECT_EQ(Record()["vibrationState"], 1);
  EXPECT_EQ(SpriteOf(view->vibrateImage), "cat_sz_ok");
  ASSERT_TRUE(Press(PanelType::SettingPanel, "VibrateBtn"));
  EXPECT_EQ(Record()["vibrationState"], 0);
}

TEST_F(DialogsTest, TermsAndPrivacyOpenTheirSettingsAddressesAndAPlainHttpAddressIsRefused) {
  Screens()->OpenPanel(PanelType::SettingPanel);
  ASSERT_TRUE(Press(PanelType::SettingPanel, "TermsBtn"));
  ASSERT_TRUE(Press(PanelType::SettingPanel, "PrivaryBtn"));
  EXPECT_EQ(browser->opened,
            (std::vector<std::string>{"https://pawbeat.app/terms.html", "https://pawbeat.app/privacy.html"}));

  // Taken after the two good links and before the refused ones, so the comparison below covers the
  // refused presses alone.
  const std::string record = RecordText();
  engine::Settings::Set("links.termsUrl", "http://pawbeat.app/terms.html");
  engine::Settings::Set("links.privacyUrl", "market://details?id=com.pawbeat.game");
  engine::LogCapture log;
  ASSERT_TRUE(Press(PanelType::SettingPanel, "TermsBtn"));
  ASSERT_TRUE(Press(PanelType::SettingPanel, "PrivaryBtn"));
  // The recorder was not cleared, so the 2 are the addresses opened in the first half and the
  // refused presses added none. Each refusal logs one error.
  EXPECT_EQ(browser->opened.size(), 2u);
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(RecordText(), record);
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::SettingPanel));
}

// --- rating ---

TEST_F(DialogsTest, TheFeedbackFormHighlightsExactlyTheTouchedReasonAndReopeningShowsTheRatingView) {
  // Loads the user data first, so that the record exists before its text is taken for the
  // comparison at the end.
  UserDataCtrl::Instance();
  const std::string record = RecordText();
  Screens()->OpenPanel(PanelType::GradePanel);
  auto* view = ViewOf<GradePanel>(PanelType::GradePanel);
  ASSERT_NE(view, nullptr);
  // The presses below index items 0 to 2.
  ASSERT_GE(view->itemArr.size(), 3u);
  EXPECT_TRUE(Active(PanelType::GradePanel, "Anchor"));
  EXPECT_FALSE(Active(PanelType::GradePanel, "FeedAnchor"));

  ASSERT_TRUE(Press(PanelType::GradePanel, "FourBtn"));
  EXPECT_FALSE(Active(PanelType::GradePanel, "Anchor"));
  EXPECT_TRUE(Active(PanelType::GradePanel, "FeedAnchor"));
  // Collects the Index of every lit item. White text and the selected sprite have to agree on each
  // item, and an unlit item must be back at its own default colour, so a half-finished reset is
  // caught even when the list looks right.
  auto highlighted = [&] {
    std::vector<int> lit;
    for (const auto& item : view->itemArr) {
      const bool white = item->seasonText->Color() == glm::vec4(1.0f);
      const bool selectedSprite = SpriteOf(item->seasonImage) == "cat_xz1";
      EXPECT_EQ(white, selectedSprite) << "item " << item->Index;
      if (white) {
        lit.push_back(item->Index);
      } else {
        EXPECT_EQ(item->seasonText->Color(), item->defaultColor);
      }
    }
    return lit;
  };
  EXPECT_EQ(highlighted(), std::vector<int>{});
  // Pressing 2 twice shows that a second touch keeps the choice and does not toggle it off; ending
  // on 0 shows that the choice can move back. The comparison also needs each item's Index to equal
  // its place in the array.
  for (int index : {1, 2, 2, 0}) {
    ASSERT_TRUE(view->itemArr[index]->seasonBtn->Press());
    EXPECT_EQ(highlighted(), std::vector<int>{index});
  }

  Screens()->ClosePanel(PanelType::GradePanel);
  Screens()->OpenPanel(PanelType::GradePanel);
  EXPECT_TRUE(Active(PanelType::GradePanel, "Anchor"));
  EXPECT_FALSE(Active(PanelType::GradePanel, "FeedAnchor"));
  // A new visit to the form starts with nothing chosen.
  ASSERT_TRUE(Press(PanelType::GradePanel, "FourBtn"));
  EXPECT_EQ(highlighted(), std::vector<int>{});
  // The second button is tried only if the first press reports failure, so either way out of the
  // form will do.
  ASSERT_TRUE(Press(PanelType::GradePanel, "CloseBtn") || Press(PanelType::GradePanel, "FeedCloseBtn"));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::GradePanel));
  EXPECT_EQ(RecordText(), record);
}

TEST_F(DialogsTest, SubmittingOrLeavingTheFormThanksThePlayerAndCloses) {
  for (const char* button : {"SubmitBtn", "FeedCloseBtn"}) {
    SCOPED_TRACE(button);
    Screens()->OpenPanel(PanelType::GradePanel);
    ASSERT_TRUE(Press(PanelType::GradePanel, "FourBtn"));
    ASSERT_TRUE(Press(PanelType::GradePanel, button));
    EXPECT_FALSE(Screens()->IsPanelShown(PanelType::GradePanel));
    EXPECT_TRUE(Screens()->IsPanelShown(PanelType::TipPanel));
    EXPECT_EQ(TextOf(PanelType::TipPanel, "Text"), "Thanks for your feedback\xEF\xBC\x81");
    // Lets the message run out within this round; otherwise the next round could mistake the old
    // one for its own.
    Steps(1.2f);
    EXPECT_FALSE(Screens()->IsPanelShown(PanelType::TipPanel));
  }
  EXPECT_TRUE(browser->opened.empty());
}

TEST_F(DialogsTest, FiveStarsOpenTheHttpsStorePageOrThankThePlayer) {
  // A desktop has no handler for a phone store's "market:" address: only an https page of the settings opens.
  struct Case {
    const char* storeSetting;  // "" = not set
    const char* opened;        // nullptr = nothing opens and the player is thanked
    // Tells the two thank-you cases apart: an address that is not set passes silently, while one
    // with a refused scheme logs a single line.
    size_t errors;
  };
  const Case cases[] = {
      {"", nullptr, 0},
      {"https://store.example/apps/pawbeat", "https://store.example/apps/pawbeat", 0},
      {"market://details?id=com.pawbeat.game", nullptr, 1},
      {"intent://details?id=com.pawbeat.game", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeSetting);
    engine::Settings::Set("links.storeUrl", c.storeSetting);
    // The recorder gathers addresses across cases, so it is emptied for the exact comparison
    // below.
    browser->opened.clear();
    engine::LogCapture log;
    Screens()->OpenPanel(PanelType::GradePanel);
    ASSERT_TRUE(Press(PanelType::GradePanel, "FiveBtn"));
    EXPECT_FALSE(Screens()->IsPanelShown(PanelType::GradePanel));
    EXPECT_EQ(log.Errors().size(), c.errors);
    if (c.opened) {
      EXPECT_EQ(browser->opened, std::vector<std::string>{c.opened});
      // The two outcomes exclude each other: when the page opens, no thanks are shown.
      EXPECT_FALSE(Screens()->IsPanelShown(PanelType::TipPanel));
    } else {
      EXPECT_TRUE(browser->opened.empty());
      EXPECT_TRUE(Screens()->IsPanelShown(PanelType::TipPanel));
      EXPECT_EQ(TextOf(PanelType::TipPanel, "Text"), "Thanks for your feedback\xEF\xBC\x81");
    }
    // The first case leaves a message up and the second expects none, so it has to expire in
    // between.
    Steps(1.2f);
  }
}

// --- out of gold ---

class LackGoldTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Counting the broadcasts lets a test check both that the payment is announced once and that
    // nothing is announced before it.
    MessageManager::AddListener(MessageNames::OnHandleGoldMessage,
                                MessageManager::CallBack<>::FromCallable([this] { ++goldMessages; }));
  }
  int goldMessages = 0;
};

TEST_F(LackGoldTest, AWatchedVideoPays1500OnlyAfterTheFlyingGoldHasLanded) {
  StartAds();
  UserDataCtrl::Instance()->UpdateGold(40);
  Screens()->OpenPanel(PanelType::LackGoldPanel);
  EXPECT_EQ(TextOf(PanelType::LackGoldPanel, "GoldNum"), "40");
  ASSERT_TRUE(Press(PanelType::LackGoldPanel, "ADBtn"));
  EXPECT_TRUE(engine::AdMediation::Instance().IsShowing(engine::AdFormat::Rewarded));
  // The five-second video, then the reward in the next frame and the coins' 0.7 s.
  for (int frame = 0; frame < 420 && engine::AdMediation::Instance().IsShowing(engine::AdFormat::Rewarded); ++frame) {
    Step();
  }
  ASSERT_FALSE(engine::AdMediation::Instance().IsShowing(engine::AdFormat::Rewarded));
  // 0.3 s is less than the coins' 0.7 s, so they are still in the air and neither the balance nor
  // the message may have changed. The 0.6 s further down brings the total to 0.9 s, past the
  // landing.
  Steps(0.3f);
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::LackGoldPanel));
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), 40);
  EXPECT_EQ(goldMessages, 0);
  Steps(0.6f);
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::LackGoldPanel));
  // The 40 held before plus the 1500 paid.
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), 1540);
  EXPECT_EQ(Record()["goldCost"], 1540);
  EXPECT_EQ(goldMessages, 1);
  EXPECT_EQ(Tracked("ad_reward_given").at(0)["type"], "gaincoin");
  // Waits well past the landing to show that the reward is not credited a second time.
  Steps(2.0f);
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), 1540);
}

TEST_F(LackGoldTest, AVideoClosedBeforeItsRewardChangesNothing) {
  // With this overlay the test itself ends the video, through CloseOverlay below.
  auto overlay = std::make_shared<engine::ManualAdOverlay>();
  StartAds(overlay);
  Screens()->OpenPanel(PanelType::LackGoldPanel);
  // Taken after the screen opened, so anything written by opening it does not count as a change.
  const std::string record = RecordText();
  ASSERT_TRUE(Press(PanelType::LackGoldPanel, "ADBtn"));
  Steps(1.0f);
  ASSERT_TRUE(engine::AdMediation::Instance().CloseOverlay(engine::AdFormat::Rewarded));
  // A reward lands within 0.9 s in the test above, so 3 s would be long enough for a payout begun
  // by mistake to show in the record or the counter.
  Steps(3.0f);
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::LackGoldPanel));
  EXPECT_EQ(RecordText(), record);
  EXPECT_EQ(goldMessages, 0);
  ASSERT_TRUE(Press(PanelType::LackGoldPanel, "CloseBtn"));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::LackGoldPanel));
}

}  // namespace
}  // namespace pawbeat::testing
