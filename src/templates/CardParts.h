#pragma once
// Pieces the item cards share (generator rows, knowledge cards): the rim in the
// colour of the item's state around a parchment card, and the price tag.

#include "engine/core/GameObject.h"

namespace Verdalune::Engine {
class Image;
}

namespace Verdalune::Templates::CardParts {

// Fills `root`: the rim (a plain white panel, for the behaviour to tint, named
// "backgroundImage") with the parchment card ("Card") `rim` units inside it.
Engine::Image& RimmedCard(Engine::GameObject& root, float rim);

// One price tag: the resource's icon and the amount ("costText"), on a dark plate
// `height` tall; a CostLine on its parent makes it as wide as its text, or its share of the line.
Engine::GameObject& PriceTag(Engine::GameObject& parent, float height);

} // namespace Verdalune::Templates::CardParts
