/*
 * Builds, entirely in code, the overlay canvas of the debug console and a separate object that
 * carries the performance trackers. Helper functions make labels, navigation buttons, scrolled
 * lists and hidden pages, and row templates describe the entries for the page components to use.
 * The console's root stays inactive while its parts are created and linked, and is activated as
 * the last step. After that, a tap on a navigation button calls the Console component, which holds
 * the page contents, while DebugConsole on the root holds the container, the unlock field and the
 * list of pages.
 */
#include "scenes/debug_console_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/content_integration_test.h"
#include "diagnostics/content_sdk_debugging.h"
#include "diagnostics/content_text.h"
#include "diagnostics/debug_console.h"
#include "diagnostics/scene_fps_tracker.h"
#include "diagnostics/secret_button.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/performance_monitor.h"

namespace game {
namespace {
namespace dc = Kelvanto::Utils::Debug::Console;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

constexpr int kUiLayer = 5;
const Color kPanel(0.08f, 0.08f, 0.12f, 0.92f);
const Color kButton(0.25f, 0.3f, 0.45f, 1);

GameObject* Ui(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}
// The cast is unchecked, so pass only objects created with a RectTransform: those from Ui, or
// template rows, whose prefabs name CreateWith<RectTransform> as their factory.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
// Pins the rectangle to its parent's four corners, then insets it: a positive minimum and a
// negative maximum both move inwards. The layout values go first because they also set size and
// position, which would undo the offsets if written afterwards.
void Stretch(GameObject* go, Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0}) {
    Rt(go)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    Rt(go)->SetOffsetMin(offsetMin);
    Rt(go)->SetOffsetMax(offsetMax);
}

// Adds the text as a child that fills the parent less 6 units at each side and 2 above and below,
// so in the 420 by 56 unlock field it gets 408 by 52. It ignores raycasts so that a tap on the
// words reaches the button or field behind them.
engine::Text* Label(GameObject* parent, const std::string& text, int size, engine::TextAnchor align) {
    GameObject* go = Ui("Text", parent->transform());
    Stretch(go, {6, 2}, {-6, -2});
    auto* t = go->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = Color::White();
    t->raycastTarget = false;
    return t;
}

// A page button of the navigation grid. Its image and label start disabled: the page switcher
// flips them when it starts.
GameObject* NavButton(Transform* grid, const std::string& name, const std::string& text,
                      std::function<void()> onClick, dc::Console* console) {
    GameObject* go = Ui(name, grid);
    auto* image = go->AddComponent<engine::Image>();
    image->color = kButton;
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    engine::Text* label = Label(go, text, 14, engine::TextAnchor::MiddleCenter);
    image->SetEnabled(false);
    label->SetEnabled(false);
    // Image and label are appended together, so one index finds both halves of a button, and the
    // order of the NavButton calls sets those indexes.
    console->imgNavigationButtons.push_back(image);
    console->txtNavigationButtons.push_back(label);
    return go;
}

// A row of a text page: tap to see the whole text.
engine::Prefab LogRowTemplate() {
    return {"LogEntry",
            [](GameObject& row) {
                auto* bg = row.AddComponent<engine::Image>();
                bg->color = Color(1, 1, 1, 0.04f);
                auto* button = row.AddComponent<engine::Button>();
                engine::Text* text = Label(&row, "", 14, engine::TextAnchor::UpperLeft);
                text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
                auto* entry = row.AddComponent<dc::LogEntry>();
                entry->button = button;
                entry->text = text;
                entry->rt = Rt(&row);
            },
            &GameObject::CreateWith<RectTransform>};
}

// A scrolled list filling a page: returns the list's content rectangle.
RectTransform* ScrollList(GameObject* page, engine::Handle<engine::ScrollRect>* scrollOut) {
    // Scroll, mask and background all go on the page itself, so call this once per page. The mask
    // clips rows that run past the page's edges.
    auto* scroll = page->AddComponent<engine::ScrollRect>();
    page->AddComponent<engine::RectMask2D>();
    page->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.3f);
    GameObject* content = Ui("Content", page->transform());
    RectTransform* rt = Rt(content);
    // With the pivot and both anchors at the top edge, a growing list extends downwards. The zero
    // width means the full width of the page, and the height comes from the fitter below.
    rt->SetPivot({0.5f, 1});
    rt->SetLayoutValues({0, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->spacing = 2;
    layout->padding = {4, 4, 4, 4};
    // The content takes the height its rows ask for, which gives the scroll its range. Three ad
    // unit rows of 44 need 132, plus two gaps of 2 and 4 of padding above and below, so 144.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rt;
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    if (scrollOut) *scrollOut = scroll;
    return rt;
}

// Makes a hidden page and appends it to the list, so the order of calls is the order of the pages.
// The margins leave 96 units at the top for the navigation grid and 200 at the bottom for the info
// labels and the secret button; on a 1280 by 720 canvas a page is 1260 by 424.
GameObject* Page(GameObject* pages, const std::string& name,
                 std::vector<engine::Handle<RectTransform>>& list) {
    GameObject* page = Ui(name, pages->transform());
    Stretch(page, {10, 200}, {-10, -96});
    list.push_back(Rt(page));
    page->SetActive(false);
    return page;
}

// Joins a page, its scrolled list and the log row template under one ContentText. The versions,
// logs and SDK logs pages share it, and sdkLogs is true only for the last of these.
dc::ContentText* TextPage(GameObject* pages, const std::string& name,
                          std::vector<engine::Handle<RectTransform>>& list, bool sdkLogs) {
    GameObject* page = Page(pages, name, list);
    auto* content = page->AddComponent<dc::ContentText>();
    content->transform_content_list = ScrollList(page, &content->scrollRect);
    content->rt = Rt(page);
    content->rowTemplate = LogRowTemplate();
    content->isSDKLogs = sdkLogs;
    return content;
}

engine::Prefab StatusRowTemplate() {
    return {"Status",
            [](GameObject& row) {
                row.AddComponent<engine::LayoutElement>()->preferredHeight = 30;
                Label(&row, "", 16, engine::TextAnchor::MiddleLeft);
            },
            &GameObject::CreateWith<RectTransform>};
}

engine::Prefab UnitRowTemplate() {
    return {"AdServiceData",
            [](GameObject& row) {
                row.AddComponent<engine::LayoutElement>()->preferredHeight = 44;
                GameObject* title = Ui("Title", row.transform());
                Rt(title)->SetLayoutValues({0, 0}, {0.8f, 1}, {0, 0}, {0, 0});
                Label(title, "", 13, engine::TextAnchor::MiddleLeft);
                GameObject* button = Ui("Button", row.transform());
                Rt(button)->SetLayoutValues({0.82f, 0.1f}, {1, 0.9f}, {0, 0}, {0, 0});
                button->AddComponent<engine::Image>();
                auto* b = button->AddComponent<engine::Button>();
                engine::Text* label = Label(button, "Empty", 14, engine::TextAnchor::MiddleCenter);
                label->color = Color::Black();
                // Unlike LogEntry and SDKDebuggingEntry, this component is given no references to
                // the row's title, button or label here, so its code may depend on the names or
                // order of these children.
                auto* data = row.AddComponent<dc::AdServiceData>();
                // The builder runs for each row made, so the click reaches the component of its
                // own row. The handle is tested at the tap because the row may be gone by then.
                engine::Handle<dc::AdServiceData> h(data);
                b->onClick.AddListener([h] {
                    if (dc::AdServiceData* d = h.Get()) d->ShowAd();
                });
            },
            &GameObject::CreateWith<RectTransform>};
}

engine::Prefab SwitchRowTemplate() {
    return {"SDKDebuggingEntry",
            [](GameObject& row) {
                row.AddComponent<engine::LayoutElement>()->preferredHeight = 40;
                GameObject* title = Ui("Title", row.transform());
                Rt(title)->SetLayoutValues({0, 0}, {0.6f, 1}, {0, 0}, {0, 0});
                engine::Text* titleText = Label(title, "", 16, engine::TextAnchor::MiddleLeft);
                GameObject* button = Ui("Button", row.transform());
                Rt(button)->SetLayoutValues({0.62f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0});
                auto* img = button->AddComponent<engine::Image>();
                auto* b = button->AddComponent<engine::Button>();
                engine::Text* label = Label(button, "Disabled", 14, engine::TextAnchor::MiddleCenter);
                label->color = Color::Black();
                // The entry gets the button, its image and its label, and no click listener is
                // attached here. A new part that the entry has to change must be assigned here
                // too.
                auto* entry = row.AddComponent<dc::SDKDebuggingEntry>();
                entry->textTitle = titleText;
                entry->textButton = label;
                entry->btn = b;
                entry->img = img;
            },
            &GameObject::CreateWith<RectTransform>};
}

// Lines hang from the page's top edge, 30 high and 32 apart, which leaves gaps of 2. Index 0 is
// centred 20 below the edge and spans 5 to 35; index 5, the last one used, is centred at 180.
engine::Text* StatLine(GameObject* parent, int index) {
    GameObject* go = Ui("Stat" + std::to_string(index), parent->transform());
    Rt(go)->SetLayoutValues({0, 1}, {1, 1}, {0, 30}, {0, -20.0f - 32.0f * static_cast<float>(index)});
    GameObject* holder = go;
    engine::Text* t = Label(holder, "", 16, engine::TextAnchor::MiddleLeft);
    return t;
}
}  // namespace

// Call it once: each call makes a new canvas without looking for an existing one, and the canvas
// survives scene loads.
void BuildDebugConsole() {
    GameObject* root = Ui("DebugConsoleCanvas", nullptr);
    // Built inactive, so the console wakes up with every reference in place.
    root->SetActive(false);
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 900;  // over the game's interfaces, under an ad's cover
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::GraphicRaycaster>();

    // The hidden tap target: the middle of the top edge.
    GameObject* action = Ui("ActionButton", root->transform());
    Rt(action)->SetLayoutValues({0.5f, 1}, {0.5f, 1}, {160, 90}, {0, -45});
    action->AddComponent<dc::ActionButton>()->rect_transform = Rt(action);

    // The container: backdrop and the game and last-ad labels (above the title menu's panel ad strip).
    GameObject* container = Ui("ConsoleContainer", root->transform());
    Stretch(container);
    container->AddComponent<engine::Image>()->color = kPanel;
    GameObject* gameInfo = Ui("GameInfo", container->transform());
    // Both info labels are 96 high and centred 146 above the bottom edge, so they span 98 to 194
    // and end just under the pages, which start at 200.
    Rt(gameInfo)->SetLayoutValues({0, 0}, {0.45f, 0}, {0, 96}, {0, 146});
    engine::Text* gameInfoText = Label(gameInfo, "", 14, engine::TextAnchor::UpperLeft);
    GameObject* lastAd = Ui("LastAdInfo", container->transform());
    Rt(lastAd)->SetLayoutValues({0.45f, 0}, {0.85f, 0}, {0, 96}, {0, 146});
    engine::Text* lastAdText = Label(lastAd, "", 14, engine::TextAnchor::UpperLeft);

    // The page switcher: the navigation grid, the pages and the secret button.
    GameObject* switcher = Ui("Console", root->transform());
    Stretch(switcher);
    auto* console = switcher->AddComponent<dc::Console>();
    engine::Handle<dc::Console> ch(console);
    // Turns a Console method into a click callback that does nothing once the console is gone. It
    // accepts only void methods without arguments; anything else needs its own lambda, as Save
    // Logs has.
    auto call = [ch](void (dc::Console::*method)()) {
        return [ch, method] {
            if (dc::Console* c = ch.Get()) (c->*method)();
        };
    };
    GameObject* nav = Ui("NavigationMenu", switcher->transform());
    Rt(nav)->SetLayoutValues({0, 1}, {1, 1}, {0, 0}, {0, 0});
    Rt(nav)->SetOffsetMin({10, -90});
    Rt(nav)->SetOffsetMax({-10, -10});
    auto* grid = nav->AddComponent<engine::GridLayoutGroup>();
    grid->spacing = {8.6f, 6};
    NavButton(nav->transform(), "AdsButton", "Ads", call(&dc::Console::ShowAdsContent), console);
    NavButton(nav->transform(), "VersionsButton", "Versions", call(&dc::Console::ShowVersionsContent),
              console);
    GameObject* logsButton = NavButton(nav->transform(), "LogsButton", "Logs\n(active)",
                                       call(&dc::Console::ShowLogsContent), console);
    // The root is still inactive here, so the search is told to include inactive objects. This is
    // the same label that sits at index 2 of txtNavigationButtons.
    console->txtLogNavigationBtn = logsButton->GetComponentInChildren<engine::Text>(true);
    NavButton(nav->transform(), "StatsButton", "Stats", call(&dc::Console::ShowStatsContent), console);
    NavButton(nav->transform(), "SDKDebuggingButton", "SDK Debugging",
              call(&dc::Console::ShowSDKDebuggingContent), console);
    NavButton(nav->transform(), "SDKLogsButton", "SDK Logs", call(&dc::Console::ShowSDKDebuggingLogsContent),
              console);
    NavButton(nav->transform(), "TestsButton", "Tests", call(&dc::Console::ShowGeneratorTests), console);
    NavButton(
        nav->transform(), "SaveLogsButton", "Save Logs",
        [ch] {
            if (dc::Console* c = ch.Get()) c->SaveLogs();
        },
        console);

    // Pages are added in the order of the first seven navigation buttons, so index 2 is Logs in
    // both lists. Save Logs has no page and, being last, leaves them aligned. Add a new page and
    // its button at matching positions.
    std::vector<engine::Handle<RectTransform>> pages;
    GameObject* adsPage = Page(switcher, "ContentAds", pages);
    auto* ads = adsPage->AddComponent<dc::ContentAds>();
    ads->scroll_panel = ScrollList(adsPage, nullptr);
    ads->unitTemplate = UnitRowTemplate();
    ads->statusTemplate = StatusRowTemplate();
    console->content_ads = ads;

    console->content_versions = TextPage(switcher, "ContentVersions", pages, false);
    console->content_logs = TextPage(switcher, "ContentLogs", pages, false);

    GameObject* statsPage = Page(switcher, "ContentStats", pages);
    statsPage->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.3f);
    auto* stats = statsPage->AddComponent<dc::ContentStats>();
    stats->text_forced_ads_timeout = StatLine(statsPage, 0);
    stats->text_forced_ads_branch_end_timeout = StatLine(statsPage, 1);
    stats->text_interstitial_show_counter = StatLine(statsPage, 2);
    stats->text_interstitial_video_show_counter = StatLine(statsPage, 3);
    stats->text_rewarded_show_counter = StatLine(statsPage, 4);
    stats->text_total_ads_shown_counter = StatLine(statsPage, 5);
    console->content_stats = stats;

