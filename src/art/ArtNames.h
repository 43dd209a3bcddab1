#pragma once
// Every picture and sound the art registers: atlas paths, sprite names and clip
// names, plus the sizes the pictures are made at. Screens and templates refer
// to these instead of repeating the strings.

#include <array>
#include <string>
#include <string_view>

namespace Verdalune::Art {

// Resource pictures. Inline icons (for the rich-text sprite tag) and big pictures.
inline constexpr std::string_view ResourceIconsAtlas = "resources_icons";
inline constexpr std::string_view SmallIconSuffix = "_sicon";
inline constexpr std::string_view BigIconSuffix = "_big";
inline constexpr std::array<std::string_view, 3> BigPictureAtlases = {
    "Sprites/ForestResources/forest_resources",
    "Sprites/ForestResources/forest_resources1",
    "Sprites/ForestResources/forest_resources2",
};
// Pictures shown instead of a resource's own for some knowledge upgrades; they
// live in the last big-picture atlas as "<name>_big".
inline constexpr std::array<std::string_view, 3> CustomGraphics = {"MoreWisps", "MoreAnts", "FastAnts"};

// Location icons and the small interface pieces.
inline constexpr std::string_view ForestUiAtlas = "Sprites/ForestResources/Forest_UI";
inline constexpr std::string_view PanelIconPrefix = "panel_";
inline constexpr std::string_view WispLockBadge = "wisp_lock";     // knowledge item that unlocks a generator
inline constexpr std::string_view WispPlusBadge = "wisp_plus";     // knowledge item that multiplies production
inline constexpr std::string_view WispBoughtBadge = "wisp_bought"; // knowledge item already bought
inline constexpr std::string_view LockIcon = "lock";               // locked album card
inline constexpr std::string_view ArrowUp = "arrow_up";            // fold/unfold and page arrows, white to tint
inline constexpr std::string_view ArrowDown = "arrow_down";
inline constexpr std::string_view ArrowLeft = "arrow_left";
inline constexpr std::string_view ArrowRight = "arrow_right";
inline constexpr std::string_view HintArrowUp = "hint_arrow_up"; // the hint bubble's pointers
inline constexpr std::string_view HintArrowLeft = "hint_arrow_left";
inline constexpr std::string_view HintArrowRight = "hint_arrow_right";
inline constexpr std::string_view HintBubble = "hint_bubble"; // nine-slice friendly rounded bubble
inline constexpr std::string_view SettingsIcon = "settings_icon"; // the top bar's round buttons: a leaf in a cog
inline constexpr std::string_view AlbumIcon = "album_icon";       // and a book with a leaf on its cover

// Lone pictures loaded by path (empty sprite name).
inline constexpr std::string_view ResetPicturePrefix = "Sprites/Reset/";   // + forest + "_reset"
inline constexpr std::string_view AlbumPicturePrefix = "Sprites/AlbumResources/"; // + forest [+ "_inactive"]
inline constexpr std::string_view AlbumItemLocked = "albumItemLocked";
// Story pages are lone pictures under their catalogue image name ("regular_story1").

// Sizes, in pixels.
inline constexpr int SmallIconSize = 64;
inline constexpr int BigIconSize = 128;
inline constexpr int PanelIconSize = 128;
inline constexpr int BadgeSize = 64;
inline constexpr int ArrowSize = 64;
inline constexpr int ButtonIconSize = 128;
inline constexpr int StoryWidth = 480, StoryHeight = 300;
inline constexpr int ResetWidth = 480, ResetHeight = 300;
inline constexpr int AlbumWidth = 480, AlbumHeight = 180;

// Sounds.
inline constexpr std::string_view SmallClickClip = "smallClick";
inline constexpr std::string_view BigClickClip = "bigClick";
inline constexpr std::string_view CancelClip = "cancelSounds";
inline constexpr std::string_view NewStoryClip = "newStorySound";
inline constexpr std::string_view NextStoryClip = "nextStorySound";
inline constexpr std::string_view ResetClip = "resetSound";
inline constexpr std::string_view MusicClip = "mainAudio"; // loops seamlessly
inline constexpr std::array<std::string_view, 7> AllClips = {SmallClickClip, BigClickClip, CancelClip, NewStoryClip,
                                                             NextStoryClip, ResetClip, MusicClip};

// The 53 story pictures, forest by forest in story order.
inline constexpr std::array<std::string_view, 53> StoryPictures = {
    "regular_story1",   "regular_story2",   "regular_story3",   "regular_story4",   "regular_story5",
    "regular_story6",   "regular_story7",   "regular_story8",   "regular_story9",   "regular_story10",
    "regular_story11",  "regular_story12",  "regular_story13",  "regular_story14",  "regular_story15",
    "regular_story16",  "regular_story17",  "regular_story18",  "burning_story1",   "burning_story2",
    "burning_story3",   "burning_story4",   "silent_story1",    "silent_story2",    "silent_story3",
    "silent_story4",    "silent_story5",    "fairy_story1",     "fairy_story2",     "fairy_story3",
    "fairy_story4",     "fairy_story5",     "mangroves_story1", "mangroves_story2", "mangroves_story3",
    "mangroves_story4", "mountain_story1",  "mountain_story2",  "mountain_story3",  "mountain_story4",
    "mountain_story5",  "lakes_story1",     "lakes_story2",     "lakes_story3",     "lakes_story4",
    "lakes_story5",     "lakes_story6",     "storm_story1",     "storm_story2",     "storm_story3",
    "storm_story4",     "storm_story5",     "storm_story6",
};

// Which of the three big-picture atlases holds a resource's picture (by value).
constexpr int BigPictureAtlasIndex(int resourceValue) { return resourceValue < 28 ? 0 : resourceValue < 56 ? 1 : 2; }

inline std::string SmallIconName(std::string_view resource) { return std::string(resource) + std::string(SmallIconSuffix); }
inline std::string BigIconName(std::string_view resource) { return std::string(resource) + std::string(BigIconSuffix); }
inline std::string PanelIconName(std::string_view panel) { return std::string(PanelIconPrefix) + std::string(panel); }
inline std::string ResetPicture(std::string_view forest) {
    return std::string(ResetPicturePrefix) + std::string(forest) + "_reset";
}
inline std::string AlbumPicture(std::string_view forest, bool inactive) {
    return std::string(AlbumPicturePrefix) + std::string(forest) + (inactive ? "_inactive" : "");
}

} // namespace Verdalune::Art
