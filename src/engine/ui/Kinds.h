#pragma once
// The kind bits of the interface's component classes (see OwnsKind in
// engine/core/Component.h): the walks of every frame look for these.

#include <cstdint>

namespace Verdalune::Engine::UiKind {

inline constexpr std::uint32_t RectTransform = 1u << 0;
inline constexpr std::uint32_t Graphic = 1u << 1;
inline constexpr std::uint32_t Selectable = 1u << 2;
inline constexpr std::uint32_t CanvasGroup = 1u << 3;
inline constexpr std::uint32_t RectMask2D = 1u << 4;
inline constexpr std::uint32_t LayoutGroup = 1u << 5;
inline constexpr std::uint32_t LayoutElement = 1u << 6;
inline constexpr std::uint32_t ContentSizeFitter = 1u << 7;
inline constexpr std::uint32_t Text = 1u << 8;
inline constexpr std::uint32_t ParticleSystem = 1u << 9;
inline constexpr std::uint32_t Canvas = 1u << 10;

} // namespace Verdalune::Engine::UiKind