    GameObject* sdkPage = Page(switcher, "ContentSDKDebugging", pages);
    auto* sdk = sdkPage->AddComponent<dc::ContentSDKDebugging>();
    sdk->tList = ScrollList(sdkPage, nullptr);
    sdk->rowTemplate = SwitchRowTemplate();
    // The message is a child of the page and not of the list content, so the list's layout group
    // does not place it as a row.
    GameObject* loading = Ui("Loading", sdkPage->transform());
    Stretch(loading);
    sdk->textLoading =
        Label(loading, "No SDK registered for debugging yet", 16, engine::TextAnchor::MiddleCenter);
    console->content_sdk_debugging = sdk;

    dc::ContentText* sdkLogs = TextPage(switcher, "ContentSDKDebuggingLogs", pages, true);
    // The switcher and the SDK debugging page both refer to this one log page, so replacing it
    // means updating both.
    console->content_sdk_debugging_logs = sdkLogs;
    sdk->content_sdk_debugging_logs = sdkLogs;

    GameObject* testsPage = Page(switcher, "ContentIntegrationTests", pages);
    auto* tests = testsPage->AddComponent<dc::ContentIntegrationTest>();
    GameObject* statusHolder = Ui("Status", testsPage->transform());
    Rt(statusHolder)->SetLayoutValues({0, 1}, {1, 1}, {0, 30}, {0, 15});
    tests->status = Label(statusHolder, "", 16, engine::TextAnchor::MiddleLeft);
    tests->transform_content_list = ScrollList(testsPage, &tests->scrollRect);
    tests->rt = Rt(testsPage);
    tests->rowTemplate = LogRowTemplate();
    console->content_integration_tests = tests;

