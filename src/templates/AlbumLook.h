#pragma once
// The story album's sizes that its templates share: the forest cards the
// window lists and the photographs its book holds.

namespace Verdalune::Templates::AlbumLook {

// A forest card: its picture is 480 x 180.
inline constexpr float PickerWidth = 720, PickerHeight = 270;
// A photo: a story picture (480 x 300) in a white border.
inline constexpr float PhotoWidth = 372, PhotoHeight = 240;

} // namespace Verdalune::Templates::AlbumLook