    // Five quick taps here with the console open switch on the house's developer menu.
    GameObject* secret = Ui("SecretButton", switcher->transform());
    // Centred 70 in from the right and 150 up, it spans 120 to 180 in height, below the pages. On
    // a 1280 wide canvas it starts at 1155, clear of the last-ad label, which ends at 1088.
    Rt(secret)->SetLayoutValues({1, 0}, {1, 0}, {110, 60}, {-70, 150});
    secret->AddComponent<engine::Image>()->color = kButton;
    auto* secretButton = secret->AddComponent<Kelvanto::SecretButton>();
    engine::Handle<Kelvanto::SecretButton> sh(secretButton);
    secret->AddComponent<engine::Button>()->onClick.AddListener([sh] {
        if (Kelvanto::SecretButton* s = sh.Get()) s->OnClick();
    });
    Label(secret, "Developer", 14, engine::TextAnchor::MiddleCenter);

    // The unlock field (typed text is not shown).
    GameObject* inputObject = Ui("Input", root->transform());
    Rt(inputObject)->SetLayoutValues({0.5f, 0.82f}, {0.5f, 0.82f}, {420, 56}, {0, 0});
    // The house's own field picture (nine-sliced), so the field reads as one when it shows.
    inputObject->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("UI/InputField");
    inputObject->AddComponent<dc::Input>();
    auto* field = inputObject->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::Password;
    engine::Text* fieldText = Label(inputObject, "", 20, engine::TextAnchor::MiddleLeft);
    fieldText->color = Color::Black();
    field->textComponent = fieldText;

    // This sits on the root and not on the container or the switcher, so hiding either of those
    // leaves it active.
    auto* debugConsole = root->AddComponent<dc::DebugConsole>();
    debugConsole->sdkDebugging = sdk;
    debugConsole->input = inputObject;
    debugConsole->console = console;
    debugConsole->input_field = field;
    debugConsole->consoleContainer = container;
    debugConsole->textLastAdInfo = lastAdText;
    debugConsole->txtGameInfo = gameInfoText;
    debugConsole->navigation_menu_layout = grid;
    debugConsole->debug_console_contents = pages;
    // Keep this after every assignment above, since components may read their references as they
    // wake. The pages stay hidden because each was made inactive on its own.
    root->SetActive(true);
}

void BuildSceneDiagnostics() {
    // A plain object without a RectTransform, so Rt must not be used on it. Unlike the console's
    // root, it is not marked here to survive a scene load.
    GameObject* go = GameObject::Create("Diagnostics");
    go->AddComponent<Kelvanto::SceneFPSTracker>();
    go->AddComponent<Kelvanto::PerformanceMonitor>();
}

}  // namespace game
